// Helpers for the frame tests: a private temp directory, small TGA images and a real OpenGL context.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "SDL.h"

using Bytes = std::vector<unsigned char>;

// Tests run in parallel from the build directory, so each one that writes files moves into its own.
class TempDirTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/pelmo_frame_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(chdir(pattern), 0);
    }
    void TearDown() override
    {
        if (chdir("/") == 0)
            std::filesystem::remove_all(dir);
    }
    std::string dir;
};

inline void WriteFile(const std::string& path, const Bytes& bytes)
{
    FILE* fp = std::fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr);
    if (!bytes.empty()) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), fp), bytes.size());
    }
    std::fclose(fp);
}

inline void PutLE32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

inline void PutLE16(Bytes& out, unsigned v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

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

// A real OpenGL context under the X display (Xvfb in the test run); nothing is mocked.
class GLContextTest : public TempDirTest {
  protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
        ASSERT_NE(SDL_SetVideoMode(64, 64, 0, SDL_OPENGL), nullptr) << SDL_GetError();
    }
    void TearDown() override
    {
        SDL_Quit();
        TempDirTest::TearDown();
    }
};

// One directory entry as it stands in a pack file; the name field is taken as 32 raw bytes.
struct RawEntry {
    std::string name;
    uint32_t size;
    uint32_t location;
    uint32_t reserved = 0;
};

inline Bytes PackBytes(uint32_t count, const std::vector<RawEntry>& entries, const Bytes& data)
{
    Bytes out;
    PutLE32(out, count);
    for (const RawEntry& e : entries) {
        Bytes name(32, 0);
        std::copy(e.name.begin(), e.name.begin() + std::min<size_t>(e.name.size(), 32), name.begin());
        out.insert(out.end(), name.begin(), name.end());
        PutLE32(out, e.size);
        PutLE32(out, e.location);
        PutLE32(out, e.reserved);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

inline Bytes ReadFile(const std::string& path)
{
    Bytes bytes;
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp)
        return bytes;
    int c = 0;
    while ((c = std::fgetc(fp)) != EOF)
        bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(fp);
    return bytes;
}

inline Bytes ToBytes(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}
