// Texture loading: image members of packs become OpenGL textures, at their own size or scaled on the CPU.
#pragma once

#include <cstdio>
#include "SDL.h"

// width or height below 1 means the image's own size. Each returns 0 when nothing could be decoded.
unsigned int loadTextureFromFP(FILE* fp, int size, int width, int height);
unsigned int loadTextureFromMemory(const void* data, int size, int width, int height);
// Both take over the surface and free it.
unsigned int loadTextureScaled(SDL_Surface* surface, int width, int height);
unsigned int loadTexture(SDL_Surface* surface);

bool getFormat(const SDL_PixelFormat* format, unsigned& glFormat, unsigned& glType, unsigned& internalFormat);
bool hasVersion(int major, int minor);
bool hasExtension(const char* name);
