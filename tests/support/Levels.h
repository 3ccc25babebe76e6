// Level files built in memory, in the file's own layout, for the tests that feed levels to the game or the
// tools, and for the fuzz seeds.
#pragma once

#include <cstdint>
#include <vector>

#include "shared/LevelFormat.h"
#include "support/FileBytes.h"

// The width word, then the background, main and front layers; rows count from the bottom.
struct LevelLayers {
    explicit LevelLayers(int w)
        : width(w), bg(LevelShape(static_cast<size_t>(w)).count[0], 0),
          main(LevelShape(static_cast<size_t>(w)).count[1], 0),
          front(LevelShape(static_cast<size_t>(w)).count[2], 0)
    {
    }

    int32_t& Main(int c, int r) { return main[TileCell(c, r)]; }
    int32_t& Front(int c, int r) { return front[TileCell(c, r)]; }
    // Background cells are two columns wide: b counts them, s their six slots from the bottom.
    int32_t& Background(int b, int s) { return bg[BackgroundCell(b, s)]; }

    // Buffer is Bytes or std::string; every word little-endian.
    template <typename Buffer = Bytes> Buffer FileBytes() const
    {
        Buffer out;
        PutLE32(out, static_cast<uint32_t>(width));
        for (const std::vector<int32_t>* layer : {&bg, &main, &front})
            for (int32_t k : *layer)
                PutLE32(out, static_cast<uint32_t>(k));
        return out;
    }

    int width;
    std::vector<int32_t> bg;
    std::vector<int32_t> main;
    std::vector<int32_t> front;
};

// A level file of any width, even a hostile one: the width word, then every code of the three layers from
// code(layer, index).
template <typename Code> Bytes LevelFile(int32_t width, Code code)
{
    Bytes out;
    PutLE32(out, static_cast<uint32_t>(width));
    const int counts[3] = {3 * width, kLevelRows * width, kLevelRows * width};
    for (int layer = 0; layer < 3; ++layer)
        for (int n = 0; n < counts[layer]; ++n)
            PutLE32(out, static_cast<uint32_t>(code(layer, n)));
    return out;
}
