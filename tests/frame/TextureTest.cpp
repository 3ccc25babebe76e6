// Texture loading against a real OpenGL context: decoded, scaled and uploaded texels read back.
#include "FrameTestUtil.h"

#include <GL/gl.h>

#include "SDL_image.h"
#include "frame/PackManager.h"
#include "frame/sdlgl.h"

namespace {

// Level 0 of a texture as GL returns it. Pixel (x, y) is pixels[y * w + x], with no padding
// between rows.
struct Texels {
    int w = 0;
    int h = 0;
    std::vector<Rgba> pixels; // top row first, as uploaded
};

// Asks GL for the size instead of taking the one requested, so callers can check w and h against
// what was really uploaded. The texture is still bound when this returns.
Texels ReadBack(unsigned texture)
{
    Texels t;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &t.w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &t.h);
    // glGetTexImage writes through a bare pointer, so the vector has to hold w * h pixels
    // beforehand. The cast makes the product a size_t rather than an int.
    t.pixels.resize(static_cast<size_t>(t.w) * t.h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reading as GL_RGBA also works for textures stored without alpha: GL fills in full alpha,
    // which is why the 24-bit cases expect 255.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, t.pixels.data());
    return t;
}

// The member sits inside a bigger file, as in a pack, with bytes around it that must not be read.
unsigned LoadMember(const Bytes& member, int w, int h)
{
    FILE* fp = std::tmpfile();
    // Seven bytes put the member at an odd offset, so a loader that rewinds to 0 or trusts an
    // aligned start reads junk.
    const Bytes before = {'J', 'U', 'N', 'K', 0xff, 0x00, 0x42};
    std::fwrite(before.data(), 1, before.size(), fp);
    std::fwrite(member.data(), 1, member.size(), fp);
    std::fwrite(before.data(), 1, before.size(), fp);
    // C requires a seek or flush between writing and reading the same stream. This seek also
    // leaves the position at the member's first byte, where the loader starts; the size passed
    // next is its only hint of where the member ends.
    std::fseek(fp, static_cast<long>(before.size()), SEEK_SET);
    const unsigned texture = loadTextureFromFP(fp, static_cast<int>(member.size()), w, h);
    EXPECT_EQ(std::fseek(fp, 0, SEEK_SET), 0) << "the FILE stays open, it is the pack's";
    std::fclose(fp);
    return texture;
}

const Rgba kRed = {255, 0, 0, 255};
const Rgba kGreen = {0, 255, 0, 255};
const Rgba kBlue = {0, 0, 255, 255};
const Rgba kWhite = {255, 255, 255, 255};
const Rgba kClear = {0, 0, 0, 0};

// 3 x 2, every pixel different, alpha varied for the 32-bit cases.
const std::vector<Rgba> kPicture = {kRed, kGreen, kBlue, {10, 20, 30, 40}, {50, 60, 70, 128}, kWhite};

// Binds the texture as a side effect, like ReadBack. The answer shows whether the loader kept an
// alpha channel, which reading back as RGBA cannot tell from opaque alpha.
GLint InternalFormat(unsigned texture)
{
    GLint format = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    return format;
}

using TextureLoading = GLContextTest;

// Runs eight files through the loader: two depths, two origins, RLE on and off. The same top-first
// pixels are expected whatever the origin flag says. At 24 bits a row of three pixels has 9 bytes,
// not a multiple of 4, so a mistake in row alignment shows up as shifted pixels.
TEST_F(TextureLoading, TgaAtOwnSizeEveryDepthOriginAndEncoding)
{
    for (int bits : {24, 32})
        for (bool topLeft : {false, true})
            for (bool rle : {false, true}) {
                SCOPED_TRACE(testing::Message() << bits << " bits, top-left " << topLeft << ", rle " << rle);
                const unsigned texture = LoadMember(MakeTga(3, 2, kPicture, bits, topLeft, rle), 0, 0);
                ASSERT_NE(texture, 0u);
                const Texels t = ReadBack(texture);
                // Fatal checks on the size come first because the loop indexes t.pixels by
                // kPicture's length.
                ASSERT_EQ(t.w, 3);
                ASSERT_EQ(t.h, 2);
                for (size_t i = 0; i < kPicture.size(); ++i) {
                    // A 24-bit file cannot carry alpha, so {10, 20, 30, 40} is expected back as
                    // {10, 20, 30, 255}.
                    Rgba want = kPicture[i];
                    if (bits == 24)
                        want.a = 255;
                    EXPECT_EQ(t.pixels[i], want) << "pixel " << i;
                }
                EXPECT_EQ(InternalFormat(texture), bits == 32 ? GL_RGBA8 : GL_RGB8);
            }
}

TEST_F(TextureLoading, FiltersAreLinearAndTextureStaysBound)
{
    const unsigned texture = LoadMember(MakeTga(3, 2, kPicture, 32, true, false), 0, 0);
    // Nothing is bound between the load and these queries. The filter queries read whatever
    // texture is bound, so they describe the new one only if the loader left it bound.
    GLint bound = 0, minFilter = 0, magFilter = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(static_cast<unsigned>(bound), texture);
    // GL's default minifying filter uses mipmaps, and a texture with level 0 alone is incomplete
    // under it and does not sample properly. The loader therefore has to set this one explicitly.
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(magFilter, GL_LINEAR);
}

TEST_F(TextureLoading, BoxFilterWeighsColourByAlpha)
{
    // Four 2 x 2 blocks: reds 10/11/11/11; two white and two transparent black; four transparent
    // coloured; one opaque blue and three transparent red.
    const Rgba r10 = {10, 0, 0, 255}, r11 = {11, 0, 0, 255}, ghost = {200, 100, 50, 0}, red0 = {255, 0, 0, 0};
    // Rows are eight pixels long, so block n covers columns 2n and 2n + 1 of both rows and becomes
    // output pixel n.
    const std::vector<Rgba> source = {r10, r11, kWhite, kClear, ghost, ghost, kBlue, red0,
                                      r11, r11, kClear, kWhite, ghost, ghost, red0,  red0};
    for (int bits : {24, 32}) {
        SCOPED_TRACE(bits);
        // 8 x 2 to 4 x 1 halves both sides, which is the condition for the box filter.
        const Texels t = ReadBack(LoadMember(MakeTga(8, 2, source, bits, true, false), 4, 1));
        ASSERT_EQ(t.w, 4);
        ASSERT_EQ(t.h, 1);
        // The reds sum to 10 + 11 + 11 + 11 = 43, and 43 / 4 = 10.75 is cut to 10, not rounded to
        // 11.
        EXPECT_EQ(t.pixels[0], (Rgba{10, 0, 0, 255}));
        if (bits == 32) {
            // Alpha is (255 + 255) / 4 = 127. The colour is divided by the alpha sum, not by four,
            // so the transparent black pixels do not darken the white.
            EXPECT_EQ(t.pixels[1], (Rgba{255, 255, 255, 127}));
            // The alpha sum is zero here, so there is nothing to weigh by. The result is fully
            // zero and the hidden 200/100/50 is dropped.
            EXPECT_EQ(t.pixels[2], kClear);
            // Only the blue pixel has weight: the colour stays pure blue, the three transparent
            // reds add nothing, and alpha is 255 / 4 = 63.
            EXPECT_EQ(t.pixels[3], (Rgba{0, 0, 255, 63}));
        } else {
            // Without alpha every pixel is opaque: plain averages, rounded down.
            EXPECT_EQ(t.pixels[1], (Rgba{127, 127, 127, 255}));
            // The same block that vanished at 32 bits keeps its colour, since its alpha was not
            // stored in the file.
            EXPECT_EQ(t.pixels[2], (Rgba{200, 100, 50, 255}));
            // Three reds and one blue: 765 / 4 = 191 and 255 / 4 = 63.
            EXPECT_EQ(t.pixels[3], (Rgba{191, 0, 63, 255}));
        }
    }
}

TEST_F(TextureLoading, OddSizeHalvedLeavesLastRowAndColumnOut)
{
    // 5 x 3 at 2 x 1 still halves (integer division), so the box filter runs over the top-left 4 x 2.
    std::vector<Rgba> source(15, kWhite);
    // Colours indices 0 to 3 and 5 to 8. Column 4 and row 2 stay white, so a filter that reached
    // into them would push the result above 40/80/120.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            source[y * 5 + x] = {40, 80, 120, 255};
    const Texels t = ReadBack(LoadMember(MakeTga(5, 3, source, 32, true, false), 2, 1));
    ASSERT_EQ(t.w, 2);
    ASSERT_EQ(t.h, 1);
    EXPECT_EQ(t.pixels[0], (Rgba{40, 80, 120, 255}));
    EXPECT_EQ(t.pixels[1], (Rgba{40, 80, 120, 255}));
}

TEST_F(TextureLoading, NearestSamplingWhenNotBothHalve)
{
    // 4 x 2 at 2 x 2: only the width halves, so pixels are copied from (x * 4 / 2, y * 2 / 2).
    const std::vector<Rgba> source = {kRed,         kGreen,       kBlue,           kWhite,
                                      {1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, kClear};
    // 4 / 2 = 2 matches the width asked for, but 2 / 2 = 1 is not the height of 2, so the box
    // filter does not apply.
    const Texels t = ReadBack(LoadMember(MakeTga(4, 2, source, 32, true, false), 2, 2));
    ASSERT_EQ(t.w, 2);
    ASSERT_EQ(t.h, 2);
    // Target columns 0 and 1 take source columns 0 and 2, and both rows are kept. The low alphas
    // come through unchanged because nothing is blended.
    EXPECT_EQ(t.pixels, (std::vector<Rgba>{kRed, kBlue, {1, 2, 3, 4}, {9, 10, 11, 12}}));

    // Upscaling 2 x 1 to 4 x 3 repeats each pixel.
    const Texels up = ReadBack(LoadMember(MakeTga(2, 1, {kRed, kBlue}, 24, false, false), 4, 3));
    ASSERT_EQ(up.w, 4);
    ASSERT_EQ(up.h, 3);
    // Column x reads x * 2 / 4, giving 0, 0, 1, 1, and row y reads y * 1 / 3, which is 0 for all
    // three rows.
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ((std::vector<Rgba>(up.pixels.begin() + 4 * y, up.pixels.begin() + 4 * y + 4)),
                  (std::vector<Rgba>{kRed, kRed, kBlue, kBlue}));
}

TEST_F(TextureLoading, RequestedSizeEqualOrMissingKeepsPicture)
{
    // Zero or negative in either direction means no scaling at all: {0, 256} does not stretch the
    // height or derive a width from it.
    for (const auto& size : std::vector<std::pair<int, int>>{{3, 2}, {0, 256}, {256, 0}, {-1, -1}}) {
        SCOPED_TRACE(testing::Message() << size.first << " x " << size.second);
        const Texels t =
            ReadBack(LoadMember(MakeTga(3, 2, kPicture, 32, false, false), size.first, size.second));
        ASSERT_EQ(t.w, 3);
        ASSERT_EQ(t.h, 2);
        EXPECT_EQ(t.pixels, kPicture);
    }
}

TEST_F(TextureLoading, PalettePictureIsConvertedAtOwnAndScaledSize)
{
    const std::vector<Rgba> palette = {kRed, kGreen, kBlue, {200, 100, 50, 255}};
    // The second row runs through the palette backwards, so swapped rows or a mirrored picture
    // would be noticed.
    const Bytes tga = MakePaletteTga(4, 2, palette, {0, 1, 2, 3, 3, 2, 1, 0});
    // Decodes once outside the loader to prove the premise. If SDL_image expanded the palette
    // itself, the checks below would pass without exercising the loader's own conversion. The TGA
    // decoder is called by name because the format has no reliable signature to detect.
    SDL_RWops* stream = SDL_RWFromConstMem(tga.data(), static_cast<int>(tga.size()));
    SDL_Surface* decoded = IMG_LoadTGA_RW(stream);
    SDL_RWclose(stream);
    ASSERT_NE(decoded, nullptr);
    ASSERT_NE(decoded->format->palette, nullptr) << "the picture must reach the loader as a palette surface";
    SDL_FreeSurface(decoded);
    const Texels own = ReadBack(LoadMember(tga, 0, 0));
    ASSERT_EQ(own.w, 4);
    ASSERT_EQ(own.h, 2);
    EXPECT_EQ(own.pixels,
              (std::vector<Rgba>{kRed, kGreen, kBlue, palette[3], palette[3], kBlue, kGreen, kRed}));

    // Halved: each 2 x 2 block averaged from the palette's true colours.
    const Texels half = ReadBack(LoadMember(tga, 2, 1));
    ASSERT_EQ(half.w, 2);
    ASSERT_EQ(half.h, 1);
    // The left block holds indices 0, 1 / 3, 2, so red is (255 + 0 + 200 + 0) / 4 = 113. Averaging
    // the indices instead would give 6 / 4 = 1, plain green.
    EXPECT_EQ(half.pixels[0], (Rgba{(255 + 200) / 4, (255 + 100) / 4, (255 + 50) / 4, 255}));
    EXPECT_EQ(half.pixels[1], (Rgba{(200 + 255) / 4, (100 + 255) / 4, (50 + 255) / 4, 255}));

    // Scaled by nearest sampling to a size that does not halve.
    const Texels wide = ReadBack(LoadMember(tga, 8, 2));
    ASSERT_EQ(wide.w, 8);
    // Pixel 2 reads source column 2 * 4 / 8 = 1, green. Pixel 15 is column 7 of row 1, which reads
    // column 3 of that row, index 0, red.
    EXPECT_EQ(wide.pixels[2], kGreen);
    EXPECT_EQ(wide.pixels[15], kRed);
}

TEST_F(TextureLoading, UndecodableOrMissingMemberGivesZero)
{
    // Texture names serve as a counter: this one is taken before the failures and another after
    // them. With names handed out in sequence, a gap betrays a name generated and not given back.
    GLuint before = 0;
    glGenTextures(1, &before);
    EXPECT_EQ(LoadMember(Bytes(40, 0xAB), 0, 0), 0u);
    // A member of size zero still has junk bytes after it in the file, so the size has to stop the
    // loader, not the end of the file.
    EXPECT_EQ(LoadMember(Bytes(), 0, 0), 0u);
    EXPECT_EQ(loadTextureFromFP(nullptr, 100, 0, 0), 0u);
    FILE* fp = std::tmpfile();
    EXPECT_EQ(loadTextureFromFP(fp, -1, 0, 0), 0u);
    std::fclose(fp);
    EXPECT_EQ(loadTextureScaled(nullptr, 16, 16), 0u);
    GLuint after = 0;
    glGenTextures(1, &after);
    EXPECT_EQ(after, before + 1) << "a failed load must not take a texture name";
}

TEST_F(TextureLoading, SameMemberTwiceGivesTwoTextures)
{
    const Bytes tga = MakeTga(3, 2, kPicture, 32, true, false);
    const unsigned a = LoadMember(tga, 0, 0);
    const unsigned b = LoadMember(tga, 0, 0);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    // Each load makes a texture of its own, so releasing one leaves the other usable.
    EXPECT_NE(a, b);
    EXPECT_EQ(ReadBack(a).pixels, ReadBack(b).pixels);
}

TEST_F(TextureLoading, FromMemoryAndFromAPackMember)
{
    const Bytes tga = MakeTga(3, 2, kPicture, 32, false, true);
    EXPECT_EQ(ReadBack(loadTextureFromMemory(tga.data(), static_cast<int>(tga.size()), 0, 0)).pixels,
              kPicture);
    EXPECT_EQ(loadTextureFromMemory(nullptr, 10, 0, 0), 0u);

    WriteFile("first.tga", MakeTga(2, 1, {kBlue, kGreen}, 24, false, false));
    // Added second, so that finding it depends on the lookup by name and not on it being the first
    // member.
    WriteFile("pic.tga", tga);
    PackManager* pack = PackManager::Instance();
    pack->CreateNewPackFile();
    ASSERT_TRUE(pack->AddFile("first.tga"));
    ASSERT_TRUE(pack->AddFile("pic.tga"));
    ASSERT_TRUE(pack->ProcessPackFile("pics.pak"));
    ASSERT_TRUE(pack->OpenPackFile("pics.pak"));
    FILE* fp = pack->GetFPByName("pic.tga", true);
    const unsigned texture = loadTextureFromFP(fp, pack->GetSizeByName("pic.tga"), 0, 0);
    EXPECT_EQ(ReadBack(texture).pixels, kPicture);
    // Whatever the two lookups return for an unknown name is passed straight on, as a caller
    // without checks would do, and has to end in 0.
    EXPECT_EQ(
        loadTextureFromFP(pack->GetFPByName("absent.tga", true), pack->GetSizeByName("absent.tga"), 0, 0),
        0u);
    // Goes back to the earlier member after reading the later one, so the lookup has to reposition
    // the shared FILE each time.
    fp = pack->GetFPByName("first.tga", true);
    EXPECT_EQ(ReadBack(loadTextureFromFP(fp, pack->GetSizeByName("first.tga"), 0, 0)).pixels,
              (std::vector<Rgba>{kBlue, kGreen}));
    pack->ClosePackFile();
}

TEST_F(TextureLoading, PackMemberByNameAndItsRelease)
{
    // Four solid 2 x 2 quarters: i / 8 picks the upper or lower half, i % 4 < 2 the left or right
    // side.
    std::vector<Rgba> quarters(16);
    for (int i = 0; i < 16; ++i)
        quarters[i] = i / 8 == 0 ? (i % 4 < 2 ? kRed : kGreen) : (i % 4 < 2 ? kBlue : kWhite);
    WritePack("pics.pak", {{"quarters.tga", MakeTga(4, 4, quarters, 32, true, false)}});
    PackManager* pack = PackManager::Instance();
    ASSERT_TRUE(pack->OpenPackFile("pics.pak"));
    // The last argument is one edge length for both directions, and 0 keeps the picture's own
    // size.
    const unsigned own = loadTextureFromPack("quarters.tga", 0);
    const unsigned half = loadTextureFromPack("quarters.tga", 2);
    GLuint before = 0;
    glGenTextures(1, &before);
    const unsigned absent = loadTextureFromPack("absent.tga", 2);
    GLuint after = 0;
    glGenTextures(1, &after);
    // Closed before anything is read back, which shows that the textures do not depend on the pack
    // once loaded.
    pack->ClosePackFile();
    EXPECT_EQ(loadTextureFromPack("quarters.tga", 0), 0u) << "no pack open";
    EXPECT_EQ(absent, 0u);
    EXPECT_EQ(after, before + 1) << "an absent member must not take a texture name";
    EXPECT_EQ(ReadBack(own).pixels, quarters);
    const Texels scaled = ReadBack(half);
    EXPECT_EQ(scaled.w, 2);
    EXPECT_EQ(scaled.h, 2);
    // 4 x 4 to 2 x 2 averages each solid quarter with itself, so the four colours come out exact
    // and in order.
    EXPECT_EQ(scaled.pixels, (std::vector<Rgba>{kRed, kGreen, kBlue, kWhite}));

    // A copy, because releaseTexture zeroes the variable it is given and own is still needed to
    // ask GL about the old name.
    unsigned handle = own;
    ASSERT_TRUE(glIsTexture(own));
    releaseTexture(handle);
    EXPECT_EQ(handle, 0u);
    EXPECT_FALSE(glIsTexture(own));
    EXPECT_TRUE(glIsTexture(half)) << "only its own texture goes";
    // A second release of the zeroed handle has to do nothing, so owners may release without
    // tracking whether they already did.
    releaseTexture(handle);
    EXPECT_EQ(handle, 0u);
}

TEST_F(TextureLoading, ExtensionSearchTakesWholeWordsOnly)
{
    // This single space-separated list exists only in contexts that still support the old query; a
    // core profile returns null here.
    const std::string all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(all.find("GL_EXT_bgra"), std::string::npos) << "Mesa lists it";
    EXPECT_TRUE(hasExtension("GL_EXT_bgra"));
    // The first word has no space before it, so a search that insists on a leading space would
    // miss it.
    EXPECT_TRUE(hasExtension(all.substr(0, all.find(' ')).c_str())) << "the first word";
    // This and the next name are a prefix and a suffix of a listed word; a plain substring search
    // would accept both.
    EXPECT_FALSE(hasExtension("GL_EXT_bgr"));
    EXPECT_FALSE(hasExtension("EXT_bgra"));
    // A name with a space could match across the boundary between two neighbouring words of the
    // list.
    EXPECT_FALSE(hasExtension("GL_EXT_bgra GL"));
    EXPECT_FALSE(hasExtension(""));
    EXPECT_FALSE(hasExtension("GL_NO_SUCH_extension"));
}

TEST_F(TextureLoading, VersionComparesMajorThenMinor)
{
    int major = 0, minor = 0;
    // The string begins with major.minor and may go on with vendor text, so only the two leading
    // numbers are read.
    ASSERT_EQ(std::sscanf(reinterpret_cast<const char*>(glGetString(GL_VERSION)), "%d.%d", &major, &minor),
              2);
    EXPECT_TRUE(hasVersion(1, 2));
    EXPECT_TRUE(hasVersion(major, minor));
    // A lower major wins whatever the minor: a 4.5 context satisfies 3.55. Comparing the parts
    // separately, or as major * 10 + minor, would refuse it.
    EXPECT_TRUE(hasVersion(major - 1, minor + 50));
    EXPECT_TRUE(hasVersion(major, 0));
    EXPECT_FALSE(hasVersion(major, minor + 1));
    EXPECT_FALSE(hasVersion(major + 1, 0));
}

// One SDL pixel layout, given as depth and channel masks, with the GL upload parameters expected
// for it. The last three fields are compared only where uploadsDirectly is true.
struct FormatCase {
    int bits;
    Uint32 r, g, b, a;
    bool uploadsDirectly;
    unsigned glFormat, glType, internal;
};

TEST_F(TextureLoading, FormatTableWithPackedPixelsAvailable)
{
    ASSERT_TRUE(hasVersion(1, 2)) << "every row below assumes P";
    // A 24-bit pixel is three separate bytes, while SDL's masks apply to the number they form in
    // machine order. lo is the mask of the first byte in memory on either byte order, so red in lo
    // means GL_RGB.
    const Uint32 lo = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0x0000ff : 0xff0000;
    const Uint32 hi = SDL_BYTEORDER == SDL_LIL_ENDIAN ? 0xff0000 : 0x0000ff;
    // The packed GL types read a pixel as one whole number, so the 32-, 16- and 15-bit masks hold
    // on either byte order. In the first row, blue has the lowest byte; GL_BGRA with the _REV type
    // puts its first component, blue, there. Rows differing only in the alpha mask check that a
    // missing alpha changes the internal format to GL_RGB8. The 0x1234 row shows that the alpha
    // mask is ignored for 5-6-5.
    const std::vector<FormatCase> cases = {
        {32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000, true, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
         GL_RGBA8},
        {32, 0x00ff0000, 0x0000ff00, 0x000000ff, 0, true, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, GL_RGB8},
        {32, 0x000000ff, 0x0000ff00, 0x00ff0000, 0xff000000, true, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8_REV,
         GL_RGBA8},
        {32, 0x0000ff00, 0x00ff0000, 0xff000000, 0x000000ff, true, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8,
         GL_RGBA8},
        {32, 0xff000000, 0x00ff0000, 0x0000ff00, 0x000000ff, true, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8,
         GL_RGBA8},
        {32, 0xff000000, 0x00ff0000, 0x0000ff00, 0, true, GL_RGBA, GL_UNSIGNED_INT_8_8_8_8, GL_RGB8},
        {24, lo, 0x00ff00, hi, 0, true, GL_RGB, GL_UNSIGNED_BYTE, GL_RGB8},
        {24, hi, 0x00ff00, lo, 0, true, GL_BGR, GL_UNSIGNED_BYTE, GL_RGB8},
        {16, 0xf800, 0x07c0, 0x003e, 0x0001, true, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, GL_RGBA8},
        {16, 0x003e, 0x07c0, 0xf800, 0x0001, true, GL_BGRA, GL_UNSIGNED_SHORT_5_5_5_1, GL_RGBA8},
        {16, 0x7c00, 0x03e0, 0x001f, 0x8000, true, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, GL_RGBA8},
        {16, 0x001f, 0x03e0, 0x7c00, 0x8000, true, GL_RGBA, GL_UNSIGNED_SHORT_1_5_5_5_REV, GL_RGBA8},
        {16, 0xf800, 0x07e0, 0x001f, 0, true, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, GL_RGB8},
        {16, 0x001f, 0x07e0, 0xf800, 0x1234, true, GL_RGB, GL_UNSIGNED_SHORT_5_6_5_REV, GL_RGB8},
        {15, 0x7c00, 0x03e0, 0x001f, 0, true, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, GL_RGB8},
        {15, 0x001f, 0x03e0, 0x7c00, 0, true, GL_RGBA, GL_UNSIGNED_SHORT_1_5_5_5_REV, GL_RGB8},
        {15, 0xf800, 0x07c0, 0x003e, 0, true, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, GL_RGB8},
        {15, 0x003e, 0x07c0, 0xf800, 0, true, GL_BGRA, GL_UNSIGNED_SHORT_5_5_5_1, GL_RGB8},
        // No row: 16-bit 5-5-5-1 with another alpha, 32 bits in an odd order, 8 and 12 bits.
        {16, 0xf800, 0x07c0, 0x003e, 0x0000, false, 0, 0, 0},
        {32, 0x0000ff00, 0x000000ff, 0x00ff0000, 0xff000000, false, 0, 0, 0},
        {8, 0xe0, 0x1c, 0x03, 0, false, 0, 0, 0},
        {12, 0xf00, 0x0f0, 0x00f, 0, false, 0, 0, 0},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.bits << " bits " << std::hex << c.r << "/" << c.g << "/" << c.b << "/" << c.a);
        // Zeroing the struct leaves the palette pointer null, so the answer depends on the depth
        // and masks set below.
        SDL_PixelFormat format = {};
        format.BitsPerPixel = static_cast<Uint8>(c.bits);
        // Rounds up to whole bytes: 15 bits give 22 / 8 = 2, and 12 bits give 19 / 8 = 2.
        format.BytesPerPixel = static_cast<Uint8>((c.bits + 7) / 8);
        format.Rmask = c.r;
        format.Gmask = c.g;
        format.Bmask = c.b;
        format.Amask = c.a;
        unsigned glFormat = 0, glType = 0, internal = 0;
        EXPECT_EQ(getFormat(&format, glFormat, glType, internal), c.uploadsDirectly);
        if (c.uploadsDirectly) {
            EXPECT_EQ(glFormat, c.glFormat);
            EXPECT_EQ(glType, c.glType);
            EXPECT_EQ(internal, c.internal);
        }
    }
}

TEST_F(TextureLoading, PaletteSurfaceNeverUploadsDirectly)
{
    // Depth 8 with all masks zero makes SDL create a palette surface.
    SDL_Surface* surface = SDL_CreateRGBSurface(0, 4, 4, 8, 0, 0, 0, 0);
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(surface->format->palette, nullptr);
    unsigned glFormat = 0, glType = 0, internal = 0;
    // Its pixels are indices, and uploading them unconverted would show palette positions as
    // colours. A refusal here tells the caller to convert first.
    EXPECT_FALSE(getFormat(surface->format, glFormat, glType, internal));
    SDL_FreeSurface(surface);
}

} // namespace
