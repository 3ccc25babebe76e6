// The distant layer's themes: rolling ground, what stands on its level stretches, mountains and castles,
// and the sky above the land, placed from the pieces of the distant atlas (FarTiles.h).
#include "DistantLayer.h"

#include <algorithm>
#include <array>

#include "FarTiles.h"

namespace {

// What a theme puts up. The chances of the things on a level crest are per cent of the level columns;
// the night keeps its land below far::kStarRow, where its stars and the moon begin.
struct Theme {
    const char* name;
    const far::GroundSet* ground;
    int lowest, highest; // crest levels of the ground
    int changeOdds;      // a column edge changes the level one time in this many
    int tree, pine, bush, cactus, boulder;
    int landRows; // the land stays in the rows below this one
    bool mountains, castles, night;
};

const Theme kThemes[] = {
    // name, ground, levels, odds, tree, pine, bush, cactus, boulder, land rows, mountains, castles, night
    {"hills", &far::kGrass, 2, 3, 4, 8, 0, 14, 0, 0, 5, false, false, false},
    {"forest", &far::kGrass, 2, 3, 5, 45, 35, 5, 0, 0, 5, false, false, false},
    {"mountains", &far::kGrass, 2, 2, 1, 0, 40, 10, 0, 0, 6, true, false, false},
    {"night", &far::kGrass, 1, 2, 4, 12, 0, 12, 0, 0, far::kStarRow, false, false, true},
    {"castle", &far::kGrass, 2, 3, 5, 8, 0, 10, 0, 0, 5, false, true, false},
    {"desert", &far::kSand, 2, 3, 4, 0, 0, 0, 20, 10, 5, false, false, false},
};

const Theme& FindTheme(const std::string& name)
{
    for (const Theme& theme : kThemes)
        if (name == theme.name)
            return theme;
    return kThemes[0];
}

// Deterministic scatter, so a recompile gives the same bytes.
uint32_t Scatter(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

class DistantBuilder {
  public:
    DistantBuilder(const Theme& theme, int columns, uint32_t seed)
        : theme(theme), iColumns(columns), iSeed(seed), cells(static_cast<size_t>(columns))
    {
    }

    void Build()
    {
        PlaceLand();
        for (int column = 0; column < iColumns; ++column) {
            int top = far::kRows - 1;
            while (top >= 0 && At(column, top) == 0)
                --top;
            landTop.push_back(top);
        }
        if (theme.night)
            PlaceNightSky();
        else
            PlaceDaySky();
    }
    int32_t At(int column, int row) const
    {
        return cells[static_cast<size_t>(column)][static_cast<size_t>(row)];
    }

  private:
    uint32_t Roll(int column, uint32_t salt) const
    {
        return Scatter(iSeed * 0x9e3779b1u + static_cast<uint32_t>(column) * 2654435761u +
                       salt * 0x85ebca77u);
    }
    int32_t& Cell(int column, int row)
    {
        return cells[static_cast<size_t>(column)][static_cast<size_t>(row)];
    }
    // An empty cell above the land, which ends in the row landTop holds.
    bool Free(int column, int row) const
    {
        return column >= 0 && column < iColumns && row > landTop[static_cast<size_t>(column)] &&
               At(column, row) == 0;
    }

    void PlaceLand();
    int PlaceFeature(int column, int level);
    int PlaceMountain(int column, int level);
    int PlaceCastle(int column, int level);
    void PlaceGround(int column, int left, int right);
    void Decorate(int column, int level);
    void PlaceClouds(int row, uint32_t odds);
    void PlaceDaySky();
    void PlaceNightSky();

    const Theme& theme;
    int iColumns;
    uint32_t iSeed;
    std::vector<std::array<int32_t, far::kRows>> cells; // per column, row 0 at the bottom
    std::vector<int> landTop;
};

// The ground walks from level to level, one step at a column at most and never two in a row; the larger
// features stand on level stretches of their own.
void DistantBuilder::PlaceLand()
{
    int level = std::min(theme.highest, theme.lowest + 1);
    int sinceChange = 0, sinceFeature = 2;
    for (int column = 0; column < iColumns;) {
        if (sinceFeature >= 2) {
            const int used = PlaceFeature(column, level);
            if (used > 0) {
                column += used;
                sinceFeature = 0;
                continue;
            }
        }
        int next = level;
        if (theme.highest > theme.lowest && sinceChange >= 2 && Roll(column, 1) % theme.changeOdds == 0) {
            next = level + (Roll(column, 2) % 2 ? 1 : -1);
            if (next < theme.lowest || next > theme.highest)
                next = 2 * level - next;
            sinceChange = 0;
        } else {
            ++sinceChange;
        }
        PlaceGround(column, level, next);
        if (next == level)
            Decorate(column, level);
        level = next;
        ++column;
        ++sinceFeature;
    }
}

int DistantBuilder::PlaceFeature(int column, int level)
{
    if (theme.mountains && Roll(column, 3) % 3 != 0)
        return PlaceMountain(column, level);
    if (theme.castles && Roll(column, 3) % 5 == 0)
        return PlaceCastle(column, level);
    return 0;
}

// A mountain rises from the foothills' crest at the level of the ground around it.
int DistantBuilder::PlaceMountain(int column, int level)
{
    const far::Mountain& shape = Roll(column, 4) % 5 < 2 ? far::kHillock : far::kPeak;
    if (column + shape.columns > iColumns || level + shape.rows > theme.landRows)
        return 0;
    for (int c = 0; c < shape.columns; ++c) {
        PlaceGround(column + c, level, level);
        for (int r = 0; r < shape.rows; ++r)
            Cell(column + c, level + r) = shape.cells[r][c];
    }
    return shape.columns;
}

// A curtain wall from end to end with a tower inside each end, and another in the middle of a long one.
int DistantBuilder::PlaceCastle(int column, int level)
{
    const int width = 5 + static_cast<int>(Roll(column, 4) % 3);
    if (column + width > iColumns || level + 2 >= theme.landRows)
        return 0;
    for (int c = 0; c < width; ++c) {
        PlaceGround(column + c, level, level);
        const bool tower = c == 1 || c == width - 2 || (width == 7 && c == 3);
        int32_t low = tower ? far::kTowerLow : far::kWallLow, high = tower ? far::kTowerHigh : far::kWallHigh;
        if (c == 0 || c == width - 1) {
            low = c == 0 ? far::kWallEndLeftLow : far::kWallEndRightLow;
            high = c == 0 ? far::kWallEndLeftHigh : far::kWallEndRightHigh;
        }
        Cell(column + c, level) = low;
        Cell(column + c, level + 1) = high;
        if (tower)
            Cell(column + c, level + 2) = c == width / 2 || c == 1 ? far::kTowerRoofFlag : far::kTowerRoof;
    }
    return width;
}

// A column whose crest goes from the left level to the right one, which differ by one at most.
void DistantBuilder::PlaceGround(int column, int left, int right)
{
    const far::GroundSet& g = *theme.ground;
    Cell(column, 0) = g.base;
    for (int row = 1; row < std::min(left, right); ++row)
        Cell(column, row) = g.fill;
    if (left == right) {
        Cell(column, left) = Roll(column, 6) % 3 == 0 ? g.flat2 : g.flat;
    } else if (right > left) {
        Cell(column, left) = g.riseLow;
        Cell(column, right) = g.riseHigh;
    } else {
        Cell(column, right) = g.fallLow;
        Cell(column, left) = g.fallHigh;
    }
}

void DistantBuilder::Decorate(int column, int level)
{
    struct Thing {
        int percent;
        int32_t foot, top; // top 0: the thing keeps within its cell
    };
    const Thing things[] = {
        {theme.tree, far::kTreeFoot, far::kTreeTop},
        {theme.pine, far::kPineFoot, far::kPineTop},
        {theme.bush, far::kBush, 0},
        {theme.cactus, far::kCactusFoot, far::kCactusTop},
        {theme.boulder, far::kBoulder, 0},
    };
    int roll = static_cast<int>(Roll(column, 7) % 100);
    for (const Thing& thing : things) {
        if (roll < thing.percent) {
            if (thing.top != 0 && level + 1 >= theme.landRows)
                return;
            Cell(column, level) = thing.foot;
            if (thing.top != 0)
                Cell(column, level + 1) = thing.top;
            return;
        }
        roll -= thing.percent;
    }
}

// Clouds along a row, one to four cells long, clear of the land and of each other.
void DistantBuilder::PlaceClouds(int row, uint32_t odds)
{
    for (int column = 0; column < iColumns;) {
        const int length = 1 + static_cast<int>(Roll(column, 20 + row) % 4);
        bool fits = Roll(column, 10 + row) % odds == 0 && column + length <= iColumns &&
                    (column == 0 || At(column - 1, row) == 0);
        for (int c = column; fits && c < column + length; ++c)
            fits = Free(c, row);
        if (!fits) {
            ++column;
            continue;
        }
        if (length == 1) {
            Cell(column, row) = Roll(column, 30) % 2 ? far::kCloud : far::kCloudSmall;
        } else {
            Cell(column, row) = far::kCloudLeft;
            for (int c = column + 1; c < column + length - 1; ++c)
                Cell(c, row) = far::kCloudMiddle;
            Cell(column + length - 1, row) = far::kCloudRight;
        }
        column += length + 2;
    }
}

void DistantBuilder::PlaceDaySky()
{
    PlaceClouds(5, 5);
    PlaceClouds(4, 7);
    for (int column = 0; column < iColumns; ++column)
        if (Roll(column, 31) % 19 == 0)
            for (int row : {3, 4})
                if (Free(column, row) && Free(column - 1, row) && Free(column + 1, row)) {
                    Cell(column, row) = far::kBirds;
                    break;
                }
}

void DistantBuilder::PlaceNightSky()
{
    // a moon now and then, so that one is in sight for a while wherever the player is
    for (int column = 7; column < iColumns; column += 40)
        for (int row : {4, 5})
            if (Free(column, row)) {
                Cell(column, row) = far::kMoon;
                break;
            }
    PlaceClouds(5, 13);
    for (int column = 0; column < iColumns; ++column)
        for (int row = far::kStarRow; row < far::kRows; ++row)
            if (Free(column, row) && Roll(column, 40 + row) % 3 == 0)
                Cell(column, row) = Roll(column, 50 + row) % 2 ? far::kStars : far::kStars2;
}

} // namespace

const std::vector<std::string>& BackgroundThemes()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Theme& theme : kThemes)
            out.push_back(theme.name);
        return out;
    }();
    return names;
}

void FillDistantLayer(const std::string& theme, int32_t width, uint32_t seed,
                      std::vector<int32_t>& background)
{
    const int columns = width / 2;
    DistantBuilder builder(FindTheme(theme), columns, seed);
    builder.Build();
    background.assign(static_cast<size_t>(3 * width), 0);
    for (int b = 0; b < columns; ++b)
        for (int s = 0; s < far::kRows; ++s)
            background[static_cast<size_t>(6 * b + (5 - s))] = builder.At(b, s);
}
