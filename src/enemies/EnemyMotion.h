// Motion rules that several enemy kinds share: the ground test, the two dead falls and the walking step.
#pragma once

#include <cstdint>

class Actor;

// A main-layer code is ground for the ledge probes when it is at most 39 and not empty; the -1 beside and
// below the map counts, water (54) does not.
inline bool IsGround(int tile)
{
    return tile <= 39 && tile != 0;
}

// Main-layer code of the tile one unit below the height y, at the world x.
int TileUnder(float x, float y);

// Stomped walkers: faster by one unit per step, without limit, through every tile.
void DeadFall(Actor& actor);

// Stomped flyers and dead Bills: as DeadFall, but never faster than 30 units per step.
void DeadDrop(Actor& actor);

// How a walker takes its step: speed in units per step, and where its ledge probe looks, as offsets from
// its x walking toward +x and toward -x (ignored when it has none).
struct WalkRule {
    float fSpeed;
    bool bLedges;
    float fLeadRight;
    float fLeadLeft;
};

// One walking step in the direction held (0 sets out toward +x): facing, ledge probe, move, turn.
// ledgeBlind walks on whatever the probe finds (the jumping Sheppy).
void WalkStep(Actor& actor, int32_t& direction, const WalkRule& rule, bool ledgeBlind);

// The step of the three Blob kinds: the dead fall, or gravity and, when a probe touched something, the
// animation counter (advanced by animStep, mod 20) and a walking step. In the air a Blob only falls.
void BlobStep(Actor& actor, int32_t& direction, int animStep, const WalkRule& rule);

// The Blob sprite: 32 x 32, frame iAnim / 5 of the given atlas row of the 4 x 4 sheet.
void BlobSprite(Actor& actor, int row);

// The flyers take their home point at their first update, where the manager placed them.
void TakeHomeOnce(const Actor& actor, bool& homeSet, float& homeX, float& homeY);

// More than 256 units from home a flyer draws a run back toward it; true when it did.
bool RangeTurn(float x, float homeX, int32_t& run);

// A new straight run of -256 to 255 steps.
int32_t DrawRun();

// Advances a bob phase; true when it passed 2 pi and restarted at 0.
bool AdvanceBob(float& phase, float step);
