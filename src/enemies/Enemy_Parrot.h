// The Parrot: a fast flyer that patrols around its home point and turns on the spot.
#pragma once

#include <cstdint>
#include "world/Actor.h"

class Enemy_Parrot : public Actor {
  public:
    Enemy_Parrot();
    void Update() override;
    void Animation() override;

    float fHomeX = 0.0f; // taken at the first update
    float fHomeY = 0.0f;
    float fBobPhase = 0.0f; // radians
    float fBobAmplitude = 0.0f;
    int32_t iMoveSteps = 0; // sign: direction of the run; magnitude: steps left in it
    bool bHomeSet = false;

  private:
    void Fly();
};
