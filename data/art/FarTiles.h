// The cells of the distant layer's atlases, "tiles_0_0.tga" by day and "tiles_1_0.tga" by night: the
// level compiler places them by these names, the art draws each under its code.
#pragma once

#include <cstdint>

namespace far {

// Six rows of 64 x 64 units, counted from the bottom. At night the stars and the moon keep to the rows
// from kStarRow up, and the land, in the layer and in the night's background picture, keeps below them.
constexpr int kRows = 6;
constexpr int kStarRow = 3;
// By day the clouds keep to the rows from kCloudRow up, and the picture's far range below them.
constexpr int kCloudRow = 4;

// A band of ground seen from afar. Its crest lies at a level from 1 up, which puts it in that row; at
// a column edge every crest is at the same height within its row, so any two pieces of a set join. A
// rise or a fall from one level to the next covers two rows, low and high.
struct GroundSet {
    int32_t base;     // row 0, fading into the mist below the land
    int32_t fill;     // a row between row 0 and the crest
    int32_t flat;     // the crest of a level stretch
    int32_t flat2;    // the same with another roll
    int32_t riseLow;  // a rise, its low crest level on the left
    int32_t riseHigh; //
    int32_t fallLow;  // a fall, its low crest level on the right
    int32_t fallHigh; //
};
constexpr GroundSet kGrass{1, 2, 3, 4, 5, 6, 7, 8};
constexpr GroundSet kSand{23, 24, 25, 26, 27, 28, 29, 30};

// Things on a level crest: the foot takes the crest's place, the top fills the row above it.
constexpr int32_t kTreeFoot = 9, kTreeTop = 11;
constexpr int32_t kPineFoot = 12, kPineTop = 13;
constexpr int32_t kBush = 14;    // on grass, within its cell
constexpr int32_t kBoulder = 51; // on sand, within its cell
constexpr int32_t kCactusFoot = 31, kCactusTop = 32;

// Sky: every one of these keeps clear of its cell's edges but the long cloud, whose middle repeats
// between its two ends.
constexpr int32_t kMoon = 10;
constexpr int32_t kCloudSmall = 15, kCloudLeft = 16, kCloudMiddle = 17, kCloudRight = 18, kCloud = 19;
constexpr int32_t kBirds = 20, kStars = 21, kStars2 = 22;

// A mountain is one picture cut into cells. It rises behind grass foothills whose crest meets the grass
// pieces of its level at its two sides. Rows count from the crest row up, columns from the left; 0 leaves
// the cell to the sky.
struct Mountain {
    int columns, rows;
    int32_t cells[4][5];
};
constexpr Mountain kPeak{
    5, 4, {{33, 34, 35, 36, 37}, {38, 39, 40, 41, 42}, {0, 43, 44, 45, 0}, {0, 0, 46, 0, 0}}};
constexpr Mountain kHillock{3, 2, {{47, 48, 49}, {0, 50, 0}}};

// A castle on a level grass crest: a curtain wall between its two ends, with towers set in it. Wall,
// ends and towers fill the crest row (low) and the one above (high); a tower's roof the row above that.
constexpr int32_t kWallLow = 52, kWallHigh = 53;
constexpr int32_t kWallEndLeftLow = 54, kWallEndLeftHigh = 55;
constexpr int32_t kWallEndRightLow = 56, kWallEndRightHigh = 57;
constexpr int32_t kTowerLow = 58, kTowerHigh = 59, kTowerRoof = 60, kTowerRoofFlag = 61;

constexpr int32_t kLastCode = 61;

} // namespace far
