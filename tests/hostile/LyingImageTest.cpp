// Picture members whose headers lie, loaded into textures under a real GL context: texture 0 or a texture
// of a size the header or the request gives, never a fault.
#include "HostileFiles.h"

#include <GL/gl.h>
#include <algorithm>

#include "frame/sdlgl.h"
#include "support/Pictures.h"

namespace {

// An 18-byte TGA header and then `body` bytes of a pattern; colour-map fields only when a map is asked.
Bytes TgaHeader(int type, int w, int h, int bits, size_t body, int idLength = 0, int mapLength = 0,
                int mapBits = 0)
{
    Bytes out = {static_cast<unsigned char>(idLength), static_cast<unsigned char>(mapLength ? 1 : 0),
                 static_cast<unsigned char>(type)};
    PutLE16(out, 0);
    PutLE16(out, static_cast<unsigned>(mapLength));
    out.push_back(static_cast<unsigned char>(mapBits));
    PutLE16(out, 0);
    PutLE16(out, 0);
    PutLE16(out, static_cast<unsigned>(w));
    PutLE16(out, static_cast<unsigned>(h));
    out.push_back(static_cast<unsigned char>(bits));
    out.push_back(0x20);
    for (size_t i = 0; i < body; ++i)
        out.push_back(static_cast<unsigned char>(i * 37 + 11));
    return out;
}

struct Lie {
    const char* what;
    Bytes tga;
};

std::vector<Lie> Lies()
{
    const Bytes honest = MakeTga(4, 4, std::vector<Rgba>(16, Rgba{1, 2, 3, 255}), 32, true, false);
    Bytes rleRunsOn = TgaHeader(10, 4, 4, 32, 0);
    for (unsigned char b : {0xffu, 1u, 2u, 3u, 4u}) // one run of 128 pixels for an image of 16
        rleRunsOn.push_back(b);
    return {
        {"honest 4x4", honest},
        {"4x4 with a pixel missing", Prefix(honest, honest.size() - 4)},
        {"64x64 holding 16 pixels", TgaHeader(2, 64, 64, 32, 64)},
        {"65535x65535 holding 16 pixels", TgaHeader(2, 65535, 65535, 32, 64)},
        {"16384x1 at 32 bits", TgaHeader(2, 16384, 1, 32, 16384 * 4)},
        {"width 0", TgaHeader(2, 0, 5, 32, 100)},
        {"height 0", TgaHeader(2, 5, 0, 32, 100)},
        {"0x0", TgaHeader(2, 0, 0, 32, 0)},
        {"header only", TgaHeader(2, 4, 4, 32, 0)},
        {"header cut short", Prefix(TgaHeader(2, 4, 4, 32, 0), 10)},
        {"true colour with 8 bits", TgaHeader(2, 4, 4, 8, 16)},
        {"true colour with 0 bits", TgaHeader(2, 4, 4, 0, 64)},
        {"true colour with 255 bits", TgaHeader(2, 4, 4, 255, 64)},
        {"16 bits", TgaHeader(2, 4, 4, 16, 32)},
        {"15 bits, body short", TgaHeader(2, 4, 4, 15, 7)},
        {"colour-mapped without a map", TgaHeader(1, 4, 4, 8, 16)},
        {"colour-mapped, map of 256 promised, 2 given", TgaHeader(1, 4, 4, 8, 6, 0, 256, 24)},
        {"colour-mapped, map of 65535 promised", TgaHeader(1, 4, 4, 8, 64, 0, 65535, 32)},
        {"colour-mapped, map entries of 13 bits", TgaHeader(1, 4, 4, 8, 64, 0, 4, 13)},
        {"grey", TgaHeader(3, 4, 4, 8, 16)},
        {"grey with 32 bits", TgaHeader(3, 4, 4, 32, 64)},
        {"RLE true colour, 5 bytes for 16 pixels", TgaHeader(10, 4, 4, 24, 5)},
        {"RLE run past the last pixel", rleRunsOn},
        {"RLE colour-mapped without a map", TgaHeader(9, 4, 4, 8, 5)},
        {"RLE grey, body short", TgaHeader(11, 4, 4, 8, 5)},
        {"image id longer than the member", TgaHeader(2, 4, 4, 32, 10, 255)},
        {"type 0, no image", TgaHeader(0, 4, 4, 32, 64)},
        {"type 7", TgaHeader(7, 4, 4, 32, 64)},
        {"type 255", TgaHeader(255, 4, 4, 32, 64)},
    };
}

// The member is read from the middle of a file, as from a pack, with bytes around it that are no image.
unsigned LoadMember(const Bytes& member, int w, int h)
{
    FILE* fp = std::tmpfile();
    const Bytes around(32, 0x5a);
    std::fwrite(around.data(), 1, around.size(), fp);
    std::fwrite(member.data(), 1, member.size(), fp);
    std::fwrite(around.data(), 1, around.size(), fp);
    std::fseek(fp, static_cast<long>(around.size()), SEEK_SET);
    const unsigned texture = loadTextureFromFP(fp, static_cast<int>(member.size()), w, h);
    std::fclose(fp);
    return texture;
}

std::pair<int, int> TextureSize(unsigned texture)
{
    GLint w = 0;
    GLint h = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    return {w, h};
}

using LyingImage = GLContextTest;

TEST_F(LyingImage, LyingHeadersGiveTextureZeroOrAWholeTexture)
{
    // Own size, the box filter's halving, a reduction by nearest sampling and an enlargement.
    const std::pair<int, int> requests[] = {{0, 0}, {2, 2}, {3, 1}, {256, 256}};
    for (const Lie& lie : Lies()) {
        for (const auto& request : requests) {
            SCOPED_TRACE(std::string(lie.what) + " at " + std::to_string(request.first) + "x" +
                         std::to_string(request.second));
            const unsigned texture = LoadMember(lie.tga, request.first, request.second);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            if (texture == 0)
                continue;
            const std::pair<int, int> size = TextureSize(texture);
            EXPECT_GE(size.first, 1);
            EXPECT_GE(size.second, 1);
            if (request.first > 0) {
                EXPECT_EQ(size, request);
            }
            glDeleteTextures(1, &texture);
        }
    }
    // The honest picture is the control: it must load, or the table shows nothing.
    EXPECT_NE(LoadMember(Lies()[0].tga, 0, 0), 0u);
}

// A few bytes in each format SDL_image detects, each promising 10000 x 10000 pixels or more: texture 0, at
// once, since no decoder gets to allocate the picture (the TGA lies are in the table above). That no
// texture was made shows in the names: the loader would have taken the one after `before`.
TEST_F(LyingImage, FewByteLiesOfEveryDetectedFormatMakeNoTexture)
{
    for (const FewByteLie& lie : FewByteLies()) {
        SCOPED_TRACE(lie.format);
        GLuint before = 0;
        glGenTextures(1, &before);
        EXPECT_EQ(LoadMember(lie.bytes, 0, 0), 0u);
        EXPECT_EQ(LoadMember(lie.bytes, 256, 256), 0u);
        GLuint after = 0;
        glGenTextures(1, &after);
        EXPECT_EQ(after, before + 1);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        glDeleteTextures(1, &before);
        glDeleteTextures(1, &after);
    }
}

// Inputs of the fuzz campaign, made small by hand where that kept them failing: each crashed or hung the
// loader until the header guard refused it.
std::vector<std::pair<const char*, Bytes>> FuzzFindings()
{
    // An uncompressed BMP of 17 x -256 pixels of 65535 bits each: SDL_image made a surface of 255 bits a
    // pixel, and the conversion to an uploadable format ran off its end.
    Bytes bmpDepth = Patched(Patched(MakeBmpRle(4, 4, 8), {18}, 17, 70), {22}, 0xffffff00u, 70);
    bmpDepth[28] = bmpDepth[29] = 0xff;
    bmpDepth[30] = 0;
    // MakeGif's image has its LZW minimum code size at byte 35.
    Bytes gifCode12 = MakeGif(12, 8, [](int x, int y) { return (x + y) % 4; });
    gifCode12[35] = 12;
    const Bytes gifCode214 = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0xf3, 0x64, 0x30, 0x31,
                              0x34, 0x30, 0x22, 0x2c, 0x0a, 0x22, 0x76, 0x61, 0x01, 0x00,
                              0x56, 0x00, 0x00, 0xd6, 0x00, 0x01, 0x21, 0x03, 0x03, 0x00,
                              0x00, 0x49, 0x49, 0x2a, 0x3c, 0x0a, 0x7d, 0x0a, 0x59, 0xa9};
    // MakeXcf's one layer offset stands at byte 43, after the image's properties.
    Bytes xcfLayerFar = MakeXcf(8, 8);
    xcfLayerFar[43] = 0x7f;
    // MakeXcf(128, 64)'s two tile offsets stand at bytes 129 and 133; swapped, the first tile's length (the
    // difference to the next offset) falls below zero.
    Bytes xcfFalling = MakeXcf(128, 64);
    std::swap_ranges(xcfFalling.begin() + 129, xcfFalling.begin() + 133, xcfFalling.begin() + 133);
    return {
        {"BMP of 65535 bits a pixel (crashed)", bmpDepth},
        {"GIF of LZW code size 12 (crashed)", gifCode12},
        {"GIF of LZW code size 214 (hung)", gifCode214},
        {"XCF whose properties run into the end of the member (hung)", Prefix(MakeXcf(8, 8), 40)},
        {"XCF whose layer lies beyond the member (hung)", xcfLayerFar},
        {"XCF whose tile offsets fall (asked for 4 GiB)", xcfFalling},
    };
}

TEST_F(LyingImage, FuzzFindingsMakeNoTexture)
{
    for (const auto& finding : FuzzFindings()) {
        SCOPED_TRACE(finding.first);
        EXPECT_EQ(LoadMember(finding.second, 0, 0), 0u);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

} // namespace
