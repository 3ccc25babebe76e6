// Number texts, glyph placement, glyph quads and the floating-number pool, without a display.
#include <gtest/gtest.h>

#include <climits>
#include <vector>
#include "hud/NumberDraw.h"

namespace {

// One placed glyph reduced to its cell index and x. The y is left out because Glyphs() checks it
// while converting, so the expected lists need not repeat it.
struct Glyph {
    int glyph;
    int x;
    bool operator==(const Glyph& o) const { return glyph == o.glyph && x == o.x; }
};

// GoogleTest finds this by argument-dependent lookup, so a failed vector comparison prints entries
// such as {12 @60} instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Glyph& g)
{
    return os << "{" << g.glyph << " @" << g.x << "}";
}

// Copies only the first count entries, since nothing past count belongs to the text. The y check
// is an EXPECT because ASSERT returns without a value and would not compile in a function that
// returns one.
std::vector<Glyph> Glyphs(const GlyphText& text)
{
    std::vector<Glyph> out;
    for (int i = 0; i < text.count; ++i) {
        EXPECT_EQ(text.glyphs[i].y, 0) << "glyph " << i;
        out.push_back({text.glyphs[i].glyph, text.glyphs[i].x});
    }
    return out;
}

// Glyphs base + digits[i] from x0 on, advance apart.
std::vector<Glyph> DigitRun(const char* digits, int base, int x0, int advance)
{
    // An empty digits string gives an empty run. DigitRun("25", 0, 20, 20) gives glyph 2 at 20 and
    // glyph 5 at 40.
    std::vector<Glyph> out;
    for (int i = 0; digits[i]; ++i)
        out.push_back({base + (digits[i] - '0'), x0 + i * advance});
    return out;
}

// Takes a by value so that it can be appended to and returned without touching the caller's list.
std::vector<Glyph> Cat(std::vector<Glyph> a, const std::vector<Glyph>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Cell indices as the layouts number them: 0 to 9 are the large digits, and a small digit d is
// kSmall + d.
const int kPercent = 12;
const int kSignLow = 10;
const int kSignHigh = 11;
const int kPrefix = 15;
const int kSmall = 16;

} // namespace

TEST(NumberDraw, PaddedTextsHaveEightDigitsAndNoSign)
{
    struct Case {
        int value;
        const char* digits;
    };
    // The two ends differ: a positive value above eight digits is held at 99999999, while a
    // negative one beyond -99999999 gives no glyphs at all.
    const Case cases[] = {
        {0, "00000000"},         {5, "00000005"},        {-5, "00000005"},        {-42, "00000042"},
        {12345678, "12345678"},  {99999999, "99999999"}, {123456789, "99999999"}, {INT_MAX, "99999999"},
        {-99999999, "99999999"}, {-100000000, ""},       {INT_MIN, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Glyphs(NumberDraw::LayoutNumber(c.value)), DigitRun(c.digits, 0, 0, 20));
        // An empty text must drop the prefix too, so the prefix is expected only when there are
        // digits. The digits start at 30 and are 15 apart, against 20 for the large ones.
        const std::vector<Glyph> small =
            c.digits[0] ? Cat({{kPrefix, 0}}, DigitRun(c.digits, kSmall, 30, 15)) : std::vector<Glyph>{};
        EXPECT_EQ(Glyphs(NumberDraw::LayoutNumberSmall(c.value)), small);
    }
}

TEST(NumberDraw, SmallNumberPrefixThenSmallDigitsFifteenApart)
{
    // Drawn at x 8 the prefix lands on 8 and the digits on 38, 53, ..., 143.
    const std::vector<Glyph> g = Glyphs(NumberDraw::LayoutNumberSmall(1234));
    // Stops the test here if the count is wrong, because g[8] below would read past the end of a
    // shorter list.
    ASSERT_EQ(g.size(), 9u);
    EXPECT_EQ(g[0], (Glyph{kPrefix, 0}));
    EXPECT_EQ(g[1], (Glyph{kSmall + 0, 30}));
    // 1234 is padded to 00001234, so its 4 is the eighth digit, at 30 + 7 * 15 = 135.
    EXPECT_EQ(g[8], (Glyph{kSmall + 4, 135}));
}

TEST(NumberDraw, PercentTextsHaveNoLeadingZerosAndEndInThePercentCell)
{
    struct Case {
        int value;
        const char* digits;
    };
    const Case cases[] = {
        {100, "100"},
        {0, "0"},
        {-7, "7"},
        {-25, "25"},
        {9999999, "9999999"},
        // Beyond seven digits the text stays within seven.
        {10000000, "9999999"},
        {-123456789, "9999999"},
        {INT_MIN, "9999999"},
        {INT_MAX, "9999999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // The percent cell follows n digits of 20 units each: "100" has n = 3, which puts it at
        // 60.
        const int n = static_cast<int>(std::char_traits<char>::length(c.digits));
        EXPECT_EQ(Glyphs(NumberDraw::LayoutProcentNumber(c.value)),
                  Cat(DigitRun(c.digits, 0, 0, 20), {{kPercent, 20 * n}}));
    }
}

TEST(NumberDraw, SignedPercentTextsTakeTheirSignAndOptionalPercent)
{
    EXPECT_EQ(Glyphs(NumberDraw::LayoutProcentNumberEx(25, true, true)),
              Cat(Cat({{kSignHigh, 0}}, DigitRun("25", 0, 20, 20)), {{kPercent, 60}}));
    EXPECT_EQ(Glyphs(NumberDraw::LayoutProcentNumberEx(-3, false, false)),
              Cat({{kSignLow, 0}}, DigitRun("3", 0, 20, 20)));
    EXPECT_EQ(Glyphs(NumberDraw::LayoutProcentNumberEx(0, false, true)),
              Cat(Cat({{kSignLow, 0}}, DigitRun("0", 0, 20, 20)), {{kPercent, 40}}));
    // The flag decides the sign cell, not the value.
    EXPECT_EQ(Glyphs(NumberDraw::LayoutProcentNumberEx(-40, true, false)),
              Cat({{kSignHigh, 0}}, DigitRun("40", 0, 20, 20)));
    // One sign, seven digits and one percent cell make nine, so the seven-digit limit holds here
    // for INT_MIN as well.
    EXPECT_EQ(NumberDraw::LayoutProcentNumberEx(INT_MIN, true, true).count, 9);
}

TEST(NumberDraw, GlyphQuadsCoverTheirCellAtTheirSize)
{
    NumberDraw nd;
    struct Case {
        int glyph;
        float size, uL, vT;
    };
    // Each cell is a quarter of the texture wide and high, four to a row. Glyph 6 is column 2, row
    // 1, hence (0.5, 0.25); glyph 25 is small cell 9, column 1, row 2, hence (0.25, 0.5).
    const Case cases[] = {
        {0, 32, 0.0f, 0.0f},       {6, 32, 0.5f, 0.25f},   {15, 32, 0.75f, 0.75f},
        {16 + 9, 24, 0.25f, 0.5f}, {31, 24, 0.75f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glyph);
        const QuadVertex* v = nd.glyphs[c.glyph].v;
        const float s = c.size, uL = c.uL, uR = c.uL + 0.25f, vT = c.vT, vB = c.vT + 0.25f;
        // Two triangles that share the edge from (s, 0) to (0, s); v grows along with y.
        const float want[6][4] = {{0, 0, uL, vT}, {s, 0, uR, vT}, {0, s, uL, vB},
                                  {s, 0, uR, vT}, {s, s, uR, vB}, {0, s, uL, vB}};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(v[i].x, want[i][0]) << i;
            EXPECT_EQ(v[i].y, want[i][1]) << i;
            EXPECT_FLOAT_EQ(v[i].u, want[i][2]) << i;
            EXPECT_FLOAT_EQ(v[i].v, want[i][3]) << i;
            EXPECT_EQ(v[i].z, -10.0f) << i;
            EXPECT_EQ(v[i].colour, 0xFFFFFFFFu) << i;
        }
    }
    for (const FadeNumber& slot : nd.fadeNumbers)
        EXPECT_FALSE(slot.bActive);
    for (unsigned int tex : nd.texNumbers)
        EXPECT_EQ(tex, 0u);
}

TEST(NumberDraw, FadeNumberStartsCentredByItsWidth)
{
    struct Case {
        int value;
        bool percent;
        float x;
    };
    // x is 320 less 10 for each glyph, counting sign and percent: -100 with percent has five
    // glyphs, so 270. From five digits on, the value counts as one digit without a sign, so 10000
    // with percent gives 300 and INT_MAX alone 310.
    const Case cases[] = {
        {10, false, 300},      {5, true, 300},       {-100, true, 270},  {200, false, 290},
        {0, true, 300},        {0, false, 310},      {9, true, 300},     {99, true, 290},
        {-1, true, 290},       {-9, false, 300},     {-10, false, 290},  {999, true, 280},
        {-99, true, 280},      {1000, true, 270},    {9999, false, 280}, {-999, true, 270},
        {-1000, true, 260},    {-9999, false, 270},  {10000, true, 300}, {-10000, true, 300},
        {INT_MAX, false, 310}, {INT_MIN, true, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << (c.percent ? " %" : ""));
        NumberDraw nd;
        nd.AddFadeNumber(c.value, c.percent);
        const FadeNumber& f = nd.fadeNumbers[0];
        EXPECT_TRUE(f.bActive);
        EXPECT_EQ(f.fX, c.x);
        EXPECT_EQ(f.fY, 220.0f);
        EXPECT_EQ(f.iAlpha, 255);
        EXPECT_EQ(f.iValue, c.value);
        EXPECT_EQ(f.bPercent, c.percent);
        EXPECT_FALSE(nd.fadeNumbers[1].bActive);
    }
}

TEST(NumberDraw, FadeNumberRisesAndFadesForThirtyTwoSteps)
{
    NumberDraw nd;
    nd.AddFadeNumber(10, false);
    for (int i = 0; i < 10; ++i)
        nd.UpdateFadeNumbers();
    // Each step takes 2 from y and 8 from alpha: 220 - 20 = 200 and 255 - 80 = 175.
    EXPECT_EQ(nd.fadeNumbers[0].fY, 200.0f);
    EXPECT_EQ(nd.fadeNumbers[0].iAlpha, 175);
    for (int i = 10; i < 31; ++i)
        nd.UpdateFadeNumbers();
    EXPECT_TRUE(nd.fadeNumbers[0].bActive);
    EXPECT_EQ(nd.fadeNumbers[0].iAlpha, 7);
    EXPECT_EQ(nd.fadeNumbers[0].fY, 158.0f);
    // After 31 steps alpha is 255 - 248 = 7, less than one more step of 8, so the 32nd step frees
    // the slot.
    nd.UpdateFadeNumbers();
    EXPECT_FALSE(nd.fadeNumbers[0].bActive);
    // A free slot is left alone by later steps.
    const float y = nd.fadeNumbers[0].fY;
    nd.UpdateFadeNumbers();
    EXPECT_EQ(nd.fadeNumbers[0].fY, y);
}

TEST(NumberDraw, FullPoolDropsTheNewNumberAndClearFreesAll)
{
    NumberDraw nd;
    for (int i = 0; i < 32; ++i)
        nd.AddFadeNumber(i + 1, false);
    // One step takes the old numbers to alpha 247, so a slot overwritten by the next add would
    // stand out with 255 as well as with its value.
    nd.UpdateFadeNumbers();
    nd.AddFadeNumber(-500, true);
    for (int i = 0; i < 32; ++i) {
        EXPECT_TRUE(nd.fadeNumbers[i].bActive) << i;
        EXPECT_EQ(nd.fadeNumbers[i].iValue, i + 1) << i;
        EXPECT_EQ(nd.fadeNumbers[i].iAlpha, 247) << i;
    }
    nd.Clear();
    for (const FadeNumber& slot : nd.fadeNumbers)
        EXPECT_FALSE(slot.bActive);
    nd.AddFadeNumber(77, true);
    EXPECT_EQ(nd.fadeNumbers[0].iValue, 77);
    EXPECT_EQ(nd.fadeNumbers[0].iAlpha, 255);
    EXPECT_FALSE(nd.fadeNumbers[1].bActive);
}

TEST(NumberDraw, LowestFreeSlotIsReusedFirst)
{
    NumberDraw nd;
    for (int i = 0; i < 32; ++i)
        nd.AddFadeNumber(i, false);
    // Slot 9 is freed before slot 5, yet 5 is filled first: the index decides, not which slot has
    // been free longest.
    nd.fadeNumbers[9].bActive = false;
    nd.fadeNumbers[5].bActive = false;
    nd.AddFadeNumber(1000, false);
    EXPECT_EQ(nd.fadeNumbers[5].iValue, 1000);
    EXPECT_FALSE(nd.fadeNumbers[9].bActive);
    nd.AddFadeNumber(2000, false);
    EXPECT_EQ(nd.fadeNumbers[9].iValue, 2000);
    EXPECT_EQ(nd.fadeNumbers[4].iValue, 4);
}

TEST(NumberDraw, SlotFreedByAgeIsReusedBelowYoungerOnes)
{
    NumberDraw nd;
    nd.AddFadeNumber(1, false); // slot 0
    for (int i = 0; i < 10; ++i)
        nd.UpdateFadeNumbers();
    nd.AddFadeNumber(2, false); // slot 1
    nd.AddFadeNumber(3, false); // slot 2
    for (int i = 10; i < 32; ++i)
        nd.UpdateFadeNumbers();
    // Slot 0 has now had all 32 steps and slots 1 and 2 only 22, which leaves them at alpha 255 -
    // 176 = 79. The asserts make sure of this gap below live slots before the add that should fill
    // it.
    ASSERT_FALSE(nd.fadeNumbers[0].bActive);
    ASSERT_TRUE(nd.fadeNumbers[1].bActive);
    nd.AddFadeNumber(4, true);
    EXPECT_EQ(nd.fadeNumbers[0].iValue, 4);
    // A reused slot starts again from the initial height, and slot 3 staying free shows that the
    // number was not put after the live ones.
    EXPECT_EQ(nd.fadeNumbers[0].fY, 220.0f);
    EXPECT_FALSE(nd.fadeNumbers[3].bActive);
}
