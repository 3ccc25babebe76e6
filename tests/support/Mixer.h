// The mixer opened as the game opens it (SDL_AUDIODRIVER=dummy in the test run), and closed again.
#pragma once

#include <gtest/gtest.h>

#include "SDL.h"
#include "SDL_mixer.h"

// Call under ASSERT_NO_FATAL_FAILURE, so that a test without audio stops before it plays.
inline void OpenMixer()
{
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16MSB, 2, 2048), 0) << Mix_GetError();
}

inline void CloseMixer()
{
    Mix_CloseAudio();
    SDL_Quit();
}
