// Small files made by the game's tests: a private working directory, packs, levels and WAV sounds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "game/Brumfeld.h"
#include "support/Bytes.h"
#include "support/Levels.h"
#include "support/Packs.h"
#include "support/TempDir.h"
#include "support/Tga.h"

// Each game test starts from the program's start in a fresh directory with an empty Data/ below it, since
// tests run in parallel and the game reads and writes relative to its working directory.
class GameTest : public TempDirTest {
  protected:
    GameTest() : TempDirTest(true) {}
};

// Saves the two values, lets `edit` change the file if given, loads it back from scratch and says whether
// both values came back.
inline bool SavedAndLoaded(int32_t hiScore, int32_t checkPoint, const std::function<void(Bytes&)>& edit = {})
{
    iHiScore = hiScore;
    iCheckPoint = checkPoint;
    SaveStoredData();
    if (edit) {
        Bytes file = ReadFile("Data.qsv");
        edit(file);
        WriteFile("Data.qsv", file);
    }
    iHiScore = 0;
    iCheckPoint = 0;
    LoadStoredData();
    return iHiScore == hiScore && iCheckPoint == checkPoint;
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
    LevelLayers level(width);
    for (int c = 0; c < width; ++c)
        level.Main(c, 0) = floor;
    for (const LevelCode& code : front)
        level.Front(code.column, code.row) = code.code;
    return level.FileBytes();
}

// Data/Levels.pak with sixteen copies of one level.
inline void WriteLevels(const Bytes& level)
{
    PackMembers members;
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

// An opaque 32-bit TGA in two colours 0xRRGGBB, one over the upper half and one over the lower.
inline Bytes MakeTwoToneTga(int w, int h, uint32_t top, uint32_t bottom)
{
    return MakeTga32(w, h, [=](int, int y) { return 0xFF000000u | (y < h / 2 ? top : bottom); });
}
// The same in one colour all over.
inline Bytes MakePlainTga(int w, int h, uint32_t colour)
{
    return MakeTwoToneTga(w, h, colour, colour);
}
