// Header guard of the picture loader: a picture whose header is not well formed, or promises more pixels
// than its member's bytes can hold, is refused before SDL_image decodes it.
#pragma once

#include "SDL.h"

// For the first stage, IMG_Load_RW: false when the stream holds a format that SDL_image detects by its
// signature and the guard knows, and its header fails; true for everything else. Reads from position 0 and
// leaves the stream there.
bool pictureHeaderFits(SDL_RWops* stream);

// For the second stage, IMG_LoadTGA_RW, whose format has no signature; the same contract.
bool tgaHeaderFits(SDL_RWops* stream);
