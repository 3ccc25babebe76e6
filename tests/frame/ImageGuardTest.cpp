// The picture loader's header guard on bytes alone, without OpenGL: honest pictures of every guarded format
// pass it and decode, and headers that lie or are not well formed are refused before SDL_image reads them.
#include <algorithm>

#include "FrameTestUtil.h"
#include "frame/imageguard.h"
#include "frame/sdlgl.h"
#include "support/Pictures.h"

namespace {

bool Fits(const Bytes& bytes)
{
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    const bool fits = pictureHeaderFits(stream);
    const int position = SDL_RWtell(stream);
    SDL_RWclose(stream);
    EXPECT_EQ(position, 0) << "the guard leaves the stream where the decoder starts";
    return fits;
}

SDL_Surface* Decode(const Bytes& bytes)
{
    return decodeImage(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())));
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes Cut(Bytes bytes, size_t fewer)
{
    bytes.resize(bytes.size() - fewer);
    return bytes;
}

Bytes First(const Bytes& bytes, size_t n)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(n));
}

// Where a run of bytes first stands.
size_t Find(const Bytes& bytes, const Bytes& run)
{
    return static_cast<size_t>(std::search(bytes.begin(), bytes.end(), run.begin(), run.end()) -
                               bytes.begin());
}

Bytes Joined(Bytes bytes, const Bytes& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
}

struct Honest {
    const char* what;
    Bytes bytes;
    int w, h; // 0 when SDL_image decodes no such picture at all (it still passes the guard)
};

std::vector<Honest> HonestPictures()
{
    const auto flat = [](int, int) { return 0; };
    const auto stripes = [](int x, int y) { return (x / 3 + y) % 4; };
    // All strings on one line; SDL_image's reader still wants a line after it.
    std::string xpmOneLine = MakeXpmText(3, 2, 2, 1);
    for (char& c : xpmOneLine)
        c = c == '\n' ? ' ' : c;
    xpmOneLine.replace(xpmOneLine.find("};"), 2, "\n};");
    return {
        {"P1", MakePnm('1', 5, 3), 5, 3},
        {"P2", MakePnm('2', 5, 3), 5, 3},
        {"P3", MakePnm('3', 5, 3), 5, 3},
        {"P4", MakePnm('4', 13, 3), 13, 3},
        {"P5", MakePnm('5', 5, 3), 5, 3},
        {"P6", MakePnm('6', 5, 3), 5, 3},
        {"P5 of 16-bit samples", MakePnm('5', 5, 3, 65535), 0, 0},
        {"P1 with a space between pixels", Text("P1 3 1\n1 0 1"), 3, 1},
        {"PNM with comments, tabs, CR, VT and FF",
         Text("P5#a\n3\t# b 9999\r2\v255\f\x01\x02\x03\x04\x05\x06"), 3, 2},
        {"PNM with a comment before the raster", Text("P5 2 1 255#c\n\x01\x02"), 2, 1},
        {"BMP RLE8 in runs of 255", MakeBmpRle(510, 3, 8), 510, 3},
        {"BMP RLE4 in runs of 255", MakeBmpRle(510, 3, 4), 510, 3},
        {"GIF of one colour", MakeGif(256, 256, flat), 256, 256},
        {"GIF in stripes", MakeGif(40, 30, stripes), 40, 30},
        {"GIF 16383 wide", MakeGif(16383, 1, flat), 16383, 1},
        {"JPEG baseline grey, two bits a block", MakeJpeg(64, 48, 1), 64, 48},
        {"JPEG baseline of three components", MakeJpeg(24, 16, 3), 24, 16},
        {"JPEG progressive, one bit a block", MakeJpeg(64, 48, 1, 0xc2), 64, 48},
        {"TIFF grey", MakeTiff(7, 3, 1, 1), 7, 3},
        {"TIFF RGB", MakeTiff(7, 3, 3, 1), 7, 3},
        {"TIFF PackBits in runs of 128", MakeTiff(300, 4, 1, 32773), 300, 4},
        {"TIFF Deflate of zeros", MakeTiff(256, 256, 1, 8), 256, 256},
        {"XCF of one tile", MakeXcf(64, 64), 64, 64},
        {"XCF with edge tiles", MakeXcf(130, 70), 130, 70},
        {"XPM", MakeXpm(4, 3, 2, 1), 4, 3},
        {"XPM of two characters a pixel", MakeXpm(5, 2, 30, 2), 5, 2},
        {"XPM with a hot spot and an extension",
         Text("/* XPM */\n\"2 1 1 1 0 0 XPMEXT\",\n\"a c #102030\",\n\"aa\",\n\"XPMEXT "
              "note\",\n\"XPMENDEXT\"\n};\n"),
         2, 1},
        {"XPM on one line", Text(xpmOneLine), 3, 2},
    };
}

TEST(ImageGuard, HonestPicturesOfEveryGuardedFormatPassAndDecode)
{
    for (const Honest& picture : HonestPictures()) {
        SCOPED_TRACE(picture.what);
        EXPECT_TRUE(Fits(picture.bytes));
        SDL_Surface* surface = Decode(picture.bytes);
        if (picture.w == 0) {
            EXPECT_EQ(surface, nullptr);
            continue;
        }
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        EXPECT_EQ(surface->w, picture.w);
        EXPECT_EQ(surface->h, picture.h);
        SDL_FreeSurface(surface);
    }
}

struct Refused {
    const char* what;
    Bytes bytes;
};

TEST(ImageGuard, FewByteLiesAreRefusedByTheGuardOrFailInTheirDecoder)
{
    for (const FewByteLie& lie : FewByteLies()) {
        SCOPED_TRACE(lie.format);
        EXPECT_EQ(Fits(lie.bytes), !lie.guarded);
        SDL_Surface* surface = Decode(lie.bytes);
        EXPECT_EQ(surface, nullptr);
        SDL_FreeSurface(surface);
    }
}

// More headers of a few bytes that promise pictures far larger than the bytes behind them: every kind of
// PNM, and the variants of the guarded formats. Each of these decoders, unguarded, would allocate the
// picture and then stall or write past its buffers.
std::vector<Refused> Lies()
{
    const auto huge = [](const char* header) { return Joined(Text(header), Bytes(8, 0x41)); };
    const auto one = [](int, int) { return 1; };
    // The headers and the first bytes of the scan; a JPEG of 16000 x 16000 needs 8 MB of it at the least.
    const auto jpegHuge = [](int frame) { return First(MakeJpeg(16000, 16000, 1, frame), 160); };
    const auto tiffHuge = [](int compression) { return MakeTiff(2, 2, 1, compression, 16000, 16000); };
    return {
        {"P1 8000 x 8000", huge("P1 8000 8000\n")},
        {"P2 8000 x 8000", huge("P2 8000 8000 255\n")},
        {"P3 8000 x 8000", huge("P3 8000 8000 255\n")},
        {"P4 8000 x 8000", huge("P4 8000 8000\n")},
        {"P5 8000 x 8000", huge("P5 8000 8000 255\n")},
        {"P6 8000 x 8000", huge("P6 8000 8000 255\n")},
        {"P3 whose raster is not decimal", huge("P3 1000 1000 255\n=")},
        {"BMP RLE4 of 10000 x 10000", Patched(MakeBmpRle(1, 1, 4), {18, 22}, 10000, 70)},
        // Honest, but SDL_image's GIF reader writes past its buffers for it.
        {"GIF 16384 wide", MakeGif(16384, 1, one)},
        {"JPEG progressive 16000 x 16000", jpegHuge(0xc2)},
        {"JPEG arithmetic 16000 x 16000", jpegHuge(0xc9)},
        {"TIFF uncompressed 16000 x 16000", tiffHuge(1)},
        {"TIFF LZW 16000 x 16000", tiffHuge(5)},
        {"TIFF Deflate 16000 x 16000", tiffHuge(8)},
        {"TIFF group 4 16000 x 16000", tiffHuge(4)},
    };
}

// Honest pictures at their densest, one byte short (plain ones lose their line end and a digit): the bound
// is the format's own, not a margin.
std::vector<Refused> OneByteShort()
{
    return {
        {"P1", Cut(MakePnm('1', 5, 3), 2)},
        {"P2", Cut(MakePnm('2', 5, 3), 2)},
        {"P3", Cut(MakePnm('3', 5, 3), 2)},
        {"P4", Cut(MakePnm('4', 13, 3), 1)},
        {"P5", Cut(MakePnm('5', 5, 3), 1)},
        {"P6", Cut(MakePnm('6', 5, 3), 1)},
        {"P5 of 16-bit samples", Cut(MakePnm('5', 5, 3, 65535), 1)},
    };
}

// Headers that break their format's rules, whatever they promise.
std::vector<Refused> Malformed()
{
    const std::string row = "\",\n\"";
    Bytes jpegNoSampling = MakeJpeg(8, 8, 1);
    jpegNoSampling[Find(jpegNoSampling, {0xff, 0xc0}) + 11] = 0x01; // the first component's H x V
    return {
        {"PNM without white space after the magic", Text("P52 2 255\n\x01\x02\x03\x04")},
        {"PNM with a sign", Text("P5 +2 2 255\n\x01\x02\x03\x04")},
        {"PNM of width 0", Text("P5 0 2 255\n\x01\x02\x03\x04")},
        {"PNM of maxval 0", Text("P5 2 2 0\n\x01\x02\x03\x04")},
        {"PNM of maxval 65536", Text("P5 1 1 65536\n\x01\x02")},
        {"PNM whose header ends with the member", Text("P5 1 1 255")},
        {"PNM with a comment splitting a number", Text("P5 2#\n0 2 255\n\x01\x02\x03\x04")},
        {"GIF with a byte that begins no block",
         Joined(First(MakeGif(1, 1, [](int, int) { return 0; }), 25), {0x42})},
        {"JPEG sampling factor 0", jpegNoSampling},
        {"TIFF of unknown compression", MakeTiff(2, 2, 1, 9999)},
        {"XPM with a row missing", Text("/* XPM */\n\"2 2 1 1\",\n\"a c #000000\",\n\"aa\"\n};\n")},
        {"XPM with a short row", Text("/* XPM */\n\"2 2 1 1\",\n\"a c #000000\",\n\"a" + row + "aa\"\n};\n")},
        {"XPM with an undefined colour",
         Text("/* XPM */\n\"2 2 1 1\",\n\"a c #000000\",\n\"ab" + row + "aa\"\n};\n")},
        {"XPM whose last string ends the member",
         Text("/* XPM */\n\"2 1 1 1\",\n\"a c #000000\",\n\"aa\"\n")},
        {"XPM whose values hide in a comment",
         Text("/* XPM */\n/* \"9 9 1 1\" */\n\"2 1 1 1\",\n\"a c #000000\",\n\"aa\"\n};\n")},
    };
}

TEST(ImageGuard, LyingShortAndMalformedHeadersAreRefusedBeforeDecoding)
{
    for (const auto& table : {Lies(), OneByteShort(), Malformed()})
        for (const Refused& picture : table) {
            SCOPED_TRACE(picture.what);
            EXPECT_FALSE(Fits(picture.bytes));
            SDL_Surface* surface = Decode(picture.bytes);
            EXPECT_EQ(surface, nullptr);
            SDL_FreeSurface(surface);
        }
}

} // namespace
