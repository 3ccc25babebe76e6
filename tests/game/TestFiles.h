// Small files made by the game's tests: a private working directory, packs, levels and WAV sounds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>
#include <gtest/gtest.h>
#include <sys/stat.h>

using Bytes = std::vector<unsigned char>;

inline void PutLE32(Bytes& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

inline void PutLE16(Bytes& out, uint16_t v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

inline void WriteFile(const std::string& path, const Bytes& bytes)
{
    FILE* fp = fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr) << path;
    if (!bytes.empty()) {
        ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), fp), bytes.size());
    }
    fclose(fp);
}

inline Bytes ReadFile(const std::string& path)
{
    Bytes bytes;
    FILE* fp = fopen(path.c_str(), "rb");
    if (!fp)
        return bytes;
    int c = 0;
    while ((c = fgetc(fp)) != EOF)
        bytes.push_back(static_cast<unsigned char>(c));
    fclose(fp);
    return bytes;
}

// Makes a fresh directory with an empty Data/ below it and makes it the working directory, since tests run
// in parallel and the game reads and writes relative to it.
// The directory is removed when the test process ends.
inline std::string EnterTempDir()
{
    static char pattern[] = "/tmp/pelmo_game_XXXXXX";
    const char* dir = mkdtemp(pattern);
    EXPECT_NE(dir, nullptr);
    EXPECT_EQ(chdir(dir), 0);
    mkdir("Data", 0755);
    atexit([] {
        const std::string command = std::string("rm -rf '") + pattern + "'";
        if (system(command.c_str()) != 0)
            fprintf(stderr, "could not remove %s\n", pattern);
    });
    return dir;
}

// The pack format: count, then per member a 32-byte name, size, location and a reserved word, then the data.
inline void WritePack(const std::string& path, const std::vector<std::pair<std::string, Bytes>>& members)
{
    Bytes out;
    PutLE32(out, static_cast<uint32_t>(members.size()));
    uint32_t location = 0;
    for (const auto& m : members) {
        char name[32] = {};
        strncpy(name, m.first.c_str(), 31);
        out.insert(out.end(), name, name + 32);
        PutLE32(out, static_cast<uint32_t>(m.second.size()));
        PutLE32(out, location);
        PutLE32(out, 0);
        location += static_cast<uint32_t>(m.second.size());
    }
    for (const auto& m : members)
        out.insert(out.end(), m.second.begin(), m.second.end());
    WriteFile(path, out);
}

// A level W columns wide: main-layer tile `floor` along the bottom row (0 for none), and front-layer codes
// at the given (column, row) cells.
struct LevelCode {
    int column;
    int row;
    int code;
};

inline Bytes MakeLevel(int width, int floor, const std::vector<LevelCode>& front = {})
{
    std::vector<int32_t> back(3 * width, 0), main(12 * width, 0), fore(12 * width, 0);
    for (int c = 0; c < width; ++c)
        main[12 * c + 11] = floor;
    for (const LevelCode& code : front)
        fore[12 * code.column + (11 - code.row)] = code.code;
    Bytes out;
    PutLE32(out, static_cast<uint32_t>(width));
    for (const auto* layer : {&back, &main, &fore})
        for (int32_t v : *layer)
            PutLE32(out, static_cast<uint32_t>(v));
    return out;
}

// Data/Levels.pak with sixteen copies of one level.
inline void WriteLevels(const Bytes& level)
{
    std::vector<std::pair<std::string, Bytes>> members;
    for (int i = 0; i < 16; ++i)
        members.push_back({"L" + std::to_string(i) + ".qlv", level});
    WritePack("Data/Levels.pak", members);
}

// A mono 16-bit WAV of the given length, a quiet square wave so that it is not silence.
inline Bytes MakeWav(int milliseconds, int rate = 22050)
{
    const uint32_t samples = static_cast<uint32_t>(rate) * milliseconds / 1000;
    Bytes out;
    const char* riff = "RIFF";
    out.insert(out.end(), riff, riff + 4);
    PutLE32(out, 36 + samples * 2);
    const char* wavefmt = "WAVEfmt ";
    out.insert(out.end(), wavefmt, wavefmt + 8);
    PutLE32(out, 16);
    PutLE16(out, 1); // PCM
    PutLE16(out, 1); // mono
    PutLE32(out, static_cast<uint32_t>(rate));
    PutLE32(out, static_cast<uint32_t>(rate) * 2);
    PutLE16(out, 2);
    PutLE16(out, 16);
    const char* data = "data";
    out.insert(out.end(), data, data + 4);
    PutLE32(out, samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        PutLE16(out, (i / 50) % 2 ? 2000 : static_cast<uint16_t>(-2000));
    return out;
}

// An uncompressed 32-bit TGA, top row first, in one colour 0xRRGGBB, or in two when the lower half differs.
inline Bytes MakeTga(int w, int h, uint32_t top, uint32_t bottom)
{
    Bytes out = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PutLE16(out, static_cast<uint16_t>(w));
    PutLE16(out, static_cast<uint16_t>(h));
    out.push_back(32);
    out.push_back(0x28); // eight alpha bits, top-left origin
    for (int y = 0; y < h; ++y) {
        const uint32_t c = y < h / 2 ? top : bottom;
        for (int x = 0; x < w; ++x) {
            out.push_back(c & 0xFF);
            out.push_back((c >> 8) & 0xFF);
            out.push_back((c >> 16) & 0xFF);
            out.push_back(0xFF);
        }
    }
    return out;
}
inline Bytes MakeTga(int w, int h, uint32_t colour)
{
    return MakeTga(w, h, colour, colour);
}
