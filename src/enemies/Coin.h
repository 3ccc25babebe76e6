// The coin pickup: spins in place, and fades out once collected.
#pragma once

#include <cstdint>
#include "world/Actor.h"

class Coin : public Actor {
  public:
    Coin();
    void Update() override;
    void Animation() override;

    int32_t iCell = 0;   // cell of "Coins.tga", 0 to 3, from the kind id
    int32_t iFade = 0;   // 0 until collected, then 16 more per step
    float fPhase = 0.0f; // spin phase in radians, 0 to pi; the spin value lives in iAnim
};
