// The Figaro: a flyer that patrols around its home point in straight runs joined by smooth turn arcs.
#include "enemies/Enemy_Figaro.h"

#include <cmath>
#include <cstdlib>
#include "enemies/EnemyMotion.h"

namespace {
const float fArcStart = 2.8415926f; // pi - 0.3: the arc lasts 48 steps of 0.06
const float fArcStep = 0.06f;
const float fRunSpeed = 2.3f;
const float fBobStep = 0.05f;
} // namespace

// The amplitude is drawn before the run.
Enemy_Figaro::Enemy_Figaro()
{
    fBobAmplitude = static_cast<float>(rand() % 64 + 16);
    iMoveSteps = DrawRun();
}

void Enemy_Figaro::Update()
{
    TakeHomeOnce(*this, bHomeSet, fHomeX, fHomeY);
    if (bDead) {
        DeadDrop(*this);
        return;
    }
    // During an arc the range waits until the arc has ended.
    if (fTurnPhase <= 0.0f && RangeTurn(fX, fHomeX, iMoveSteps))
        fTurnPhase = fArcStart;
    if (AdvanceBob(fBobPhase, fBobStep))
        fBobAmplitude = static_cast<float>(rand() % 64 + 16);
    Fly();
    fY = fHomeY + sinf(fBobPhase) * fBobAmplitude;
    iAnim = (iAnim + 1) % 6;
}

void Enemy_Figaro::Fly()
{
    if (fTurnPhase > 0.0f) {
        // Carries on along the last run, slows, turns and ends at full speed the other way.
        fX -= cosf(fTurnPhase) * fSpeed;
        fTurnPhase -= fArcStep;
    } else if (iMoveSteps < 0) {
        ++iMoveSteps;
        fX -= fRunSpeed;
        fSpeed = -fRunSpeed;
    } else if (iMoveSteps > 0) {
        --iMoveSteps;
        fX += fRunSpeed;
        fSpeed = fRunSpeed;
    } else {
        // It stands still in this step; the arc moves it from the next one.
        fTurnPhase = fArcStart;
        iMoveSteps = DrawRun();
    }
}

void Enemy_Figaro::Animation()
{
    // Never mirrored: nothing changes its facing.
    const float uL = 0.25f * static_cast<float>(iAnim / 2);
    BuildSprite(fX, fX + 32.0f, fY, fY + 32.0f, uL, uL + 0.25f, 0.75f, 1.0f, 0xFFFFFFFFu, !bFacingRight);
}
