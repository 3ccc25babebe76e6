// A level in memory, in the layout of the game's level file, with its reader, writer and code tables.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kLevelRows = 12;
constexpr int kBackgroundRows = 6;

// Start point of every level (world units); the player falls from here.
constexpr float kStartX = 820.0f;
constexpr float kStartY = 300.0f;

// Codes with a meaning to the game, shared by the compiler and the checker.
constexpr int32_t kCodeWater = 54;
constexpr int32_t kCodeBlobSpawner = 7;
constexpr int32_t kCodeCannon = 8;
constexpr int32_t kCodeExit = 44;
constexpr int32_t kCodeCheckpoint = 45;
constexpr int32_t kCodeLastAtlasCell = 63; // every layer's atlas is 8 x 8

// The three layers in file order: each column from its top cell down.
struct Level {
    int32_t width = 0;               // tile columns W
    std::vector<int32_t> background; // 3W codes, W/2 columns of 6
    std::vector<int32_t> main;       // 12W codes
    std::vector<int32_t> front;      // 12W codes

    // Tile (column, row) with row 0 at the bottom, as the game counts them.
    int32_t& MainAt(int column, int row) { return main[12 * column + (11 - row)]; }
    int32_t& FrontAt(int column, int row) { return front[12 * column + (11 - row)]; }
    int32_t MainAt(int column, int row) const { return main[12 * column + (11 - row)]; }
    int32_t FrontAt(int column, int row) const { return front[12 * column + (11 - row)]; }
    void Resize(int32_t columns);
};

bool IsSolidCode(int32_t code);    // 1 to 15: blocks every probe
bool IsPlatformCode(int32_t code); // 16 to 39: blocks a feet probe moving down into it
bool IsObjectCode(int32_t code);   // 40 to 45 and 54 to 62 in the front layer: create an actor
bool IsEnemyCode(int32_t code);    // 54 to 62 in the front layer

// Little-endian file of 4 + 108W bytes. Reading fails (with a message) on a short or odd file.
std::vector<uint8_t> EncodeLevel(const Level& level);
bool DecodeLevel(const std::vector<uint8_t>& bytes, Level& level, std::string& error);
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes);
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
