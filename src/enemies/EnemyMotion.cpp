// Motion rules that several enemy kinds share.
#include "enemies/EnemyMotion.h"

#include <cstdlib>
#include "shared/LevelFormat.h"
#include "world/Actor.h"
#include "world/WorldMap.h"

int TileUnder(float x, float y)
{
    return WorldMap::Instance()->GetTile(TileColumn(x), TileRow(y - 1.0f));
}

void DeadFall(Actor& actor)
{
    actor.fFallSpeed += 1.0f;
    actor.fY -= actor.fFallSpeed;
}

void DeadDrop(Actor& actor)
{
    actor.fFallSpeed += 1.0f;
    if (actor.fFallSpeed > 30.0f)
        actor.fFallSpeed = 30.0f;
    actor.fY -= actor.fFallSpeed;
}

void WalkStep(Actor& actor, int32_t& direction, const WalkRule& rule, bool ledgeBlind)
{
    if (direction == 0)
        direction = 1;
    const bool towardRight = direction > 0;
    // Walking toward +x shows the cell mirrored.
    actor.SetFacingRight(!towardRight);
    // The probe reads the position from before this step's move.
    const float lead = towardRight ? rule.fLeadRight : rule.fLeadLeft;
    const bool groundAhead = !rule.bLedges || ledgeBlind || IsGround(TileUnder(actor.fX + lead, actor.fY));
    const int32_t turned = towardRight ? -1 : 1;
    if (!groundAhead) {
        direction = turned;
        return;
    }
    // A wall leaves the walker where MoveX stopped it; the turn shows in the next step.
    if (actor.MoveX(towardRight ? rule.fSpeed : -rule.fSpeed) != -1)
        direction = turned;
}

void BlobStep(Actor& actor, int32_t& direction, int animStep, const WalkRule& rule)
{
    if (actor.bDead) {
        DeadFall(actor);
        return;
    }
    // A head hit counts as much as a feet hit: any answer but -1 lets the Blob walk.
    if (actor.Gravity() == -1)
        return;
    actor.iAnim = (actor.iAnim + animStep) % 20;
    WalkStep(actor, direction, rule, false);
}

void BlobSprite(Actor& actor, int row)
{
    const float uL = 0.25f * static_cast<float>(actor.iAnim / 5);
    const float vT = 0.25f * static_cast<float>(row);
    actor.BuildSprite(actor.fX, actor.fX + 32.0f, actor.fY, actor.fY + 32.0f, uL, uL + 0.25f, vT, vT + 0.25f,
                      0xFFFFFFFFu, !actor.bFacingRight);
}

void TakeHomeOnce(const Actor& actor, bool& homeSet, float& homeX, float& homeY)
{
    if (homeSet)
        return;
    homeSet = true;
    homeY = actor.fY;
    homeX = actor.fX;
}

bool RangeTurn(float x, float homeX, int32_t& run)
{
    if (x < homeX - 256.0f)
        run = rand() % 512;
    else if (x > homeX + 256.0f)
        run = -(rand() % 512);
    else
        return false;
    return true;
}

int32_t DrawRun()
{
    return rand() % 512 - 256;
}

bool AdvanceBob(float& phase, float step)
{
    phase += step;
    if (static_cast<double>(phase) <= 6.283185307179586)
        return false;
    phase = 0.0f;
    return true;
}
