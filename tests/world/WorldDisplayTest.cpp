// Under a real OpenGL context: the world's layers and the player's sprite drawn where the wheel puts them.
#include <gtest/gtest.h>
#include <GL/gl.h>
#include <cmath>
#include "WorldTestSupport.h"
#include "support/GlWindow.h"
#include "shared/Globals.h"
#include "world/Player.h"
#include "world/WorldMap.h"

namespace {

// Each layer's atlas paints its cells in one primary, brighter with the cell's code.
uint32_t AtlasColour(int layer, int x, int y)
{
    const uint32_t k = static_cast<uint32_t>((y / 8) * 8 + x / 8);
    const uint32_t level = 40 + 3 * k;
    return 0xFF000000u | (level << (layer == 1 ? 16 : layer == 2 ? 8 : 0));
}

const uint32_t kPlayerColour = 0xFFFF00FFu;

class WorldDisplay : public GlWindowTest {
  protected:
    WorldDisplay() : GlWindowTest(640, 480, true) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GlWindowTest::SetUp());
        glViewport(0, 0, 640, 480);
    }

    void TearDown() override
    {
        WorldMap::I.Release3DStuff();
        WorldMap::I.CleanUp();
        Player::I.ReleaseTextures();
        GlWindowTest::TearDown();
    }

    static void PackAtlases(bool withNight)
    {
        PackMembers members;
        const char* names[3] = {"tiles_0_0.tga", "tiles_0_1.tga", "tiles_0_2.tga"};
        for (int layer = 0; layer < 3; ++layer)
            members.push_back({names[layer], MakeTga32(64, 64, [layer](int x, int y) {
                                   return AtlasColour(layer, x, y);
                               })});
        if (withNight)
            members.push_back(
                {"tiles_1_0.tga", MakeTga32(64, 64, [](int x, int y) { return AtlasColour(0, x, y); })});
        WritePackWithWriter("Data/Data3.pak", members);
    }

    static void PackPlayer()
    {
        WritePackWithWriter("Data/Data6.pak",
                            {{"player.tga", MakeTga32(16, 16, [](int, int) { return kPlayerColour; })},
                             {"player2.tga", MakeTga32(8, 8, [](int, int) { return 0xFF00FF00u; })}});
    }

    // The screen space the game sets at the start of a frame.
    static void ScreenSpace()
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, 640, 480, 0, 1, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Where a world point stands on the screen: its angle clockwise from straight up round (320, 1220).
    static void ScreenPoint(float camX, double x, double y, int& sx, int& sy)
    {
        const double alpha = (x + camX) * M_PI / 2560 - 0.7;
        const double radius = y + 772;
        sx = static_cast<int>(lround(320 + radius * sin(alpha)));
        sy = static_cast<int>(lround(1220 - radius * cos(alpha)));
    }

    // 0xRRGGBB of a pixel, y counted down from the top.
    static uint32_t Pixel(int sx, int sy)
    {
        unsigned char rgb[3] = {0, 0, 0};
        glFinish();
        glReadPixels(sx, 479 - sy, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
        return uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
    }

    static void ExpectColour(uint32_t got, uint32_t want, const char* what)
    {
        for (int shift : {16, 8, 0}) {
            const int g = (got >> shift) & 0xFF;
            const int w = (want >> shift) & 0xFF;
            EXPECT_NEAR(g, w, 2) << what << ": got " << std::hex << got << " want " << (want & 0xFFFFFF);
        }
    }
};

TEST_F(WorldDisplay, LayersAndThePlayerAppearWhereTheWheelPutsThem)
{
    PackAtlases(false);
    PackPlayer();
    LevelFileLayers level(40);
    level.SetMain(17, 8, 9); // near the top of the wheel at camX 0
    level.SetFront(20, 6, 12);
    level.SetBackground(8, 1, 5);
    level.Install();
    WorldMap& map = WorldMap::I;
    map.Setup3DStuff(false);
    for (int layer = 0; layer < 3; ++layer)
        ASSERT_NE(map.texLayer[layer], 0u) << "layer " << layer;
    Player& p = Player::I;
    p.LoadTextures();
    ASSERT_NE(p.texSprite, 0u);
    // Standing on tile (17, 8), whose top is y 256; the sprite is drawn 3 below the position.
    p.SetXY(544, 259);
    p.Animation();

    const float camX = 0;
    ScreenSpace();
    map.RenderWorld(camX, 0);
    map.RenderWorld(camX, 1);
    p.Render();
    map.RenderWorld(camX, 2);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    int sx = 0;
    int sy = 0;
    ScreenPoint(camX, 560, 240, sx, sy); // the middle of tile (17, 8)
    ExpectColour(Pixel(sx, sy), AtlasColour(1, 8, 8), "main tile");
    ScreenPoint(camX, 560, 262, sx, sy); // just above its top edge: the player's feet
    ExpectColour(Pixel(sx, sy), kPlayerColour, "player");
    ScreenPoint(camX, 560, 250, sx, sy); // just below it: still the tile
    ExpectColour(Pixel(sx, sy), AtlasColour(1, 8, 8), "tile under the feet");
    ScreenPoint(camX, 656, 176, sx, sy); // the middle of front tile (20, 6)
    ExpectColour(Pixel(sx, sy), AtlasColour(2, 32, 8), "front tile");
    ScreenPoint(camX, 560, 340, sx, sy); // an empty cell above the player
    ExpectColour(Pixel(sx, sy), 0x000000, "empty cell");

    // The background ring is seen through its own wider window of 890 x 880 units.
    const double alpha = (544 + camX) * M_PI / 2560 - 0.7;
    const double ex = 320 + 836 * sin(alpha);
    const double ey = 1220 - 836 * cos(alpha);
    ExpectColour(Pixel(static_cast<int>(lround((ex + 130) * 640 / 890)),
                       static_cast<int>(lround((ey + 300) * 480 / 880))),
                 AtlasColour(0, 40, 0), "background cell");
}

TEST_F(WorldDisplay, TheCameraTurnsTheWheel)
{
    PackAtlases(false);
    LevelFileLayers level(40);
    level.SetMain(25, 5, 9);
    level.Install();
    WorldMap::I.Setup3DStuff(false);
    const float camX = -256; // column 25 (x 800 to 832) now stands near the top
    ScreenSpace();
    WorldMap::I.RenderWorld(camX, 0);
    WorldMap::I.RenderWorld(camX, 1);
    int sx = 0;
    int sy = 0;
    ScreenPoint(camX, 816, 144, sx, sy);
    ExpectColour(Pixel(sx, sy), AtlasColour(1, 8, 8), "tile after the turn");
    ScreenPoint(0, 816, 144, sx, sy); // where it stood at camX 0
    ExpectColour(Pixel(sx, sy), 0x000000, "old place");
}

TEST_F(WorldDisplay, NightLevelLoadsTheNightBackground)
{
    PackAtlases(false); // no "tiles_1_0.tga" in the pack
    LevelFileLayers(4).Install();
    WorldMap& map = WorldMap::I;
    map.Setup3DStuff(true);
    EXPECT_EQ(map.texLayer[0], 0u);
    EXPECT_NE(map.texLayer[1], 0u);
    map.Release3DStuff();
    map.Setup3DStuff(false);
    EXPECT_NE(map.texLayer[0], 0u);
    map.Release3DStuff();
    PackAtlases(true);
    map.Setup3DStuff(true);
    EXPECT_NE(map.texLayer[0], 0u);
}

TEST_F(WorldDisplay, PlayerSheetsLoadBindAndRelease)
{
    Player& p = Player::I;
    p.LoadTextures(); // no pack: both handles 0, play goes on
    EXPECT_EQ(p.texSprite, 0u);
    EXPECT_EQ(p.texSprite2, 0u);

    PackPlayer();
    bLowRes = true;
    p.LoadTextures();
    bLowRes = false;
    ASSERT_NE(p.texSprite, 0u);
    ASSERT_NE(p.texSprite2, 0u);
    EXPECT_NE(p.texSprite, p.texSprite2);
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, p.texSprite2);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 256);

    GLint bound = 0;
    p.bDucking = true;
    EXPECT_EQ(p.Render(), 1);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), p.texSprite2);
    p.bDucking = false;
    p.Render();
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), p.texSprite);

    const GLuint first = p.texSprite;
    const GLuint second = p.texSprite2;
    p.ReleaseTextures();
    EXPECT_EQ(p.texSprite, 0u);
    EXPECT_EQ(p.texSprite2, 0u);
    EXPECT_FALSE(glIsTexture(first));
    EXPECT_FALSE(glIsTexture(second));
    p.ReleaseTextures();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace
