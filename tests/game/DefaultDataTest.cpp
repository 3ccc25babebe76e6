// The game on the default data in the build's Data/, as far as it has been made: each part is skipped
// while its pack is absent.
#include <sys/stat.h>
#include "TestFiles.h"
#include "game/GameDriver.h"
#include "shared/Globals.h"
#include "world/Player.h"
#include "world/WorldMap.h"

namespace {

bool HasPack(const char* name)
{
    struct stat st;
    return stat((std::string(PELMO_BINARY_DIR) + "/Data/" + name).c_str(), &st) == 0;
}

using DefaultData = GameTest;

// The test's Data/ becomes the build's; the working directory stays the test's, so nothing is written
// beside the build.
void LinkDefaultData()
{
    ASSERT_EQ(rmdir("Data"), 0);
    ASSERT_EQ(symlink((std::string(PELMO_BINARY_DIR) + "/Data").c_str(), "Data"), 0);
}

} // namespace

TEST_F(DefaultData, SoundsAndMusicPlay)
{
    if (!HasPack("Sound.pak") || !HasPack("Music.pak"))
        GTEST_SKIP() << "no default sounds yet";
    ASSERT_NO_FATAL_FAILURE(LinkDefaultData());
    GameDriver game;
    for (Mix_Chunk* chunk : {sndJump, sndEnemy, sndCannon, sndWater, sndHit, sndCoin, sndCheck, sndLC,
                             sndSelect, sndBack, sndLevelCompleted, sndGameOver, sndGameWon})
        EXPECT_NE(chunk, nullptr);
    EXPECT_EQ(sndMusicStart, nullptr);
    ASSERT_NE(sndMusic, nullptr) << "the menu loop is loaded at start-up";
    game.Step();
    EXPECT_TRUE(Mix_Playing(iMusicChannel));
    EXPECT_EQ(Mix_GetChunk(iMusicChannel), sndMusic);
    for (int level : {0, 2, 6}) { // tracks 1, 3 and 2
        game.StartLevel(level, true);
        ASSERT_NE(sndMusicStart, nullptr) << level;
        ASSERT_NE(sndMusic, nullptr) << level;
        EXPECT_EQ(Mix_GetChunk(iMusicChannel), sndMusicStart) << level;
    }
}

TEST_F(DefaultData, PicturesLoad)
{
    if (!HasPack("Data5.pak"))
        GTEST_SKIP() << "no default pictures yet";
    ASSERT_NO_FATAL_FAILURE(LinkDefaultData());
    GameDriver game;
    EXPECT_NE(life, 0u);
    EXPECT_NE(texText, 0u);
    EXPECT_NE(texVictory, 0u);
    EXPECT_NE(texCheck, 0u);
    EXPECT_NE(bg, 0u);
    const unsigned int day = bg;
    game.StartLevel(2, true); // a night level loads the other background
    EXPECT_NE(bg, 0u);
    EXPECT_NE(bg, day);
}

TEST_F(DefaultData, EveryLevelStartsAndPlays)
{
    if (!HasPack("Levels.pak"))
        GTEST_SKIP() << "no default levels yet";
    ASSERT_NO_FATAL_FAILURE(LinkDefaultData());
    GameDriver game;
    for (int level = 0; level < 16; ++level) {
        game.StartLevel(level, true);
        EXPECT_GE(WorldMap::Instance()->iWidth, 2) << level;
        EXPECT_EQ(Player::I.iLives, 3);
        // Two seconds of play, drawn now and then; a death's fade stays in play too.
        for (int i = 0; i < 100; ++i)
            game.Step(KEY_RIGHT, i % 10 == 0);
        EXPECT_EQ(iGameState, STATE_PLAY) << level;
    }
}
