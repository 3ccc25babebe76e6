// Fixture of the tests that play the real game through the driver: whatever an earlier test of the same
// process left (a pending fade action, a pause, a camera offset), each test starts from the game-state
// globals a fresh program has.
#pragma once

#include <gtest/gtest.h>

#include "game/Brumfeld.h"
#include "shared/Globals.h"

inline void ResetGameStateGlobals()
{
    iGameState = STATE_STARTUP;
    iNextState = NEXT_NONE;
    bPause = false;
    iFadeOut = FADE_IDLE;
    iFadeIn = 255;
    iLevel = 1;
    iCheckPoint = 0;
    iHiScore = 0;
    tempX = 0.0f;
    iShowCheck = 0;
    iShowScreen = 0;
    iShowScreenTimer = 0;
    iExtraTimer = 0;
    bChangeLevel = false;
}

class GamePlayTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetGameStateGlobals(); }
    void TearDown() override { ResetGameStateGlobals(); }
};
