// The fast Blob: walks at 3 units per step, animates twice as fast, turns at walls and ledges.
#include "enemies/Enemy_Blob_2.h"

#include "enemies/EnemyMotion.h"

namespace {
// Three times the Blob's speed, with the same ledge probes.
const WalkRule walkRule = {3.0f, true, 24.0f, 8.0f};
} // namespace

void Enemy_Blob_2::Update()
{
    BlobStep(*this, iDirection, 2, walkRule);
}

void Enemy_Blob_2::Animation()
{
    BlobSprite(*this, 1);
}
