// Texture loading: pack members decoded by SDL_image, scaled on the CPU if asked, uploaded to OpenGL.
#include "frame/sdlgl.h"

#include <cstdio>
#include <cstring>
#include <GL/gl.h>
#include "SDL_image.h"
#include "frame/PackManager.h"
#include "frame/imageguard.h"
#include "frame/rwops.h"

#ifndef GL_ABGR_EXT
// Only supplies the token for headers that lack it; getFormat checks the driver's support at run
// time.
#define GL_ABGR_EXT 0x8000
#endif

// Masks of a pixel whose bytes lie in memory in the order named.
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
static const Uint32 kByte0of3 = 0xff0000, kByte2of3 = 0x0000ff;
static const Uint32 kByte0of4 = 0xff000000, kByte1of4 = 0x00ff0000, kByte2of4 = 0x0000ff00,
                    kByte3of4 = 0x000000ff;
#else
// A little-endian load puts byte 0 in the low eight bits, so its mask is 0x0000ff here and
// 0xff0000 above. The middle byte of three is 0x00ff00 either way and needs no constant.
static const Uint32 kByte0of3 = 0x0000ff, kByte2of3 = 0xff0000;
static const Uint32 kByte0of4 = 0x000000ff, kByte1of4 = 0x0000ff00, kByte2of4 = 0x00ff0000,
                    kByte3of4 = 0xff000000;
#endif

// What the driver must offer before a row may be used. The letters are the flags computed in
// getFormat: P for OpenGL 1.2 or its Apple equivalent, E for packed pixels, B for BGRA order, A
// for ABGR order.
enum Condition {
    kAlways,
    kP,
    kPorE,
    kPorEandB,
    kPorB,
    kPelseEandAasABGR, // without P, E and A still take it as GL_ABGR_EXT
};

// Pairs one SDL pixel layout with the OpenGL arguments that read it without conversion.
struct FormatRow {
    Uint8 bits;
    Uint32 rmask, gmask, bmask;
    Uint32 amask;      // part of the match, or for 32 bits the alpha that makes it GL_RGBA8
    bool alphaMatches; // false: any alpha mask; 32-bit rows choose their internal format by it
    GLenum glFormat, glType, internalFormat;
    Condition condition;
};

// The first row whose layout matches decides, even if its condition then fails. The 24-bit rows
// use the byte-order masks because GL_UNSIGNED_BYTE reads single bytes; the packed types read
// whole words, so their masks are the same on any host.
static const FormatRow kFormats[] = {
    {32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000, false, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
     GL_RGBA8, kP},
    {32, 0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000, false, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV,
     GL_RGBA8, kPelseEandAasABGR},
    {32, 0x0000ff00, 0x00ff0000, 0xff000000, 0x000000ff, false, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8, GL_RGBA8,
     kPorEandB},
    {32, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff, false, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8, GL_RGBA8,
     kPorE},
    {24, kByte0of3, 0x00ff00, kByte2of3, 0, false, GL_RGB, GL_UNSIGNED_BYTE, GL_RGB8, kAlways},
    {24, kByte2of3, 0x00ff00, kByte0of3, 0, false, GL_BGR, GL_UNSIGNED_BYTE, GL_RGB8, kPorB},
    {16, 0xf800, 0x07c0, 0x003e, 0x0001, true, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, GL_RGBA8, kPorE},
    {16, 0x003e, 0x07c0, 0xf800, 0x0001, true, GL_BGRA, GL_UNSIGNED_SHORT_5_5_5_1, GL_RGBA8, kPorEandB},
    {16, 0x7c00, 0x03e0, 0x001f, 0x8000, true, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, GL_RGBA8, kP},
    {16, 0x001f, 0x03e0, 0x7c00, 0x8000, true, GL_RGBA, GL_UNSIGNED_SHORT_1_5_5_5_REV, GL_RGBA8, kP},
    {16, 0xf800, 0x07e0, 0x001f, 0, false, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, GL_RGB8, kP},
    {16, 0x001f, 0x07e0, 0xf800, 0, false, GL_RGB, GL_UNSIGNED_SHORT_5_6_5_REV, GL_RGB8, kP},
    {15, 0x7c00, 0x03e0, 0x001f, 0, false, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, GL_RGB8, kP},
    {15, 0x001f, 0x03e0, 0x7c00, 0, false, GL_RGBA, GL_UNSIGNED_SHORT_1_5_5_5_REV, GL_RGB8, kP},
    {15, 0xf800, 0x07c0, 0x003e, 0, false, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, GL_RGB8, kPorE},
    {15, 0x003e, 0x07c0, 0xf800, 0, false, GL_BGRA, GL_UNSIGNED_SHORT_5_5_5_1, GL_RGB8, kPorEandB},
};

// Bytes R, G, B, A in memory: what OpenGL takes as GL_RGBA / GL_UNSIGNED_BYTE on any host.
static SDL_PixelFormat FallbackFormat()
{
    SDL_PixelFormat format;
    // Zeroing also leaves the palette null and the channel losses at 0, meaning full eight-bit
    // channels.
    std::memset(&format, 0, sizeof(format));
    format.BitsPerPixel = 32;
    format.BytesPerPixel = 4;
    format.Rmask = kByte0of4;
    format.Gmask = kByte1of4;
    format.Bmask = kByte2of4;
    format.Amask = kByte3of4;
    // Counts the zero bits below each mask: 0x00ff0000 takes 16 steps, giving a shift of 16. The
    // loops end because none of the masks is 0.
    for (Uint32 m = format.Rmask; !(m & 1); m >>= 1)
        ++format.Rshift;
    for (Uint32 m = format.Gmask; !(m & 1); m >>= 1)
        ++format.Gshift;
    for (Uint32 m = format.Bmask; !(m & 1); m >>= 1)
        ++format.Bshift;
    for (Uint32 m = format.Amask; !(m & 1); m >>= 1)
        ++format.Ashift;
    format.alpha = 255;
    return format;
}

// Takes over the surface; NULL when SDL runs out of memory.
static SDL_Surface* ConvertToFallback(SDL_Surface* surface)
{
    SDL_PixelFormat fallback = FallbackFormat();
    SDL_Surface* converted = SDL_ConvertSurface(surface, &fallback, SDL_SWSURFACE);
    // Freed whether or not the conversion worked, so the caller must not touch the old pointer
    // again.
    SDL_FreeSurface(surface);
    return converted;
}

// Needs a current OpenGL context; without one glGetString yields null and the answer is false.
bool hasExtension(const char* name)
{
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const size_t length = name ? std::strlen(name) : 0;
    // An empty name would match everywhere and never advance the search.
    if (!extensions || length == 0)
        return false;
    const char* start = extensions;
    for (;;) {
        const char* where = std::strstr(start, name);
        if (!where)
            return false;
        const char* end = where + length;
        // A hit that is only the front of a longer name does not count: in "GL_EXT_bgra_x" the
        // character after "GL_EXT_bgra" is '_', so the search goes on behind it.
        if ((where == start || where[-1] == ' ') && (*end == ' ' || *end == '\0'))
            return true;
        start = end;
    }
}

// The parts are compared as integers, so 1.10 ranks above 1.2. Reading stops after the second
// number, so "2.1.0 name" counts as 2.1; an unreadable version gives false.
bool hasVersion(int major, int minor)
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int readMajor = 0;
    int readMinor = 0;
    if (!version || std::sscanf(version, "%d.%d", &readMajor, &readMinor) != 2)
        return false;
    return readMajor > major || (readMajor == major && readMinor >= minor);
}

static bool Holds(Condition condition, bool e, bool b, bool p)
{
    switch (condition) {
    case kAlways:
        return true;
    case kP:
    // Answers only for the plain GL_RGBA route; getFormat deals with the ABGR route before it
    // asks.
    case kPelseEandAasABGR:
        return p;
    case kPorE:
        return p || e;
    case kPorEandB:
        return p || (e && b);
    case kPorB:
        return p || b;
    }
    return false;
}

// Rows with alphaMatches set need their exact alpha mask, because 16-bit layouts with and without
// alpha take different OpenGL types.
static bool RowMatches(const FormatRow& row, const SDL_PixelFormat& format)
{
    return format.BitsPerPixel == row.bits && format.Rmask == row.rmask && format.Gmask == row.gmask &&
           format.Bmask == row.bmask && (!row.alphaMatches || format.Amask == row.amask);
}

// The outputs mean something only when the result is true: a matching row fills them before its
// condition is tested. On false, loadTexture converts the surface and sets its own values.
bool getFormat(const SDL_PixelFormat* format, unsigned& glFormat, unsigned& glType, unsigned& internalFormat)
{
    const bool e = hasExtension("GL_EXT_packed_pixels");
    const bool b = hasExtension("GL_EXT_bgra");
    const bool a = hasExtension("GL_EXT_abgr");
    const bool p = hasVersion(1, 2) || (hasExtension("GL_APPLE_packed_pixels") && b);
    // Palette pixels are indices, not colours, so no row could describe them.
    if (!format || format->palette)
        return false;
    for (const FormatRow& row : kFormats) {
        if (!RowMatches(row, *format))
            continue;
        glFormat = row.glFormat;
        glType = row.glType;
        internalFormat = row.internalFormat;
        // A 32-bit layout with another alpha mask, such as 0, has a filler byte there; GL_RGB8
        // keeps that byte from acting as transparency.
        if (row.bits == 32 && format->Amask != row.amask)
            internalFormat = GL_RGB8;
        // GL_UNSIGNED_INT_8_8_8_8 puts the first component in the top bits. With ABGR order alpha
        // lands at 0xff000000 and red at 0x000000ff, just as this row's masks say.
        if (row.condition == kPelseEandAasABGR && !p && e && a) {
            glFormat = GL_ABGR_EXT;
            glType = GL_UNSIGNED_INT_8_8_8_8;
            return true;
        }
        return Holds(row.condition, e, b, p);
    }
    return false;
}

// Takes over the surface and frees it on each path. The result is 0 when there is no texture;
// otherwise the caller owns the name and the texture is left bound.
unsigned int loadTexture(SDL_Surface* surface)
{
    if (!surface)
        return 0;
    // A header of width or height 0 decodes to a surface without pixels: no picture, so no texture.
    if (surface->w < 1 || surface->h < 1 || !surface->pixels) {
        SDL_FreeSurface(surface);
        return 0;
    }
    unsigned glFormat = 0;
    unsigned glType = 0;
    unsigned internalFormat = 0;
    if (!getFormat(surface->format, glFormat, glType, internalFormat)) {
        surface = ConvertToFallback(surface);
        if (!surface)
            return 0;
        glFormat = GL_RGBA;
        glType = GL_UNSIGNED_BYTE;
        internalFormat = GL_RGBA8;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Only a surface that needs locking is locked, and only a successful lock is undone below.
    const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
    // OpenGL copies the pixels during the call, so the surface can be freed right after. Rows are
    // read with the current unpack settings, by default padded to four bytes: a 24-bit row of 5
    // pixels has 15 bytes and occupies 16. The surface's pitch has to agree.
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, surface->w, surface->h, 0, glFormat, glType,
                 surface->pixels);
    if (locked)
        SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    // The default minifying filter expects mipmaps; only level 0 is uploaded, so without this the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

// Steps by pitch, since rows can carry padding. Coordinates are not checked; callers keep them
// inside the surface.
static Uint8* PixelAt(SDL_Surface* surface, int x, int y)
{
    return static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * surface->format->BytesPerPixel;
}

// Yields the pixel as a number in host order, the form that SDL's masks apply to.
static Uint32 ReadPixel(const Uint8* p, int bytes)
{
    switch (bytes) {
    case 1:
        return *p;
    case 2:
        return *reinterpret_cast<const Uint16*>(p);
    case 3:
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
        return p[0] << 16 | p[1] << 8 | p[2];
#else
        // Bytes 0x11, 0x22, 0x33 become 0x332211, as a little-endian load of three bytes would
        // give.
        return p[0] | p[1] << 8 | p[2] << 16;
#endif
    default:
        return *reinterpret_cast<const Uint32*>(p);
    }
}

// The inverse of ReadPixel; for three bytes, each assignment keeps just the low eight bits of the
// shifted value.
static void WritePixel(Uint8* p, int bytes, Uint32 value)
{
    switch (bytes) {
    case 1:
        *p = static_cast<Uint8>(value);
        break;
    case 2:
        *reinterpret_cast<Uint16*>(p) = static_cast<Uint16>(value);
        break;
    case 3:
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
        p[0] = value >> 16, p[1] = value >> 8, p[2] = value;
#else
        p[0] = value, p[1] = value >> 8, p[2] = value >> 16;
#endif
        break;
    default:
        *reinterpret_cast<Uint32*>(p) = value;
        break;
    }
}

// Alpha-weighted average of each 2 x 2 block, so transparent pixels lend no colour.
static void BoxFilter(SDL_Surface* source, SDL_Surface* target)
{
    // One byte count serves both surfaces because scaleSurface creates the target in the source's
    // format. The target must be half the source, rounded down: a source 5 wide gives 2 columns,
    // reads columns 0 to 3 and leaves out the last.
    const int bytes = source->format->BytesPerPixel;
    for (int y = 0; y < target->h; ++y)
        for (int x = 0; x < target->w; ++x) {
            unsigned sr = 0, sg = 0, sb = 0, sa = 0;
            for (int i = 0; i < 4; ++i) {
                Uint8 r = 0, g = 0, b = 0, a = 0;
                // As i goes from 0 to 3, this visits top left, top right, bottom left and bottom
                // right. A format without alpha reports 255, which makes the result a plain
                // average.
                SDL_GetRGBA(ReadPixel(PixelAt(source, 2 * x + i % 2, 2 * y + i / 2), bytes), source->format,
                            &r, &g, &b, &a);
                sr += r * a;
                sg += g * a;
                sb += b * a;
                sa += a;
            }
            // One opaque pixel with red 255 beside three transparent ones gives sr = 65025 and sa
            // = 255, so red stays 255 while alpha becomes 255 / 4 = 63. A fully transparent block
            // has sa = 0 and must not be divided by.
            const Uint8 r = static_cast<Uint8>(sa ? sr / sa : 0);
            const Uint8 g = static_cast<Uint8>(sa ? sg / sa : 0);
            const Uint8 b = static_cast<Uint8>(sa ? sb / sa : 0);
            WritePixel(PixelAt(target, x, y), bytes,
                       SDL_MapRGBA(target->format, r, g, b, static_cast<Uint8>(sa / 4)));
        }
}

static void NearestSample(SDL_Surface* source, SDL_Surface* target)
{
    const int bytes = source->format->BytesPerPixel;
    for (int y = 0; y < target->h; ++y)
        for (int x = 0; x < target->w; ++x) {
            // Since x is below the target's width, sx stays below the source's: from 100 to 40
            // columns, x = 39 reads 39 * 100 / 40 = 97. The 64-bit product avoids overflow.
            const int sx = static_cast<int>(static_cast<long long>(x) * source->w / target->w);
            const int sy = static_cast<int>(static_cast<long long>(y) * source->h / target->h);
            // Raw bytes can be copied unchanged because both surfaces share one format.
            std::memcpy(PixelAt(target, x, y), PixelAt(source, sx, sy), bytes);
        }
}

// Takes over the surface and returns the one to use from then on. A width or height below 1 means
// no scaling and hands back the same surface. Exact halving, as from 129x64 to 64x32, goes through
// BoxFilter; other sizes take the nearest pixel.
SDL_Surface* scaleSurface(SDL_Surface* surface, int width, int height)
{
    if (!surface || width < 1 || height < 1)
        return surface;
    // A picture without pixels has nothing to sample from.
    if (surface->w < 1 || surface->h < 1 || !surface->pixels) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // The scaled surface gets no palette, so a palette picture is made plain RGBA first.
    if (surface->format->palette) {
        surface = ConvertToFallback(surface);
        if (!surface)
            return nullptr;
    }
    // Read after the palette step, which may have replaced the surface that owns this format.
    const SDL_PixelFormat* format = surface->format;
    SDL_Surface* scaled = SDL_CreateRGBSurface(0, width, height, format->BitsPerPixel, format->Rmask,
                                               format->Gmask, format->Bmask, format->Amask);
    if (!scaled) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_LockSurface(surface);
    SDL_LockSurface(scaled);
    if (surface->w / 2 == width && surface->h / 2 == height)
        BoxFilter(surface, scaled);
    else
        NearestSample(surface, scaled);
    SDL_UnlockSurface(scaled);
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    return scaled;
}

// Ownership passes along the chain: scaleSurface consumes the surface, and loadTexture consumes
// its result.
unsigned int loadTextureScaled(SDL_Surface* surface, int width, int height)
{
    SDL_Surface* scaled = scaleSurface(surface, width, height);
    return scaled ? loadTexture(scaled) : 0;
}

// Uses up the stream: it is closed whether or not a picture was decoded. The surface returned
// belongs to the caller and is null if both stages fail.
SDL_Surface* decodeImage(SDL_RWops* stream)
{
    // A refused picture counts as one the first stage could not decode.
    SDL_Surface* surface = pictureHeaderFits(stream) ? IMG_Load_RW(stream, 0) : nullptr;
    if (!surface) {
        // The first decoder may have left the position anywhere, and the second stage has to start
        // from the first byte.
        SDL_RWseek(stream, 0, SEEK_SET);
        if (tgaHeaderFits(stream))
            surface = IMG_LoadTGA_RW(stream);
    }
    // The one place the stream is closed; the 0 given to IMG_Load_RW kept it open for the second
    // stage.
    SDL_RWclose(stream);
    return surface;
}

unsigned int loadTextureFromFP(FILE* fp, int size, int width, int height)
{
    // The window begins at the FILE's current position. Autoclose is off, so closing the stream
    // leaves the FILE open for its owner. A null FILE or negative size yields no stream, and so 0.
    SDL_RWops* stream = rwFromSizedFP(fp, size, false);
    if (!stream)
        return 0;
    return loadTextureScaled(decodeImage(stream), width, height);
}

// The stream reads the caller's bytes in place; they are needed only until this returns, as
// decoding is finished by then.
unsigned int loadTextureFromMemory(const void* data, int size, int width, int height)
{
    if (!data || size < 0)
        return 0;
    SDL_RWops* stream = SDL_RWFromConstMem(data, size);
    if (!stream)
        return 0;
    return loadTextureScaled(decodeImage(stream), width, height);
}

unsigned int loadTextureFromPack(const char* name, int side)
{
    PackManager* pack = PackManager::Instance();
    // The position this call leaves the FILE at becomes the start of the window, so nothing may
    // move it before loadTextureFromFP.
    FILE* fp = pack->GetFPByName(name, true);
    // The texture is made square, side by side pixels; a side below 1 keeps the picture's own
    // size.
    return loadTextureFromFP(fp, pack->GetSizeByName(name), side, side);
}

void releaseTexture(unsigned int& texture)
{
    if (texture != 0)
        glDeleteTextures(1, &texture);
    // Clearing the caller's variable makes a second release harmless.
    texture = 0;
}
