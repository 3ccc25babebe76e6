// Digit atlases, the HUD numbers and the pool of floating numbers that rise and fade.
#include "hud/NumberDraw.h"

#include <GL/gl.h>
#include "frame/Log.h"
#include "frame/PackManager.h"
#include "frame/sdlgl.h"
#include "shared/Globals.h"

// Draws integers as rows of textured quads cut from atlases of four by four cells. The constructor
// builds one quad per cell in two sizes; the Layout methods turn a value into glyph indices and
// offsets without touching OpenGL, and DrawText puts such a layout on screen. Floating numbers
// take a slot in AddFadeNumber, age in UpdateFadeNumbers and are drawn by DrawFadeNumbers. The
// quads are shared between these paths, so DrawProcentNumberEx, which tints the large ones, has to
// turn them white again. The atlases must be loaded before anything is drawn.
NumberDraw NumberDraw::I;

namespace {

// Bases into the glyph array: a glyph is a base plus its atlas cell, so 16 + 7 is the small 7.
// Cells 0 to 9 hold the digits in order.
const int kBigGlyph = 0;
const int kSmallGlyph = 16;
const int kCellSign = 10;         // before a floating number of 0 or below
const int kCellSignPositive = 11; // before a floating number above 0
const int kCellPercent = 12;
const int kCellPrefix = 15; // before the best score
// Also the size of the digit buffers, so the two limits below must not need more digits than this.
const int kPaddedDigits = 8;
const int kPaddedLimit = 99999999;
// Seven digits are what the percentage text holds; anything longer is shown as this.
const int kProcentLimit = 9999999;
const uint32_t kWhite = 0xFFFFFFFFu;

// The atlases, in the order of texNumbers.
const char* const kAtlasNames[] = {
    "Numbers.tga",  // health and score
    "Numbers2.tga", // floating numbers of 0 or below
    "Numbers3.tga", // floating numbers above 0, best score
};
static_assert(sizeof(kAtlasNames) / sizeof(kAtlasNames[0]) == 3, "one name per atlas");

// Drawn width of a floating number with its percent cell, by value; 40 outside these rows.
struct FadeWidth {
    int lowest;
    int highest;
    int width;
};
// Each row allows 20 units per character of the value and 20 for the percent cell: 57 gives 2 * 20
// + 20 = 60, and so does -5.
const FadeWidth kFadeWidths[] = {
    {10, 99, 60},        // two digits
    {-9, -1, 60},        // minus and one digit
    {100, 999, 80},      // three digits
    {-99, -10, 80},      // minus and two digits
    {1000, 9999, 100},   // four digits
    {-999, -100, 100},   // minus and three digits
    {-9999, -1000, 120}, // minus and four digits
};
static_assert(sizeof(kFadeWidths) / sizeof(kFadeWidths[0]) == 7, "one row per text length");
const int kFadeWidthOther = 40;
const int kFadeNoPercent = 20;

// Advances are narrower than the glyphs, so neighbours overlap.
const int kBigAdvance = 20;
const int kSmallAdvance = 15;
const int kPrefixAdvance = 30;
const int kSignAdvance = 20;

void BuildGlyph(GlyphQuad& quad, int cell, float size)
{
    // Cells count along the rows from the top left: cell 6 is column 2 of row 1, so u starts at
    // 0.5 and v at 0.25.
    const float uL = (cell % 4) * 0.25f;
    const float vT = (cell / 4) * 0.25f;
    const float uR = uL + 0.25f;
    const float vB = vT + 0.25f;
    struct Corner {
        float x, y, u, v;
    };
    // Two triangles, with corners 3 and 5 repeating 1 and 2. The top left corner lies at the
    // origin, so a glyph is positioned by the matrix alone.
    const Corner corners[6] = {
        {0, 0, uL, vT},    {size, 0, uR, vT},    {0, size, uL, vB},
        {size, 0, uR, vT}, {size, size, uR, vB}, {0, size, uL, vB},
    };
    for (int i = 0; i < 6; ++i) {
        QuadVertex& v = quad.v[i];
        v.u = corners[i].u;
        v.v = corners[i].v;
        v.colour = kWhite;
        v.x = corners[i].x;
        v.y = corners[i].y;
        v.z = -10.0f;
    }
}

void SetGlyphColour(GlyphQuad& quad, uint32_t colour)
{
    for (QuadVertex& v : quad.v)
        v.colour = colour;
}

// The quad rule of the sprites: colour of vertex 0, vertices 0, 1, 4, 2.
void DrawGlyph(const GlyphQuad& quad)
{
    const uint32_t c = quad.v[0].colour;
    glColor4ub((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, (c >> 24) & 0xFF);
    // This order walks round the outline: top left, top right, bottom right, bottom left. GL_QUADS
    // needs it that way, or the quad would cross itself.
    static const int order[4] = {0, 1, 4, 2};
    glBegin(GL_QUADS);
    for (int i : order) {
        glTexCoord2f(quad.v[i].u, quad.v[i].v);
        glVertex3f(quad.v[i].x, quad.v[i].y, quad.v[i].z);
    }
    glEnd();
}

void Place(GlyphText& text, int glyph, int x)
{
    // Glyphs beyond the capacity of the text are dropped, which keeps the write inside the array.
    if (text.count >= static_cast<int>(sizeof(text.glyphs) / sizeof(text.glyphs[0])))
        return;
    text.glyphs[text.count].glyph = glyph;
    text.glyphs[text.count].x = x;
    text.glyphs[text.count].y = 0;
    ++text.count;
}

// Writes the decimal digits of magnitude (at least minDigits, with leading zeros); returns their count.
int Digits(long long magnitude, int minDigits, int out[kPaddedDigits])
{
    int reversed[kPaddedDigits] = {};
    int n = 0;
    // The lowest digit comes out first, hence the reversal below. The body runs once even for 0,
    // which gives one digit. With minDigits 8, 305 is collected as 5, 0, 3 and five zeros, and
    // comes out as 00000305. minDigits must not exceed the buffer size.
    do {
        reversed[n++] = static_cast<int>(magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0 && n < kPaddedDigits);
    while (n < minDigits)
        reversed[n++] = 0;
    for (int i = 0; i < n; ++i)
        out[i] = reversed[n - 1 - i];
    return n;
}

// Eight digits with leading zeros; none at all from -100000000 down.
int PaddedDigits(int value, int out[kPaddedDigits])
{
    if (value <= -(kPaddedLimit + 1))
        return 0;
    // The sign is lost here: -25 shows as 00000025. Values above the limit show as 99999999.
    const long long limited = value > kPaddedLimit ? kPaddedLimit : value;
    return Digits(limited < 0 ? -limited : limited, kPaddedDigits, out);
}

int ProcentDigits(int value, int out[kPaddedDigits])
{
    // Widened before the sign is flipped, since the lowest int has no positive counterpart in int.
    long long magnitude = value;
    if (magnitude < 0)
        magnitude = -magnitude;
    if (magnitude > kProcentLimit)
        magnitude = kProcentLimit;
    return Digits(magnitude, 1, out);
}

// Digits from x on, one advance apart; returns the x after the last one.
int PlaceDigits(GlyphText& text, const int* digits, int count, int base, int x, int advance)
{
    for (int i = 0; i < count; ++i, x += advance)
        Place(text, base + digits[i], x);
    return x;
}

int FadeWidthOf(int value, bool percent)
{
    int width = kFadeWidthOther;
    for (const FadeWidth& row : kFadeWidths) {
        // The ranges do not overlap, so at most one row matches and the order of the rows does not
        // matter.
        if (value >= row.lowest && value <= row.highest)
            width = row.width;
    }
    return percent ? width : width - kFadeNoPercent;
}

} // namespace

NumberDraw::NumberDraw()
{
    for (int k = 0; k < 16; ++k) {
        BuildGlyph(glyphs[kBigGlyph + k], k, 32.0f);
        BuildGlyph(glyphs[kSmallGlyph + k], k, 24.0f);
    }
    Clear();
    LOG("DEBUG: NumberDraw initialized\n");
}

NumberDraw::~NumberDraw()
{
    CleanUp();
}

void NumberDraw::CleanUp()
{
    ReleaseTextures();
}

void NumberDraw::LoadTextures()
{
    PackManager* pack = PackManager::Instance();
    // Low resolution asks for 128, otherwise the picture keeps its own size. Texture coordinates
    // are fractions of the atlas, so the glyph quads fit either way.
    const int size = bLowRes ? 128 : 0;
    pack->OpenPackFile("Data/Data2.pak");
    for (int i = 0; i < 3; ++i)
        texNumbers[i] = loadTextureFromPack(kAtlasNames[i], size);
    pack->ClosePackFile();
    LOG("DEBUG: NumberDraw's Textures Loaded\n");
}

void NumberDraw::ReleaseTextures()
{
    for (unsigned int& tex : texNumbers)
        releaseTexture(tex);
    LOG("DEBUG: NumberDraw's Textures Released\n");
}

void NumberDraw::Clear()
{
    // Dropping the flag is enough, as AddFadeNumber sets the other fields again when it takes a
    // slot.
    for (FadeNumber& slot : fadeNumbers)
        slot.bActive = false;
}

void NumberDraw::AddFadeNumber(int value, bool percent)
{
    // The first free slot is taken; when none is free the number is not shown.
    for (FadeNumber& slot : fadeNumbers) {
        if (slot.bActive)
            continue;
        // Centres the number on x = 320: 57 with percent is 60 wide and starts at 290.
        slot.fX = static_cast<float>(320 - FadeWidthOf(value, percent) / 2);
        slot.fY = 220.0f;
        slot.bPercent = percent;
        slot.bActive = true;
        slot.iAlpha = 255;
        slot.iValue = value;
        return;
    }
}

void NumberDraw::UpdateFadeNumbers()
{
    for (FadeNumber& slot : fadeNumbers) {
        if (!slot.bActive)
            continue;
        slot.iAlpha -= 8;
        slot.fY -= 2.0f;
        // Tested after the subtraction, so a negative alpha is not drawn. From 255 the 31st update
        // leaves 7, with the number 62 units higher, and the 32nd reaches -1 and frees the slot.
        if (slot.iAlpha < 0)
            slot.bActive = false;
    }
}

void NumberDraw::DrawFadeNumbers()
{
    for (const FadeNumber& slot : fadeNumbers) {
        if (!slot.bActive)
            continue;
        // Zero counts as not positive and takes the other sign cell and atlas 1.
        const bool positive = slot.iValue > 0;
        DrawProcentNumberEx(static_cast<int>(slot.fX), static_cast<int>(slot.fY), slot.iValue, positive,
                            slot.iAlpha, slot.bPercent, positive ? 2 : 1);
    }
}

GlyphText NumberDraw::LayoutNumber(int value)
{
    GlyphText text;
    int digits[kPaddedDigits] = {};
    const int n = PaddedDigits(value, digits);
    PlaceDigits(text, digits, n, kBigGlyph, 0, kBigAdvance);
    return text;
}

GlyphText NumberDraw::LayoutNumberSmall(int value)
{
    GlyphText text;
    int digits[kPaddedDigits] = {};
    const int n = PaddedDigits(value, digits);
    // Without digits the prefix must not stand alone, so the text stays empty.
    if (n == 0)
        return text;
    Place(text, kBigGlyph + kCellPrefix, 0);
    PlaceDigits(text, digits, n, kSmallGlyph, kPrefixAdvance, kSmallAdvance);
    return text;
}

GlyphText NumberDraw::LayoutProcentNumber(int value)
{
    GlyphText text;
    int digits[kPaddedDigits] = {};
    const int n = ProcentDigits(value, digits);
    const int end = PlaceDigits(text, digits, n, kBigGlyph, 0, kBigAdvance);
    Place(text, kBigGlyph + kCellPercent, end);
    return text;
}

GlyphText NumberDraw::LayoutProcentNumberEx(int value, bool positive, bool percent)
{
    GlyphText text;
    int digits[kPaddedDigits] = {};
    const int n = ProcentDigits(value, digits);
    // The sign cell follows the flag, not the value, whose sign ProcentDigits removes. For -12
    // with percent the glyphs stand at 0, 20, 40 and 60.
    Place(text, kBigGlyph + (positive ? kCellSignPositive : kCellSign), 0);
    const int end = PlaceDigits(text, digits, n, kBigGlyph, kSignAdvance, kBigAdvance);
    if (percent)
        Place(text, kBigGlyph + kCellPercent, end);
    return text;
}

void NumberDraw::DrawText(int x, int y, const GlyphText& text, int texture)
{
    const bool known = texture >= 0 && texture < 3;
    // An index outside the three atlases binds texture 0 instead of reading past the array.
    glBindTexture(GL_TEXTURE_2D, known ? texNumbers[texture] : 0);
    glEnable(GL_TEXTURE_2D);
    glMatrixMode(GL_MODELVIEW);
    // The caller's modelview matrix comes back at the pop, but the matrix mode stays GL_MODELVIEW.
    glPushMatrix();
    glTranslatef(static_cast<float>(x), static_cast<float>(y), 0.0f);
    // Each glyph moves the matrix on from the one before, as the advances do.
    int atX = 0;
    int atY = 0;
    for (int i = 0; i < text.count; ++i) {
        const GlyphPlacement& g = text.glyphs[i];
        if (g.x != atX || g.y != atY)
            glTranslatef(static_cast<float>(g.x - atX), static_cast<float>(g.y - atY), 0.0f);
        atX = g.x;
        atY = g.y;
        DrawGlyph(glyphs[g.glyph]);
    }
    glPopMatrix();
}

void NumberDraw::DrawNumber(int x, int y, int value, int texture)
{
    DrawText(x, y, LayoutNumber(value), texture);
}

void NumberDraw::DrawNumberSmall(int x, int y, int value, int texture)
{
    DrawText(x, y, LayoutNumberSmall(value), texture);
}

void NumberDraw::DrawProcentNumber(int x, int y, int value, int texture)
{
    DrawText(x, y, LayoutProcentNumber(value), texture);
}

void NumberDraw::DrawProcentNumberEx(int x, int y, int value, bool positive, int alpha, bool percent,
                                     int texture)
{
    // Clamped to one byte before the shift: 127 gives the colour 0x7FFFFFFF. This layout uses
    // large glyphs alone, so the small ones need no tint.
    const uint32_t a = static_cast<uint32_t>(alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha));
    for (int k = 0; k < 16; ++k)
        SetGlyphColour(glyphs[kBigGlyph + k], (a << 24) | 0x00FFFFFFu);
    DrawText(x, y, LayoutProcentNumberEx(value, positive, percent), texture);
    // Back to white, or the next number drawn with the large glyphs would come out faded too.
    for (int k = 0; k < 16; ++k)
        SetGlyphColour(glyphs[kBigGlyph + k], kWhite);
}
