// The Dumb Blob: walks at 1 unit per step, turns at walls only and walks off ledges.
#include "enemies/Enemy_Blob_Dumb.h"

#include "enemies/EnemyMotion.h"

namespace {
// No ledge probe: it walks off every ledge.
const WalkRule walkRule = {1.0f, false, 0.0f, 0.0f};
} // namespace

void Enemy_Blob_Dumb::Update()
{
    BlobStep(*this, iDirection, 1, walkRule);
}

void Enemy_Blob_Dumb::Animation()
{
    BlobSprite(*this, 0);
}
