// An SDL_RWops over a window of an open FILE, so decoders can read a pack member as a whole file.
#pragma once

#include <cstdio>
#include "SDL.h"

struct rw_fp_data {
    FILE* fp; // shared with its owner
    int base; // file position of the window's first byte
    int size; // window length in bytes
    int pos;  // 0 to size
    bool autoclose;
};

SDL_RWops* rwFromSizedFP(FILE* fp, int size, bool autoclose);
int rw_fp_seek(SDL_RWops* ctx, int offset, int whence);
int rw_fp_read(SDL_RWops* ctx, void* buffer, int size, int maxnum);
int rw_fp_write(SDL_RWops* ctx, const void* buffer, int size, int num);
int rw_fp_close(SDL_RWops* ctx);
