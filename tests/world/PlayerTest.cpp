// The player stepped through Update: jumps, head bumps, running, ducking, water, flashing and the bounce.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "WorldTestSupport.h"
#include "shared/Globals.h"
#include "world/Player.h"
#include "world/WorldMap.h"

namespace {

Mix_Chunk jumpChunk{};
Mix_Chunk waterChunk{};
Mix_Chunk hitChunk{};
std::vector<Mix_Chunk*> played;

void RecordSound(Mix_Chunk* chunk)
{
    played.push_back(chunk);
}

int CountPlayed(Mix_Chunk* chunk)
{
    int n = 0;
    for (Mix_Chunk* c : played)
        n += (c == chunk);
    return n;
}

// The player standing on a level of solid ground (row 0, top at y 0), as the game leaves it at a start.
class PlayerOnLevel : public ProgramStartTest {
  protected:
    void SetUp() override
    {
        played.clear();
        sndJump = &jumpChunk;
        sndWater = &waterChunk;
        sndHit = &hitChunk;
        pPlaySoundObserver = RecordSound;
        level.FillMainRow(0, 1);
    }

    // Installs the level and lets the player settle on the ground with no key held.
    void Start(float x, float y = 0)
    {
        level.Install();
        p.SetAABB(10, 45, 22, 45, 10, 0, 22, 0);
        p.SetXY_CXCY(x, y);
        for (int n = 0; n < 60 && !p.bStanding; ++n)
            Step(0);
        Step(0);
        ASSERT_TRUE(p.bStanding);
        played.clear();
    }

    void Step(int actions)
    {
        if (actions)
            p.PlayerAction(actions);
        p.Update();
    }

    Player& p = Player::I;
    LevelFileLayers level{160};
};

TEST_F(PlayerOnLevel, HeldJumpAppliesTheJumpSpeedTenTimes)
{
    Start(100);
    std::vector<float> rises;
    while (rises.size() < 40) {
        const float y0 = p.fY;
        Step(ACTION_JUMP);
        rises.push_back(p.fY - y0);
        if (p.bStanding)
            break;
    }
    // Ten steps rise by 9.1 less one unit of gravity, then gravity alone slows the player.
    for (int n = 0; n < 10; ++n)
        EXPECT_NEAR(rises[n], 8.1f, 1e-4) << "step " << n + 1;
    EXPECT_NEAR(rises[10], 7.1f, 1e-4);
    EXPECT_NEAR(rises[11], 6.1f, 1e-4);
    EXPECT_EQ(CountPlayed(&jumpChunk), 1);
    EXPECT_EQ(p.fY, 0.0f);
    EXPECT_TRUE(p.bStanding);
}

TEST_F(PlayerOnLevel, VerticalStateAndJumpFlagsAlongAJump)
{
    Start(100);
    EXPECT_EQ(p.iState, 0);
    Step(ACTION_JUMP);
    EXPECT_EQ(p.iVState, 2);
    EXPECT_EQ(p.iState, 2);
    EXPECT_TRUE(p.bJumping);
    EXPECT_EQ(p.iJumpHold, 9);
    EXPECT_FALSE(p.bStanding);
    while (p.fVSpeed <= 0.0f)
        Step(0);
    EXPECT_EQ(p.iState, 1);
    EXPECT_FALSE(p.bJumping);
    EXPECT_EQ(p.iJumpHold, 10);
}

TEST_F(PlayerOnLevel, EarlyReleaseGivesOneMoreApplication)
{
    Start(100);
    Step(ACTION_JUMP);
    EXPECT_FLOAT_EQ(p.fVSpeed, -8.1f);
    Step(0); // released in the second step: still applied once
    EXPECT_FLOAT_EQ(p.fVSpeed, -8.1f);
    EXPECT_FALSE(p.bJumping);
    Step(ACTION_JUMP); // pressed again in the air: no new jump
    EXPECT_FLOAT_EQ(p.fVSpeed, -7.1f);
    EXPECT_NEAR(p.fY, 8.1f + 8.1f + 7.1f, 1e-4);
}

TEST_F(PlayerOnLevel, HeadBumpEndsTheJumpAtOnce)
{
    for (int c = 0; c < 10; ++c)
        level.SetMain(c, 3, 2); // ceiling from y 64: the head (45) reaches it in the third step
    Start(100);
    Step(ACTION_JUMP);
    Step(ACTION_JUMP);
    const float y = p.fY;
    EXPECT_NEAR(y, 16.2f, 1e-4);
    Step(ACTION_JUMP);
    EXPECT_EQ(p.fY, y);
    EXPECT_EQ(p.fVSpeed, 0.0f);
    EXPECT_FALSE(p.bJumping);
    EXPECT_FALSE(p.bJumpReady);
    EXPECT_EQ(p.iJumpHold, 10);
    EXPECT_EQ(p.iVState, 1);
    EXPECT_EQ(p.iState, 1);
    // Still holding the key: the player falls back and lands without jumping again.
    Step(ACTION_JUMP);
    EXPECT_FLOAT_EQ(p.fY, y - 1.0f);
    EXPECT_EQ(p.iVState, 1);
}

TEST_F(PlayerOnLevel, JumpHeldThroughALandingNeedsARelease)
{
    Start(100);
    for (int n = 0; n < 200 && !(n > 0 && p.bStanding); ++n)
        Step(ACTION_JUMP);
    ASSERT_TRUE(p.bStanding);
    EXPECT_FALSE(p.bJumpReady);
    for (int n = 0; n < 5; ++n) {
        Step(ACTION_JUMP);
        EXPECT_EQ(p.fY, 0.0f);
    }
    EXPECT_EQ(CountPlayed(&jumpChunk), 1);
    Step(0);
    EXPECT_TRUE(p.bJumpReady);
    Step(ACTION_JUMP);
    EXPECT_NEAR(p.fY, 8.1f, 1e-4);
    EXPECT_EQ(CountPlayed(&jumpChunk), 2);
}

TEST_F(PlayerOnLevel, NoJumpBeforeTheFirstLandingWithoutTheKey)
{
    level.Install();
    p.SetAABB(10, 45, 22, 45, 10, 0, 22, 0);
    p.SetXY(100, 0);
    EXPECT_FALSE(p.bJumpReady);
    Step(ACTION_JUMP); // on the ground, but never landed without the key
    EXPECT_EQ(p.fY, 0.0f);
    EXPECT_TRUE(played.empty());
}

TEST_F(PlayerOnLevel, RunBoostReachesTwoInStep41ThenSlidesOn)
{
    Start(100);
    float x = p.fX;
    for (int step = 1; step <= 41; ++step) {
        Step(ACTION_RUN | ACTION_RIGHT);
        if (step <= 40) {
            EXPECT_LT(p.fRunBoost, 2.0f) << "step " << step;
        }
        EXPECT_NEAR(p.fX - x, 4.0f + p.fRunBoost, 1e-4) << "step " << step;
        x = p.fX;
    }
    EXPECT_GT(p.fRunBoost, 1.99f);
    EXPECT_EQ(p.fRunBoost, 2.0f);
    Step(ACTION_RUN | ACTION_RIGHT);
    EXPECT_NEAR(p.fX - x, 6.0f, 1e-4);
    EXPECT_TRUE(lastRunRight);

    // Shift released, walking left: the boost still pushes right while it dies away.
    for (int step = 1; step <= 19; ++step) {
        x = p.fX;
        Step(ACTION_LEFT);
        EXPECT_NEAR(p.fRunBoost, 2.0f - 0.1f * step, 1e-5) << "slide step " << step;
        EXPECT_GT(p.fRunBoost, 0.0f) << "slide step " << step;
        EXPECT_NEAR(p.fX - x, p.fRunBoost - 4.0f, 1e-4) << "slide step " << step;
    }
    x = p.fX;
    Step(ACTION_LEFT);
    EXPECT_EQ(p.fRunBoost, 0.0f);
    EXPECT_NEAR(p.fX - x, -4.0f, 1e-4);
}

TEST_F(PlayerOnLevel, RunningLeftSlidesLeft)
{
    Start(2000);
    for (int step = 0; step < 10; ++step)
        Step(ACTION_RUN | ACTION_LEFT);
    EXPECT_FALSE(lastRunRight);
    const float x = p.fX;
    const float boost = p.fRunBoost;
    Step(ACTION_RUN); // shift alone is no run: the boost decays and slides left
    EXPECT_NEAR(p.fX - x, -(boost - 0.1f), 1e-3);
}

TEST_F(PlayerOnLevel, DuckingLowersTheBoxInTheSeventhStep)
{
    Start(100);
    for (int step = 1; step <= 8; ++step) {
        Step(ACTION_DUCK);
        EXPECT_TRUE(p.bDucking);
        EXPECT_EQ(p.aabb[0].y, step < 7 ? 45 : 30) << "step " << step;
        EXPECT_EQ(p.aabb[1].y, step < 7 ? 45 : 30) << "step " << step;
    }
    EXPECT_EQ(p.iDuckTimer, 1);
    for (int c = 0; c < 10; ++c)
        level.SetMain(c, 2, 3); // a ceiling from y 32, lower than the standing head
    level.Install();
    // Walking is ignored while ducking.
    const float x = p.fX;
    Step(ACTION_DUCK | ACTION_RIGHT);
    EXPECT_EQ(p.fX, x);
    // Released under the ceiling: the standing box comes back at once.
    Step(0);
    EXPECT_FALSE(p.bDucking);
    EXPECT_EQ(p.iDuckTimer, 0);
    EXPECT_EQ(p.aabb[0].y, 45);
    EXPECT_EQ(p.aabb[2].y, 0);
}

TEST_F(PlayerOnLevel, DuckInTheAirIsIgnored)
{
    Start(100);
    Step(0);
    Step(ACTION_JUMP);
    Step(ACTION_DUCK);
    EXPECT_FALSE(p.bDucking);
    EXPECT_EQ(p.iDuckTimer, 0);
    EXPECT_GT(p.fY, 0.0f);
}

TEST_F(PlayerOnLevel, WaterWalksOnlyByTheBoostAndSoundsOnEnterAndLeave)
{
    for (int c = 10; c < 20; ++c)
        for (int r = 1; r < 4; ++r)
            level.SetMain(c, r, 54); // a pool from x 320 to 640, y 0 to 96
    Start(250);
    // Walk into the pool.
    while (!p.bInWater && p.fX < 400)
        Step(ACTION_RIGHT);
    ASSERT_TRUE(p.bInWater);
    EXPECT_EQ(CountPlayed(&waterChunk), 1);
    // Walking alone does not move the player in water; gravity holds it on the floor.
    const float x = p.fX;
    for (int n = 0; n < 5; ++n)
        Step(ACTION_RIGHT);
    EXPECT_EQ(p.fX, x);
    EXPECT_EQ(p.fY, 0.0f);
    // With shift it moves by the boost alone.
    Step(ACTION_RUN | ACTION_RIGHT);
    EXPECT_NEAR(p.fX - x, (p.fRunBoost + 4.0f) - 4.0f, 1e-4);
    EXPECT_GT(p.fX, x);
    int steps = 0;
    while (p.bInWater && steps++ < 1000)
        Step(ACTION_RUN | ACTION_RIGHT);
    EXPECT_FALSE(p.bInWater);
    EXPECT_GT(p.fX, 600.0f);
    EXPECT_EQ(CountPlayed(&waterChunk), 2);
}

TEST_F(PlayerOnLevel, SinkingInWaterIsHeldAtOnePointNine)
{
    for (int c = 0; c < 10; ++c)
        for (int r = 1; r < 12; ++r)
            level.SetMain(c, r, 54);
    level.Install();
    p.SetAABB(10, 45, 22, 45, 10, 0, 22, 0);
    p.SetXY(100, 300);
    p.Update(); // the first step still falls as on land: not yet in water
    EXPECT_EQ(p.fVSpeed, 1.0f);
    EXPECT_TRUE(p.bInWater);
    const float water[] = {1.3f, 1.6f, 1.9f, 1.9f, 1.9f};
    for (float v : water) {
        p.Update();
        EXPECT_NEAR(p.fVSpeed, v, 1e-5);
    }
    EXPECT_EQ(p.fVSpeed, 1.9f);
    EXPECT_EQ(CountPlayed(&waterChunk), 1);
}

TEST_F(PlayerOnLevel, FlashPulsesAlphaFor63Steps)
{
    Start(100);
    p.Flash();
    EXPECT_TRUE(p.bFlashing);
    EXPECT_EQ(CountPlayed(&hitChunk), 1);
    const uint32_t pulse[8] = {191, 127, 63, 255, 63, 127, 191, 255};
    for (int step = 1; step <= 63; ++step) {
        p.Update();
        p.Animation();
        const uint32_t colour = p.vertices[0].colour;
        EXPECT_EQ(colour >> 24, pulse[(step - 1) % 8]) << "step " << step;
        EXPECT_EQ(colour & 0x00FFFFFFu, 0x00FFFFFFu);
        EXPECT_EQ(p.vertices[5].colour, colour);
        EXPECT_TRUE(p.bFlashing) << "step " << step;
    }
    p.Update();
    p.Animation();
    EXPECT_EQ(p.vertices[0].colour, 0xFFFFFFFFu);
    EXPECT_FALSE(p.bFlashing);
    // Flash restarts the pulse from phase 0.
    p.Flash();
    p.iFlashPhase = 5;
    p.Flash();
    p.Update();
    p.Animation();
    EXPECT_EQ(p.vertices[0].colour >> 24, 191u);
}

TEST_F(PlayerOnLevel, ForceJumpBouncesWithThirteenPointOne)
{
    Start(100);
    p.SetXY(100, 200);
    Step(0);
    Step(0);
    ASSERT_GT(p.fVSpeed, 0.0f); // falling
    const float y = p.fY;
    p.ForceJump();
    EXPECT_EQ(p.fY, y - 2.0f);
    EXPECT_EQ(p.fVSpeed, -13.1f);
    Step(0); // the bounce is applied once more without the key
    EXPECT_FLOAT_EQ(p.fVSpeed, -12.1f);
    EXPECT_NEAR(p.fY, y - 2.0f + 12.1f, 1e-3);
    EXPECT_EQ(p.iSuperJump, 3);
    EXPECT_TRUE(played.empty()); // a bounce does not sound
    Step(0);
    EXPECT_FLOAT_EQ(p.fVSpeed, -11.1f);

    // With the key held: twelve applications, -13.1 for the three steps the timer lasts, then -9.1.
    Start(100);
    p.ForceJump();
    std::vector<float> speeds;
    for (int n = 0; n < 14; ++n) {
        Step(ACTION_JUMP);
        speeds.push_back(p.fVSpeed);
    }
    for (int n = 0; n < 3; ++n)
        EXPECT_FLOAT_EQ(speeds[n], -12.1f) << "step " << n + 1;
    for (int n = 3; n < 12; ++n)
        EXPECT_FLOAT_EQ(speeds[n], -8.1f) << "step " << n + 1;
    EXPECT_FLOAT_EQ(speeds[12], -7.1f);
    EXPECT_EQ(p.iSuperJump, 0);
}

TEST_F(PlayerOnLevel, WalkFramesAdvanceAndSnapToStandingFrames)
{
    Start(100);
    p.iWalkFrame = 0;
    Step(ACTION_RIGHT);
    EXPECT_EQ(p.iWalkFrame, 5); // 0 + 1, and 4 more on the first walking step
    EXPECT_EQ(p.bWalking, 1);
    Step(ACTION_RIGHT);
    EXPECT_EQ(p.iWalkFrame, 6);
    Step(ACTION_RIGHT | ACTION_RUN);
    EXPECT_EQ(p.iWalkFrame, 8);
    p.iWalkFrame = 31;
    Step(ACTION_LEFT);
    EXPECT_EQ(p.iWalkFrame, 0);
    // First step again from 30: 31 + 4 is not wrapped.
    Step(0);
    p.iWalkFrame = 30;
    Step(ACTION_LEFT);
    EXPECT_EQ(p.iWalkFrame, 35);

    struct Case {
        int from, to;
    };
    const Case snaps[] = {{0, 4},   {3, 4},   {5, 5},   {9, 4},   {11, 4}, {12, 20}, {13, 20},
                          {19, 20}, {22, 22}, {24, 20}, {27, 20}, {28, 4}, {31, 4},  {34, 34}};
    for (const Case& c : snaps) {
        p.iWalkFrame = c.from;
        Step(0);
        EXPECT_EQ(p.iWalkFrame, c.to) << "from " << c.from;
        EXPECT_EQ(p.bWalking, 0);
    }
}

TEST_F(PlayerOnLevel, MidHeightProbesStopAtALowWall)
{
    level.SetMain(4, 2, 1); // solid only between the feet and the head of a player at y 20
    level.Install();
    p.SetAABB(10, 45, 22, 45, 10, 0, 22, 0);
    p.SetXY(104, 20);
    EXPECT_EQ(p.MoveX(4), 5);
    EXPECT_EQ(p.fX, 105);
    p.SetXY(140, 20);
    EXPECT_EQ(p.MoveX(-4), 4);
    EXPECT_EQ(p.fX, 151); // left probe (offset 10) rests at 161, one unit right of the wall
    // The base move, with its four probes only, passes the same wall.
    p.SetXY(104, 20);
    EXPECT_EQ(p.Actor::MoveX(4), -1);
}

TEST_F(PlayerOnLevel, ActionsAddUpAndAreConsumed)
{
    Start(100);
    p.PlayerAction(ACTION_RIGHT);
    p.PlayerAction(ACTION_RUN);
    EXPECT_EQ(p.iActions, 34);
    p.Update();
    EXPECT_EQ(p.iActions, 0);
}

using PlayerPose = ProgramStartTest;

TEST_F(PlayerPose, AnimationPicksTheCellForEachPose)
{
    Player& p = Player::I;
    p.SetXY(0, 10);
    struct Case {
        const char* what;
        int walkFrame, vState;
        bool ducking;
        int duckTimer;
        float uL, vT;
    };
    const Case cases[] = {
        {"standing", 4, 0, false, 0, 0.25f, 0},   {"standing, second row", 20, 0, false, 0, 0.25f, 0.5f},
        {"walking", 13, 0, false, 0, 0.75f, 0},   {"frame 35", 35, 0, false, 0, 0, 0.5f},
        {"falling", 4, 1, false, 0, 0.75f, 0.5f}, {"rising", 20, 2, false, 0, 0, 0},
        {"duck starts", 4, 0, true, 8, 0, 0},     {"duck 6", 4, 1, true, 6, 0, 0},
        {"duck 5", 4, 0, true, 5, 0.25f, 0},      {"duck 3", 4, 0, true, 3, 0.25f, 0},
        {"duck down", 4, 2, true, 2, 0.5f, 0},    {"duck 1", 4, 0, true, 1, 0.5f, 0},
    };
    for (const Case& c : cases) {
        p.iWalkFrame = c.walkFrame;
        p.iVState = c.vState;
        p.bDucking = c.ducking;
        p.iDuckTimer = c.duckTimer;
        p.Animation();
        EXPECT_EQ(p.vertices[0].u, c.uL) << c.what;
        EXPECT_EQ(p.vertices[1].u, c.uL + 0.25f) << c.what;
        EXPECT_EQ(p.vertices[2].v, c.vT) << c.what;
        EXPECT_EQ(p.vertices[0].v, c.vT + 0.5f) << c.what;
    }
    // 32 wide, 64 high, 3 below the position: radii fY + 769 and fY + 833.
    EXPECT_NEAR(p.vertices[0].y, -779.0f, 1e-3);
    EXPECT_NEAR(p.vertices[2].y, -843.0f, 1e-3);
    EXPECT_EQ(p.vertices[0].z, -10.0f);
    EXPECT_EQ(p.fY, 10.0f);
    // Facing left mirrors: vertex 0 takes the right edge.
    p.SetFacingRight(false);
    p.Animation();
    EXPECT_NEAR(p.vertices[0].x, 779.0f * sinf(32.0f * 3.14159265f / 2560.0f), 1e-3);
    EXPECT_EQ(p.vertices[0].u, 0.5f);
    p.Reset();
    EXPECT_TRUE(p.bFacingRight);
}

TEST_F(PlayerPose, ConstructionAndRespawnPoint)
{
    const Player& p = Player::I;
    EXPECT_EQ(p.iLives, 3);
    EXPECT_EQ(p.iHealth, 100);
    EXPECT_FALSE(p.bJumpReady);
    EXPECT_EQ(p.iJumpHold, 0);
    EXPECT_EQ(p.iType, 0);
    Player::I.bInWater = true;
    Player::I.SetXY_CXCY(820, 300);
    EXPECT_EQ(p.fCX, 820.0f);
    EXPECT_EQ(p.fCY, 300.0f);
    EXPECT_EQ(p.fX, 820.0f);
    EXPECT_EQ(p.fY, 300.0f);
    Player::I.Reset();
    EXPECT_FALSE(p.bInWater);
}

} // namespace
