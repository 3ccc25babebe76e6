// The exit sign and the checkpoint sign, told apart by the kind id.
#pragma once

#include "world/Actor.h"

class Signs : public Actor {
  public:
    Signs();
    void Update() override;
    void Animation() override;
};
