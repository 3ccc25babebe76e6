// The Dumb Blob: walks at 1 unit per step, turns at walls only and walks off ledges.
#pragma once

#include <cstdint>
#include "world/Actor.h"

class Enemy_Blob_Dumb : public Actor {
  public:
    void Update() override;
    void Animation() override;

    int32_t iDirection = 0; // above 0 toward +x, below 0 toward -x; 0 until the first walking step
};
