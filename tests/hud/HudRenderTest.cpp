// The numbers and the menu drawn with small test atlases into a real OpenGL window; pixels are read back.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include "hud/Menu.h"
#include "hud/NumberDraw.h"
#include "shared/Globals.h"
#include "support/Bytes.h"
#include "support/GlWindow.h"
#include "support/Packs.h"
#include "support/Tga.h"

#ifndef GL_CLAMP_TO_EDGE
// GL 1.1 headers stop short of this constant, which came with OpenGL 1.2, so its standard value is
// given here for the wrap checks below.
#define GL_CLAMP_TO_EDGE 0x812F
#endif

namespace {

// Channels are int, not bytes, so that Near can subtract them and Scaled can multiply by up to 255
// without wrapping.
struct Rgb {
    int r, g, b;
};

// Kept in the same namespace as Rgb, where argument-dependent lookup finds it when EXPECT_PIXEL
// streams a colour into its failure message.
std::ostream& operator<<(std::ostream& os, const Rgb& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A 64 x 64 picture, top row first; 32-bit TGA with its origin at the top left.
using Picture = std::vector<Rgb>;

// Each pixel becomes a word of alpha, red, green, blue with alpha 255, e.g. {200, 30, 30} gives
// 0xFFC81E1E. Full alpha matters because the fixture blends: any fading seen on screen then comes
// from the vertex colour alone.
void WriteTga(const std::string& path, const Picture& pixels)
{
    WriteFile(path, MakeTga32(64, 64, [&](int x, int y) {
                  const Rgb& p = pixels[y * 64 + x];
                  return 0xFF000000u | static_cast<uint32_t>(p.r) << 16 | static_cast<uint32_t>(p.g) << 8 |
                         static_cast<uint32_t>(p.b);
              }));
}

// Cell c of digit atlas a: one solid colour per cell, different in every atlas.
Rgb CellColour(int atlas, int cell)
{
    // Neighbouring cells differ by 16 in red and 15 in blue, and atlases by 80 in green, far
    // beyond the tolerance of 2 in EXPECT_PIXEL. With cells 0 to 15 and atlases 0 to 2 each
    // channel stays within a byte: red ends at 248, green at 220, blue at 25.
    return {16 * cell + 8, 60 + 80 * atlas, 250 - 15 * cell};
}

// The 16 cells stand in rows of four, 16 pixels square: pixel (20, 35) lies in row 2, column 1,
// and so takes the colour of cell 2 * 4 + 1 = 9.
Picture DigitAtlas(int atlas)
{
    Picture p(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            p[y * 64 + x] = CellColour(atlas, (y / 16) * 4 + x / 16);
    return p;
}

Picture Solid(Rgb c)
{
    return Picture(64 * 64, c);
}

// Four strips from the top, colour strip(k); with a marker the right quarter of each strip shows it.
Picture Strips(Rgb (*strip)(int), bool marker)
{
    // Strips are 16 rows high, so y / 16 gives 0 to 3. The marker starts at x 48 of 64, so a quad
    // that shows just the left three quarters of a strip never reaches it.
    Picture p(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            p[y * 64 + x] = marker && x >= 48 ? Rgb{255, 255, 0} : strip(y / 16);
    return p;
}

const Rgb kBgLeft = {200, 30, 30};
const Rgb kBgRight = {30, 200, 30};
const Rgb kPanel[3] = {{30, 30, 200}, {120, 40, 160}, {40, 160, 120}};
// Must stay equal to the literal colour in Strips, since the menu test looks for it on screen.
const Rgb kMarker = {255, 255, 0};
// Red alone tells the strips apart: 100, 140, 180, 220. LevelStrip does the same in blue, so a
// pixel shows both which sheet and which strip it came from.
Rgb OptionStrip(int k)
{
    return {100 + 40 * k, 100, 20};
}
Rgb LevelStrip(int k)
{
    return {20, 100, 100 + 40 * k};
}

class HudRender : public GlWindowTest {
  protected:
    HudRender() : GlWindowTest(640, 480, true) {}

    void SetUp() override
    {
        // A fatal failure in the base SetUp only returns from that function; without this wrapper
        // the GL calls below would go on without a window.
        ASSERT_NO_FATAL_FAILURE(GlWindowTest::SetUp());
        MakePacks();
        glViewport(0, 0, 640, 480);
        // With the depth test off, whatever is drawn later covers what came before. Culling is off
        // too, because the projection below flips y and with it the winding of every quad.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Over the black clear colour this leaves colour * alpha, which is the value Scaled works
        // out.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Bottom is 480 and top is 0, so y grows downward. Near 1 and far 100 keep only what lies
        // at z from -1 to -100 in eye space; a quad at z 0 would be clipped away.
        glOrtho(0, 640, 480, 0, 1, 100);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        ClearScreen();
    }

    void TearDown() override
    {
        // Textures go before the base class tears down, as deleting them needs a current GL
        // context.
        NumberDraw::I.ReleaseTextures();
        Menua::I.ReleaseTextures();
        GlWindowTest::TearDown();
    }

    static void MakePacks()
    {
        // The index given to DigitAtlas is the one the tests pass as atlas number, so green 60,
        // 140 or 220 in a pixel names the picture that was used.
        WriteTga("Numbers.tga", DigitAtlas(0));
        WriteTga("Numbers2.tga", DigitAtlas(1));
        WriteTga("Numbers3.tga", DigitAtlas(2));
        WritePackOfFiles("Data/Data2.pak", {"Numbers.tga", "Numbers2.tga", "Numbers3.tga"});
        WriteTga("menu_bg_1.tga", Solid(kBgLeft));
        WriteTga("menu_bg_2.tga", Solid(kBgRight));
        WriteTga("menu_1.tga", Solid(kPanel[0]));
        WriteTga("menu_2.tga", Solid(kPanel[1]));
        WriteTga("menu_3.tga", Solid(kPanel[2]));
        WriteTga("menu_options.tga", Strips(OptionStrip, true));
        WriteTga("menu_level.tga", Strips(LevelStrip, false));
        // The tests index texMenu in this order: 0 and 1 are the backgrounds, 2 to 4 the panels, 5
        // the options sheet and 6 the level sheet.
        WritePackOfFiles("Data/Data1.pak", {"menu_bg_1.tga", "menu_bg_2.tga", "menu_1.tga", "menu_2.tga",
                                            "menu_3.tga", "menu_options.tga", "menu_level.tga"});
    }

    static void ClearScreen()
    {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Screen units are pixels here; y grows downward.
    static Rgb Pixel(int x, int y)
    {
        // GL counts rows from the bottom, so screen row 0 is read as row 479.
        unsigned char p[4] = {};
        glReadPixels(x, 479 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }

    static int TextureWidth(unsigned int tex)
    {
        GLint w = 0;
        // Leaves the texture bound, so a caller that depends on the binding must set it again.
        glBindTexture(GL_TEXTURE_2D, tex);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
        return w;
    }

    static bool Near(Rgb a, Rgb b, int tolerance)
    {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
               std::abs(a.b - b.b) <= tolerance;
    }

    // The division cuts off the fraction while GL may round; the tolerance of 2 covers that. Cell
    // 11 of atlas 2, {184, 220, 85}, at alpha 128 gives {92, 110, 42}.
    static Rgb Scaled(Rgb c, int alpha) { return {c.r * alpha / 255, c.g * alpha / 255, c.b * alpha / 255}; }
};

// A single expression, so it can be the whole body of a loop and failures carry the caller's line.
// A colour written with braces needs parentheses around it, or the preprocessor splits it at its
// commas.
#define EXPECT_PIXEL(x, y, colour)                                                                           \
    EXPECT_TRUE(Near(Pixel(x, y), colour, 2))                                                                \
        << "at (" << (x) << ", " << (y) << ") " << Pixel(x, y) << " want " << (colour)

// The clear colour: a pixel that matches it was not drawn on.
const Rgb kBlack = {0, 0, 0};

// One update step per character: 'd' down, 'e' enter, anything else no key.
void Feed(Menua& m, const char* keys)
{
    // The key is given before Update, so the same step already acts on it. The other characters
    // only let time pass, for instance for the slides to run out.
    for (const char* k = keys; *k; ++k) {
        if (*k == 'e')
            m.Enter();
        if (*k == 'd')
            m.MoveDown();
        m.Update();
    }
}

} // namespace

TEST_F(HudRender, NumbersLandWhereTheirGlyphsBelong)
{
    NumberDraw& nd = NumberDraw::I;
    nd.LoadTextures();
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(nd.texNumbers[i], 0u) << i;
        EXPECT_EQ(TextureWidth(nd.texNumbers[i]), 64) << i;
    }

    // Big digits 20 apart: each shows in the 20 units before its right neighbour starts.
    nd.DrawNumber(100, 50, 12345678, 0);
    const char* digits = "12345678";
    // Glyphs are 32 wide but start 20 apart, so the next one covers the last 12 units of each.
    // Sampling 10 units in stays clear of that.
    for (int i = 0; i < 8; ++i)
        EXPECT_PIXEL(110 + 20 * i, 66, CellColour(0, digits[i] - '0'));
    EXPECT_PIXEL(250, 80, CellColour(0, 8)); // the last glyph is 32 wide and high
    EXPECT_PIXEL(275, 66, kBlack);
    EXPECT_PIXEL(95, 66, kBlack);
    EXPECT_PIXEL(110, 85, kBlack);

    // The best score: big prefix cell, then small digits 15 apart from x + 30.
    nd.DrawNumberSmall(8, 100, 1234, 2);
    EXPECT_PIXEL(20, 110, CellColour(2, 15));
    EXPECT_PIXEL(20, 130, CellColour(2, 15));
    const char* small = "00001234";
    // Digit i starts at 8 + 30 + 15 * i and is read 7 units in, before its neighbour begins. The
    // last starts at 143, is still there at 160 and has ended by 170.
    for (int i = 0; i < 8; ++i)
        EXPECT_PIXEL(45 + 15 * i, 112, CellColour(2, small[i] - '0'));
    EXPECT_PIXEL(160, 122, CellColour(2, 4));
    EXPECT_PIXEL(160, 127, kBlack); // small glyphs are 24 high
    EXPECT_PIXEL(170, 112, kBlack);

    // Unlike DrawNumber this pads with no zeros: 100 takes three glyphs from x 300, followed by
    // the percent sign in cell 12.
    nd.DrawProcentNumber(300, 50, 100, 0);
    EXPECT_PIXEL(310, 66, CellColour(0, 1));
    EXPECT_PIXEL(330, 66, CellColour(0, 0));
    EXPECT_PIXEL(350, 66, CellColour(0, 0));
    EXPECT_PIXEL(375, 66, CellColour(0, 12));
    EXPECT_PIXEL(395, 66, kBlack);

    // An untextured atlas index draws plain glyph-coloured rectangles, as a missing atlas would.
    nd.DrawNumber(400, 300, 7, 5);
    // The 7 is padded to eight digits, so its own glyph starts at 400 + 7 * 20 = 540. White is the
    // plain vertex colour.
    EXPECT_PIXEL(550, 316, (Rgb{255, 255, 255}));
}

TEST_F(HudRender, OutOfRangeNumbersDrawNothingAndKeepTheMatrixStack)
{
    NumberDraw& nd = NumberDraw::I;
    nd.LoadTextures();
    glMatrixMode(GL_MODELVIEW);
    // Moves the matrix off identity, so that code which resets it instead of restoring it is
    // caught by the comparison below.
    glTranslatef(3.0f, 4.0f, 0.0f);
    GLint before = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &before);
    GLfloat matrixBefore[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, matrixBefore);

    nd.DrawNumber(100, 100, -100000000, 0);
    nd.DrawNumberSmall(100, 200, -100000000, 2);
    // INT32_MIN has no positive counterpart in 32 bits, so it has to be refused before anything
    // negates it.
    nd.DrawNumberSmall(100, 300, INT32_MIN, 2);

    GLint after = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    EXPECT_EQ(after, before);
    GLfloat matrixAfter[16] = {};
    glGetFloatv(GL_MODELVIEW_MATRIX, matrixAfter);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(matrixAfter[i], matrixBefore[i]) << i;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // Filled with 1 rather than 0, so that a read which fails counts as lit pixels instead of
    // passing as an empty screen.
    std::vector<unsigned char> screen(640 * 480 * 4, 1);
    glReadPixels(0, 0, 640, 480, GL_RGBA, GL_UNSIGNED_BYTE, screen.data());
    size_t lit = 0;
    for (size_t i = 0; i < screen.size(); i += 4)
        lit += (screen[i] | screen[i + 1] | screen[i + 2]) != 0;
    EXPECT_EQ(lit, 0u);

    // A drawn number leaves the stack as it was too.
    nd.DrawNumberSmall(100, 100, 5, 2);
    nd.DrawProcentNumberEx(100, 200, 5, true, 100, true, 1);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &after);
    EXPECT_EQ(after, before);
}

TEST_F(HudRender, TintedNumbersFadeAndTheTintIsSetBack)
{
    NumberDraw& nd = NumberDraw::I;
    nd.LoadTextures();
    // Translucent glyphs show through each other, so only the parts no neighbour covers are read.
    nd.DrawProcentNumberEx(100, 50, 25, true, 128, false, 2);
    // The sign covers x 100 to 132, the 2 covers 120 to 152 and the 5 covers 140 to 172. Only 100
    // to 120, 132 to 140 and 152 to 172 are under a single glyph, hence the samples at 110, 136
    // and 160.
    EXPECT_PIXEL(110, 66, Scaled(CellColour(2, 11), 128));
    EXPECT_PIXEL(136, 66, Scaled(CellColour(2, 2), 128));
    EXPECT_PIXEL(160, 66, Scaled(CellColour(2, 5), 128));
    EXPECT_PIXEL(180, 66, kBlack); // no percent cell
    // The glyph quads are shared by all the drawing calls, so a tint left in them would fade the
    // next number as well; the plain 99 below confirms it at full strength.
    for (int k = 0; k < 32; ++k)
        for (const QuadVertex& v : nd.glyphs[k].v)
            ASSERT_EQ(v.colour, 0xFFFFFFFFu) << "glyph " << k;

    nd.DrawNumber(100, 150, 99, 2);
    EXPECT_PIXEL(250, 166, CellColour(2, 9));
}

TEST_F(HudRender, FloatingNumbersUseTheirAtlasSignAndFade)
{
    NumberDraw& nd = NumberDraw::I;
    nd.LoadTextures();
    nd.AddFadeNumber(-5, true); // x 290, Numbers2 with sign cell 10
    // Each update moves a number up by 2 and takes 8 off its alpha: ten of them lead from y 220 to
    // 200 and from 255 to 175.
    for (int i = 0; i < 10; ++i)
        nd.UpdateFadeNumbers(); // y 200, alpha 175
    nd.AddFadeNumber(7, false); // x 310, y 220, Numbers3 with sign cell 11
    nd.DrawFadeNumbers();

    EXPECT_PIXEL(300, 210, Scaled(CellColour(1, 10), 175));
    EXPECT_PIXEL(326, 210, Scaled(CellColour(1, 5), 175));
    EXPECT_PIXEL(352, 210, Scaled(CellColour(1, 12), 175));
    // Read at y 245, below the first number, which ends at 232; the two overlap higher up and
    // their colours would mix there.
    EXPECT_PIXEL(320, 245, CellColour(2, 11));
    EXPECT_PIXEL(350, 245, CellColour(2, 7));
    EXPECT_PIXEL(365, 245, kBlack);

    // Zero counts as not positive.
    ClearScreen();
    // Drops the two numbers added above, which would otherwise be drawn again beside the zero.
    nd.Clear();
    nd.AddFadeNumber(0, false); // x 310
    nd.DrawFadeNumbers();
    EXPECT_PIXEL(320, 236, CellColour(1, 10));
    EXPECT_PIXEL(350, 236, CellColour(1, 0));
}

TEST_F(HudRender, LowResolutionAtlasesAreScaledAndReleaseZeroesHandles)
{
    NumberDraw& nd = NumberDraw::I;
    // Has to be set before LoadTextures, where it takes effect: the same 64-wide pictures now come
    // out 128 wide.
    bLowRes = true;
    nd.LoadTextures();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TextureWidth(nd.texNumbers[i]), 128) << i;
    // Kept aside because releasing zeroes the array, and glIsTexture still needs the old name to
    // show that the texture itself is gone.
    const unsigned int first = nd.texNumbers[0];
    nd.ReleaseTextures();
    for (unsigned int tex : nd.texNumbers)
        EXPECT_EQ(tex, 0u);
    EXPECT_EQ(glIsTexture(first), static_cast<GLboolean>(GL_FALSE));
    // Runs with every handle already 0, as TearDown will once more.
    nd.ReleaseTextures();

    // Menu pictures keep their own size whatever the flag.
    Menua::I.LoadTextures();
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(TextureWidth(Menua::I.texMenu[i]), 64) << i;
    Menua::I.ReleaseTextures();
    for (unsigned int tex : Menua::I.texMenu)
        EXPECT_EQ(tex, 0u);
}

TEST_F(HudRender, MenuRectanglesLandWhereTheTablePutsThem)
{
    Menua& m = Menua::I;
    m.LoadTextures();
    for (unsigned int tex : m.texMenu) {
        ASSERT_NE(tex, 0u);
        glBindTexture(GL_TEXTURE_2D, tex);
        // Sets the opposite of what is expected, so that finding GL_CLAMP_TO_EDGE afterwards
        // proves that Render set it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }

    // Main list, nothing slid yet.
    m.Render();
    EXPECT_PIXEL(600, 100, kBgRight);
    EXPECT_PIXEL(550, 300, kBgRight);
    EXPECT_PIXEL(100, 50, kBgLeft);
    EXPECT_PIXEL(470, 300, kBgLeft);
    const int itemY[4] = {200, 248, 296, 344};
    for (int k = 0; k < 4; ++k) {
        // Items are 63 high and 48 apart, so each shares its first 15 rows with the one above and
        // its last 15 with the one below. Row 24 belongs to one item only.
        EXPECT_PIXEL(36, itemY[k] + 24, OptionStrip(k));
        EXPECT_PIXEL(28, itemY[k] + 24, kBgLeft);
    }
    EXPECT_PIXEL(40, 344 + 58, OptionStrip(3)); // items are 63 high
    EXPECT_PIXEL(40, 344 + 66, kBgLeft);
    // Items 0, 1 and 3 show three quarters of their strip over 192 units, item 2 all of it over 256.
    EXPECT_PIXEL(218, 224, OptionStrip(0));
    EXPECT_PIXEL(230, 224, kBgLeft);
    EXPECT_PIXEL(280, 320, kMarker);
    EXPECT_PIXEL(218, 368, OptionStrip(3));
    GLint wrap[2] = {};
    const int drawn[] = {0, 1, 5};
    for (int i : drawn) {
        glBindTexture(GL_TEXTURE_2D, m.texMenu[i]);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap[0]);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrap[1]);
        EXPECT_EQ(wrap[0], GL_CLAMP_TO_EDGE) << i;
        EXPECT_EQ(wrap[1], GL_CLAMP_TO_EDGE) << i;
    }

    // Level select with two entries, the second selected and slid out fully.
    m.SetCheckpointLevels(1);
    // Enter on the first item opens page 1 and the later key moves to its second entry; the
    // remaining steps let both slides reach 24. The asserts stop the test if they have not, as the
    // positions below assume it.
    Feed(m, ".e.d......");
    ASSERT_EQ(m.iPage, 1);
    ASSERT_EQ(m.iLevelSlide[1], 24);
    ASSERT_EQ(m.iItemSlide[0], 24);
    ClearScreen();
    m.Render();
    EXPECT_PIXEL(50, 224, kBgLeft);
    // Item 0 has moved right by its slide of 24, so x 50 is bare and 60 is covered, while item 1
    // still starts left of 36.
    EXPECT_PIXEL(60, 224, OptionStrip(0));
    EXPECT_PIXEL(36, 272, OptionStrip(1));
    EXPECT_PIXEL(340, 200, kPanel[0]);
    EXPECT_PIXEL(620, 460, kPanel[0]);
    EXPECT_PIXEL(620, 475, kBgRight);
    EXPECT_PIXEL(360, 260, LevelStrip(0));
    EXPECT_PIXEL(360, 236, kPanel[0]);
    EXPECT_PIXEL(370, 334, kPanel[0]);
    // The selected entry's left edge has moved too: it now lies between 370 and 380.
    EXPECT_PIXEL(380, 334, LevelStrip(1));
    EXPECT_PIXEL(530, 334, LevelStrip(1));
    EXPECT_PIXEL(400, 374, kPanel[0]); // entry 2 is not unlocked
    for (int i : {2, 6}) {
        glBindTexture(GL_TEXTURE_2D, m.texMenu[i]);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap[0]);
        EXPECT_EQ(wrap[0], GL_CLAMP_TO_EDGE) << i;
    }

    // All four entries when every set is unlocked.
    m.SetCheckpointLevels(3);
    ClearScreen();
    m.Render();
    // Entry 0 stands 74 above the next, the others 40 apart. Column 390 lies right of the slid
    // edge, so it suits entry 1, still selected, as well as the rest.
    const int entryY[4] = {240, 314, 354, 394};
    for (int k = 0; k < 4; ++k)
        EXPECT_PIXEL(390, entryY[k] + 20, LevelStrip(k));
    EXPECT_PIXEL(390, 437, kPanel[0]);

    // Picture page 3: its panel and no entries.
    m.Reset();
    // Two moves down from the first item reach the third, and Enter there opens page 3.
    Feed(m, "..d.d.e");
    ASSERT_EQ(m.iPage, 3);
    ClearScreen();
    m.Render();
    EXPECT_PIXEL(550, 300, kPanel[2]);
    EXPECT_PIXEL(400, 260, kPanel[2]);
}

TEST_F(HudRender, ScreenQuadTakesItsColourWordAsRedGreenBlueAlpha)
{
    // With texturing off the quad shows its vertex colour alone, so swapped channels would be seen
    // directly.
    glDisable(GL_TEXTURE_2D);
    Menua::RenderQuad(10, 10, 20, 30, 0, 0, 1, 1, 0xFF336699u);
    EXPECT_PIXEL(12, 12, (Rgb{0x33, 0x66, 0x99}));
    EXPECT_PIXEL(28, 38, (Rgb{0x33, 0x66, 0x99}));
    EXPECT_PIXEL(32, 20, kBlack);
    EXPECT_PIXEL(20, 42, kBlack);
    // Alpha 0x80 is 128, so white over black comes out as 128 in each channel.
    Menua::RenderQuad(100, 100, 10, 10, 0, 0, 1, 1, 0x80FFFFFFu);
    EXPECT_PIXEL(105, 105, (Rgb{128, 128, 128}));
}

TEST_F(HudRender, MissingPacksLeaveHandlesZeroAndDrawWhiteRectangles)
{
    // SetUp has already written the packs, so they are removed again before anything is loaded.
    std::filesystem::remove_all("Data");
    NumberDraw& nd = NumberDraw::I;
    nd.LoadTextures();
    for (unsigned int tex : nd.texNumbers)
        EXPECT_EQ(tex, 0u);
    nd.DrawNumber(100, 50, 42, 0);
    // Texture 0 has no image, and fixed-function GL then draws as if texturing were off, which
    // leaves the white vertex colour.
    EXPECT_PIXEL(110, 66, (Rgb{255, 255, 255}));
    EXPECT_PIXEL(95, 66, kBlack);

    Menua& m = Menua::I;
    m.LoadTextures();
    for (unsigned int tex : m.texMenu)
        EXPECT_EQ(tex, 0u);
    ClearScreen();
    m.Render();
    EXPECT_PIXEL(600, 100, (Rgb{255, 255, 255}));
    EXPECT_PIXEL(36, 224, (Rgb{255, 255, 255}));
}
