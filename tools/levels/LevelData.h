// A level in memory, in the layout of the game's level file, with its reader, writer and code tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>
#include "shared/LevelFormat.h"

// The three layers in file order: each column from its top cell down.
struct Level {
    int32_t width = 0;               // tile columns W
    std::vector<int32_t> background; // 3W codes, W/2 columns of 6
    std::vector<int32_t> main;       // 12W codes
    std::vector<int32_t> front;      // 12W codes

    // Tile (column, row) with row 0 at the bottom, as the game counts them.
    int32_t& MainAt(int column, int row) { return main[TileCell(column, row)]; }
    int32_t& FrontAt(int column, int row) { return front[TileCell(column, row)]; }
    int32_t MainAt(int column, int row) const { return main[TileCell(column, row)]; }
    int32_t FrontAt(int column, int row) const { return front[TileCell(column, row)]; }
    void Resize(int32_t columns);
};

// Little-endian file of 4 + 108W bytes. Reading fails (with a message) on a short or odd file.
std::vector<uint8_t> EncodeLevel(const Level& level);
bool DecodeLevel(const std::vector<uint8_t>& bytes, Level& level, std::string& error);
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes);
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
