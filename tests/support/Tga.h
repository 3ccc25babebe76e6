// Small TGA pictures made in memory for the image, texture and drawing tests.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "support/Bytes.h"

// One pixel as R, G, B, A bytes.
struct Rgba {
    unsigned char r, g, b, a;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& p)
{
    return os << "(" << int(p.r) << "," << int(p.g) << "," << int(p.b) << "," << int(p.a) << ")";
}

// A true-colour TGA of 24 or 32 bits; pixels are given top row first, whatever the stored origin.
inline Bytes MakeTga(int w, int h, const std::vector<Rgba>& pixels, int bits, bool topLeft, bool rle)
{
    Bytes out = {0, 0, static_cast<unsigned char>(rle ? 10 : 2), 0, 0, 0, 0, 0};
    PutLE16(out, 0);
    PutLE16(out, 0);
    PutLE16(out, w);
    PutLE16(out, h);
    out.push_back(static_cast<unsigned char>(bits));
    out.push_back(static_cast<unsigned char>((bits == 32 ? 8 : 0) | (topLeft ? 0x20 : 0)));
    for (int row = 0; row < h; ++row) {
        const int y = topLeft ? row : h - 1 - row;
        // RLE as one raw packet per row keeps the encoder trivial while still taking the decoder's RLE road.
        if (rle)
            out.push_back(static_cast<unsigned char>(w - 1));
        for (int x = 0; x < w; ++x) {
            const Rgba& p = pixels[y * w + x];
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
            if (bits == 32)
                out.push_back(p.a);
        }
    }
    return out;
}

// An uncompressed 32-bit TGA with its origin at the top left; argb(x, y) gives 0xAARRGGBB, y from the top.
template <typename Colour> Bytes MakeTga32(int w, int h, Colour argb)
{
    std::vector<Rgba> pixels;
    pixels.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = argb(x, y);
            pixels.push_back({static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 8),
                              static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 24)});
        }
    return MakeTga(w, h, pixels, 32, true, false);
}

// A colour-mapped 8-bit TGA, top-left origin, with a 24-bit palette.
inline Bytes MakePaletteTga(int w, int h, const std::vector<Rgba>& palette, const std::vector<int>& indices)
{
    Bytes out = {0, 1, 1};
    PutLE16(out, 0);
    PutLE16(out, static_cast<unsigned>(palette.size()));
    out.push_back(24);
    PutLE16(out, 0);
    PutLE16(out, 0);
    PutLE16(out, w);
    PutLE16(out, h);
    out.push_back(8);
    out.push_back(0x20);
    for (const Rgba& p : palette) {
        out.push_back(p.b);
        out.push_back(p.g);
        out.push_back(p.r);
    }
    for (int i : indices)
        out.push_back(static_cast<unsigned char>(i));
    return out;
}
