// The Sheppy: walks at 1.4 units per step, jumps at random intervals and ignores ledges while it jumps.
#include "enemies/Enemy_Sheppy.h"

#include <cstdlib>
#include "enemies/EnemyMotion.h"

namespace {
// The ledge probe lies 6 units inside the 38-unit sprite toward +x and 1 unit outside it toward -x.
const WalkRule walkRule = {1.4f, true, 32.0f, -1.0f};
} // namespace

Enemy_Sheppy::Enemy_Sheppy()
{
    iJumpTimer = 150;
    bJumping = false;
}

void Enemy_Sheppy::Update()
{
    if (bDead) {
        DeadFall(*this);
        return;
    }
    // The timer and bJumping alone decide: a jump may start in mid-air.
    --iJumpTimer;
    if (iJumpTimer < 0 && !bJumping) {
        iJumpTimer = rand() % 150 + 20;
        bJumping = true;
        fFallSpeed = -8.0f - static_cast<float>(rand() % 8);
    }
    if (Gravity() >= 2)
        bJumping = false;
    // Unlike the Blobs it animates and walks in the air too.
    iAnim = (iAnim + 1) % 20;
    WalkStep(*this, iDirection, walkRule, bJumping);
}

void Enemy_Sheppy::Animation()
{
    static const int frames[4] = {0, 1, 0, 2};
    const int f = bJumping ? 3 : frames[iAnim / 5];
    const float uL = 0.25f * static_cast<float>(f);
    // Drawn 2 units low, 38 x 38, from a 32-unit cell of atlas row 2.
    const float yB = fY - 2.0f;
    BuildSprite(fX, fX + 38.0f, yB, yB + 38.0f, uL, uL + 0.25f, 0.5f, 0.75f, 0xFFFFFFFFu, !bFacingRight);
}
