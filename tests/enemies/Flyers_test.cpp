// The Figaro and the Parrot: runs, arcs, bobs and the dead drop.
#include <gtest/gtest.h>

#include <cstdlib>
#include "EnemyTestKit.h"
#include "enemies/Enemy_Figaro.h"
#include "enemies/Enemy_Parrot.h"

namespace {

using EnemyFigaro = ProgramStartTest;
using EnemyFlyers = ProgramStartTest;
using EnemyParrot = ProgramStartTest;

// Object codes for Spawn, not the kind numbers 19 and 25 that the actors carry in iType.
const int codeParrot = 54;
const int codeFigaro = 59;

} // namespace

TEST_F(EnemyFigaro, ConstructorDrawsAmplitudeBeforeRun)
{
    ManagerScope scope;
    // The test draws four numbers itself, then seeds again and lets the constructors draw the same
    // four. Each flyer takes its amplitude, 16 to 79, before its run, -256 to 255. One extra or
    // swapped rand call in a constructor would shift all later values.
    srand(21);
    const int amplitude = rand() % 64 + 16;
    const int run = rand() % 512 - 256;
    const int parrotAmplitude = rand() % 64 + 16;
    const int parrotRun = rand() % 512 - 256;
    srand(21);
    auto* figaro = static_cast<Enemy_Figaro*>(Spawn(codeFigaro, 100.0f, 200.0f));
    auto* parrot = static_cast<Enemy_Parrot*>(Spawn(codeParrot, 100.0f, 200.0f));
    EXPECT_EQ(figaro->fBobAmplitude, static_cast<float>(amplitude));
    EXPECT_EQ(figaro->iMoveSteps, run);
    EXPECT_EQ(figaro->fSpeed, 2.3f);
    EXPECT_EQ(parrot->fBobAmplitude, static_cast<float>(parrotAmplitude));
    EXPECT_EQ(parrot->iMoveSteps, parrotRun);
}

// A first run of 0 starts an arc in the first step; the arc moves it for 48 steps, turning as after a
// run toward +x, and leaves it about 10.5 units behind where it began.
TEST_F(EnemyFigaro, ArcLastsFortyEightSteps)
{
    ManagerScope scope;
    ScopedMainLayer level(20);
    auto* figaro = static_cast<Enemy_Figaro*>(Spawn(codeFigaro, 300.0f, 200.0f));
    figaro->iMoveSteps = 0;
    figaro->Update();
    // The step that starts the arc does not move the Figaro yet. It also draws the next run, which
    // stays untouched until the arc is over.
    EXPECT_EQ(figaro->fX, 300.0f);
    EXPECT_GT(figaro->fTurnPhase, 0.0f);
    const int drawnRun = figaro->iMoveSteps;
    int arcSteps = 0;
    float xMax = figaro->fX;
    // The phase starts at 2.8415926 and loses 0.06 per step. After 47 steps 0.02 is left, so the
    // 48th ends the arc. The bound of 100 keeps the loop finite if the phase never runs out.
    while (figaro->fTurnPhase > 0.0f && arcSteps < 100) {
        figaro->Update();
        ++arcSteps;
        xMax = std::max(xMax, figaro->fX);
    }
    EXPECT_EQ(arcSteps, 48);
    EXPECT_GT(xMax, 300.0f) << "first carries on toward +x";
    EXPECT_NEAR(figaro->fX - 300.0f, -10.5f, 0.5f);
    EXPECT_EQ(figaro->iMoveSteps, drawnRun) << "the run drawn with the arc takes over";
    EXPECT_TRUE(figaro->bFacingRight) << "never mirrored";
}

TEST_F(EnemyFigaro, KeepsTurningOutOfRangeDuringAnArc)
{
    ManagerScope scope;
    ScopedMainLayer level(20);
    auto* figaro = static_cast<Enemy_Figaro*>(Spawn(codeFigaro, 300.0f, 200.0f));
    figaro->Update();
    // 300 units from home is out of range, which would normally start a turn. The running arc has
    // to hold that back.
    figaro->fX = figaro->fHomeX + 300.0f;
    figaro->fTurnPhase = 1.0f;
    srand(4);
    const int run = rand() % 512;
    // Seeded before the step inside the arc, so the run expected later also proves that this step
    // drew no random number.
    srand(4);
    const int before = figaro->iMoveSteps;
    figaro->Update();
    EXPECT_EQ(figaro->iMoveSteps, before) << "no range test while the arc runs";
    figaro->fTurnPhase = 0.0f;
    figaro->fX = figaro->fHomeX - 300.0f;
    figaro->Update();
    // Left of home the new run is positive and leads back. It is still whole, because the arc and
    // not the run moved the Figaro in this step.
    EXPECT_EQ(figaro->iMoveSteps, run);
    EXPECT_FLOAT_EQ(figaro->fTurnPhase, 2.8415926f - 0.06f) << "the arc moves it in the same step";
}

TEST_F(EnemyFlyers, BobWrapsToHomeHeight)
{
    struct Case {
        int code;
        int wrapStep;
        int amplitudeLow;
        int amplitudeHigh;
    };
    // The Parrot redraws its amplitude from 8 to 23 at the wrap, a narrower span than the 16 to 79
    // of its constructor. The Figaro keeps to 16 to 79 both times.
    const Case cases[] = {{codeFigaro, 126, 16, 79}, {codeParrot, 79, 8, 23}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ManagerScope scope;
        ScopedMainLayer level(20);
        Actor* flyer = Spawn(c.code, 300.0f, 200.0f);
        // The bob fields belong to the two classes and not to Actor, so the loop reaches them
        // through pointers chosen by code.
        float* phase = c.code == codeFigaro ? &static_cast<Enemy_Figaro*>(flyer)->fBobPhase
                                            : &static_cast<Enemy_Parrot*>(flyer)->fBobPhase;
        float* amplitude = c.code == codeFigaro ? &static_cast<Enemy_Figaro*>(flyer)->fBobAmplitude
                                                : &static_cast<Enemy_Parrot*>(flyer)->fBobAmplitude;
        for (int i = 1; i < c.wrapStep; ++i) {
            flyer->Update();
            ASSERT_GT(*phase, 0.0f) << "step " << i;
        }
        // One step before the wrap the height is still off. The wrap then sets the phase to
        // exactly 0, which brings the flyer back to its home height without any rounding left
        // over.
        EXPECT_NE(flyer->fY, 200.0f);
        flyer->Update();
        EXPECT_EQ(*phase, 0.0f);
        EXPECT_EQ(flyer->fY, 200.0f);
        EXPECT_GE(*amplitude, static_cast<float>(c.amplitudeLow));
        EXPECT_LE(*amplitude, static_cast<float>(c.amplitudeHigh));
    }
}

TEST_F(EnemyParrot, TurnsOnTheSpotAndFacesItsFlight)
{
    ManagerScope scope;
    ScopedMainLayer level(20);
    auto* parrot = static_cast<Enemy_Parrot*>(Spawn(codeParrot, 300.0f, 200.0f));
    parrot->iMoveSteps = 5;
    parrot->Update();
    EXPECT_TRUE(parrot->bFacingRight);
    // A positive run flies toward +x at 3 units per step.
    EXPECT_EQ(parrot->fX, 303.0f);
    parrot->fX = parrot->fHomeX + 300.0f;
    srand(17);
    const int run = -(rand() % 512);
    // With a run of 0 there would be no step to count, and the expected run + 1 below would not
    // hold.
    ASSERT_NE(run, 0);
    srand(17);
    parrot->Update();
    // The Parrot has no arc: it draws the negative run and already uses up one step of it in the
    // same update, so the count moves one closer to zero.
    EXPECT_EQ(parrot->iMoveSteps, run + 1);
    EXPECT_FALSE(parrot->bFacingRight);
    parrot->Animation();
    EXPECT_GT(Unwheel(parrot->vertices[0]).x, Unwheel(parrot->vertices[1]).x) << "drawn mirrored";

    parrot->iMoveSteps = 0;
    // Back at home, so that the range rule does not replace the run of 0 with a new one.
    parrot->fX = parrot->fHomeX;
    const float x = parrot->fX;
    parrot->Update();
    EXPECT_FALSE(parrot->bFacingRight) << "a run of 0 is drawn mirrored";
    EXPECT_EQ(parrot->fX, x);
}

TEST_F(EnemyFlyers, StompedDropStraightDownUpToThirty)
{
    for (int code : {codeFigaro, codeParrot}) {
        SCOPED_TRACE(code);
        ManagerScope scope;
        ScopedMainLayer level(20);
        level.Fill(0, 19, 1, 1);
        // The drop adds up to 1 + 2 + ... + 29 = 435 and then six times 30, 615 in all, so from
        // 3000 the flyer stays far above the ground tiles.
        Actor* flyer = Spawn(code, 300.0f, 3000.0f);
        flyer->Update();
        // Set by hand, without the 24 units that a real stomp takes off, so the first step of the
        // drop is exactly 1.
        flyer->bDead = true;
        const float x = flyer->fX;
        const int anim = flyer->iAnim;
        // The height is read after the one living update, since the bob may already have moved the
        // flyer away from 3000.
        float y = flyer->fY;
        for (int i = 1; i <= 35; ++i) {
            flyer->Update();
            ASSERT_EQ(flyer->fY, y - static_cast<float>(i < 30 ? i : 30)) << "step " << i;
            y = flyer->fY;
        }
        EXPECT_EQ(flyer->fX, x);
        EXPECT_EQ(flyer->iAnim, anim);
    }
}
