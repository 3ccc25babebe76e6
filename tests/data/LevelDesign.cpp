// The sixteen levels as the game loads them from Data/Levels.pak, checked against the design of the whole
// game: each enemy kind introduced alone, all nine by level 9, checkpoints after the first set, night looks.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "shared/LevelFormat.h"
#include "support/ProgramStart.h"
#include "world/WorldMap.h"

namespace {

const int kLevels = 16;
const bool kNight[kLevels] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0};
const int kLantern = 51; // main-layer scenery
const int kMoon = 10;    // background layer

struct LoadedLevel {
    int width = 0;
    std::vector<int32_t> background, main, front;
    int Front(int c, int r) const { return front[TileCell(c, r)]; }
    int Main(int c, int r) const { return main[TileCell(c, r)]; }
};

LoadedLevel Load(int level)
{
    WorldMap& map = WorldMap::I;
    const std::string name = "L" + std::to_string(level) + ".qlv";
    EXPECT_TRUE(map.LoadMap(name.c_str()));
    LoadedLevel out;
    out.width = map.iWidth;
    const LevelShape shape(static_cast<size_t>(map.iWidth));
    out.background.assign(map.pLayer[0], map.pLayer[0] + shape.count[0]);
    out.main.assign(map.pLayer[1], map.pLayer[1] + shape.count[1]);
    out.front.assign(map.pLayer[2], map.pLayer[2] + shape.count[2]);
    map.CleanUp();
    return out;
}

// The enemy kind an object or emitter code brings into play (an emitter's shots count), or 0.
int KindOf(int code)
{
    if (code == 7)
        return 55;
    if (code == 8)
        return 58;
    return code >= 54 && code <= 62 ? code : 0;
}

// The theme a level's source names on its "background" line.
std::string Theme(int level)
{
    std::ifstream in(std::string(PELMO_SOURCE_DIR) + "/data/levels/L" + std::to_string(level) + ".lvl");
    std::string word, theme;
    while (in >> word)
        if (word == "background" && in >> theme)
            return theme;
    return "";
}

bool Has(const std::vector<int32_t>& layer, int code)
{
    for (int32_t c : layer)
        if (c == code)
            return true;
    return false;
}

class LevelDesign : public ProgramStartTest {
  protected:
    static void SetUpTestSuite()
    {
        RestoreProgramStart();
        levels_.clear();
        for (int i = 0; i < kLevels; ++i)
            levels_.push_back(Load(i));
    }
    static std::vector<LoadedLevel> levels_;
};
std::vector<LoadedLevel> LevelDesign::levels_;

TEST_F(LevelDesign, WidthsRiseToALongFinale)
{
    for (int i = 0; i < kLevels; ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        EXPECT_EQ(levels_[i].width % 2, 0);
        EXPECT_GE(levels_[i].width, 300) << "a level takes a player who knows it a minute or more";
        if (i > 0) {
            EXPECT_GE(levels_[i].width, levels_[i - 1].width);
        }
    }
    EXPECT_GE(levels_[15].width, 900);
}

TEST_F(LevelDesign, EachKindArrivesAloneAndAllNineByLevelNine)
{
    std::set<int> known;
    for (int i = 0; i < kLevels; ++i) {
        const LoadedLevel& level = levels_[i];
        // Where in this level each kind first shows up.
        std::vector<std::pair<int, int>> firsts; // column, kind
        std::set<int> seen;
        for (int c = 0; c < level.width; ++c)
            for (int r = 0; r < 12; ++r) {
                const int kind = KindOf(level.Front(c, r));
                if (kind && seen.insert(kind).second)
                    firsts.push_back({c, kind});
            }
        for (const auto& first : firsts) {
            if (known.count(first.second))
                continue;
            // A new kind: no other kind within 30 columns either side of its first appearance.
            for (int c = std::max(0, first.first - 30); c < std::min(level.width, first.first + 30); ++c)
                for (int r = 0; r < 12; ++r) {
                    const int other = KindOf(level.Front(c, r));
                    EXPECT_TRUE(other == 0 || other == first.second)
                        << "kind " << first.second << " is new in level " << i << " at column " << first.first
                        << " but kind " << other << " is at column " << c;
                }
        }
        for (int kind : seen)
            known.insert(kind);
        if (i == 0) {
            EXPECT_TRUE(seen.empty()) << "the first level teaches walking, jumping and coins";
        }
        if (i == 9) {
            EXPECT_EQ(known.size(), 9u) << "all nine kinds by level 9";
        }
    }
}

TEST_F(LevelDesign, SignsCoinsWaterPlatformsAndEmitters)
{
    bool water = false, platforms = false, spawner = false, cannon = false;
    for (int i = 0; i < kLevels; ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        const LoadedLevel& level = levels_[i];
        EXPECT_TRUE(Has(level.front, 44)) << "an exit sign";
        if (i >= 5) {
            EXPECT_TRUE(Has(level.front, 45)) << "checkpoints in every level after the first set";
        }
        EXPECT_TRUE(Has(level.front, 40)) << "coins";
        water = water || (i <= 3 && Has(level.main, 54));
        for (int32_t code : level.main)
            platforms = platforms || (code >= 16 && code <= 39);
        spawner = spawner || Has(level.front, 7);
        cannon = cannon || Has(level.front, 8);
    }
    EXPECT_TRUE(water) << "water by level 3";
    EXPECT_TRUE(platforms);
    EXPECT_TRUE(spawner);
    EXPECT_TRUE(cannon);
}

TEST_F(LevelDesign, NightLevelsLookLikeNight)
{
    for (int i = 0; i < kLevels; ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        EXPECT_EQ(Has(levels_[i].main, kLantern), kNight[i]) << "lanterns light the night levels only";
        if (kNight[i]) {
            EXPECT_TRUE(Has(levels_[i].background, kMoon)) << "a moon over the distant hills";
        }
    }
}

// The menu's four starting points open on looks of their own: four themes of the distant layer, and
// the three by day on grounds of three materials under the start point.
TEST_F(LevelDesign, StartEntriesOpenOnLooksOfTheirOwn)
{
    const int startColumn = TileColumn(kStartX + 10.0f); // the start point's left foot
    std::set<std::string> themes;
    std::set<int> grounds;
    for (int level : {0, 5, 10, 15}) {
        themes.insert(Theme(level));
        if (kNight[level])
            continue;
        int surface = 0;
        for (int r = 11; r >= 0 && surface == 0; --r)
            if (levels_[level].Main(startColumn, r) >= 1 && levels_[level].Main(startColumn, r) <= 15)
                surface = levels_[level].Main(startColumn, r);
        grounds.insert(surface);
    }
    EXPECT_EQ(themes.size(), 4u);
    EXPECT_EQ(grounds.size(), 3u);
}

} // namespace
