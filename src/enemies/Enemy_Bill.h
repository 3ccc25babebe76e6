// The Bill: a shot that flies toward -x at 6 units per step and dies once it leaves its range.
#pragma once

#include "world/Actor.h"

class Enemy_Bill : public Actor {
  public:
    void CheckIfActive(float refX) override;
    void Update() override;
    void Animation() override;
};
