// The coin pickup: spins in place, and fades out once collected.
#include "enemies/Coin.h"

#include <cmath>
#include "shared/ActorKinds.h"
#include "shared/LevelFormat.h"

namespace {
const float fPi = 3.14159265f;
}

Coin::Coin()
{
    iCell = 0;
    iFade = 0;
    fPhase = 0.0f;
}

void Coin::Update()
{
    iCell = iType - KIND_COIN_1;
    // Past 255 the coin goes below the removal line, so the manager deletes it in this same call.
    if (bDead) {
        iFade += 16;
        if (iFade > 255)
            fY = -300.0f;
    }
    iAnim = TruncToInt(16.0f * sinf(fPhase));
    fPhase += 0.1f;
    if (fPhase > fPi)
        fPhase = 0.0f;
}

void Coin::Animation()
{
    // 16 to 31 units wide about its middle; each vertex takes its angle from its own narrowed x.
    const float halfWidth = static_cast<float>(iAnim + 16) / 2.0f;
    const float uL = static_cast<float>(iCell % 2) * 0.5f;
    const float vT = static_cast<float>(iCell / 2) * 0.5f;
    const uint32_t colour =
        iFade <= 0 ? 0xFFFFFFFFu : (static_cast<uint32_t>(256 - iFade) << 24) + 0x00FFFFFFu;
    BuildSprite(fX + 16.0f - halfWidth, fX + 16.0f + halfWidth, fY, fY + 32.0f, uL, uL + 0.5f, vT, vT + 0.5f,
                colour, false);
}
