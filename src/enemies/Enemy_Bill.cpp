// The Bill: a shot that flies toward -x at 6 units per step and dies once it leaves its range.
#include "enemies/Enemy_Bill.h"

#include <cmath>
#include "enemies/EnemyMotion.h"
#include "world/WorldMap.h"

void Enemy_Bill::CheckIfActive(float refX)
{
    bActive = fabsf(refX - fX) < 1000.0f;
    // Out of range it is done for: at -256 this step's fall takes it below the removal line.
    if (!bDead) {
        bDead = !bActive;
        if (bDead)
            fY = -256.0f;
    }
}

void Enemy_Bill::Update()
{
    // Straight through any tiles; nothing clears the facing of a Bill, so it always flies toward -x.
    fX += bFacingRight ? -6.0f : 6.0f;
    if (bDead)
        DeadDrop(*this);
    const float rightEdge = 32.0f * static_cast<float>(WorldMap::Instance()->iWidth);
    if (fX < -64.0f || fX > rightEdge)
        bDead = true;
}

void Enemy_Bill::Animation()
{
    BuildSprite(fX, fX + 32.0f, fY, fY + 32.0f, 0.0f, 0.5f, 0.0f, 0.5f, 0xFFFFFFFFu, false);
}
