// Fixtures shared by the world tests: a private working directory, level files built in memory, packs.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>
#include "frame/PackManager.h"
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
        AppendWord(out, width);
        for (const std::vector<int32_t>* layer : {&bg, &main, &front})
            for (int32_t k : *layer)
                AppendWord(out, k);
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

    static void AppendWord(std::string& out, int32_t value)
    {
        const uint32_t u = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<char>((u >> shift) & 0xFF));
    }

    int width;
    std::vector<int32_t> bg;
    std::vector<int32_t> main;
    std::vector<int32_t> front;
};

// An uncompressed 32-bit TGA, top row first; colour(x, y) gives 0xAARRGGBB.
template <typename Colour>
std::string MakeTga(int width, int height, Colour colour)
{
    std::string out(18, '\0');
    out[2] = 2;  // uncompressed true colour
    out[12] = static_cast<char>(width & 0xFF);
    out[13] = static_cast<char>(width >> 8);
    out[14] = static_cast<char>(height & 0xFF);
    out[15] = static_cast<char>(height >> 8);
    out[16] = 32;
    out[17] = 0x28;  // eight alpha bits, origin at the top left
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = colour(x, y);
            for (int shift : {0, 8, 16, 24})  // B, G, R, A
                out.push_back(static_cast<char>((c >> shift) & 0xFF));
        }
    return out;
}

// Runs the test in a fresh directory of its own with a Data/ folder, since tests run in parallel.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/pelmo_world_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(getcwd(oldDir, sizeof(oldDir)) != nullptr, true);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        std::filesystem::create_directory("Data");
    }

    void TearDown() override
    {
        if (oldDir[0]) {
            EXPECT_EQ(chdir(oldDir), 0);
        }
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }

    static void WriteFile(const std::string& name, const std::string& bytes)
    {
        FILE* f = fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        fclose(f);
    }

    // Builds a pack with the writer from loose files written into the working directory.
    static void WritePack(const std::string& packPath, const std::vector<std::pair<std::string, std::string>>& members)
    {
        PackManager* pack = PackManager::Instance();
        pack->CreateNewPackFile();
        for (const auto& member : members) {
            WriteFile(member.first, member.second);
            ASSERT_TRUE(pack->AddFile(member.first.c_str()));
        }
        ASSERT_TRUE(pack->ProcessPackFile(packPath.c_str()));
    }

    std::string dir;
    char oldDir[4096] = {};
};
