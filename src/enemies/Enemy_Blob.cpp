// The Blob: walks at 1 unit per step and turns at walls and ledges.
#include "enemies/Enemy_Blob.h"

#include "enemies/EnemyMotion.h"

namespace {
// Turns at walls and 8 units inside its leading edge at ledges.
const WalkRule walkRule = {1.0f, true, 24.0f, 8.0f};
} // namespace

void Enemy_Blob::Update()
{
    BlobStep(*this, iDirection, 1, walkRule);
}

void Enemy_Blob::Animation()
{
    BlobSprite(*this, 0);
}
