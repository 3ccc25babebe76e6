// The spike: never moves and always hurts.
#pragma once

#include "world/Actor.h"

class Enemy_Spikey : public Actor {
  public:
    void Update() override;
    void Animation() override;
};
