// The Cocoa: hangs at its home point, shakes when the player comes near, drops, and hangs again later.
#include "enemies/Enemy_Cocoa.h"

#include <cstdlib>
#include "shared/LevelFormat.h"
#include "world/Player.h"

namespace {
const float fParkY = 512.0f; // far above the level's top row, out of the player's reach
const int32_t iParkSteps = 75;
const int32_t iShakeRoll = 105;
const int32_t iReach = 79; // whole units to either side, at any height
} // namespace

Enemy_Cocoa::Enemy_Cocoa()
{
    // iState is the harm flag: 1 only while it drops.
    iState = 0;
    fFallSpeed = 0.0f;
}

void Enemy_Cocoa::Update()
{
    if (bFirstUpdate)
        TakeHome();
    if (bFalling)
        Drop();
    else if (iReturnTimer > 0)
        Park();
    else if (iShakeSteps != 0)
        Shake();
    else
        Wait();
}

void Enemy_Cocoa::TakeHome()
{
    // It hangs 30 units above where the manager placed it.
    fY += 30.0f;
    bFirstUpdate = false;
    iHomeX = TruncToInt(fX);
    iHomeY = TruncToInt(fY);
}

void Enemy_Cocoa::Drop()
{
    fFallSpeed += 0.5f;
    if (fFallSpeed > 8.0f)
        fFallSpeed = 8.0f;
    if (MoveY(-fFallSpeed) == -1)
        return;
    fFallSpeed = 0.0f;
    bFalling = false;
    iState = 0;
    iReturnTimer = iParkSteps;
    SetXY(static_cast<float>(iHomeX), fParkY);
}

void Enemy_Cocoa::Park()
{
    --iReturnTimer;
    if (iReturnTimer == 0)
        SetXY(static_cast<float>(iHomeX), static_cast<float>(iHomeY));
}

void Enemy_Cocoa::Shake()
{
    --iShakeSteps;
    if (iShakeSteps % 3 == 0) {
        // x is drawn first; each offset is -3, -2 or -1, never the home point itself.
        fX = static_cast<float>(iHomeX - 3 + rand() % 3);
        fY = static_cast<float>(iHomeY - 3 + rand() % 3);
    }
    if (iShakeSteps == 0) {
        bFalling = true;
        iState = 1;
    }
}

void Enemy_Cocoa::Wait()
{
    const int d = TruncToInt(Player::Instance()->fX - fX);
    // A roll of 0 starts nothing; the test runs again next step.
    if (d >= -iReach && d <= iReach)
        iShakeSteps = rand() % iShakeRoll;
}

void Enemy_Cocoa::Animation()
{
    BuildSprite(fX, fX + 32.0f, fY, fY + 32.0f, 0.75f, 1.0f, 0.75f, 1.0f, 0xFFFFFFFFu, false);
}
