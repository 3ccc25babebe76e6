// The character the user steers: walking, running, ducking, jumping, swimming and flashing after a hit.
#pragma once

#include <cstdint>
#include "world/Actor.h"

enum PlayerActionBit {
    ACTION_RIGHT = 2,
    ACTION_LEFT = 4,
    ACTION_JUMP = 8,
    ACTION_DUCK = 16,
    ACTION_RUN = 32,
};

class Player : public Actor {
  public:
    static Player I;
    static Player* Instance() { return &I; }

    Player();
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void PlayerAction(int action);
    int MoveX(float dx) override;
    void Update() override;
    void Animation() override;
    int Render() override;

    void Flash();
    void ForceJump();
    void Reset();
    void SetXY_CXCY(float x, float y);
    void LoadTextures();
    void ReleaseTextures();

    int32_t iLives = 3;
    float fVSpeed = 0.0f; // positive downward
    int32_t iActions = 0;
    bool bStanding = false;
    bool bJumping = false;
    bool bJumpReady = false;
    int32_t iJumpHold = 0;
    int32_t bWalking = 0;
    int32_t iVState = 0; // 0 none, 1 falling or head bump, 2 rising
    int32_t iWalkFrame = 0;
    float fRunBoost = 0.0f;
    bool bDucking = false;
    int32_t iDuckTimer = 0;
    int32_t iFlashTimer = 0;
    int32_t iFlashPhase = 0;
    int32_t iSuperJump = 0;
    float fCY = 0.0f;
    uint32_t texSprite2 = 0; // owned: the ducking sheet

  private:
    // The steps of Update, in the order it runs them.
    bool Given(int action) const;
    void CountDownTimers();
    bool Duck(); // true for a ducking step
    void RunBoost(float& dx);
    void Walk(float& dx);
    void AdvanceWalkFrame(bool run);
    void StartJump();
    void EndHeldJump();
    void ApplyGravity();
    void SetVerticalState(int r);

    uint32_t FlashColour(); // advances the flash pulse
};

// Direction of the last step in which the run boost grew; one for the whole program.
extern bool lastRunRight;
