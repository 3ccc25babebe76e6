// Actor: the truncating tile rule, tile collision of both moves, the gravity step, activity and the sprite.
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "WorldTestSupport.h"
#include "shared/LevelFormat.h"
#include "world/Actor.h"
#include "world/WorldMap.h"

namespace {

// The standing player's box: wide enough to show which probe decides.
Actor StandingActor(float x, float y)
{
    Actor a;
    a.SetAABB(10, 45, 22, 45, 10, 0, 22, 0);
    a.SetXY(x, y);
    return a;
}

class ActorOnLevel : public ProgramStartTest {
  protected:
    LevelFileLayers level{12};
};

TEST(ActorTile, ConversionsTruncateTowardZero)
{
    struct Case {
        float v;
        int column, row;
    };
    const Case cases[] = {
        {-31.5f, 0, 0}, {-32.0f, -1, 0}, {-63.0f, -1, 0}, {-64.0f, -2, -1}, {-0.5f, 0, 0},
        {0.0f, 0, 1},   {31.9f, 0, 1},   {32.0f, 1, 2},   {95.5f, 2, 3},    {-96.5f, -3, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TileColumn(c.v), c.column) << "x " << c.v;
        EXPECT_EQ(TileRow(c.v), c.row) << "y " << c.v;
    }
    EXPECT_EQ(TruncToInt(1e20f), INT32_MAX);
    EXPECT_EQ(TruncToInt(-1e20f), INT32_MIN);
    EXPECT_EQ(TruncToInt(-2147483520.0f), -2147483520);
    EXPECT_EQ(TruncToInt(NAN), 0);
}

TEST_F(ActorOnLevel, MoveXSnapsByTheFirstBlockedProbe)
{
    for (int r = 0; r < 12; ++r) {
        level.SetMain(2, r, 3);
        level.SetMain(4, r, 15);
    }
    level.Install();
    struct Case {
        const char* what;
        float x, dx;
        int probe;
        float x1;
    };
    const Case cases[] = {
        {"right into column 4", 104, 4, 1, 105},
        {"left into column 2", 88, -4, 0, 87},
        {"free", 100, 1.5f, -1, 101.5f},
        {"standing still inside the wall", 110, 0, 1, 105},
        {"moving left with the right probe in the wall", 110, -1, 1, 105},
    };
    for (const Case& c : cases) {
        Actor a = StandingActor(c.x, 0);
        EXPECT_EQ(a.MoveX(c.dx), c.probe) << c.what;
        EXPECT_EQ(a.fX, c.x1) << c.what;
    }
}

TEST_F(ActorOnLevel, MoveXSeesOnlySolidTilesAndOnlyThroughItsFourProbes)
{
    for (int r = 0; r < 12; ++r) {
        level.SetMain(4, r, 16); // platforms
        level.SetMain(5, r, 54); // water
        level.SetMain(6, r, 39);
        level.SetMain(7, r, 40); // scenery
    }
    level.SetMain(9, 2, 1); // between the feet (row 1) and the head (row 3) of an actor at y 20
    level.Install();
    Actor a = StandingActor(100, 20);
    const float moves[] = {30, 32, 32, 32, 54}; // the probes end in columns 4, 5, 6, 7 and 9
    for (float dx : moves) {
        const float x0 = a.fX;
        EXPECT_EQ(a.MoveX(dx), -1) << "from " << x0;
        EXPECT_EQ(a.fX, x0 + dx);
    }
    EXPECT_EQ(a.fX, 280);
    EXPECT_FALSE(a.bInWater);
}

TEST_F(ActorOnLevel, MoveYStopsHeadsAndLandsFeet)
{
    level.FillMainRow(0, 1); // ground: its top is y 0
    level.FillMainRow(3, 2); // ceiling from y 64
    level.Install();

    Actor up = StandingActor(40, 16);
    EXPECT_EQ(up.MoveY(10), 0); // head point 61 -> 71, row 3
    EXPECT_EQ(up.fY, 16);

    Actor right = StandingActor(40, 16);
    right.aabb[0].x = -200; // probe 0 outside the map, so probe 1 decides
    EXPECT_EQ(right.MoveY(10), 1);
    EXPECT_EQ(right.fY, 16);

    Actor down = StandingActor(40, 5.5f);
    EXPECT_EQ(down.MoveY(-10), 2);
    EXPECT_EQ(down.fY, 0); // feet set on the top of row 0

    Actor free = StandingActor(40, 5.5f);
    EXPECT_EQ(free.MoveY(3), -1);
    EXPECT_EQ(free.fY, 8.5f);
}

TEST_F(ActorOnLevel, PlatformsStopOnlyFeetEnteringTheirRowFromAbove)
{
    level.FillMainRow(2, 20); // y 32 to 64
    level.Install();
    struct Case {
        const char* what;
        float y, dy;
        int probe;
        float y1;
    };
    const Case cases[] = {
        {"falling onto it", 70, -10, 2, 64},       {"falling from exactly its top", 64, -0.5f, 2, 64},
        {"jumping up through it", 40, 10, -1, 50}, {"sinking within its row", 60, -5, -1, 55},
        {"standing inside it", 50, 0, -1, 50},     {"falling out of its bottom", 34, -4, -1, 30},
    };
    for (const Case& c : cases) {
        Actor a = StandingActor(100, c.y);
        EXPECT_EQ(a.MoveY(c.dy), c.probe) << c.what;
        EXPECT_EQ(a.fY, c.y1) << c.what;
    }
    // A head probe sinking into a platform's row from above is never stopped.
    Actor head = StandingActor(100, 21);
    EXPECT_EQ(head.MoveY(-5), -1);
    EXPECT_EQ(head.fY, 16);
}

TEST_F(ActorOnLevel, WaterNeverBlocksAndFollowsTheLastMove)
{
    level.FillMainRow(1, 54); // y 0 to 32
    level.FillMainRow(2, 54); // y 32 to 64
    for (int c = 0; c < 6; ++c)
        level.SetMain(c, 4, 5); // a ceiling from y 96 over the left half only
    level.Install();
    Actor a = StandingActor(100, 40);
    EXPECT_EQ(a.MoveY(-5), -1); // feet at 35
    EXPECT_TRUE(a.bInWater);
    EXPECT_EQ(a.MoveY(-40), -1); // head at 40, feet in the dry bottom row
    EXPECT_TRUE(a.bInWater);
    EXPECT_EQ(a.fY, -5);
    a.SetXY(300, 70);
    EXPECT_EQ(a.MoveY(1), -1); // head at 116, feet at 71: both dry
    EXPECT_FALSE(a.bInWater);
    // Probe 0 blocked at once: nothing else is tested, so not in water although the feet are.
    a.SetXY(100, 40);
    a.bInWater = true;
    EXPECT_EQ(a.MoveY(20), 0);
    EXPECT_FALSE(a.bInWater);
    EXPECT_EQ(a.fY, 40);
}

// Fall speeds of successive base gravity steps.
std::vector<float> FallSpeeds(Actor& a, int steps)
{
    std::vector<float> speeds;
    for (int n = 0; n < steps; ++n) {
        a.Update();
        speeds.push_back(a.fFallSpeed);
    }
    return speeds;
}

TEST_F(ActorOnLevel, GravityOnLandClimbsToThirtyOneAndLands)
{
    level.FillMainRow(0, 1);
    level.Install();
    Actor a = StandingActor(100, 20000); // far above the map, where every lookup is open sky
    const std::vector<float> speeds = FallSpeeds(a, 34);
    for (int n = 0; n < 31; ++n)
        EXPECT_EQ(speeds[n], n + 1.0f) << "step " << n + 1;
    EXPECT_EQ(speeds[31], 31.0f);
    EXPECT_EQ(speeds[33], 31.0f);
    EXPECT_FALSE(a.bOnGround);
    while (a.fY > 0.0f && a.fFallSpeed != 0.0f)
        a.Update();
    EXPECT_EQ(a.fY, 0.0f);
    EXPECT_EQ(a.fFallSpeed, 0.0f);
    EXPECT_TRUE(a.bOnGround);
}

TEST_F(ActorOnLevel, GravityInWaterHoldsOnePointNineThenClimbsByOnesAfterLeaving)
{
    for (int r = 1; r < 12; ++r)
        level.SetMain(3, r, 54); // a water column from y 0 to the top; open below the map
    level.Install();
    Actor a;
    a.SetAABB(0, 8, 8, 8, 0, 0, 8, 0);
    a.SetXY(100, 340);
    a.MoveY(0);
    ASSERT_TRUE(a.bInWater);
    const std::vector<float> speeds = FallSpeeds(a, 12);
    const float water[] = {0.3f, 0.6f, 0.9f, 1.2f, 1.5f, 1.8f, 1.9f, 1.9f, 1.9f};
    for (int n = 0; n < 9; ++n)
        EXPECT_NEAR(speeds[n], water[n], 1e-5) << "step " << n + 1;
    EXPECT_EQ(speeds[6], 1.9f);
    EXPECT_EQ(speeds[8], 1.9f);
    // Sink out of the bottom of the map; the first dry step adds a whole unit to 1.9.
    while (a.bInWater)
        a.Update();
    ASSERT_EQ(a.fFallSpeed, 1.9f);
    const std::vector<float> dry = FallSpeeds(a, 31);
    for (int n = 0; n < 30; ++n)
        EXPECT_NEAR(dry[n], 2.9f + n, 1e-4) << "dry step " << n + 1;
    EXPECT_EQ(dry[30], 31.0f); // 32.9 falls back to 31
}

TEST(Actor, CheckIfActiveBelow1024OnEitherSide)
{
    struct Case {
        float ref, x;
        bool active;
    };
    const Case cases[] = {
        {0, 0, true},      {1023.9f, 0, true},    {0, 1023.9f, true},
        {1024, 0, false},  {0, 1024, false},      {5000, 200, false},
        {-500, 400, true}, {3000, 1976.5f, true}, {3000, 1976.0f, false},
    };
    for (const Case& c : cases) {
        Actor a;
        a.fX = c.x;
        a.bActive = !c.active;
        a.CheckIfActive(c.ref);
        EXPECT_EQ(a.bActive, c.active) << "ref " << c.ref << " x " << c.x;
    }
}

void ExpectVertex(const QuadVertex& v, float worldX, float height, float u, float tv, uint32_t colour,
                  float z)
{
    const double angle = worldX * M_PI / 2560.0;
    const double radius = height + 772.0;
    EXPECT_NEAR(v.x, radius * sin(angle), 1e-3);
    EXPECT_NEAR(v.y, -radius * cos(angle), 1e-3);
    EXPECT_EQ(v.z, z);
    EXPECT_EQ(v.u, u);
    EXPECT_EQ(v.v, tv);
    EXPECT_EQ(v.colour, colour);
}

TEST(ActorSprite, BaseAnimationBuildsTheQuadOnTheWheel)
{
    Actor a;
    a.SetXY(640, 10); // a quarter turn: (trunc(640) / 16) mod 4 = 0
    a.Animation();
    struct Corner {
        float x, y, u, v;
    };
    const Corner right[6] = {{640, 10, 0, 0.25f},     {672, 10, 0.25f, 0.25f}, {640, 42, 0, 0},
                             {672, 10, 0.25f, 0.25f}, {672, 42, 0.25f, 0},     {640, 42, 0, 0}};
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        ExpectVertex(a.vertices[n], right[n].x, right[n].y, right[n].u, right[n].v, 0xFFFFFFFFu, -10.0f);
    }
    // Mirrored: positions swap edges, texture coordinates stay.
    a.SetFacingRight(false);
    a.fZ = -3.0f;
    a.Animation();
    const float swapped[6] = {672, 640, 672, 640, 640, 672};
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        ExpectVertex(a.vertices[n], swapped[n], right[n].y, right[n].u, right[n].v, 0xFFFFFFFFu, -3.0f);
    }
    // At half a turn the sprite stands upright on the far side of the wheel.
    a.SetXY(2560, 0);
    a.SetFacingRight(true);
    a.Animation();
    EXPECT_NEAR(a.vertices[0].x, 0.0f, 1e-3);
    EXPECT_NEAR(a.vertices[0].y, 772.0f, 1e-3);
}

TEST(ActorSprite, BaseFramesStepEverySixteenUnits)
{
    struct Case {
        float x;
        float uL;
    };
    // Frames 0, 1, 0, 2 by (trunc(x) / 16) mod 4; left of -15 the remainder is folded into the table.
    const Case cases[] = {{0, 0},  {15.9f, 0},  {16, 0.25f}, {32, 0},  {48, 0.5f},
                          {64, 0}, {-15.9f, 0}, {-16, 0.5f}, {-32, 0}, {-48, 0.25f}};
    for (const Case& c : cases) {
        Actor a;
        a.SetXY(c.x, 0);
        a.Animation();
        EXPECT_EQ(a.vertices[0].u, c.uL) << "x " << c.x;
        EXPECT_EQ(a.vertices[1].u, c.uL + 0.25f) << "x " << c.x;
    }
}

} // namespace
