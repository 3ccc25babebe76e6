// Level files built in memory, in the file's own layout, for the tests that feed levels to the game or the
// tools.
#pragma once

#include <cstdint>
#include <vector>

#include "support/Bytes.h"

// The width word, then the background (3 cells a column), main and front layers (12 cells a column), each
// column from its top cell down; rows count from the bottom.
struct LevelLayers {
    explicit LevelLayers(int w)
        : width(w), bg(static_cast<size_t>(3 * w), 0), main(static_cast<size_t>(12 * w), 0),
          front(static_cast<size_t>(12 * w), 0)
    {
    }

    int32_t& Main(int c, int r) { return main[static_cast<size_t>(12 * c + (11 - r))]; }
    int32_t& Front(int c, int r) { return front[static_cast<size_t>(12 * c + (11 - r))]; }
    // Background cells are two columns wide: b counts them, s their six slots from the bottom.
    int32_t& Background(int b, int s) { return bg[static_cast<size_t>(6 * b + (5 - s))]; }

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
