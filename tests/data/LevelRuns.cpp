// The recorded runs replayed through the real game: every level finished without losing a life, and the
// whole game played in one piece from the menu's first start entry to the victory screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "RunScript.h"
#include "support/TempDir.h"
#include "enemies/EnemyManager.h"
#include "game/Brumfeld.h"
#include "game/GameDriver.h"
#include "world/Player.h"

namespace {

// Emitted blobs and bills must fall away or fly out of range: the actor list never grows without bound.
const size_t kMaxExtraActors = 24;

std::string RunPath(int level)
{
    return std::string(PELMO_SOURCE_DIR) + "/data/levels/runs/L" + std::to_string(level) + ".run";
}

RunScript LoadRun(int level)
{
    RunScript run;
    std::string error;
    EXPECT_TRUE(ReadRunScript(RunPath(level), run, error)) << RunPath(level) << ": " << error;
    EXPECT_EQ(run.level, level);
    return run;
}

int ExitState(int level)
{
    return level == LEVEL_COUNT - 1 ? NEXT_VICTORY : NEXT_LEVEL_COMPLETED;
}

// Plays one level's keys from its first step of play; every step but the last must leave the level
// running, the last must touch the exit sign. Returns the most actors seen at once beyond the start.
size_t PlayLevel(GameDriver& game, const RunScript& run)
{
    const int lives = Player::I.iLives;
    const size_t startActors = EnemyManager::I.actors.size();
    size_t most = startActors;
    for (size_t i = 0; i < run.keys.size(); ++i) {
        game.Step(run.keys[i]);
        most = std::max(most, EnemyManager::I.actors.size());
        if (i + 1 < run.keys.size() && iNextState != NEXT_NONE) {
            ADD_FAILURE() << "level " << run.level << " left at step " << i << " of " << run.keys.size()
                          << " with action " << iNextState << ", player at (" << Player::I.fX << ", "
                          << Player::I.fY << ")";
            return most - startActors;
        }
    }
    EXPECT_EQ(iNextState, ExitState(run.level)) << "level " << run.level << " ends at x " << Player::I.fX;
    EXPECT_EQ(Player::I.iLives, lives) << "level " << run.level;
    EXPECT_EQ(Player::I.iHealth, 100) << "level " << run.level;
    return most - startActors;
}

bool InPlayAt(int level)
{
    return iGameState == STATE_PLAY && iLevel == level && iNextState == NEXT_NONE;
}

// The build's default data, played from a directory of the test's own: the victory screen saves Data.qsv
// into the working directory, not the build's, where a player's game would find it.
class DefaultDataRun : public TempDirTest {
  protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TempDirTest::SetUp());
        std::error_code error;
        std::filesystem::create_directory_symlink(std::string(PELMO_BINARY_DIR) + "/Data", "Data", error);
        ASSERT_FALSE(error) << error.message();
    }
};

class LevelRun : public DefaultDataRun, public ::testing::WithParamInterface<int> {};
using LevelRuns = DefaultDataRun;

// The level starts as the whole game reaches it: rand() has made the run's recorded number of draws.
TEST_P(LevelRun, FinishesWithoutLosingALife)
{
    RunScript run;
    GameDriver game;
    game.Step();
    ASSERT_TRUE(StartRun(game, RunPath(GetParam()), run));
    ASSERT_EQ(run.level, GetParam());
    ASSERT_FALSE(run.keys.empty());
    ASSERT_TRUE(InPlayAt(run.level));
    EXPECT_LE(PlayLevel(game, run), kMaxExtraActors);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelRun, ::testing::Range(0, LEVEL_COUNT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "L" + std::to_string(info.param);
                         });

TEST_F(LevelRuns, WholeGameFromTheMenuToTheVictoryScreen)
{
    GameDriver game;
    game.Step();
    ASSERT_EQ(iGameState, STATE_MENU);
    srand(1);
    // The menu acts on a key after a step without one: Enter opens the level page, Enter takes entry 0.
    for (unsigned keys : {0u, unsigned(KEY_ENTER), 0u, unsigned(KEY_ENTER), 0u})
        game.Step(keys);
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        ASSERT_GE(game.RunUntil([level] { return InPlayAt(level); }, 2000), 0) << "level " << level;
        const RunScript run = LoadRun(level);
        PlayLevel(game, run);
        ASSERT_FALSE(HasFailure()) << "stopped in level " << level;
    }
    EXPECT_EQ(Player::I.iLives, 3 + 15) << "every finished level adds a life, none was lost";
    EXPECT_GE(game.RunUntil([] { return iGameState == STATE_RESULT && iShowScreen == SCREEN_VICTORY; }, 100),
              0);
    EXPECT_GE(game.RunUntilState(STATE_MENU, 1000), 0);
    // What the game kept: every level set unlocked and the best score of the whole run.
    const int bestScore = iHiScore;
    iHiScore = 0;
    iCheckPoint = 0;
    LoadStoredData();
    EXPECT_EQ(iCheckPoint, 3);
    EXPECT_EQ(iHiScore, bestScore);
    EXPECT_GT(bestScore, 0);
}

} // namespace
