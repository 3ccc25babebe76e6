// Level loading from the level pack, tile lookup at the map's edges and the two spawn-code scans.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "WorldTestSupport.h"
#include "world/WorldMap.h"

namespace {

class WorldMapFile : public WorldDirTest {
  protected:
    void TearDown() override
    {
        WorldMap::I.CleanUp();
        WorldDirTest::TearDown();
    }

    static void PackLevels(const std::vector<std::pair<std::string, std::string>>& members)
    {
        PackMembers packed;
        for (const auto& member : members)
            packed.push_back({member.first, ToBytes(member.second)});
        WritePackWithWriter("Data/Levels.pak", packed);
    }

    // Every cell of every layer of the loaded map, in storage order.
    static std::vector<int32_t> LoadedCells()
    {
        const WorldMap& map = WorldMap::I;
        std::vector<int32_t> cells;
        const int counts[3] = {3 * map.iWidth, 12 * map.iWidth, 12 * map.iWidth};
        for (int layer = 0; layer < 3; ++layer)
            cells.insert(cells.end(), map.pLayer[layer], map.pLayer[layer] + counts[layer]);
        return cells;
    }
};

TEST_F(WorldMapFile, LoadsEveryLayerInFileOrder)
{
    LevelFileLayers level(2);
    for (size_t n = 0; n < level.bg.size(); ++n)
        level.bg[n] = 1000 + static_cast<int32_t>(n);
    for (size_t n = 0; n < level.main.size(); ++n)
        level.main[n] = 2000 + static_cast<int32_t>(n);
    for (size_t n = 0; n < level.front.size(); ++n)
        level.front[n] = 3000 + static_cast<int32_t>(n);
    // A word whose bytes all differ shows the byte order; bytes after the level are never read.
    level.main[5] = 0x01020304;
    level.front[23] = -7;
    std::string bytes = level.Bytes();
    ASSERT_EQ(bytes.size(), 220u);
    bytes += "trailing junk";
    PackLevels({{"L3.qlv", bytes}});

    char name[] = "L3.qlv";
    EXPECT_TRUE(WorldMap::I.LoadMap(name));
    EXPECT_EQ(WorldMap::I.iWidth, 2);
    std::vector<int32_t> expected = level.bg;
    expected.insert(expected.end(), level.main.begin(), level.main.end());
    expected.insert(expected.end(), level.front.begin(), level.front.end());
    EXPECT_EQ(LoadedCells(), expected);
    EXPECT_EQ(WorldMap::I.GetTile(0, 11), level.main[0]);
    EXPECT_EQ(WorldMap::I.GetTile(0, 0), level.main[11]);
    EXPECT_EQ(WorldMap::I.GetTile(0, 6), 0x01020304);
    // The pack is closed again: nothing is left open for the next loader.
    EXPECT_FALSE(PackManager::Instance()->bOpen);
}

TEST_F(WorldMapFile, UnusableFileGivesAnEmptyLevelOfWidthTwo)
{
    struct Case {
        const char* what;
        bool pack;        // write Data/Levels.pak at all
        std::string file; // member "L0.qlv"; empty means absent
    };
    auto withWidth = [](int32_t w, size_t bytes) {
        std::string out;
        PutLE32(out, static_cast<uint32_t>(w));
        out.resize(bytes, '\x05'); // non-zero words, so a read of them shows in the layers
        return out;
    };
    const std::vector<Case> cases = {
        {"no pack", false, ""},
        {"no member", true, ""},
        {"member of two bytes", true, std::string("\x02\x00", 2)},
        {"one byte short", true, withWidth(4, 4 + 108 * 4 - 1)},
        {"width 0", true, withWidth(0, 400)},
        {"width 1", true, withWidth(1, 400)},
        {"odd width 3", true, withWidth(3, 4 + 108 * 3)},
        {"negative width", true, withWidth(-2, 400)},
        {"width that overflows 32 bits", true, withWidth(0x7FFFFFFE, 400)},
        {"width whose size wraps to small", true, withWidth(39768216, 400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove("Data/Levels.pak");
        if (c.pack) {
            std::vector<std::pair<std::string, std::string>> members = {
                {"Other.qlv", LevelFileLayers(2).Bytes()}};
            if (!c.file.empty())
                members.push_back({"L0.qlv", c.file});
            PackLevels(members);
        }
        char name[] = "L0.qlv";
        EXPECT_FALSE(WorldMap::I.LoadMap(name));
        ASSERT_EQ(WorldMap::I.iWidth, 2);
        ASSERT_NE(WorldMap::I.pLayer[0], nullptr);
        EXPECT_EQ(LoadedCells(), std::vector<int32_t>(108 * 2 / 4, 0));
        MAP_ENEMY enemy{1, 1, 1};
        WorldMap::I.PollEnemy(true, enemy);
        EXPECT_EQ(enemy.type, -1);
        EXPECT_FALSE(PackManager::Instance()->bOpen);
        WorldMap::I.CleanUp();
    }
}

TEST_F(WorldMapFile, LoadAfterLoadReplacesTheLevel)
{
    LevelFileLayers a(2);
    a.SetMain(1, 1, 5);
    LevelFileLayers b(4);
    b.SetMain(3, 1, 6);
    PackLevels({{"L0.qlv", a.Bytes()}, {"L1.qlv", b.Bytes()}});
    char first[] = "L0.qlv";
    char second[] = "L1.qlv";
    ASSERT_TRUE(WorldMap::I.LoadMap(first));
    ASSERT_TRUE(WorldMap::I.LoadMap(second));
    EXPECT_EQ(WorldMap::I.iWidth, 4);
    EXPECT_EQ(WorldMap::I.GetTile(1, 1), 0);
    EXPECT_EQ(WorldMap::I.GetTile(3, 1), 6);
}

using WorldMapTiles = ProgramStartTest;
using WorldMapScan = ProgramStartTest;

TEST_F(WorldMapTiles, CleanUpFreesLayersKeepsWidthAndMayRepeat)
{
    LevelFileLayers(6).Install();
    WorldMap::I.CleanUp();
    WorldMap::I.CleanUp();
    for (int32_t* layer : WorldMap::I.pLayer)
        EXPECT_EQ(layer, nullptr);
    EXPECT_EQ(WorldMap::I.iWidth, 6);
}

TEST_F(WorldMapTiles, GetTileAtEveryBoundary)
{
    const int w = 4;
    LevelFileLayers level(w);
    for (int c = 0; c < w; ++c)
        for (int r = 0; r < 12; ++r)
            level.SetMain(c, r, 100 + 12 * c + r);
    level.Install();
    struct Case {
        int c, r, expected;
    };
    const Case cases[] = {
        {0, 12, 0},
        {-5, 12, 0},
        {w, 12, 0},
        {2, 1000, 0},
        {-1, 5, -1},
        {w, 0, -1},
        {3, -1, -1},
        {-1, -1, -1},
        {w + 7, 11, -1},
        {0, 11, 100 + 11},
        {0, 0, 100},
        {w - 1, 0, 100 + 12 * (w - 1)},
        {w - 1, 11, 100 + 12 * (w - 1) + 11},
        {2, 5, 100 + 29},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorldMap::I.GetTile(c.c, c.r), c.expected) << "column " << c.c << " row " << c.r;
    // Storage order: element 0 is the top cell of column 0, element 11 its bottom cell.
    EXPECT_EQ(WorldMap::I.pLayer[1][0], 111);
    EXPECT_EQ(WorldMap::I.pLayer[1][11], 100);
    WorldMap::I.CleanUp();
}

TEST_F(WorldMapTiles, GetTileWithNoLevelAnswersAsOutsideTheMap)
{
    WorldMap::I.iWidth = 40; // a width left from an earlier level
    EXPECT_EQ(WorldMap::I.GetTile(3, 12), 0);
    EXPECT_EQ(WorldMap::I.GetTile(3, 4), -1);
    EXPECT_EQ(WorldMap::I.GetTile(0, 0), -1);
}

// Collects one whole enemy pass: the flag only on the first call.
std::vector<MAP_ENEMY> EnemyPass(bool restart)
{
    std::vector<MAP_ENEMY> found;
    MAP_ENEMY rec{};
    for (WorldMap::I.PollEnemy(restart, rec); rec.type != -1; WorldMap::I.PollEnemy(false, rec))
        found.push_back(rec);
    return found;
}

std::vector<MAP_ENEMY_EMITTER> EmitterPass(bool restart)
{
    std::vector<MAP_ENEMY_EMITTER> found;
    MAP_ENEMY_EMITTER rec{};
    for (WorldMap::I.PollEnemyEmitter(restart, rec); rec.type != -1; WorldMap::I.PollEnemyEmitter(false, rec))
        found.push_back(rec);
    return found;
}

struct Found {
    float x, y;
    int type;
};

template <typename Rec> void ExpectRecords(const std::vector<Rec>& got, const std::vector<Found>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t n = 0; n < got.size(); ++n) {
        EXPECT_EQ(got[n].x, want[n].x) << "record " << n;
        EXPECT_EQ(got[n].y, want[n].y) << "record " << n;
        EXPECT_EQ(got[n].type, want[n].type) << "record " << n;
    }
}

TEST_F(WorldMapScan, FindsObjectCodesInStorageOrderAndConsumesThem)
{
    LevelFileLayers level(6);
    level.SetFront(0, 11, 41); // top cell of column 0
    level.SetFront(3, 2, 54);
    level.SetFront(3, 10, 45); // higher in the same column, so first
    level.SetFront(4, 11, 43); // a coin, not a sign
    level.SetFront(4, 5, 62);
    level.SetFront(2, 7, 44);
    level.SetFront(1, 4, 40);
    level.SetFront(5, 0, 60); // bottom cell of the last column
    // Codes that create nothing: scenery, emitters and the neighbours of the object ranges.
    const int32_t scenery[] = {7, 8, 39, 46, 53, 63, -1};
    for (int n = 0; n < 7; ++n)
        level.SetFront(1, 11 - n, scenery[n]);
    level.Install();

    ExpectRecords(EnemyPass(true), {{0, 352, 41},
                                    {32, 128, 40},
                                    {64, 224, 44},
                                    {96, 320, 45},
                                    {96, 64, 54},
                                    {128, 352, 43},
                                    {128, 160, 62},
                                    {160, 0, 60}});
    EXPECT_EQ(WorldMap::I.pLayer[2][0], 0);
    // The pass ended on the bottom cell of the last column: further calls find nothing.
    MAP_ENEMY rec{};
    WorldMap::I.PollEnemy(false, rec);
    EXPECT_EQ(rec.type, -1);
    WorldMap::I.PollEnemy(false, rec);
    EXPECT_EQ(rec.type, -1);
    // A new pass over the same level finds nothing: the codes were cleared; scenery stays.
    EXPECT_TRUE(EnemyPass(true).empty());
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(WorldMap::I.pLayer[2][12 + n], scenery[n]);
    WorldMap::I.CleanUp();
}

TEST_F(WorldMapScan, EmittersStayAndAreFoundAgain)
{
    LevelFileLayers level(4);
    level.SetFront(1, 3, 8);
    level.SetFront(1, 9, 7);
    level.SetFront(3, 0, 8);
    level.SetFront(2, 6, 56); // an enemy code is not an emitter
    level.Install();
    const std::vector<Found> emitters = {{32, 288, 7}, {32, 96, 8}, {96, 0, 8}};
    ExpectRecords(EmitterPass(true), emitters);
    MAP_ENEMY_EMITTER rec{};
    WorldMap::I.PollEnemyEmitter(false, rec);
    EXPECT_EQ(rec.type, -1);
    // The enemy scan has a resume point of its own and does not touch the emitters.
    ExpectRecords(EnemyPass(true), {{64, 192, 56}});
    ExpectRecords(EmitterPass(true), emitters);
    WorldMap::I.CleanUp();
}

TEST_F(WorldMapScan, PassWithoutTheFlagResumesWhereTheLastEndedAlsoOnANewLevel)
{
    LevelFileLayers first(6);
    first.SetFront(3, 6, 55); // cell index 5 of column 3
    first.Install();
    ExpectRecords(EnemyPass(true), {{96, 192, 55}});

    // The second level has codes before and after the old resume point (column 3, cell 6).
    LevelFileLayers second(6);
    second.SetFront(1, 2, 56);
    second.SetFront(3, 6, 57); // the cell already passed
    second.SetFront(3, 5, 58); // the next cell
    second.SetFront(5, 11, 59);
    second.Install();
    ExpectRecords(EnemyPass(false), {{96, 160, 58}, {160, 352, 59}});
    // With the flag the pass sees the whole level again.
    ExpectRecords(EnemyPass(true), {{32, 64, 56}, {96, 192, 57}});
    WorldMap::I.CleanUp();
}

TEST_F(WorldMapScan, NoLevelFindsNothing)
{
    MAP_ENEMY enemy{5, 5, 5};
    WorldMap::I.PollEnemy(true, enemy);
    EXPECT_EQ(enemy.type, -1);
    MAP_ENEMY_EMITTER emitter{5, 5, 5};
    WorldMap::I.PollEnemyEmitter(true, emitter);
    EXPECT_EQ(emitter.type, -1);
}

} // namespace
