// Fixtures shared by the world tests: a private working directory, level files built in memory, packs.
#pragma once

#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "support/Bytes.h"
#include "support/Levels.h"
#include "support/Packs.h"
#include "support/TempDir.h"
#include "support/Tga.h"
#include "world/WorldMap.h"

// A level in the file's own layout, and the calls the world tests make on it.
struct LevelFileLayers : LevelLayers {
    explicit LevelFileLayers(int w) : LevelLayers(w) {}

    void SetMain(int c, int r, int32_t k) { Main(c, r) = k; }
    void SetFront(int c, int r, int32_t k) { Front(c, r) = k; }
    void SetBackground(int b, int s, int32_t k) { Background(b, s) = k; }
    void FillMainRow(int r, int32_t k)
    {
        for (int c = 0; c < width; ++c)
            SetMain(c, r, k);
    }

    // The level file's bytes.
    std::string Bytes() const { return FileBytes<std::string>(); }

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
};

// The world tests' directory has a Data/ folder, where the map and the player look for their packs.
class WorldDirTest : public TempDirTest {
  protected:
    WorldDirTest() : TempDirTest(true) {}
};
