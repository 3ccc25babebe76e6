// The Bill, the Cocoa and the spike, stepped through their updates on small levels.
#include <gtest/gtest.h>

#include <cstdlib>
#include "EnemyTestKit.h"
#include "enemies/Enemy_Cocoa.h"
#include "world/Player.h"

namespace {

using EnemyBill = ProgramStartTest;
using EnemyCocoa = ProgramStartTest;
using EnemySpikey = ProgramStartTest;

// Kind codes that Spawn takes to choose which enemy it creates.
const int codeBill = 58;
const int codeCocoa = 61;
const int codeSpikey = 62;

// Compares addresses only and never looks inside the actor, so it can be asked about one that the
// manager has already dropped.
bool Listed(const Actor* actor)
{
    for (const Actor* a : EnemyManager::I.actors)
        if (a == actor)
            return true;
    return false;
}

} // namespace

// The limit is 1000 units to either side of the reference, and the limit itself is already
// outside. With the reference at 1000, a Bill at 1999.9 or 0.1 stays, while one at exactly 2000 or
// 0 goes.
TEST_F(EnemyBill, DiesAndGoesTheStepItLeavesItsRange)
{
    struct Case {
        float billX;
        float refX;
        bool kept;
    };
    const Case cases[] = {
        {1999.9f, 1000.0f, true}, {2000.0f, 1000.0f, false}, {0.1f, 1000.0f, true},
        {0.0f, 1000.0f, false},   {3000.0f, 1000.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Bill at " << c.billX << ", reference " << c.refX);
        ManagerScope scope;
        // At 32 units a column, 200 columns reach x 6400, so the right edge of the level cannot be
        // what removes a Bill here.
        ScopedMainLayer level(200);
        Actor* bill = Spawn(codeBill, c.billX, 100.0f);
        EnemyManager::I.UpdateEnemies(c.refX);
        EXPECT_EQ(Listed(bill), c.kept);
        // The Bill's fields are read only if it is expected to stay, since a dropped one may no
        // longer exist.
        if (c.kept) {
            EXPECT_TRUE(bill->bActive);
            EXPECT_FALSE(bill->bDead);
            EXPECT_EQ(bill->fX, c.billX - 6.0f);
            EXPECT_EQ(bill->fY, 100.0f) << "flies at a constant height";
        }
    }
}

// The edges of a level of 10 columns are x -64 and 320, and a Bill standing exactly on one is
// still alive. From -58 the first step of 6 reaches -64 and the second one kills it.
TEST_F(EnemyBill, DiesPastEitherEdgeAndDropsFromTheNextStep)
{
    struct Case {
        const char* name;
        float startX;
        bool towardMinusX;
        float lastAlive;
    };
    const Case cases[] = {
        {"left edge", -58.0f, true, -64.0f},
        {"right edge, facing cleared", 314.0f, false, 320.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManagerScope scope;
        ScopedMainLayer level(10);
        Actor* bill = Spawn(codeBill, c.startX, 100.0f);
        // The flag reads the other way round from its name: when set, the Bill flies toward minus
        // x.
        bill->bFacingRight = c.towardMinusX;
        bill->Update();
        EXPECT_EQ(bill->fX, c.lastAlive);
        EXPECT_FALSE(bill->bDead);
        bill->Update();
        EXPECT_TRUE(bill->bDead);
        // The step in which it dies leaves the height alone; the fall begins with the next update.
        EXPECT_EQ(bill->fY, 100.0f);
        const float step = c.towardMinusX ? -6.0f : 6.0f;
        float x = bill->fX;
        float y = bill->fY;
        for (int i = 1; i <= 40; ++i) {
            bill->Update();
            // The fall grows by 1 unit a step up to 30, so step 29 drops 29 units and step 30 and
            // those after it drop 30, while the flight along x goes on at 6.
            const float fall = static_cast<float>(i < 30 ? i : 30);
            ASSERT_EQ(bill->fY, y - fall) << "step " << i;
            ASSERT_EQ(bill->fX, x + step);
            x = bill->fX;
            y = bill->fY;
        }
    }
}

// Only the horizontal distance counts, and it must be below 80 on either side: 79.9 draws a shake
// count and 80 does not.
TEST_F(EnemyCocoa, HangsThirtyUnitsAboveItsPlaceAndShakesForANearPlayer)
{
    struct Case {
        float playerOffset;
        bool draws;
    };
    const Case cases[] = {{79.9f, true}, {-79.9f, true}, {80.0f, false}, {-80.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player at " << c.playerOffset);
        ManagerScope scope;
        ScopedMainLayer level(20);
        auto* cocoa = static_cast<Enemy_Cocoa*>(Spawn(codeCocoa, 320.0f, 200.0f));
        Player::I.fX = 320.0f + c.playerOffset;
        Player::I.fY = 5000.0f; // height plays no part
        // Seeding twice with the same value lets the test take the draw first and the Cocoa repeat
        // it. This holds only while the count comes from the first rand() call of the update.
        srand(99);
        const int draw = rand() % 105;
        srand(99);
        cocoa->Update();
        EXPECT_EQ(cocoa->iHomeX, 320);
        EXPECT_EQ(cocoa->iHomeY, 230);
        EXPECT_EQ(cocoa->fY, 230.0f);
        EXPECT_EQ(cocoa->iShakeSteps, c.draws ? draw : 0);
        // A drawn count does not change the state; it becomes 1 only when the drop is armed.
        EXPECT_EQ(cocoa->iState, 0);
    }
}

// A whole cycle: shake, drop with its cap, landing, parking at y 512 for 75 steps, home again.
TEST_F(EnemyCocoa, ShakesDropsParksAndComesHome)
{
    ManagerScope scope;
    ScopedMainLayer level(20);
    level.Fill(0, 19, 1, 1);
    auto* cocoa = static_cast<Enemy_Cocoa*>(Spawn(codeCocoa, 320.0f, 400.0f));
    // The player is kept far away so that no draw interferes with the count set by hand below.
    Player::I.fX = 5000.0f;
    cocoa->Update();
    ASSERT_EQ(cocoa->iHomeY, 430);
    cocoa->iShakeSteps = 4;
    srand(5);
    // The x draw must come before the y draw, as in the Cocoa. Each is 0 to 2 and is shifted by
    // -3, so a shake position lies 1 to 3 units below home on both axes.
    const int x1 = rand() % 3, y1 = rand() % 3;
    srand(5);
    cocoa->Update(); // 3 left: a shake position
    EXPECT_EQ(cocoa->fX, static_cast<float>(320 - 3 + x1));
    EXPECT_EQ(cocoa->fY, static_cast<float>(430 - 3 + y1));
    cocoa->Update(); // 2 left
    cocoa->Update(); // 1 left
    EXPECT_FALSE(cocoa->bFalling);
    cocoa->Update(); // 0: a shake position, and dropping from the next step
    EXPECT_TRUE(cocoa->bFalling);
    EXPECT_EQ(cocoa->iState, 1);
    EXPECT_LE(cocoa->fX, 319.0f);
    EXPECT_GE(cocoa->fX, 317.0f);
    // The drop starts from the last shake position, not from home, so the height is taken here.
    const float top = cocoa->fY;
    for (int i = 1; i <= 17; ++i) {
        cocoa->Update();
        ASSERT_EQ(cocoa->fFallSpeed, i < 16 ? 0.5f * static_cast<float>(i) : 8.0f) << "drop step " << i;
    }
    // Speeds 0.5, 1.0 up to 8.0 over 16 steps add up to 68, and the capped step 17 adds another 8.
    EXPECT_EQ(cocoa->fY, top - (68.0f + 8.0f));
    int steps = 0;
    // The bound keeps a Cocoa that never lands from hanging the test; the assertion after the loop
    // then reports it.
    while (cocoa->bFalling && steps < 100) {
        cocoa->Update();
        ++steps;
    }
    ASSERT_FALSE(cocoa->bFalling);
    EXPECT_EQ(cocoa->iState, 0);
    EXPECT_EQ(cocoa->fX, 320.0f);
    EXPECT_EQ(cocoa->fY, 512.0f);
    // Ten units from home is well inside the shake range, so the zero count on the homecoming step
    // shows that no draw took place.
    Player::I.fX = 330.0f;
    for (int i = 1; i <= 74; ++i) {
        cocoa->Update();
        ASSERT_EQ(cocoa->fY, 512.0f) << "parked step " << i;
    }
    cocoa->Update();
    EXPECT_EQ(cocoa->fX, 320.0f);
    EXPECT_EQ(cocoa->fY, 430.0f);
    EXPECT_EQ(cocoa->iShakeSteps, 0) << "the home step does not test the player";
    srand(8);
    const int draw = rand() % 105;
    srand(8);
    cocoa->Update();
    EXPECT_EQ(cocoa->iShakeSteps, draw);
}

// With one step left, the same update moves it to a shake position and arms the drop. The offsets
// are never 0, so both coordinates must differ from home, and the first fall of 0.5 comes an
// update later.
TEST_F(EnemyCocoa, ShakeCountOfOneShakesAndArmsInTheSameStep)
{
    ManagerScope scope;
    ScopedMainLayer level(20);
    auto* cocoa = static_cast<Enemy_Cocoa*>(Spawn(codeCocoa, 320.0f, 200.0f));
    Player::I.fX = 5000.0f;
    cocoa->Update();
    cocoa->iShakeSteps = 1;
    cocoa->Update();
    EXPECT_TRUE(cocoa->bFalling);
    EXPECT_NE(cocoa->fX, 320.0f);
    EXPECT_NE(cocoa->fY, 230.0f);
    const float y = cocoa->fY;
    EXPECT_EQ(cocoa->fFallSpeed, 0.0f);
    cocoa->Update();
    EXPECT_EQ(cocoa->fY, y - 0.5f);
}

// The level has no tiles, so nothing holds the spike up, and any gravity or walking would show
// within 50 steps. Reference 0 is only 100 units away, which keeps range out of the test.
TEST_F(EnemySpikey, StaysInTheAirWhereItWasPlaced)
{
    ManagerScope scope;
    ScopedMainLayer level(20);
    Actor* spike = Spawn(codeSpikey, 100.0f, 200.0f);
    for (int i = 0; i < 50; ++i)
        EnemyManager::I.UpdateEnemies(0.0f);
    EXPECT_EQ(spike->fX, 100.0f);
    EXPECT_EQ(spike->fY, 200.0f);
}
