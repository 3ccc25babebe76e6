// A real OpenGL window under the X display (Xvfb in the test run); nothing is mocked.
#pragma once

#include <gtest/gtest.h>

#include "SDL.h"
#include "support/TempDir.h"

// Call under ASSERT_NO_FATAL_FAILURE, so that a test without a display stops before it draws.
inline void OpenGlWindow(int width, int height)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    ASSERT_NE(SDL_SetVideoMode(width, height, 0, SDL_OPENGL), nullptr)
        << "needs a display: " << SDL_GetError();
}

// Its own directory first, then the window; closed in the reverse order.
class GlWindowTest : public TempDirTest {
  protected:
    GlWindowTest(int width, int height, bool withData)
        : TempDirTest(withData), windowWidth(width), windowHeight(height)
    {
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TempDirTest::SetUp());
        ASSERT_NO_FATAL_FAILURE(OpenGlWindow(windowWidth, windowHeight));
    }
    void TearDown() override
    {
        SDL_Quit();
        TempDirTest::TearDown();
    }

  private:
    const int windowWidth;
    const int windowHeight;
};
