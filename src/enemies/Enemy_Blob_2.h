// The fast Blob: walks at 3 units per step, animates twice as fast, turns at walls and ledges.
#pragma once

#include <cstdint>
#include "world/Actor.h"

class Enemy_Blob_2 : public Actor {
  public:
    void Update() override;
    void Animation() override;

    int32_t iDirection = 0; // above 0 toward +x, below 0 toward -x; 0 until the first walking step
};
