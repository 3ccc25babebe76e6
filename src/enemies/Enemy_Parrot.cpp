// The Parrot: a fast flyer that patrols around its home point and turns on the spot.
#include "enemies/Enemy_Parrot.h"

#include <cmath>
#include <cstdlib>
#include "enemies/EnemyMotion.h"

namespace {
const float fRunSpeed = 3.0f;
const float fBobStep = 0.08f;
} // namespace

// The amplitude is drawn before the run; later bobs draw smaller ones.
Enemy_Parrot::Enemy_Parrot()
{
    fBobAmplitude = static_cast<float>(rand() % 64 + 16);
    iMoveSteps = DrawRun();
}

void Enemy_Parrot::Update()
{
    TakeHomeOnce(*this, bHomeSet, fHomeX, fHomeY);
    if (bDead) {
        DeadDrop(*this);
        return;
    }
    RangeTurn(fX, fHomeX, iMoveSteps);
    // A run of 0 counts as toward -x: drawn mirrored.
    bFacingRight = iMoveSteps > 0;
    if (AdvanceBob(fBobPhase, fBobStep))
        fBobAmplitude = static_cast<float>(rand() % 16 + 8);
    Fly();
    fY = fHomeY + sinf(fBobPhase) * fBobAmplitude;
    iAnim = (iAnim + 1) % 20;
}

void Enemy_Parrot::Fly()
{
    if (iMoveSteps < 0) {
        ++iMoveSteps;
        fX -= fRunSpeed;
    } else if (iMoveSteps > 0) {
        --iMoveSteps;
        fX += fRunSpeed;
    } else {
        iMoveSteps = DrawRun();
    }
}

void Enemy_Parrot::Animation()
{
    const float uL = 0.5f * static_cast<float>(iAnim / 10);
    BuildSprite(fX, fX + 32.0f, fY, fY + 32.0f, uL, uL + 0.5f, 0.0f, 0.5f, 0xFFFFFFFFu, !bFacingRight);
}
