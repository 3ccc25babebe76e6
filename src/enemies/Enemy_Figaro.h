// The Figaro: a flyer that patrols around its home point in straight runs joined by smooth turn arcs.
#pragma once

#include <cstdint>
#include "world/Actor.h"

class Enemy_Figaro : public Actor {
  public:
    Enemy_Figaro();
    void Update() override;
    void Animation() override;

    float fHomeX = 0.0f; // taken at the first update
    float fHomeY = 0.0f;
    float fTurnPhase = 0.0f; // radians; an arc is under way while above 0
    float fSpeed = 2.3f;     // signed speed of the last straight step; scales the arc
    float fBobPhase = 0.0f;  // radians
    float fBobAmplitude = 0.0f;
    int32_t iMoveSteps = 0; // sign: direction of the run; magnitude: steps left in it
    bool bHomeSet = false;

  private:
    void Fly();
};
