// The Cocoa: hangs at its home point, shakes when the player comes near, drops, and hangs again later.
#pragma once

#include <cstdint>
#include "world/Actor.h"

class Enemy_Cocoa : public Actor {
  public:
    Enemy_Cocoa();
    void Update() override;
    void Animation() override;

    int32_t iShakeSteps = 0;  // 0 while it waits
    int32_t iReturnTimer = 0; // steps left parked above the level
    int32_t iHomeX = 0;       // whole units, taken at the first update
    int32_t iHomeY = 0;
    bool bFalling = false;
    bool bFirstUpdate = true;

  private:
    void TakeHome();
    void Drop();
    void Park();
    void Shake();
    void Wait();
};
