// Frame drawing read back from a real OpenGL window: the fade veil, the result screens, the HUD icons and
// the night tint.
#include <cstdlib>
#include <GL/gl.h>
#include "TestFiles.h"
#include "game/GameDriver.h"
#include "shared/Globals.h"
#include "world/Player.h"

namespace {

using Render = GameTest;

const uint32_t GREY = 0x808080;
const uint32_t WHITE_RGB = 0xFFFFFF;
const uint32_t RED = 0xFF0000;
const uint32_t BLUE = 0x0000FF;
const uint32_t GREEN = 0x00FF00;
const uint32_t MAGENTA = 0xFF00FF;

// Levels without any tile, so nothing of the world covers the places looked at, and the game's own pictures
// in plain colours: the two result texts red over blue, the victory picture, life icon and banner.
void ColourData()
{
    WriteLevels(MakeLevel(60, 0));
    WritePack("Data/Data5.pak", {{"life.tga", MakePlainTga(16, 16, GREEN)},
                                 {"text.tga", MakeTwoToneTga(16, 16, RED, BLUE)},
                                 {"VictoryScreen.tga", MakePlainTga(16, 16, GREEN)},
                                 {"checkpoint.tga", MakePlainTga(16, 16, MAGENTA)},
                                 {"background1.tga", MakePlainTga(16, 16, GREY)},
                                 {"background2.tga", MakePlainTga(16, 16, GREY)}});
}

bool Near(uint32_t a, uint32_t b, int tolerance = 3)
{
    for (int shift : {0, 8, 16}) {
        const int ca = (a >> shift) & 0xFF;
        const int cb = (b >> shift) & 0xFF;
        if (std::abs(ca - cb) > tolerance)
            return false;
    }
    return true;
}

::testing::AssertionResult PixelIs(GameDriver& game, int x, int y, uint32_t expected)
{
    const uint32_t got = game.Pixel(x, y);
    if (Near(got, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", expected " << expected;
}

void NoFade()
{
    iFadeOut = FADE_IDLE;
    iFadeIn = FADE_IDLE;
}

} // namespace

TEST_F(Render, FadeVeil)
{
    ColourData();
    GameDriver game;
    // Start-up state: nothing but the veil over a black screen.
    const struct {
        int fadeOut, fadeIn;
        uint32_t expected;
    } cases[] = {
        {FADE_IDLE, 255, WHITE_RGB}, // the first frames after start-up
        {FADE_IDLE, FADE_IDLE, 0},   {255, FADE_IDLE, 0},       {255, 100, 0}, // a fade-out hides the fade-in
        {-9, FADE_IDLE, WHITE_RGB},  {0, FADE_IDLE, WHITE_RGB}, {127, FADE_IDLE, 0x808080},
        {FADE_IDLE, 128, 0x808080},
    };
    for (const auto& c : cases) {
        iFadeOut = c.fadeOut;
        iFadeIn = c.fadeIn;
        game.Draw();
        EXPECT_TRUE(PixelIs(game, 320, 240, c.expected)) << c.fadeOut << " " << c.fadeIn;
        EXPECT_TRUE(PixelIs(game, 2, 477, c.expected)) << c.fadeOut << " " << c.fadeIn;
    }
}

TEST_F(Render, ResultScreensSlide)
{
    ColourData();
    GameDriver game;
    game.Step();
    iGameState = STATE_RESULT;
    NoFade();
    // The quad's left edge by the slide law; the page around it is white.
    const struct {
        int screen, timer;
        float left, width;
        int y;
        uint32_t colour;
    } cases[] = {
        {SCREEN_LEVEL_COMPLETED, 150, 614, 512, 180, RED}, {SCREEN_LEVEL_COMPLETED, 101, 75, 512, 180, RED},
        {SCREEN_LEVEL_COMPLETED, 100, 64, 512, 180, RED},  {SCREEN_LEVEL_COMPLETED, 50, 64, 512, 180, RED},
        {SCREEN_LEVEL_COMPLETED, 49, 53, 512, 180, RED},   {SCREEN_LEVEL_COMPLETED, 0, -486, 512, 180, RED},
        {SCREEN_GAME_OVER, 75, 64, 512, 300, BLUE},        {SCREEN_GAME_OVER, 120, 284, 512, 300, BLUE},
        {SCREEN_VICTORY, 150, 630, 480, 240, GREEN},       {SCREEN_VICTORY, 75, 80, 480, 240, GREEN},
        {SCREEN_VICTORY, 0, -470, 480, 240, GREEN},
    };
    for (const auto& c : cases) {
        iShowScreen = c.screen;
        iShowScreenTimer = c.timer;
        game.Draw();
        const int left = static_cast<int>(c.left);
        const int right = static_cast<int>(c.left + c.width);
        if (left > 2) {
            EXPECT_TRUE(PixelIs(game, left - 3, c.y, WHITE_RGB)) << c.screen << " t " << c.timer;
        }
        if (left + 3 < 640) {
            EXPECT_TRUE(PixelIs(game, std::max(left, 0) + 3, c.y, c.colour)) << c.screen << " t " << c.timer;
        }
        if (right > 0 && right < 637) {
            EXPECT_TRUE(PixelIs(game, right - 3, c.y, c.colour)) << c.screen << " t " << c.timer;
            EXPECT_TRUE(PixelIs(game, right + 3, c.y, WHITE_RGB)) << c.screen << " t " << c.timer;
        }
    }
    iShowScreen = 7; // no such screen: the white page alone
    game.Draw();
    EXPECT_TRUE(PixelIs(game, 320, 240, WHITE_RGB));
}

TEST_F(Render, LifeIconsBannerAndNightTint)
{
    ColourData();
    GameDriver game;
    // The player is moved half a turn of the wheel away so that its sprite stays out of the picture.
    const float away = 820.0f + 2560.0f;
    const int tinted = 0x80 * (255 - 0x44) / 255;
    const uint32_t NIGHT_GREY = tinted << 16 | tinted << 8 | tinted;
    const struct {
        int level; // 2 is a night level
        int lives, banner;
        int x, y;
        uint32_t expected;
    } cases[] = {
        {0, 0, 0, 600, 60, GREY},      {0, 1, 0, 600, 60, GREEN},       {0, 8, 0, 425, 60, GREEN},
        {0, 8, 0, 419, 60, GREY},      {0, 8, 0, 600, 90, GREY},        {0, 9, 0, 600, 90, GREEN},
        {0, 9, 0, 560, 90, GREY},      {0, 17, 0, 600, 108, GREEN},     {0, 16, 0, 600, 108, GREY},
        {0, 0, 0, 320, 240, GREY},     {0, 0, 50, 320, 240, MAGENTA},   {0, 0, 50, 190, 240, GREY},
        {0, 0, 50, 450, 370, GREY},    {2, 0, 0, 320, 420, NIGHT_GREY}, {2, 3, 0, 600, 60, GREEN},
        {2, 0, 50, 320, 240, MAGENTA},
    };
    int loaded = -1;
    for (const auto& c : cases) {
        if (c.level != loaded) {
            game.StartLevel(c.level, true);
            loaded = c.level;
        }
        Player::I.SetXY(away, 300.0f);
        Player::I.Animation();
        Player::I.iLives = c.lives;
        iShowCheck = c.banner;
        NoFade();
        game.Draw();
        EXPECT_TRUE(PixelIs(game, c.x, c.y, c.expected))
            << "level " << c.level << ", lives " << c.lives << ", banner " << c.banner;
    }
}

namespace {

int TextureWidth(unsigned int texture)
{
    GLint w = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    return w;
}

int LiveTextures()
{
    int n = 0;
    for (GLuint name = 1; name < 2000; ++name)
        n += glIsTexture(name) == GL_TRUE;
    return n;
}

void ExpectPictureWidths(int life, int text, int victory, int check, int background)
{
    EXPECT_EQ(TextureWidth(::life), life);
    EXPECT_EQ(TextureWidth(texText), text);
    EXPECT_EQ(TextureWidth(texVictory), victory);
    EXPECT_EQ(TextureWidth(texCheck), check);
    EXPECT_EQ(TextureWidth(bg), background);
}

} // namespace

TEST_F(Render, PicturesAtTheirOwnSize)
{
    ColourData();
    GameDriver game;
    EXPECT_FALSE(bLowRes);
    ExpectPictureWidths(16, 16, 16, 16, 16);
}

TEST_F(Render, LowResolutionPictureSizes)
{
    ColourData();
    GameDriver game({"-l"});
    EXPECT_TRUE(bLowRes);
    // The victory picture keeps its own size.
    ExpectPictureWidths(64, 256, 16, 256, 256);
}

TEST_F(Render, ReloadLeavesOneSetOfTextures)
{
    ColourData();
    GameDriver game;
    game.StartLevel(2, true);
    const int live = LiveTextures();
    EXPECT_GE(live, 5);
    // What the frame does on a resize under a driver that loses the context: release, then load again.
    for (int i = 0; i < 2; ++i) {
        game.App().InvalidateDeviceObjects();
        EXPECT_EQ(bg, 0u);
        EXPECT_EQ(::life, 0u);
        EXPECT_EQ(texText, 0u);
        EXPECT_EQ(texVictory, 0u);
        EXPECT_EQ(texCheck, 0u);
        game.App().RestoreDeviceObjects(false);
        EXPECT_EQ(LiveTextures(), live) << "cycle " << i;
    }
    game.App().InvalidateDeviceObjects();
    game.App().InvalidateDeviceObjects(); // a second release finds nothing left
    EXPECT_EQ(bg, 0u);
    // Play goes on with the reloaded pictures: the night background under its tint.
    game.App().RestoreDeviceObjects(false);
    NoFade();
    game.Step();
    game.Draw();
    const int tinted = 0x80 * (255 - 0x44) / 255;
    EXPECT_TRUE(PixelIs(game, 320, 420, static_cast<uint32_t>(tinted << 16 | tinted << 8 | tinted)));
}
