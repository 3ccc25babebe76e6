// An SDL_RWops over a window of an open FILE: position 0 is the window's first byte, the end its last.
#include "frame/rwops.h"

#include <climits>
#include <cstdlib>

static rw_fp_data* Window(SDL_RWops* ctx)
{
    return static_cast<rw_fp_data*>(ctx->hidden.unknown.data1);
}

SDL_RWops* rwFromSizedFP(FILE* fp, int size, bool autoclose)
{
    if (!fp || size < 0)
        return nullptr;
    const long base = std::ftell(fp);
    if (base < 0 || base > INT_MAX)
        return nullptr;
    SDL_RWops* ctx = SDL_AllocRW();
    if (!ctx)
        return nullptr;
    rw_fp_data* data = static_cast<rw_fp_data*>(std::malloc(sizeof(rw_fp_data)));
    if (!data) {
        SDL_FreeRW(ctx);
        return nullptr;
    }
    data->fp = fp;
    data->base = static_cast<int>(base);
    data->size = size;
    data->pos = 0;
    data->autoclose = autoclose;
    ctx->seek = rw_fp_seek;
    ctx->read = rw_fp_read;
    ctx->write = rw_fp_write;
    ctx->close = rw_fp_close;
    ctx->hidden.unknown.data1 = data;
    return ctx;
}

int rw_fp_seek(SDL_RWops* ctx, int offset, int whence)
{
    rw_fp_data* w = Window(ctx);
    long long pos = 0;
    switch (whence) {
    case 0:
        pos = offset;
        break;
    case 1:
        pos = static_cast<long long>(w->pos) + offset;
        break;
    case 2:
        pos = static_cast<long long>(w->size) + offset;
        break;
    default:
        return -1;
    }
    // Decoders probe past either end; clamping keeps them inside the member.
    if (pos < 0)
        pos = 0;
    if (pos > w->size)
        pos = w->size;
    w->pos = static_cast<int>(pos);
    if (std::fseek(w->fp, static_cast<long>(w->base) + w->pos, SEEK_SET) != 0)
        return -1;
    return w->pos;
}

// Whole elements that still fit in the window.
static int Fitting(const rw_fp_data* w, int size, int num)
{
    if (size <= 0 || num <= 0)
        return 0;
    const int room = (w->size - w->pos) / size;
    return num < room ? num : room;
}

// A partial element moved the FILE past base + pos; put it back so the next transfer starts right.
static int Advance(rw_fp_data* w, size_t bytes, int size)
{
    const int elements = static_cast<int>(bytes / static_cast<size_t>(size));
    w->pos += elements * size;
    if (bytes % static_cast<size_t>(size) != 0)
        std::fseek(w->fp, static_cast<long>(w->base) + w->pos, SEEK_SET);
    return elements;
}

int rw_fp_read(SDL_RWops* ctx, void* buffer, int size, int maxnum)
{
    rw_fp_data* w = Window(ctx);
    const int count = Fitting(w, size, maxnum);
    if (count == 0)
        return 0;
    return Advance(w, std::fread(buffer, 1, static_cast<size_t>(count) * size, w->fp), size);
}

int rw_fp_write(SDL_RWops* ctx, const void* buffer, int size, int num)
{
    rw_fp_data* w = Window(ctx);
    const int count = Fitting(w, size, num);
    if (count == 0)
        return 0;
    return Advance(w, std::fwrite(buffer, 1, static_cast<size_t>(count) * size, w->fp), size);
}

int rw_fp_close(SDL_RWops* ctx)
{
    if (!ctx)
        return 0;
    rw_fp_data* w = Window(ctx);
    if (w && w->autoclose)
        std::fclose(w->fp);
    std::free(w);
    SDL_FreeRW(ctx);
    return 0;
}
