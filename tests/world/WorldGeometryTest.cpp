// The wheel-bent tile geometry of each layer and the stretch of it that each layer draws.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "WorldTestSupport.h"
#include "shared/Globals.h"
#include "world/WorldMap.h"

namespace {

// No Data/Data3.pak in the test's directory: the atlases stay 0 and nothing touches OpenGL.
class WorldGeometry : public WorldDirTest {
  protected:
    static void ExpectAt(const QuadVertex& v, double angle, double radius)
    {
        EXPECT_NEAR(v.x, radius * sin(angle), 2e-3);
        EXPECT_NEAR(v.y, -radius * cos(angle), 2e-3);
        EXPECT_EQ(v.z, -10.0f);
        EXPECT_EQ(v.colour, 0xFFFFFFFFu);
    }

    static bool AllZero(const QuadVertex* v, int count)
    {
        static const QuadVertex zero{};
        for (int n = 0; n < count; ++n)
            if (memcmp(&v[n], &zero, sizeof zero) != 0)
                return false;
        return true;
    }
};

TEST_F(WorldGeometry, TileCellsFollowTheWheelLaw)
{
    LevelFileLayers level(82);
    level.SetMain(0, 0, 9);
    level.SetMain(80, 3, 5);
    level.SetFront(2, 5, 7); // emitter codes are drawn like any tile
    level.Install();
    WorldMap& map = WorldMap::I;
    map.Setup3DStuff(false);
    EXPECT_EQ(map.pBuildBuffer, nullptr);
    for (int layer = 0; layer < 3; ++layer) {
        EXPECT_EQ(map.texLayer[layer], 0u);
        ASSERT_NE(map.pVertexBuffer[layer], nullptr);
    }

    // Code 9: atlas cell (1, 1), inset by 0.0015 at the image's own size.
    const float i = 0.0015f;
    const QuadVertex* t = map.pVertexBuffer[1];
    const float u[6] = {0.125f + i, 0.125f + i, 0.25f - i, 0.125f + i, 0.25f - i, 0.25f - i};
    const float v[6] = {0.25f - i, 0.125f + i, 0.125f + i, 0.25f - i, 0.25f - i, 0.125f + i};
    const double step = M_PI / 80;
    const double angle[6] = {0, 0, step, 0, step, step};
    const double radius[6] = {740, 772, 772, 740, 740, 772};
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(t[n].u, u[n]);
        EXPECT_EQ(t[n].v, v[n]);
        ExpectAt(t[n], angle[n], radius[n]);
    }
    EXPECT_EQ(t[0].x, 0.0f);
    EXPECT_EQ(t[0].y, -740.0f);
    EXPECT_EQ(t[1].y, -772.0f);

    // Column 80 sits half a turn round: its left edge straight above the centre.
    const QuadVertex* far = t + 72 * 80 + 6 * 3;
    EXPECT_NEAR(far[0].x, 0.0f, 1e-3);
    EXPECT_NEAR(far[0].y, 740.0f + 96.0f, 1e-3);
    EXPECT_NEAR(far[1].x, 0.0f, 1e-3);
    EXPECT_NEAR(far[1].y, 772.0f + 96.0f, 1e-3);
    EXPECT_EQ(far[0].u, 5 * 0.125f + i);

    // Empty cells are six all-zero vertices: the rest of column 0 and all of column 1.
    EXPECT_TRUE(AllZero(t + 6, 66));
    EXPECT_TRUE(AllZero(t + 72, 72));

    const QuadVertex* front = map.pVertexBuffer[2] + 72 * 2 + 6 * 5;
    ExpectAt(front[0], 2 * step, 740 + 160);
    ExpectAt(front[2], 3 * step, 772 + 160);
    EXPECT_EQ(front[0].u, 7 * 0.125f + i);
    EXPECT_TRUE(AllZero(map.pVertexBuffer[0], 18 * 82));
}

TEST_F(WorldGeometry, BackgroundCellsSpanTwoColumnsAndTwoRows)
{
    LevelFileLayers level(6);
    level.SetBackground(0, 0, 3);
    level.SetBackground(1, 2, 17);
    level.Install();
    bLowRes = true;
    WorldMap& map = WorldMap::I;
    map.Setup3DStuff(true);
    const QuadVertex* bg = map.pVertexBuffer[0];
    ASSERT_NE(bg, nullptr);
    const double step = M_PI / 80;
    // At 256 x 256 the inset is the single-precision sum 0.003 + 0.0008.
    const float i = 0.003f + 0.0008f;
    ExpectAt(bg[0], 0, 740);
    ExpectAt(bg[1], 0, 804);
    ExpectAt(bg[2], 2 * step, 804);
    ExpectAt(bg[4], 2 * step, 740);
    EXPECT_EQ(bg[0].u, 3 * 0.125f + i);
    EXPECT_EQ(bg[2].u, 3 * 0.125f + 0.125f - i);
    EXPECT_EQ(bg[1].v, 0.0f + i);
    const QuadVertex* cell = bg + 36 * 1 + 6 * 2;
    ExpectAt(cell[0], 2 * step, 740 + 128);
    ExpectAt(cell[5], 4 * step, 804 + 128);
    EXPECT_EQ(cell[0].u, 1 * 0.125f + i);
    EXPECT_EQ(cell[0].v, 2 * 0.125f + 0.125f - i);
    EXPECT_TRUE(AllZero(bg + 6, 30));
    EXPECT_TRUE(AllZero(bg + 72, 36));
}

TEST_F(WorldGeometry, ReleaseMayRunTwiceAndSetupRebuildsFromTheLayersAsTheyStand)
{
    LevelFileLayers level(4);
    level.SetFront(1, 1, 56);
    level.SetFront(1, 2, 8);
    level.Install();
    MAP_ENEMY rec{};
    WorldMap::I.PollEnemy(true, rec);
    ASSERT_EQ(rec.type, 56);
    WorldMap& map = WorldMap::I;
    map.Setup3DStuff(false);
    const QuadVertex* front = map.pVertexBuffer[2] + 72;
    EXPECT_TRUE(AllZero(front + 6, 6));   // the consumed enemy code
    EXPECT_FALSE(AllZero(front + 12, 6)); // the emitter code
    map.Release3DStuff();
    map.Release3DStuff();
    for (int layer = 0; layer < 3; ++layer) {
        EXPECT_EQ(map.pVertexBuffer[layer], nullptr);
        EXPECT_EQ(map.texLayer[layer], 0u);
    }
    // With no level at all nothing is built and nothing is drawn from.
    map.CleanUp();
    map.Setup3DStuff(false);
    for (int layer = 0; layer < 3; ++layer)
        EXPECT_EQ(map.pVertexBuffer[layer], nullptr);
}

TEST_F(WorldGeometry, OddWidthLeavesTheHalfBackgroundColumnEmpty)
{
    LevelFileLayers level(3);
    for (int32_t& k : level.bg)
        k = 4;
    level.Install();
    WorldMap::I.Setup3DStuff(false);
    const QuadVertex* bg = WorldMap::I.pVertexBuffer[0];
    ASSERT_NE(bg, nullptr);
    EXPECT_FALSE(AllZero(bg, 36));
    EXPECT_TRUE(AllZero(bg + 36, 18));
}

using WorldDrawWindow = ProgramStartTest;

TEST_F(WorldDrawWindow, ClippedToTheLayersBuffer)
{
    struct Case {
        int width;
        float camX;
        int layer;
        int first, count;
    };
    const Case cases[] = {
        {40, 0, 1, 432, 1800}, // columns 6 to 30
        {40, 0, 2, 432, 1800},     {40, 0, 0, 36, 660},
        {40, -1000, 1, 2664, 216}, // (int)1200 / 32 = 37; the buffer ends at 2880
        {40, -1000, 0, 612, 108},  // (int)1100 / 64 = 17; 720 in all
        {40, 300, 1, 0, 1584},     // would start at -216
        {40, 300, 0, 0, 552},      // would start at -108
        {20, 0, 1, 432, 1008},     {20, 0, 0, 36, 324},
        {20, -1000, 1, 0, 0},      {20, 300, 1, 0, 1440}, // 1584 clipped to the 1440 of the buffer
        {40, 231.5f, 1, 0, 1800},                         // (int)(-31.5) / 32 is 0, not -1
        {40, 232, 1, 0, 1728},     {40, -2000, 1, 0, 0},  // beyond the last column
        {40, -1e30f, 1, 0, 0},     {40, 1e30f, 2, 0, 0},
    };
    for (const Case& c : cases) {
        WorldMap::I.iWidth = c.width;
        const WorldMap::DrawRange r = WorldMap::I.DrawWindow(c.camX, c.layer);
        EXPECT_EQ(r.first, c.first) << "width " << c.width << " camX " << c.camX << " layer " << c.layer;
        EXPECT_EQ(r.count, c.count) << "width " << c.width << " camX " << c.camX << " layer " << c.layer;
    }
}

} // namespace
