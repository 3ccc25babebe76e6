// The Sheppy: walks at 1.4 units per step, jumps at random intervals and ignores ledges while it jumps.
#pragma once

#include <cstdint>
#include "world/Actor.h"

class Enemy_Sheppy : public Actor {
  public:
    Enemy_Sheppy();
    void Update() override;
    void Animation() override;

    int32_t iDirection = 0; // above 0 toward +x, below 0 toward -x; 0 until the first walking step
    bool bJumping = false;  // cleared only when a feet probe lands
    int32_t iJumpTimer = 0; // steps until the next jump may start
};
