// The level file and the world's units: its layout, the tile classes, the object codes and the start
// point, for the game, the level tools and the tests alike.
#pragma once

#include <cstddef>
#include <cstdint>

// One tile is 32 world units; a level is 12 tiles high. The background layer has half the resolution.
constexpr int kTileUnits = 32;
constexpr int kLevelRows = 12;
constexpr int kBackgroundRows = 6;

// Every level starts the player here (world units); it falls from there.
constexpr float kStartX = 820.0f;
constexpr float kStartY = 300.0f;

// Float to int toward zero, saturating beyond the int range instead of being undefined.
constexpr int TruncToInt(float value)
{
    if (value != value)
        return 0;
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value < -2147483648.0f)
        return INT32_MIN;
    return static_cast<int>(value);
}

// Column and row of a world point: every conversion and division truncates toward zero, not flooring.
constexpr int TileColumn(float x)
{
    return TruncToInt(x) / kTileUnits;
}

constexpr int TileRow(float y)
{
    return TruncToInt(y + 32.0f) / kTileUnits;
}

// The file is the width word W, then 3W background, 12W main and 12W front words: 108 bytes a column.
// 64-bit so that a hostile width cannot wrap around.
constexpr int64_t LevelFileSize(int64_t width)
{
    return 4 + 108 * width;
}

// A background column covers two tile columns, so the width must be even.
constexpr bool IsLevelWidth(int64_t width)
{
    return width >= 2 && width % 2 == 0;
}

// Word counts of the background, main and front layers and their byte offsets in the file.
struct LevelShape {
    constexpr explicit LevelShape(size_t w)
        : count{3 * w, kLevelRows * w, kLevelRows * w}, offset{4, 4 + 12 * w, 4 + 60 * w}
    {
    }
    size_t count[3];
    size_t offset[3];
};

// Each layer is stored column by column, each column from its top cell down; rows count from the bottom.
constexpr size_t TileCell(int column, int row)
{
    return static_cast<size_t>(kLevelRows * column + (kLevelRows - 1 - row));
}
// Background cell b (two tile columns wide) and slot s (two rows high) counted from the bottom.
constexpr size_t BackgroundCell(int b, int s)
{
    return static_cast<size_t>(kBackgroundRows * b + (kBackgroundRows - 1 - s));
}

// Tile classes of the main layer for collision; every other code is passable scenery.
constexpr bool IsSolidTile(int t)
{
    return t >= 1 && t <= 15;
}
constexpr bool IsPlatformTile(int t) // stops only a feet probe moving down into a new row
{
    return t >= 16 && t <= 39;
}
constexpr bool IsWaterTile(int t)
{
    return t == 54;
}

// Codes of the front layer that create actors or emitters (and water in the main layer).
constexpr int32_t kCodeBlobSpawner = 7;
constexpr int32_t kCodeCannon = 8;
constexpr int32_t kCodeExit = 44;
constexpr int32_t kCodeCheckpoint = 45;
constexpr int32_t kCodeWater = 54;
constexpr int32_t kCodeLastAtlasCell = 63; // every layer's atlas is 8 x 8

constexpr bool IsEmitterCode(int k)
{
    return k == kCodeCannon || k == kCodeBlobSpawner;
}
constexpr bool IsEnemyCode(int k) // 54 Parrot to 62 Spikey
{
    return k >= 54 && k <= 62;
}
constexpr bool IsCoinCode(int k) // the four coins
{
    return k >= 40 && k <= 43;
}
constexpr bool IsSignCode(int k)
{
    return k == kCodeExit || k == kCodeCheckpoint;
}
constexpr bool IsObjectCode(int k)
{
    return IsEnemyCode(k) || IsCoinCode(k) || IsSignCode(k);
}
