// The real game driven step by step: the fixed step, fades, menu, play, deaths, level ends and the camera.
#include "TestFiles.h"
#include "enemies/EnemyManager.h"
#include "game/GameDriver.h"
#include "hud/Menu.h"
#include "shared/Globals.h"
#include "world/Player.h"
#include "world/WorldMap.h"

namespace {

// Drives the whole game through GameDriver, a fixed step or a timed frame at a time, and checks
// the shared globals afterwards. Each test writes its level files first and only then builds the
// driver. Several tests set globals such as bChangeLevel or the player's health directly to bring
// on an event, then count steps until iGameState, iNextState or bPause changes. A death, a level
// exit or Escape sets iNextState and starts a fade-out, and the pending action runs 35 steps
// later. The counts are exact, so a change to a fade or timer length shows up here.
const int LEVEL_WIDTH = 60; // the camera moves while 100 < x < 32 * 60 - 500 = 1420

using FixedStep = GameTest;
using Input = GameTest;
using GameStates = GameTest;
using Play = GameTest;

// Sixteen flat levels and nothing else in the test's directory: pictures draw untextured, sounds are
// silent, and every level is the same floor.
void FlatLevels(const std::vector<LevelCode>& front = {})
{
    WriteLevels(MakeLevel(LEVEL_WIDTH, 1, front));
}

// Tells whether a save happened since the copy was taken: equal words mean none did. This works
// because a save is expected to change the words even when the score is the same, which the game
// over test checks.
bool StoredDataEquals(const int32_t (&copy)[STORED_WORDS])
{
    return std::equal(copy, copy + STORED_WORDS, StoredData);
}

// Steps while pred holds; returns how many ran (stops at limit).
int StepsWhile(GameDriver& game, const std::function<bool()>& pred, int limit = 2000, unsigned keys = 0)
{
    // The condition is tested before each step, so a state already reached gives 0. A state that
    // is never reached gives the limit, which fails the caller's comparison instead of looping for
    // ever.
    int n = 0;
    while (pred() && n < limit) {
        game.Step(keys);
        ++n;
    }
    return n;
}

} // namespace

// The rows fit a step of 0.02 s that runs only once the accumulated time exceeds 0.02. With 0.01 s
// frames the sum is 0.01, 0.02, then 0.03, which steps and keeps 0.01, so every second frame steps
// from there on.
TEST_F(FixedStep, AccumulatorRuns)
{
    // Each row: frame times and whether each frame ran a step (seen as the start-up fade-in moving on).
    const struct {
        const char* what;
        std::vector<float> frames;
        std::vector<bool> stepped;
    } cases[] = {
        {"0.02 s frames: none at first, then one each",
         {0.02f, 0.02f, 0.02f, 0.02f},
         {false, true, true, true}},
        {"a 0.1 s frame steps once and drops the rest", {0.1f, 0.01f, 0.011f}, {true, false, true}},
        {"0.01 s frames: the third, then every second",
         {0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f, 0.01f},
         {false, false, true, false, true, false, true, false, true}},
        {"frames without time never step", {0.0f, 0.0f, 0.0f}, {false, false, false}},
    };
    FlatLevels();
    GameDriver game;
    // Each row starts from an empty accumulator: a long frame steps once and drops all that is left.
    for (const auto& c : cases) {
        // The fade-in serves as the step detector, so it must be running, with no fade-out beside
        // it.
        iFadeIn = 255;
        iFadeOut = FADE_IDLE;
        game.Frame(0.5f);
        // Refilled after the long frame: a row takes at most four steps of 8, so the fade cannot
        // run out and hide a step.
        iFadeIn = 255;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            const int before = iFadeIn;
            game.Frame(c.frames[i]);
            EXPECT_EQ(iFadeIn != before, c.stepped[i]) << c.what << ", frame " << i;
        }
    }
}

TEST_F(FixedStep, FirstStepOpensTheMenu)
{
    FlatLevels();
    // Set to a value other than zero, so that the check below shows the menu really took it over.
    iCheckPoint = 2;
    GameDriver game;
    EXPECT_EQ(iGameState, STATE_STARTUP);
    EXPECT_EQ(iFadeIn, 255);
    EXPECT_EQ(iFadeOut, FADE_IDLE);
    game.Step();
    EXPECT_EQ(iGameState, STATE_MENU);
    EXPECT_EQ(Menua::Instance()->iCheckpointLevels, 2);
    EXPECT_TRUE(bPlayMusic);
    EXPECT_EQ(iFadeIn, 247);
    // The opening step already took the fade from 255 to 247, so 31 of the 32 steps remain: 247 -
    // 31 * 8 = -1, the first value below zero.
    EXPECT_EQ(StepsWhile(game, [] { return iFadeIn != FADE_IDLE; }), 31) << "a fade-in of 32 steps";
}

TEST_F(Input, KeysBecomeFlags)
{
    FlatLevels();
    GameDriver game;
    // A reference to the live input, so each row reads what the frame just sampled.
    const UserInput& in = game.App().m_UserInput;
    const struct {
        unsigned keys;
        bool up, down, left, right, shift, enter, escape;
    } cases[] = {
        {0, false, false, false, false, false, false, false},
        {KEY_UP | KEY_LEFT, true, false, true, false, false, false, false},
        {KEY_DOWN | KEY_RIGHT | KEY_ENTER, false, true, false, true, false, true, false},
        {KEY_SHIFT, false, false, false, false, true, false, false},
        {KEY_RSHIFT, false, false, false, false, true, false, false},
        {KEY_SHIFT | KEY_RSHIFT | KEY_ESCAPE, false, false, false, false, true, false, true},
    };
    for (const auto& c : cases) {
        game.Frame(0.0f, c.keys); // sampled in every frame, also one without a step
        EXPECT_EQ(in.bUp, c.up) << c.keys;
        EXPECT_EQ(in.bDown, c.down) << c.keys;
        EXPECT_EQ(in.bLeft, c.left) << c.keys;
        EXPECT_EQ(in.bRight, c.right) << c.keys;
        EXPECT_EQ(in.bShift, c.shift) << c.keys;
        EXPECT_EQ(in.bEnter, c.enter) << c.keys;
        EXPECT_EQ(in.bEscape, c.escape) << c.keys;
    }
}

TEST_F(GameStates, MenuStartsAGameAfterA35StepFade)
{
    FlatLevels();
    GameDriver game;
    game.Step();
    // Keys act once per press: Return opens the level page, Return again chooses its first entry.
    for (unsigned keys : {0u, unsigned(KEY_ENTER), 0u, unsigned(KEY_ENTER)})
        game.Step(keys);
    EXPECT_EQ(Menua::Instance()->GetState(), 1);
    // The choice takes effect one step after the key press: only now are the pause, the pending
    // action and the fade-out set.
    game.Step();
    EXPECT_TRUE(bPause);
    EXPECT_EQ(iNextState, NEXT_START_GAME);
    EXPECT_EQ(iLevel, 0);
    EXPECT_EQ(iFadeOut, 255);
    EXPECT_EQ(StepsWhile(game, [] { return iGameState != STATE_PLAY; }), 35);
    EXPECT_FALSE(bPause);
    EXPECT_EQ(iNextState, NEXT_NONE);
    EXPECT_EQ(iFadeOut, FADE_IDLE);
    EXPECT_EQ(iFadeIn, 247) << "the fade-in starts in the action's step";
    EXPECT_EQ(StepsWhile(game, [] { return iFadeIn != FADE_IDLE; }), 31);

    const Player& player = Player::I;
    EXPECT_EQ(player.iLives, 3);
    EXPECT_EQ(player.iHealth, 100);
    EXPECT_EQ(player.iScore, 0);
    // The start position is kept as the first checkpoint, so a death before any other checkpoint
    // returns here.
    EXPECT_EQ(player.fCX, 820.0f);
    EXPECT_EQ(player.fCY, 300.0f);
    EXPECT_EQ(WorldMap::Instance()->iWidth, LEVEL_WIDTH);
}

TEST_F(GameStates, EscapeHeldThroughTheFadeSavesOnce)
{
    FlatLevels();
    GameDriver game;
    game.StartLevel(0);
    StepsWhile(game, [] { return iFadeIn != FADE_IDLE; });
    // One ordinary step is enough for the best score to follow the player's score.
    Player::I.iScore = 250;
    game.Step();
    EXPECT_EQ(iHiScore, 250);

    game.Step(KEY_ESCAPE);
    EXPECT_EQ(iNextState, NEXT_TO_MENU);
    // Sixteen words of four bytes. The save happens in the step of the key press, not at the end
    // of the fade.
    EXPECT_EQ(ReadFile("Data.qsv").size(), 64u);
    int32_t saved[STORED_WORDS];
    std::copy(StoredData, StoredData + STORED_WORDS, saved);
    EXPECT_EQ(iStopMusic, 255);
    // Steps 1 to 34 of the fade, still in play; the step after the loop is the 35th and brings the
    // menu. Escape stays down throughout, so a repeated trigger would save again or restart the
    // fade.
    for (int i = 1; i < 35; ++i) {
        game.Step(KEY_ESCAPE);
        ASSERT_EQ(iGameState, STATE_PLAY) << i;
    }
    game.Step(KEY_ESCAPE);
    EXPECT_EQ(iGameState, STATE_MENU);
    EXPECT_TRUE(StoredDataEquals(saved)) << "saved once only";

    // The menu was reset: an Escape still held from play never quits; a fresh press does.
    for (int i = 0; i < 50; ++i)
        game.Step(KEY_ESCAPE);
    EXPECT_FALSE(game.QuitRequested());
    // The step without keys is what makes the next Escape count as a fresh press; the two steps
    // after it let the menu carry out the quit.
    game.Step();
    game.Step(KEY_ESCAPE);
    game.Step();
    game.Step();
    EXPECT_TRUE(game.QuitRequested());

    // Cleared so that 250 can only come back from the file.
    iHiScore = 0;
    LoadStoredData();
    EXPECT_EQ(iHiScore, 250);
}

TEST_F(GameStates, DeathWithLivesLeftReloadsAtOnceAndRespawnsAtTheCheckpoint)
{
    FlatLevels({{30, 3, 40}, {35, 3, 41}}); // two coins
    GameDriver game;
    game.StartLevel(0, true);
    EnemyManager* enemies = EnemyManager::Instance();
    ASSERT_EQ(enemies->actors.size(), 2u);
    enemies->CleanUp(); // as though both had been taken
    ASSERT_EQ(enemies->actors.size(), 0u);
    // The respawn places the player at fCX, so a value far from the starting 820 shows that the
    // checkpoint is used.
    Player::I.fCX = 1500.0f; // a checkpoint touched

    Player::I.iHealth = 0;
    game.Step();
    EXPECT_EQ(Player::I.iLives, 2);
    EXPECT_EQ(iNextState, NEXT_RESPAWN);
    EXPECT_TRUE(bPause);
    EXPECT_EQ(enemies->actors.size(), 2u) << "actors back in the death step";
    // The life is lost and the actors are reloaded in the death step itself; only the player's
    // return waits for the fade.
    EXPECT_EQ(StepsWhile(game, [] { return iNextState != NEXT_NONE; }), 35);
    EXPECT_EQ(iGameState, STATE_PLAY);
    EXPECT_FALSE(bPause);
    EXPECT_EQ(Player::I.iHealth, 100);
    EXPECT_NEAR(Player::I.fX, 1500.0f, 1.0f);
    // The height starts again from 300, so a lower value means the player has already been
    // falling.
    EXPECT_LT(Player::I.fY, 300.0f) << "a hundred updates of physics have run";
    EXPECT_EQ(enemies->actors.size(), 2u);
}

TEST_F(GameStates, FallingOutOfTheLevelIsADeath)
{
    WriteLevels(MakeLevel(LEVEL_WIDTH, 0)); // no floor
    GameDriver game;
    game.StartLevel(0, true);
    // Fewer than 500 steps means that the loss of a life ended the loop, not the limit.
    const int steps = StepsWhile(
        game, [] { return Player::I.iLives == 3; }, 500);
    EXPECT_LT(steps, 500);
    EXPECT_LT(Player::I.fY, -64.0f);
    EXPECT_EQ(iNextState, NEXT_RESPAWN);
}

TEST_F(GameStates, EscapeDuringTheDeathFadeReturnsToTheMenu)
{
    FlatLevels();
    GameDriver game;
    game.StartLevel(0, true);
    Player::I.iHealth = 0;
    game.Step();
    ASSERT_EQ(iNextState, NEXT_RESPAWN);
    // Part of the death fade is used up first, so the full 35 steps counted below prove that
    // Escape starts the fade afresh instead of finishing the old one.
    for (int i = 0; i < 10; ++i)
        game.Step();
    game.Step(KEY_ESCAPE);
    EXPECT_EQ(iNextState, NEXT_TO_MENU);
    EXPECT_EQ(iFadeOut, 255);
    EXPECT_EQ(StepsWhile(
                  game, [] { return iGameState != STATE_MENU; }, 100),
              35);
    // A respawn would have restored the health to 100, as in the checkpoint test.
    EXPECT_EQ(Player::I.iHealth, 0) << "the respawn never ran";
}

TEST_F(GameStates, GameOverShowsItsScreenThenTheMenu)
{
    FlatLevels();
    GameDriver game;
    game.StartLevel(0, true);
    // Zero is the last life, still playable: the next death takes the count to -1, and that ends
    // the game.
    Player::I.iLives = 0;
    Player::I.iScore = 4000;
    Player::I.iHealth = 0;
    game.Step();
    EXPECT_EQ(Player::I.iLives, -1);
    EXPECT_EQ(iNextState, NEXT_GAME_OVER);
    EXPECT_EQ(iStopMusic, 255);
    EXPECT_EQ(ReadFile("Data.qsv").size(), 64u) << "saved at game over";
    // Kept to detect the second save, made with the same score when the screen ends.
    int32_t atDeath[STORED_WORDS];
    std::copy(StoredData, StoredData + STORED_WORDS, atDeath);

    EXPECT_EQ(StepsWhile(game, [] { return iGameState != STATE_RESULT; }), 35);
    EXPECT_EQ(iShowScreen, SCREEN_GAME_OVER);
    // The screen's logic runs in the action's own step too: 151 steps in all.
    EXPECT_EQ(iShowScreenTimer, 149);
    // bPause stays set while the screen runs, so its clearing marks the end of the screen.
    EXPECT_EQ(StepsWhile(game, [] { return !bPause; }), 150);
    EXPECT_EQ(iFadeOut, 0);
    EXPECT_FALSE(StoredDataEquals(atDeath)) << "saved again at the screen's end";
    // The screen leaves iFadeOut at 0 and not at 255, so the change to the menu needs 3 steps
    // instead of 35.
    EXPECT_EQ(StepsWhile(game, [] { return iGameState != STATE_MENU; }), 3);
    EXPECT_FALSE(bPause);
    iHiScore = 0;
    LoadStoredData();
    EXPECT_EQ(iHiScore, 4000);
}

TEST_F(GameStates, LevelExitsPromoteTheCheckpoint)
{
    FlatLevels();
    GameDriver game;
    const struct {
        int level, checkPoint;
        // The fourth row shows that the banner depends on the level left, not on a change of
        // checkpoint: it appears although the checkpoint is already 3. The last row goes from 0
        // through 1 and 2 to 3 in a single level end.
        int nextCheckPoint, banner;
    } cases[] = {
        {14, 2, 3, 100}, {9, 1, 2, 100},  {4, 0, 1, 100}, {4, 3, 3, 100},
        {3, 0, 0, 0},    {14, 0, 3, 100}, // the three promotions run in order, so they can chain
    };
    for (const auto& c : cases) {
        // Starts each row afresh with 3 lives; the globals below are set after it, so that
        // starting the level cannot overwrite them.
        game.StartLevel(c.level, true);
        iCheckPoint = c.checkPoint;
        iShowCheck = 0;
        Player::I.iScore = 70;
        Player::I.iHealth = 40;
        bChangeLevel = true;
        game.Step();
        EXPECT_FALSE(bChangeLevel);
        EXPECT_EQ(iNextState, NEXT_LEVEL_COMPLETED);
        EXPECT_EQ(StepsWhile(game, [] { return iGameState != STATE_RESULT; }), 35) << c.level;
        EXPECT_EQ(iShowScreen, SCREEN_LEVEL_COMPLETED);
        EXPECT_EQ(StepsWhile(game, [] { return !bPause; }), 150) << c.level; // 151 with the action's step
        EXPECT_EQ(StepsWhile(game, [] { return iGameState != STATE_PLAY; }), 3) << c.level;
        EXPECT_EQ(iLevel, c.level + 1);
        EXPECT_EQ(iCheckPoint, c.nextCheckPoint) << c.level;
        // The three lives of a new start and one more for completing the level.
        EXPECT_EQ(Player::I.iLives, 4);
        EXPECT_EQ(Player::I.iScore, 70) << "score carries over";
        EXPECT_EQ(Player::I.iHealth, 40) << "health carries over";
        // The step of the action also ran one step of play, which counts the banner down.
        EXPECT_EQ(iShowCheck, c.banner ? c.banner - 1 : 0) << c.level;
        if (c.banner) {
            EXPECT_EQ(StepsWhile(game, [] { return iShowCheck > 0; }), 99);
        }
    }
}

TEST_F(GameStates, VictoryHoldsFor451Steps)
{
    FlatLevels();
    GameDriver game;
    game.StartLevel(15, true);
    bChangeLevel = true;
    game.Step();
    EXPECT_EQ(iNextState, NEXT_VICTORY);
    // Added to the ordinary screen's 151 steps, this gives the 451.
    EXPECT_EQ(iExtraTimer, 300);
    EXPECT_EQ(StepsWhile(game, [] { return iGameState != STATE_RESULT; }), 35);
    EXPECT_EQ(iShowScreen, SCREEN_VICTORY);
    int held = 0;
    // The condition also counts: it is evaluated once before each step, so held is the number of
    // steps that began with the timer at 100. That is one step of the normal countdown and the 300
    // extra ones.
    const int steps = StepsWhile(game, [&] {
        held += iShowScreenTimer == 100;
        return !bPause;
    });
    EXPECT_EQ(steps, 450); // 451 with the action's step
    EXPECT_EQ(held, 301) << "the picture stands at 100 for 300 extra steps";
    EXPECT_EQ(StepsWhile(game, [] { return iGameState != STATE_MENU; }), 3);
    EXPECT_EQ(ReadFile("Data.qsv").size(), 64u);
}

// The life is still lost, but the level end decides what comes next, so no respawn is left
// pending.
TEST_F(GameStates, DeathAndExitInOneStepShowTheResultScreen)
{
    FlatLevels();
    GameDriver game;
    game.StartLevel(3, true);
    Player::I.iHealth = 0;
    bChangeLevel = true;
    game.Step();
    EXPECT_EQ(Player::I.iLives, 2);
    EXPECT_EQ(iNextState, NEXT_LEVEL_COMPLETED);
}

TEST_F(Play, RightWinsOverLeft)
{
    FlatLevels();
    GameDriver game;
    game.StartLevel(0, true);
    for (int i = 0; i < 60; ++i) // land on the floor
        game.Step();
    const float x = Player::I.fX;
    for (int i = 0; i < 20; ++i)
        game.Step(KEY_LEFT | KEY_RIGHT);
    EXPECT_GT(Player::I.fX, x);
    EXPECT_TRUE(Player::I.bFacingRight);
    for (int i = 0; i < 20; ++i)
        game.Step(KEY_LEFT);
    EXPECT_FALSE(Player::I.bFacingRight);
}

TEST_F(Play, CameraStandsStillNearTheEnds)
{
    FlatLevels();
    GameDriver game;
    game.StartLevel(0, true);
    for (int i = 0; i < 60; ++i)
        game.Step();
    // Both limits are exclusive: at exactly 100 and 1420 the camera keeps its old value, while 101
    // and 1419 move it.
    const struct {
        float x, tempBefore;
        bool moves;
    } cases[] = {
        {50, 123, false},  {100, 123, false},  {1420, 123, false}, {1600, 123, false},
        {1000, 123, true}, {1000, -800, true}, {101, 0, true},     {1419, -2000, true},
    };
    for (const auto& c : cases) {
        // The height is kept, so the player stays on the floor while being moved sideways.
        Player::I.SetXY(c.x, Player::I.fY);
        tempX = c.tempBefore;
        game.Step();
        const float x = Player::I.fX; // where the camera rule saw the player
        if (!c.moves) {
            EXPECT_EQ(tempX, c.tempBefore) << c.x;
            continue;
        }
        float expected = c.tempBefore;
        // Clamps the player's place on the screen, x + tempX, to 480 to 600. At x = 1000 an offset
        // of 123 becomes 600 - 1000 = -400, and -800 becomes 480 - 1000 = -520. The lower bound is
        // always 120 below the upper one, so at most one of the two applies.
        if (expected > 600 - x)
            expected = 600 - x;
        if (expected < 480 - x)
            expected = 480 - x;
        EXPECT_EQ(tempX, expected) << c.x;
        EXPECT_GE(x + tempX, 480.0f);
        EXPECT_LE(x + tempX, 600.0f);
    }
}

TEST_F(Input, AStepSeesOnlyItsOwnFramesKeys)
{
    FlatLevels();
    GameDriver game;
    game.Step();
    game.Step(); // the menu has seen a step without keys
    Menua* menu = Menua::Instance();
    ASSERT_EQ(menu->iItem, 0);
    game.Frame(0.005f, KEY_DOWN); // pressed and released between steps: never seen
    // Longer than a whole step by itself, so this frame is sure to run one, and its own empty key
    // sample has replaced the earlier press.
    game.Frame(0.03f, 0);
    EXPECT_EQ(menu->iItem, 0);
    game.Frame(0.005f, 0);
    game.Frame(0.03f, KEY_DOWN); // held in the frame that steps
    EXPECT_EQ(menu->iItem, 1);
}
