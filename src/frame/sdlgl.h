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

// The CPU half of the loader, without OpenGL. decodeImage tries the signatures first and then TGA (which has
// none), and closes the stream. scaleSurface takes over the surface and returns it scaled, or unchanged when
// width or height is below 1; null when out of memory.
SDL_Surface* decodeImage(SDL_RWops* stream);
SDL_Surface* scaleSurface(SDL_Surface* surface, int width, int height);

// The named member of the open pack as a texture of side x side texels, or at its own size when side is below
// 1. An absent member gives no FILE, and so 0, like a member that does not decode.
unsigned int loadTextureFromPack(const char* name, int side);
// Deletes the texture of a non-zero handle and sets the handle to 0, so a release may run twice.
void releaseTexture(unsigned int& texture);

bool getFormat(const SDL_PixelFormat* format, unsigned& glFormat, unsigned& glType, unsigned& internalFormat);
bool hasVersion(int major, int minor);
bool hasExtension(const char* name);
