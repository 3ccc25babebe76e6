// Helpers for the frame tests: a private temp directory, small TGA images, packs and a real OpenGL context.
#pragma once

#include "support/Bytes.h"
#include "support/GlWindow.h"
#include "support/Packs.h"
#include "support/TempDir.h"
#include "support/Tga.h"

class GLContextTest : public GlWindowTest {
  protected:
    GLContextTest() : GlWindowTest(64, 64, false) {}
};
