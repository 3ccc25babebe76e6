// Fixtures shared by the world tests: a private working directory, level files built in memory, packs.
#pragma once

#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "support/Bytes.h"
#include "support/Packs.h"
#include "support/TempDir.h"
#include "support/Tga.h"
#include "world/WorldMap.h"

// A level in the file's own layout: columns in order, each from its top cell down.
struct TestLevel {
    explicit TestLevel(int w) : width(w), bg(3 * w, 0), main(12 * w, 0), front(12 * w, 0) {}

    void SetMain(int c, int r, int32_t k) { main[12 * c + (11 - r)] = k; }
    void SetFront(int c, int r, int32_t k) { front[12 * c + (11 - r)] = k; }
    void SetBackground(int b, int s, int32_t k) { bg[6 * b + (5 - s)] = k; }
    void FillMainRow(int r, int32_t k)
    {
        for (int c = 0; c < width; ++c)
            SetMain(c, r, k);
    }

    // The level file's bytes: every word little-endian.
    std::string Bytes() const
    {
        std::string out;
        PutLE32(out, static_cast<uint32_t>(width));
        for (const std::vector<int32_t>* layer : {&bg, &main, &front})
            for (int32_t k : *layer)
                PutLE32(out, static_cast<uint32_t>(k));
        return out;
    }

    // Hands the layers to the map directly, as LoadMap would leave them.
    void Install() const
    {
        WorldMap& map = WorldMap::I;
        map.CleanUp();
        const std::vector<int32_t>* layers[3] = {&bg, &main, &front};
        for (int n = 0; n < 3; ++n) {
            map.pLayer[n] = new int32_t[layers[n]->size()];
            std::copy(layers[n]->begin(), layers[n]->end(), map.pLayer[n]);
        }
        map.iWidth = width;
    }

    int width;
    std::vector<int32_t> bg;
    std::vector<int32_t> main;
    std::vector<int32_t> front;
};

// The world tests' directory has a Data/ folder, where the map and the player look for their packs.
class WorldDirTest : public TempDirTest {
  protected:
    WorldDirTest() : TempDirTest(true) {}
};
