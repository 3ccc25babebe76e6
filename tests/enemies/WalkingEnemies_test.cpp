// The Blob kinds and the Sheppy, stepped through Update on small levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include "EnemyTestKit.h"
#include "enemies/Enemy_Blob.h"
#include "enemies/Enemy_Sheppy.h"

namespace {

using EnemyBlob = ProgramStartTest;
using EnemyBlob2 = ProgramStartTest;
using EnemySheppy = ProgramStartTest;

const int codeDumbBlob = 55;
const int codeBlob = 56;
const int codeSheppy = 57;
const int codeBlob2 = 60;

struct PaceCase {
    const char* name;
    int firstGround;
    int lastGround;
    float startX;
    float expectMin; // 32F - 9
    float expectMax; // 32E + 8
};

} // namespace

TEST_F(EnemyBlob, TurnsAtLedgesOfEveryPlatform)
{
    const PaceCase cases[] = {
        {"platform of four columns", 2, 5, 100.0f, 55.0f, 168.0f},
        {"single column", 3, 3, 96.0f, 87.0f, 104.0f},
    };
    for (const PaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ManagerScope scope;
        ScopedMainLayer level(12);
        level.Fill(c.firstGround, c.lastGround, 1, 1);
        Actor* blob = Spawn(codeBlob, c.startX, 32.0f);
        float lo = blob->fX, hi = blob->fX;
        for (int i = 0; i < 400; ++i) {
            blob->Update();
            lo = std::min(lo, blob->fX);
            hi = std::max(hi, blob->fX);
            ASSERT_EQ(blob->fY, 32.0f) << "step " << i;
        }
        EXPECT_EQ(lo, c.expectMin);
        EXPECT_EQ(hi, c.expectMax);
    }
}

TEST_F(EnemyBlob, SetsOutTowardPlusXMirroredAndTurnsAtAWall)
{
    ManagerScope scope;
    ScopedMainLayer level(12);
    level.Fill(0, 11, 1, 1);
    level.Set(6, 2, 3); // wall: x 192 to 223
    auto* blob = static_cast<Enemy_Blob*>(Spawn(codeBlob, 160.0f, 32.0f));
    EXPECT_TRUE(blob->bFacingRight);
    blob->Update();
    EXPECT_EQ(blob->iDirection, 1);
    EXPECT_FALSE(blob->bFacingRight);
    EXPECT_EQ(blob->fX, 161.0f);
    for (int i = 0; i < 4; ++i)
        blob->Update();
    // At 165 its right probe (offset 26) is one unit left of the wall; the next move is refused.
    EXPECT_EQ(blob->fX, 165.0f);
    blob->Update();
    EXPECT_EQ(blob->fX, 165.0f);
    EXPECT_EQ(blob->iDirection, -1);
    EXPECT_FALSE(blob->bFacingRight);
    blob->Update();
    EXPECT_EQ(blob->fX, 164.0f);
    EXPECT_TRUE(blob->bFacingRight);
}

TEST_F(EnemyBlob, StandingWithoutGroundAheadTurnsEveryStepInPlace)
{
    ManagerScope scope;
    ScopedMainLayer level(12);
    level.Set(3, 1, 1);
    // Both ledge probes (x + 24 and x + 8) miss column 3, but the left foot (x + 6) stands on it.
    Actor* blob = Spawn(codeBlob, 120.0f, 32.0f);
    bool facing = blob->bFacingRight;
    for (int i = 0; i < 6; ++i) {
        blob->Update();
        EXPECT_EQ(blob->fX, 120.0f);
        EXPECT_NE(blob->bFacingRight, facing) << "step " << i;
        facing = blob->bFacingRight;
    }
}

// The Dumb Blob walks off the upper ledge; the Blob turns at 32E + 8.
TEST_F(EnemyBlob, OnlyTheDumbBlobWalksOffALedge)
{
    ManagerScope scope;
    ScopedMainLayer level(16);
    level.Fill(0, 4, 3, 1);  // upper ledge, top y 96, last column 4
    level.Fill(0, 15, 1, 1); // floor, top y 32
    Actor* blob = Spawn(codeBlob, 100.0f, 96.0f);
    Actor* dumb = Spawn(codeDumbBlob, 100.0f, 96.0f);
    float hiBlob = 0.0f;
    bool fell = false;
    for (int i = 0; i < 200; ++i) {
        blob->Update();
        hiBlob = std::max(hiBlob, blob->fX);
        const float x = dumb->fX;
        const int anim = dumb->iAnim;
        dumb->Update();
        if (dumb->fY < 96.0f && dumb->fY > 32.0f) {
            fell = true;
            EXPECT_EQ(dumb->fX, x) << "no walking in the air";
            EXPECT_EQ(dumb->iAnim, anim) << "no animation in the air";
        }
    }
    EXPECT_EQ(hiBlob, 136.0f);
    EXPECT_EQ(blob->fY, 96.0f);
    EXPECT_TRUE(fell);
    EXPECT_EQ(dumb->fY, 32.0f);
    EXPECT_GT(dumb->fX, 200.0f) << "walks on toward +x after landing";
    EXPECT_FALSE(dumb->bFacingRight);
}

TEST_F(EnemyBlob, WaterAheadIsNoGround)
{
    ManagerScope scope;
    ScopedMainLayer level(12);
    level.Fill(0, 4, 1, 1);
    level.Fill(5, 8, 1, 54);
    Actor* blob = Spawn(codeBlob, 100.0f, 32.0f);
    float hi = 0.0f;
    for (int i = 0; i < 200; ++i) {
        blob->Update();
        hi = std::max(hi, blob->fX);
    }
    EXPECT_EQ(hi, 136.0f);
}

TEST_F(EnemyBlob2, ShowsItsFrameSequenceFromItsOwnRow)
{
    ManagerScope scope;
    ScopedMainLayer level(40);
    level.Fill(0, 39, 1, 1);
    Actor* blob = Spawn(codeBlob2, 100.0f, 32.0f);
    std::vector<int> frames;
    for (int i = 0; i < 20; ++i) {
        blob->Update();
        blob->Animation();
        frames.push_back(static_cast<int>(blob->vertices[0].u / 0.25f + 0.5f));
        EXPECT_FLOAT_EQ(blob->vertices[2].v, 0.25f);
        EXPECT_FLOAT_EQ(blob->vertices[0].v, 0.5f);
    }
    // Steps 10 to 19 run the counter through 0, 2, ... 18.
    const std::vector<int> cycle = {0, 0, 0, 1, 1, 2, 2, 2, 3, 3};
    EXPECT_EQ(std::vector<int>(frames.begin() + 9, frames.begin() + 19), cycle);
    EXPECT_EQ(blob->fX, 160.0f) << "3 units per step";
}

TEST_F(EnemyBlob, StompedFallsThroughTilesFasterEachStep)
{
    ManagerScope scope;
    ScopedMainLayer level(12);
    level.Fill(0, 11, 1, 1);
    level.Fill(0, 11, 0, 1);
    Actor* blob = Spawn(codeBlob, 100.0f, 32.0f);
    blob->Update();
    blob->Animation();
    const float u = blob->vertices[0].u;
    blob->bDead = true;
    blob->fY -= 24.0f;
    const float x = blob->fX;
    float y = blob->fY;
    for (int i = 1; i <= 5; ++i) {
        blob->Update();
        EXPECT_EQ(blob->fY, y - static_cast<float>(i));
        y = blob->fY;
    }
    blob->Animation();
    EXPECT_EQ(blob->fX, x);
    EXPECT_EQ(blob->vertices[0].u, u) << "the frame holds";
}

TEST_F(EnemySheppy, FirstJumpInItsHundredAndFiftyFirstUpdate)
{
    ManagerScope scope;
    ScopedMainLayer level(20);
    level.Fill(0, 19, 1, 1);
    auto* sheppy = static_cast<Enemy_Sheppy*>(Spawn(codeSheppy, 200.0f, 32.0f));
    EXPECT_EQ(sheppy->iJumpTimer, 150);
    srand(7);
    const int timerDraw = rand() % 150 + 20;
    const int speedDraw = rand() % 8;
    srand(7);
    for (int i = 1; i <= 150; ++i) {
        sheppy->Update();
        ASSERT_FALSE(sheppy->bJumping) << "update " << i;
        ASSERT_EQ(sheppy->fY, 32.0f);
    }
    sheppy->Update();
    EXPECT_TRUE(sheppy->bJumping);
    EXPECT_EQ(sheppy->iJumpTimer, timerDraw);
    // The first rise is the jump speed less one step of gravity.
    EXPECT_EQ(sheppy->fY, 32.0f + 7.0f + static_cast<float>(speedDraw));
    sheppy->Animation();
    EXPECT_FLOAT_EQ(sheppy->vertices[0].u, 0.75f) << "frame 3 while jumping";
    EXPECT_NEAR(Unwheel(sheppy->vertices[0]).y, sheppy->fY - 2.0f, 0.01f);
}

// Each jump draws its timer first and its speed second; the next starts n + 1 steps later, or in the first
// step after the landing when the timer ran out in the air.
TEST_F(EnemySheppy, JumpTimingFollowsTheDrawsAndTheLandings)
{
    ManagerScope scope;
    ScopedMainLayer level(20);
    level.Fill(0, 19, 1, 1);
    for (int r = 2; r <= 11; ++r) {
        level.Set(1, r, 1);
        level.Set(18, r, 1);
    }
    auto* sheppy = static_cast<Enemy_Sheppy*>(Spawn(codeSheppy, 300.0f, 32.0f));
    srand(12345);
    std::vector<int> expectTimers;
    for (int i = 0; i < 400; ++i) {
        expectTimers.push_back(rand() % 150 + 20);
        rand();
    }
    srand(12345);
    std::vector<int> starts, timers, landings;
    bool wasJumping = false;
    for (int step = 1; step <= 4000; ++step) {
        sheppy->Update();
        if (sheppy->bJumping && !wasJumping) {
            starts.push_back(step);
            timers.push_back(sheppy->iJumpTimer);
        }
        if (!sheppy->bJumping && wasJumping)
            landings.push_back(step);
        wasJumping = sheppy->bJumping;
    }
    ASSERT_GE(starts.size(), 10u);
    EXPECT_EQ(starts[0], 151);
    bool sawEarlyLanding = false, sawLateLanding = false;
    for (size_t k = 0; k + 1 < starts.size() && k < landings.size(); ++k) {
        ASSERT_EQ(timers[k], expectTimers[k]) << "jump " << k;
        const int byTimer = starts[k] + timers[k] + 1;
        EXPECT_EQ(starts[k + 1], std::max(byTimer, landings[k] + 1)) << "jump " << k;
        (byTimer > landings[k] ? sawEarlyLanding : sawLateLanding) = true;
    }
    EXPECT_TRUE(sawEarlyLanding);
    EXPECT_TRUE(sawLateLanding);
    EXPECT_GT(sheppy->fX, 32.0f * 2);
    EXPECT_LT(sheppy->fX, 32.0f * 18);
}

// While jumping the ledge probe is not read: the Sheppy leaves the platform and drops into the gap.
TEST_F(EnemySheppy, CrossesLedgesOnlyWhileJumping)
{
    ManagerScope scope;
    ScopedMainLayer level(20);
    level.Fill(0, 6, 3, 1); // platform, top y 96, last column 6
    level.Fill(0, 19, 1, 1);
    level.Fill(0, 0, 4, 1); // wall at its left end
    auto* sheppy = static_cast<Enemy_Sheppy*>(Spawn(codeSheppy, 100.0f, 96.0f));
    sheppy->iJumpTimer = 1000;
    float hi = 0.0f;
    for (int i = 0; i < 300; ++i) {
        sheppy->Update();
        hi = std::max(hi, sheppy->fX);
    }
    // It moves while its probe at x + 32 is over column 6, so it stops in its first step past x 192.
    EXPECT_GE(hi, 192.0f);
    EXPECT_LT(hi, 192.0f + 1.4f);
    EXPECT_EQ(sheppy->fY, 96.0f);

    sheppy->fX = 190.0f;
    sheppy->iDirection = 1;
    sheppy->bJumping = true;
    sheppy->fFallSpeed = -15.0f;
    for (int i = 0; i < 200 && sheppy->fY > 32.0f; ++i)
        sheppy->Update();
    EXPECT_EQ(sheppy->fY, 32.0f) << "landed in the gap below";
    EXPECT_GT(sheppy->fX, 192.0f);
}

TEST_F(EnemySheppy, CeilingEndsTheRiseButNotTheJump)
{
    ManagerScope scope;
    ScopedMainLayer level(20);
    level.Fill(0, 19, 1, 1);
    level.Fill(0, 19, 3, 1); // ceiling from y 64; the head probe is at y + 28
    auto* sheppy = static_cast<Enemy_Sheppy*>(Spawn(codeSheppy, 300.0f, 32.0f));
    sheppy->bJumping = true;
    sheppy->fFallSpeed = -10.0f;
    sheppy->Update();
    EXPECT_EQ(sheppy->fY, 32.0f);
    EXPECT_EQ(sheppy->fFallSpeed, 0.0f);
    EXPECT_TRUE(sheppy->bJumping);
    sheppy->Update();
    EXPECT_FALSE(sheppy->bJumping) << "cleared when the feet land";
}
