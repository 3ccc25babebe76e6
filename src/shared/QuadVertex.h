// The vertex shared by sprites, tile geometry and digit glyphs; six make one quad.
#pragma once

#include <cstdint>

struct QuadVertex {
    float u = 0.0f;
    float v = 0.0f;
    uint32_t colour = 0; // 0xAARRGGBB
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

static_assert(sizeof(QuadVertex) == 24, "QuadVertex is handed to OpenGL with a stride of 24 bytes");
