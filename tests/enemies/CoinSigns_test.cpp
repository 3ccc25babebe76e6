// The coin's spin, width and fade, and the cells of the two signs.
#include <gtest/gtest.h>

#include "EnemyTestKit.h"
#include "enemies/Coin.h"

namespace {

using CoinPickup = ProgramStartTest;
using SignCells = ProgramStartTest;

// Steps coins and signs by hand and compares their spin counter, quad and colour with fixed
// values. Update advances an actor's state and Animation then builds its quad, so the tests call
// them in that order before reading the sprite. The fade test goes through EnemyManager instead,
// because removal from the actor list is part of what it checks.
const int codeFirstCoin = 40;
const int codeExit = 44;
const int codeCheckpoint = 45;

} // namespace

TEST_F(CoinPickup, SpinRunsAThirtyTwoStepCycle)
{
    ManagerScope scope;
    Actor* coin = Spawn(codeFirstCoin, 100.0f, 64.0f);
    // The value stays at 15 for seven steps, and the 0 at the end meets the 0 at the start of the
    // next cycle.
    const int spin[32] = {0,  1,  3,  4,  6,  7,  9,  10, 11, 12, 13, 14, 14, 15, 15, 15,
                          15, 15, 15, 15, 14, 13, 12, 11, 10, 9,  8,  6,  5,  3,  2,  0};
    // The second round proves the wrap: step 33 must give 0 again, not run past the cycle.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 32; ++i) {
            coin->Update();
            ASSERT_EQ(coin->iAnim, spin[i]) << "round " << round << " step " << i;
        }
    }
}

// Width is the spin value + 16 about the middle x + 16; the cell follows the kind.
TEST_F(CoinPickup, CellAndWidthFollowKindAndSpin)
{
    struct Case {
        int code;
        float uL;
        float vT;
    };
    // The four kinds share one texture of two by two cells, so each cell spans 0.5 both ways; code
    // 43, for example, starts at (0.5, 0.5).
    const Case cases[] = {{40, 0.0f, 0.0f}, {41, 0.5f, 0.0f}, {42, 0.0f, 0.5f}, {43, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ManagerScope scope;
        Actor* coin = Spawn(c.code, 320.0f, 64.0f);
        float widest = 0.0f;
        for (int i = 0; i < 32; ++i) {
            coin->Update();
            coin->Animation();
            const SpriteRect r = ReadSprite(*coin);
            // The first update gives spin 0, so the quad is 0 + 16 = 16 wide about x 320 + 16 =
            // 336. The height stays out of the spin: 64 to 96.
            if (i == 0) {
                EXPECT_NEAR(r.xR - r.xL, 16.0f, 0.01f);
                EXPECT_NEAR((r.xL + r.xR) / 2.0f, 336.0f, 0.01f);
                EXPECT_NEAR(r.yB, 64.0f, 0.01f);
                EXPECT_NEAR(r.yT, 96.0f, 0.01f);
                EXPECT_FLOAT_EQ(r.uL, c.uL);
                EXPECT_FLOAT_EQ(r.uR, c.uL + 0.5f);
                EXPECT_FLOAT_EQ(r.vT, c.vT);
                EXPECT_FLOAT_EQ(r.vB, c.vT + 0.5f);
                EXPECT_EQ(coin->vertices[0].colour, 0xFFFFFFFFu);
            }
            widest = std::max(widest, r.xR - r.xL);
        }
        // The highest spin value is 15, so the widest quad is 15 + 16 = 31 units, one short of a
        // full tile.
        EXPECT_NEAR(widest, 31.0f, 0.01f);
    }
}

// Collected in step n (after its quad was built), it fades in steps n + 1 to n + 15 and goes in n + 16.
TEST_F(CoinPickup, FadesOutAndIsRemovedInTheSixteenthStep)
{
    ManagerScope scope;
    Actor* coin = Spawn(codeFirstCoin + 1, 100.0f, 64.0f);
    EnemyManager::I.UpdateEnemies(0.0f);
    EnemyManager::I.AnimateEnemies();
    // Set after the quad was built, so the colour stays opaque until the next step rebuilds it.
    coin->bDead = true;
    EXPECT_EQ(coin->vertices[0].colour, 0xFFFFFFFFu);
    for (int step = 1; step <= 15; ++step) {
        EnemyManager::I.UpdateEnemies(0.0f);
        EnemyManager::I.AnimateEnemies();
        // Checked before the coin is read again, since the pointer is of use only while the list
        // still holds the actor.
        ASSERT_EQ(EnemyManager::I.actors.size(), 1u) << "step " << step;
        // Step 1 gives 240, colour 0xF0FFFFFF, and step 15 gives 16. Step 16 would reach 0, and
        // there the coin leaves the list instead.
        const uint32_t alpha = static_cast<uint32_t>(256 - 16 * step);
        EXPECT_EQ(coin->vertices[3].colour, (alpha << 24) | 0x00FFFFFFu) << "step " << step;
    }
    EnemyManager::I.UpdateEnemies(0.0f);
    EXPECT_TRUE(EnemyManager::I.actors.empty());
}

TEST_F(SignCells, CellsByKindAndState)
{
    struct Case {
        const char* name;
        int code;
        int state;
        float uL;
        float vT;
    };
    // State 2 moves the checkpoint to the right-hand cell but leaves the exit sign on its own, so
    // only the checkpoint reacts to being touched.
    const Case cases[] = {
        {"exit sign", codeExit, 0, 0.0f, 0.0f},
        {"exit sign in any state", codeExit, 2, 0.0f, 0.0f},
        {"checkpoint untouched", codeCheckpoint, 0, 0.0f, 0.5f},
        {"checkpoint touched", codeCheckpoint, 2, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManagerScope scope;
        Actor* sign = Spawn(c.code, 200.0f, 64.0f);
        sign->iState = c.state;
        sign->Update();
        sign->Animation();
        const SpriteRect r = ReadSprite(*sign);
        EXPECT_FLOAT_EQ(r.uL, c.uL);
        EXPECT_FLOAT_EQ(r.uR, c.uL + 0.5f);
        EXPECT_FLOAT_EQ(r.vT, c.vT);
        EXPECT_FLOAT_EQ(r.vB, c.vT + 0.5f);
        EXPECT_NEAR(r.xL, 200.0f, 0.01f);
        EXPECT_NEAR(r.xR, 264.0f, 0.01f);
        // The sign is 64 units square and drawn 4 units low, from 64 - 4 = 60 to 124. The shift
        // belongs to the quad alone: fY must still be 64 afterwards.
        EXPECT_NEAR(r.yB, 60.0f, 0.01f);
        EXPECT_NEAR(r.yT, 124.0f, 0.01f);
        EXPECT_EQ(sign->fY, 64.0f);
    }
}
