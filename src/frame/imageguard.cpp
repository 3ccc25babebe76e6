// Header guard of the picture loader. SDL_image's decoders trust their headers: they allocate and work
// through every pixel a header promises, also after the member's bytes have run out, and some of them
// write past their buffers when rows are missing. So a member of a few bytes can stall a level start for
// seconds or end the game. Each header is read here as strictly as its format defines it, and the pixels it
// promises are compared with what the member's bytes can hold at the format's densest encoding.
#include "frame/imageguard.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>
#include "SDL_image.h"

namespace {

// The member behind a stream, read a block at a time so that headers can be walked byte by byte.
class MemberBytes {
  public:
    explicit MemberBytes(SDL_RWops* stream) : stream(stream)
    {
        const int end = SDL_RWseek(stream, 0, SEEK_END);
        size = end > 0 ? end : 0;
        SDL_RWseek(stream, 0, SEEK_SET);
    }
    ~MemberBytes() { SDL_RWseek(stream, 0, SEEK_SET); }
    MemberBytes(const MemberBytes&) = delete;
    MemberBytes& operator=(const MemberBytes&) = delete;

    long long Size() const { return size; }

    // The byte at offset, or -1 outside the member.
    int At(long long offset)
    {
        if (offset < 0 || offset >= size)
            return -1;
        if (offset < blockStart || offset >= blockStart + blockLength)
            Load(offset);
        return offset - blockStart < blockLength ? block[offset - blockStart] : -1;
    }

    // An unsigned integer of `count` bytes (1 to 4) at offset, in either byte order; -1 past the end.
    long long Little(long long offset, int count) { return Number(offset, count, false); }
    long long Big(long long offset, int count) { return Number(offset, count, true); }

  private:
    static const int kBlock = 4096;

    void Load(long long offset)
    {
        blockStart = offset - offset % kBlock;
        SDL_RWseek(stream, static_cast<int>(blockStart), SEEK_SET);
        const int got = SDL_RWread(stream, block, 1, kBlock);
        blockLength = got > 0 ? got : 0;
    }

    long long Number(long long offset, int count, bool bigEndian)
    {
        long long value = 0;
        for (int i = 0; i < count; ++i) {
            const int byte = At(offset + (bigEndian ? i : count - 1 - i));
            if (byte < 0)
                return -1;
            value = value << 8 | byte;
        }
        return value;
    }

    SDL_RWops* stream;
    long long size = 0;
    long long blockStart = 0;
    int blockLength = 0;
    Uint8 block[kBlock] = {};
};

// The most units (pixels, samples or decoded bytes, as each format counts) that one byte of a member can
// hold: num / den, a fraction so that 4096 pixels per 12 bits stay exact.
struct Density {
    long long num;
    long long den;
};

// Whether a picture of `pixels` pixels (at least one: a picture without any makes no texture) needs no
// more than `bytes` bytes for its `units` at the given density.
bool Holds(long double pixels, long double units, long long bytes, Density density)
{
    return pixels >= 1 && units * density.den <= static_cast<long double>(bytes) * density.num;
}

long long Signed32(long long word)
{
    return word >= 0x80000000LL ? word - 0x100000000LL : word;
}

// Decimal numbers of headers saturate here, far above any size a member could hold.
const long long kHuge = 1LL << 40;

bool IsDigit(int c)
{
    return c >= '0' && c <= '9';
}

// PNM: every field of the header is a decimal number after white space or comments; the densest raster is
// what each kind writes for a pixel at the least.
struct PnmKind {
    int digit;   // after the "P"
    bool plain;  // samples in decimal, separated by white space
    int samples; // per pixel
    bool bitmap; // one bit a pixel and no maximum value
};

const PnmKind kPnmKinds[] = {
    {'1', true, 1, true},   // plain bitmap: one character a pixel, no separator needed
    {'2', true, 1, false},  // plain grey: a digit and a separator a sample
    {'3', true, 3, false},  // plain colour
    {'4', false, 1, true},  // bitmap: rows of whole bytes, eight pixels each
    {'5', false, 1, false}, // grey: one or two bytes a sample, as the maximum value asks
    {'6', false, 3, false}, // colour
};

bool PnmSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A comment runs from "#" to the end of its line; the line end itself is left, as white space.
void SkipPnmComment(MemberBytes& m, long long& at)
{
    while (m.At(at) >= 0 && m.At(at) != '\n' && m.At(at) != '\r')
        ++at;
}

// A number after at least one white space character or comment, or -1 when there is none.
long long PnmNumber(MemberBytes& m, long long& at)
{
    const long long start = at;
    for (;;) {
        if (PnmSpace(m.At(at)))
            ++at;
        else if (m.At(at) == '#')
            SkipPnmComment(m, at);
        else
            break;
    }
    if (at == start || !IsDigit(m.At(at)))
        return -1;
    long long value = 0;
    for (; IsDigit(m.At(at)); ++at)
        value = value > kHuge ? value : value * 10 + (m.At(at) - '0');
    return value;
}

const PnmKind* FindPnmKind(int digit)
{
    for (const PnmKind& kind : kPnmKinds)
        if (kind.digit == digit)
            return &kind;
    return nullptr;
}

// The fewest raster bytes that can hold the picture.
long double PnmLeastRaster(const PnmKind& kind, long long w, long long h, long long maxval)
{
    const long double pixels = static_cast<long double>(w) * h;
    const long double samples = pixels * kind.samples;
    if (kind.plain)
        return kind.bitmap ? pixels : 2 * samples - 1;
    if (kind.bitmap)
        return static_cast<long double>(h) * ((w + 7) / 8);
    return samples * (maxval > 255 ? 2 : 1);
}

bool PnmFits(MemberBytes& m)
{
    const PnmKind* kind = m.At(0) == 'P' ? FindPnmKind(m.At(1)) : nullptr;
    if (!kind)
        return false;
    long long at = 2;
    const long long w = PnmNumber(m, at);
    const long long h = PnmNumber(m, at);
    const long long maxval = kind->bitmap ? 1 : PnmNumber(m, at);
    if (w < 0 || h < 0 || maxval < 1 || maxval > 65535)
        return false;
    // One white space character ends the header; a comment may stand before it.
    if (m.At(at) == '#')
        SkipPnmComment(m, at);
    if (!PnmSpace(m.At(at)))
        return false;
    return Holds(static_cast<long double>(w) * h, PnmLeastRaster(*kind, w, h, maxval), m.Size() - at - 1,
                 {1, 1});
}

// BMP: SDL_image takes a header's depth and compression as they come (a depth of 65535 made a surface of
// 255 bits a pixel, which SDL's conversion then crashed on), so the header must be one the format defines,
// and its pixels must be in the member: whole rows of 4-byte multiples, or runs of at most 255 pixels for
// two bytes. The run escapes that end a line or the bitmap early, or jump ahead, leave pixels undefined
// rather than holding them.
const Density kBmpRuns = {255, 2};

struct BmpCompression {
    long long code;
    int depths[6]; // bits a pixel it takes; 0 ends the list
    bool runs;     // run-length coded, and then bottom-up only
};

// SDL_image decodes no other compression.
const BmpCompression kBmpCompressions[] = {
    {0, {1, 4, 8, 16, 24, 32}, false}, // none
    {1, {8}, true},                    // RLE8
    {2, {4}, true},                    // RLE4
    {3, {16, 32}, false},              // bit fields
};

// The sizes of the information headers the format defines; the OS/2 one of 12 bytes has 16-bit sizes.
const long long kBmpInfoSizes[] = {12, 16, 40, 52, 56, 64, 108, 124};

struct BmpHeader {
    long long info = -1;
    long long w = -1;
    long long h = 0;
    long long planes = -1;
    long long bits = -1;
    long long compression = 0;
    long long colours = 0;
};

bool ReadBmpHeader(MemberBytes& m, BmpHeader& b)
{
    b.info = m.Little(14, 4);
    if (std::find(std::begin(kBmpInfoSizes), std::end(kBmpInfoSizes), b.info) == std::end(kBmpInfoSizes))
        return false;
    const bool old = b.info == 12;
    b.w = old ? m.Little(18, 2) : Signed32(m.Little(18, 4));
    b.h = old ? m.Little(20, 2) : Signed32(m.Little(22, 4));
    b.planes = m.Little(old ? 22 : 26, 2);
    b.bits = m.Little(old ? 24 : 28, 2);
    b.compression = b.info >= 40 ? m.Little(30, 4) : 0;
    b.colours = b.info >= 40 ? m.Little(46, 4) : 0;
    return b.compression >= 0 && b.colours >= 0;
}

const BmpCompression* FindBmpCompression(const BmpHeader& b)
{
    for (const BmpCompression& c : kBmpCompressions)
        if (c.code == b.compression &&
            std::find(std::begin(c.depths), std::end(c.depths), b.bits) != std::end(c.depths))
            return &c;
    return nullptr;
}

bool BmpFits(MemberBytes& m)
{
    BmpHeader b;
    const BmpCompression* c = ReadBmpHeader(m, b) ? FindBmpCompression(b) : nullptr;
    const long long pixelsAt = m.Little(10, 4);
    if (!c || b.bits < 1 || b.planes != 1 || b.w < 1 || b.h == 0 || (c->runs && b.h < 0) ||
        (b.bits <= 8 && b.colours > (1LL << b.bits)) || pixelsAt < 14 + b.info || pixelsAt > m.Size())
        return false;
    const long long rows = std::llabs(b.h);
    const long double pixels = static_cast<long double>(b.w) * rows;
    if (c->runs)
        return Holds(pixels, pixels, m.Size() - pixelsAt, kBmpRuns);
    const long double stride = std::floor((static_cast<long double>(b.w) * b.bits + 31) / 32) * 4;
    return Holds(pixels, stride * rows, m.Size() - pixelsAt, {1, 1});
}

// GIF: an LZW code of w bits names a string of at most 2^w pixels, since the table holds no more entries,
// so no code yields more than 4096 pixels per 12 bits.
const Density kGifLzw = {4096 * 8, 12};
// SDL_image's GIF reader writes past its buffers for images wider than this, honest or not.
const long long kGifWidest = 16383;
// The smallest and largest LZW minimum code sizes the format defines; SDL_image's decoder crashes at 12
// and loops for ever at some larger ones.
const int kGifLeastCodeSize = 2;
const int kGifMostCodeSize = 8;

long long GifColourTable(int flags)
{
    return flags >= 0 && (flags & 0x80) ? 3LL << ((flags & 7) + 1) : 0;
}

// The offset after a chain of sub-blocks, or -1 when the member ends inside it.
long long SkipGifSubBlocks(MemberBytes& m, long long at)
{
    for (int length = m.At(at); length > 0; length = m.At(at))
        at += length + 1;
    return m.At(at) == 0 ? at + 1 : -1;
}

bool GifFits(MemberBytes& m)
{
    long long at = 13 + GifColourTable(m.At(10));
    // Extensions (a label and sub-blocks) may come before the first image, which SDL_image decodes.
    while (m.At(at) == 0x21) {
        at = SkipGifSubBlocks(m, at + 2);
        if (at < 0)
            return false;
    }
    if (m.At(at) != 0x2c)
        return false;
    const long long w = m.Little(at + 5, 2);
    const long long h = m.Little(at + 7, 2);
    const int flags = m.At(at + 9);
    if (flags < 0 || w > kGifWidest)
        return false;
    const long long data = at + 10 + GifColourTable(flags);
    const long double pixels = static_cast<long double>(w) * h;
    return m.At(data) >= kGifLeastCodeSize && m.At(data) <= kGifMostCodeSize &&
           Holds(pixels, pixels, m.Size() - data, kGifLzw);
}

// JPEG: every block of every component carries at least its DC code, one bit with a Huffman table of one
// code. Arithmetic coding has no such floor (a decision can cost far less than a bit), so it is allowed
// no more than Huffman coding; the other processes (lossless, hierarchical) libjpeg does not decode at all
// and refuses at once.
const Density kJpegBlocks = {8, 1};

bool JpegHuffman(int marker)
{
    return marker == 0xc0 || marker == 0xc1 || marker == 0xc2;
}

bool JpegArithmetic(int marker)
{
    return marker == 0xc9 || marker == 0xca;
}

bool JpegFrame(int marker)
{
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// The offset of the first frame header's marker byte, or -1 when the markers before it are not well formed
// or a scan or the end comes first.
long long FindJpegFrame(MemberBytes& m)
{
    for (long long at = 2;;) {
        if (m.At(at) != 0xff)
            return -1;
        while (m.At(at) == 0xff)
            ++at;
        const int marker = m.At(at);
        if (JpegFrame(marker))
            return at;
        if (marker < 0 || marker == 0x00 || marker == 0xd9 || marker == 0xda)
            return -1;
        const bool bare = marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7);
        const long long length = bare ? 0 : m.Big(at + 1, 2);
        if (!bare && length < 2)
            return -1;
        at += 1 + length;
    }
}

// Blocks of all components of the frame whose marker byte is at `frame`: each covers 8 x 8 samples of a
// component sampled at H / Hmax across and V / Vmax down; -1 for sampling factors outside 1 to 4.
long double JpegBlocks(MemberBytes& m, long long frame, long long components, long long w, long long h)
{
    const auto factors = [&](long long c) { return m.At(frame + 10 + 3 * c); };
    int hmax = 1;
    int vmax = 1;
    for (long long c = 0; c < components; ++c) {
        const int f = factors(c);
        if (f < 0 || f >> 4 < 1 || f >> 4 > 4 || (f & 15) < 1 || (f & 15) > 4)
            return -1;
        hmax = std::max(hmax, f >> 4);
        vmax = std::max(vmax, f & 15);
    }
    long double blocks = 0;
    for (long long c = 0; c < components; ++c) {
        const long long across = (w * (factors(c) >> 4) + hmax - 1) / hmax;
        const long long down = (h * (factors(c) & 15) + vmax - 1) / vmax;
        blocks += static_cast<long double>((across + 7) / 8) * ((down + 7) / 8);
    }
    return blocks;
}

bool JpegFits(MemberBytes& m)
{
    const long long frame = FindJpegFrame(m);
    if (frame < 0)
        return false;
    const int marker = m.At(frame);
    if (!JpegHuffman(marker) && !JpegArithmetic(marker))
        return true;
    const long long h = m.Big(frame + 4, 2);
    const long long w = m.Big(frame + 6, 2);
    const long long components = m.At(frame + 8);
    const long double blocks = components < 1 ? -1 : JpegBlocks(m, frame, components, w, h);
    return blocks >= 0 && Holds(static_cast<long double>(w) * h, blocks,
                                m.Size() - (frame + 9 + 3 * components), kJpegBlocks);
}

// TIFF: libtiff decodes each strip as far as its bytes go and leaves the rest blank, so every promised pixel
// is still made. What a codec can expand one byte into, in decoded bytes; for the codecs without a fixed
// bound, in pixels.
enum TiffUnit {
    kDecodedBytes,
    kPixels,
};

struct TiffCodec {
    long long compression;
    TiffUnit unit;
    Density density;
};

// No fixed bound: CCITT's two-dimensional coding spends one bit on a row like the one above, whatever its
// width; JBIG has an arithmetic coder; WebP can spend no bits at all on a pixel; LERC stores a constant
// tile as one value. They are allowed what LZW gives an 8-bit picture.
const Density kTiffUnbounded = {4096 * 8, 12};
// Every 8 x 8 block of the full-resolution component carries at least a one-bit DC code (see JPEG below).
const Density kTiffJpeg = {64 * 8, 1};

const TiffCodec kTiffCodecs[] = {
    {1, kDecodedBytes, {1, 1}},                // none
    {32773, kDecodedBytes, {128, 2}},          // PackBits: a two-byte packet repeats a byte 128 times at most
    {5, kDecodedBytes, {4096 * 8, 12}},        // LZW: a code of w bits names at most 2^w bytes
    {8, kDecodedBytes, {1032, 1}},             // Deflate: a 258-byte match costs at least two bits
    {32946, kDecodedBytes, {1032, 1}},         // Deflate, the old code
    {32909, kDecodedBytes, {1032 / 2 * 4, 1}}, // PixarLog: deflated 16-bit values, up to 4 bytes each out
    {34925, kDecodedBytes, {7100, 1}},         // LZMA: a match of at most 273 bytes takes at least 14
                                               // decisions, none cheaper than log2(2048 / 2017) bits
    {50000, kDecodedBytes, {32768, 1}},        // Zstandard: a 4-byte run-length block makes 128 KiB at most
    {32809, kDecodedBytes, {63, 2}},           // ThunderScan: a run byte repeats a 4-bit pixel 63 times
    {32766, kDecodedBytes, {63, 4}},           // NeXT: a run byte paints 63 two-bit pixels at most
    {34676, kDecodedBytes, {129, 2}},          // SGILog: a two-byte run repeats a byte 129 times at most
    {34677, kDecodedBytes, {129, 2}},          // SGILog24: no runs, three bytes a pixel
    {6, kPixels, kTiffJpeg},                   // JPEG, old style
    {7, kPixels, kTiffJpeg},                   // JPEG
    {2, kPixels, kTiffUnbounded},              // CCITT modified Huffman
    {3, kPixels, kTiffUnbounded},              // CCITT group 3
    {4, kPixels, kTiffUnbounded},              // CCITT group 4
    {32771, kPixels, kTiffUnbounded},          // CCITT modified Huffman, word-aligned
    {34661, kPixels, kTiffUnbounded},          // JBIG
    {50001, kPixels, kTiffUnbounded},          // WebP
    {34887, kPixels, kTiffUnbounded},          // LERC
};

// The fields of the first image directory that size its picture.
struct TiffImage {
    long long width = -1;
    long long height = -1;
    long long samples = 1;
    long long bits = 1;
    long long compression = 1;
};

// An entry's value: a SHORT or LONG held in the entry, or for a list of SHORTs (bits per sample) the
// largest of its first values, wherever they stand.
long long TiffValue(MemberBytes& m, long long entry, bool big)
{
    const auto read = [&](long long at, int n) { return big ? m.Big(at, n) : m.Little(at, n); };
    const long long type = read(entry + 2, 2);
    const long long count = read(entry + 4, 4);
    if (type == 4)
        return count == 1 ? read(entry + 8, 4) : -1;
    if (type != 3 || count < 1)
        return -1;
    const long long at = count <= 2 ? entry + 8 : read(entry + 8, 4);
    long long largest = -1;
    for (long long i = 0; i < count && i < 16; ++i)
        largest = std::max(largest, read(at + 2 * i, 2));
    return largest;
}

bool ReadTiffImage(MemberBytes& m, TiffImage& image)
{
    const bool big = m.At(0) == 'M';
    const auto read = [&](long long at, int n) { return big ? m.Big(at, n) : m.Little(at, n); };
    const long long directory = read(4, 4);
    const long long entries = read(directory, 2);
    if (directory < 8 || entries < 1)
        return false;
    for (long long i = 0; i < entries; ++i) {
        const long long entry = directory + 2 + 12 * i;
        const long long tag = read(entry, 2);
        long long* field = tag == 256   ? &image.width
                           : tag == 257 ? &image.height
                           : tag == 258 ? &image.bits
                           : tag == 259 ? &image.compression
                           : tag == 277 ? &image.samples
                                        : nullptr;
        if (tag < 0)
            return false;
        if (field)
            *field = TiffValue(m, entry, big);
    }
    return image.width >= 0 && image.height >= 0 && image.samples >= 1 && image.bits >= 1;
}

bool TiffFits(MemberBytes& m)
{
    TiffImage image;
    if (!ReadTiffImage(m, image))
        return false;
    const long double pixels = static_cast<long double>(image.width) * image.height;
    // Rows of whole bytes, as they come out of a strip.
    const long double rowBytes =
        std::floor((static_cast<long double>(image.width) * image.samples * image.bits + 7) / 8);
    for (const TiffCodec& codec : kTiffCodecs)
        if (codec.compression == image.compression)
            return Holds(pixels, codec.unit == kPixels ? pixels : image.height * rowBytes, m.Size() - 8,
                         codec.density);
    // libtiff decodes no other compression: the picture would come out blank.
    return false;
}

// XCF: SDL_image follows every offset of the file as it stands (layers, channels, their hierarchies,
// levels and tiles), loops for ever on a property list that runs into the end of the member, and runs past
// its buffers on a tile offset outside it; so the whole structure is walked here, with the 32-bit offsets
// SDL_image reads. The picture is the canvas, and each 64 x 64 tile of it costs at least its 4-byte offset
// and, since tiles may not share data (see XcfTileFits), a long run of 4 bytes for its one channel: a
// canvas larger than its tiles could cover is refused rather than made up.
const Density kXcfTiles = {64 * 64, 8};
const long long kXcfHeader = 26;
const long long kXcfTileSide = 64;

// Properties that SDL_image reads for itself must be as long as the format makes them, or its reading and
// the guard's would part ways; -1 is the colour map's 4 + 3 x its count of at most 256 colours.
struct XcfPropertySize {
    long long type;
    long long length;
};

const XcfPropertySize kXcfPropertySizes[] = {
    {1, -1}, // colour map
    {6, 4},  // opacity
    {8, 4},  // visible
    {15, 8}, // offsets
    {16, 3}, // colour
    {17, 1}, // compression
};

bool XcfPropertySizeFits(MemberBytes& m, long long at, long long type, long long length)
{
    for (const XcfPropertySize& size : kXcfPropertySizes)
        if (size.type == type) {
            const long long colours = size.length < 0 ? m.Big(at + 8, 4) : 0;
            return size.length < 0 ? colours >= 0 && colours <= 256 && length == 4 + 3 * colours
                                   : length == size.length;
        }
    return true;
}

// A property list from `at`; the offset after its end property, or -1. The compression property, when
// given, lands in `compression`.
long long SkipXcfProperties(MemberBytes& m, long long at, int* compression)
{
    for (;;) {
        const long long type = m.Big(at, 4);
        const long long length = m.Big(at + 4, 4);
        if (type < 0 || length < 0 || at + 8 + length > m.Size() || !XcfPropertySizeFits(m, at, type, length))
            return -1;
        if (type == 0)
            return length == 0 ? at + 8 : -1;
        if (type == 17 && compression)
            *compression = m.At(at + 8);
        at += 8 + length;
    }
}

// A list of offsets ended by 0, each inside the member; the offset after it, or -1.
long long ReadXcfOffsets(MemberBytes& m, long long at, std::vector<long long>& offsets)
{
    for (;; at += 4) {
        const long long offset = m.Big(at, 4);
        if (offset == 0)
            return at + 4;
        if (offset < 0 || offset >= m.Size())
            return -1;
        offsets.push_back(offset);
    }
}

// One channel of a run-length tile: runs (`op` below 127 repeats the next byte op + 1 times, 127 a 16-bit
// count of times) and literal stretches (above 128, 256 - op bytes; 128, a 16-bit count of bytes) that
// add up to the tile's pixels exactly. The offset after it, or -1.
long long SkipXcfRunChannel(MemberBytes& m, long long at, long long pixels)
{
    while (pixels > 0) {
        const int op = m.At(at++);
        const bool counted = op == 127 || op == 128;
        const long long length = counted ? m.Big(at, 2) : op < 127 ? op + 1 : 256 - op;
        at += counted ? 2 : 0;
        if (op < 0 || length < 1 || length > pixels)
            return -1;
        at += op < 128 ? 1 : length;
        pixels -= length;
    }
    return at <= m.Size() ? at : -1;
}

// A tile's data, which must end where the next tile's begins (`end`): SDL_image reads the difference
// of the two offsets as the tile's length, a huge one when they fall.
bool XcfTileFits(MemberBytes& m, int compression, long long at, long long end, long long pixels,
                 long long bpp)
{
    if (compression == 0)
        return at + pixels * bpp <= end;
    if (compression != 1)
        return false;
    for (long long channel = 0; channel < bpp && at >= 0; ++channel)
        at = SkipXcfRunChannel(m, at, pixels);
    return at >= 0 && at <= end;
}

// A level of w x h pixels: an offset for each tile, rising, and a 0 after them. `tilesOptional`: the
// smaller levels after the first may have no tiles at all, as GIMP writes them.
bool XcfLevelFits(MemberBytes& m, int compression, long long level, long long w, long long h, long long bpp,
                  bool tilesOptional)
{
    const long long across = (w + kXcfTileSide - 1) / kXcfTileSide;
    const long long down = (h + kXcfTileSide - 1) / kXcfTileSide;
    const long long list = level + 8;
    if (tilesOptional && m.Big(list, 4) == 0)
        return true;
    if (static_cast<long double>(across) * down * 4 + list + 4 > m.Size())
        return false;
    for (long long tile = 0; tile < across * down; ++tile) {
        const long long offset = m.Big(list + 4 * tile, 4);
        const bool last = tile + 1 == across * down;
        const long long end = last ? m.Size() : m.Big(list + 4 * tile + 4, 4);
        const long long tileW = std::min(kXcfTileSide, w - kXcfTileSide * (tile % across));
        const long long tileH = std::min(kXcfTileSide, h - kXcfTileSide * (tile / across));
        if (offset <= 0 || end <= offset || end > m.Size() ||
            !XcfTileFits(m, compression, offset, end, tileW * tileH, bpp))
            return false;
    }
    return m.Big(list + 4 * across * down, 4) == 0;
}

// A hierarchy of the drawable's size and depth and the levels it lists, all of which SDL_image reads: the
// first of the drawable's size, the others no larger.
bool XcfHierarchyFits(MemberBytes& m, int compression, long long at, long long w, long long h, long long bpp)
{
    if (m.Big(at, 4) != w || m.Big(at + 4, 4) != h || m.Big(at + 8, 4) != bpp)
        return false;
    std::vector<long long> levels;
    if (ReadXcfOffsets(m, at + 12, levels) < 0 || levels.empty())
        return false;
    for (size_t i = 0; i < levels.size(); ++i) {
        const long long levelW = m.Big(levels[i], 4);
        const long long levelH = m.Big(levels[i] + 4, 4);
        const bool first = i == 0;
        if (levelW < 0 || levelH < 0 || (first && (levelW != w || levelH != h)) || levelW > w || levelH > h ||
            !XcfLevelFits(m, compression, levels[i], levelW, levelH, bpp, !first))
            return false;
    }
    return true;
}

// Bytes a pixel of each layer type: RGB, RGBA, grey, grey and alpha, indexed, indexed and alpha.
const long long kXcfLayerBytes[] = {3, 4, 1, 2, 1, 2};

// A layer (with its mask) or a channel: its size, name and properties, then its hierarchy.
bool XcfDrawableFits(MemberBytes& m, int compression, long long at, bool layer)
{
    const long long w = m.Big(at, 4);
    const long long h = m.Big(at + 4, 4);
    const long long type = layer ? m.Big(at + 8, 4) : 0;
    if (w < 0 || h < 0 || type < 0 || type > 5)
        return false;
    const long long bpp = layer ? kXcfLayerBytes[type] : 1;
    const long long name = at + (layer ? 12 : 8);
    const long long nameLength = m.Big(name, 4);
    const long long properties = nameLength < 0 ? -1 : SkipXcfProperties(m, name + 4 + nameLength, nullptr);
    const long long hierarchy = properties < 0 ? -1 : m.Big(properties, 4);
    const long long mask = layer && properties >= 0 ? m.Big(properties + 4, 4) : 0;
    if (hierarchy <= 0 || hierarchy >= m.Size() || mask < 0 || mask >= m.Size() ||
        !XcfHierarchyFits(m, compression, hierarchy, w, h, bpp))
        return false;
    return mask == 0 || XcfDrawableFits(m, compression, mask, false);
}

bool XcfFits(MemberBytes& m)
{
    const long double pixels = static_cast<long double>(m.Big(14, 4)) * m.Big(18, 4);
    if (m.Big(18, 4) < 0 || !Holds(pixels, pixels, m.Size() - kXcfHeader, kXcfTiles))
        return false;
    int compression = 0;
    std::vector<long long> layers;
    std::vector<long long> channels;
    long long at = SkipXcfProperties(m, kXcfHeader, &compression);
    at = at < 0 ? -1 : ReadXcfOffsets(m, at, layers);
    at = at < 0 ? -1 : ReadXcfOffsets(m, at, channels);
    if (at < 0)
        return false;
    for (long long layer : layers)
        if (!XcfDrawableFits(m, compression, layer, true))
            return false;
    for (long long channel : channels)
        if (!XcfDrawableFits(m, compression, channel, false))
            return false;
    return true;
}

// XPM: the values, the colours and every pixel row are strings of the file, and SDL_image's reader writes
// past its rows when a string is missing, short or names an undefined colour, so the whole file is
// checked. Its strings are every stretch between two double quotes, inside comments too, as SDL_image
// reads them.
struct XpmStrings {
    std::vector<std::string> strings;
    // SDL_image's reader also faults unless another line, if only an empty one, follows the last string's.
    bool lineAfterLast = false;
};

bool ReadXpmStrings(MemberBytes& m, XpmStrings& text)
{
    const long long afterSignature = 9; // "/* XPM */"
    for (long long at = afterSignature; at < m.Size(); ++at) {
        if (m.At(at) != '"')
            continue;
        std::string s;
        for (++at; m.At(at) != '"'; ++at) {
            const int c = m.At(at);
            // A C string holds no line end, and the reader takes no escapes.
            if (c < 0 || c == '\n' || c == '\r' || c == '\\')
                return false;
            s.push_back(static_cast<char>(c));
        }
        text.strings.push_back(s);
        long long lineEnd = at + 1;
        while (m.At(lineEnd) >= 0 && m.At(lineEnd) != '\n' && m.At(lineEnd) != '\r')
            ++lineEnd;
        text.lineAfterLast = m.At(lineEnd + 1) >= 0;
    }
    return !text.strings.empty();
}

// The values string: width, height, colours and characters a pixel, then an optional hot spot and an
// optional "XPMEXT"; numbers in decimal, separated by blanks.
struct XpmValues {
    long long numbers[6] = {};
    int count = 0;
    bool extensions = false;
};

bool ReadXpmValues(const std::string& s, XpmValues& values)
{
    size_t at = 0;
    for (;;) {
        while (at < s.size() && (s[at] == ' ' || s[at] == '\t'))
            ++at;
        if (at == s.size())
            break;
        if (values.extensions)
            return false;
        if (s.compare(at, 6, "XPMEXT") == 0 &&
            (at + 6 == s.size() || s[at + 6] == ' ' || s[at + 6] == '\t')) {
            values.extensions = true;
            at += 6;
            continue;
        }
        if (!IsDigit(s[at]) || values.count == 6)
            return false;
        long long value = 0;
        for (; at < s.size() && IsDigit(s[at]); ++at)
            value = value > kHuge ? value : value * 10 + (s[at] - '0');
        values.numbers[values.count++] = value;
    }
    return values.count == 4 || values.count == 6;
}

bool XpmFits(MemberBytes& m)
{
    XpmStrings text;
    XpmValues values;
    if (!ReadXpmStrings(m, text) || !text.lineAfterLast || !ReadXpmValues(text.strings[0], values))
        return false;
    const long long w = values.numbers[0], h = values.numbers[1], colours = values.numbers[2];
    const long long perPixel = values.numbers[3];
    const long long strings = static_cast<long long>(text.strings.size());
    if (w < 1 || h < 1 || colours < 1 || perPixel < 1 || 1 + colours + h > strings)
        return false;
    std::unordered_set<std::string_view> keys;
    for (long long i = 1; i <= colours; ++i) {
        const std::string& colour = text.strings[i];
        if (static_cast<long long>(colour.size()) < perPixel)
            return false;
        keys.insert(std::string_view(colour).substr(0, perPixel));
    }
    for (long long row = 1 + colours; row <= colours + h; ++row) {
        const std::string_view pixels = text.strings[row];
        if (static_cast<long long>(pixels.size()) != w * perPixel)
            return false;
        for (size_t at = 0; at < pixels.size(); at += perPixel)
            if (!keys.count(pixels.substr(at, perPixel)))
                return false;
    }
    // Extensions come after the rows, each begun by "XPMEXT", and "XPMENDEXT" closes them.
    const long long after = 1 + colours + h;
    if (!values.extensions)
        return after == strings;
    for (long long i = after; i < strings - 1; ++i)
        if (text.strings[i].compare(0, 6, "XPMEXT") != 0)
            return false;
    return strings > after && text.strings[strings - 1] == "XPMENDEXT";
}

// The formats SDL_image detects by their signatures and the guard reads. It leaves out those whose decoders
// fail at once on a short file that promises a huge picture (measured): CUR, ICO, LBM, PCX, PNG, WEBP and
// XV. No two signatures overlap, so the order of the rows does not matter.
struct GuardedFormat {
    int (*detect)(SDL_RWops*); // SDL_image's own test, so the guard reads what the decoder would
    bool (*fits)(MemberBytes&);
};

const GuardedFormat kGuarded[] = {
    {IMG_isBMP, BmpFits},  // BMP
    {IMG_isGIF, GifFits},  // GIF
    {IMG_isJPG, JpegFits}, // JPEG
    {IMG_isPNM, PnmFits},  // PNM, P1 to P6
    {IMG_isTIF, TiffFits}, // TIFF
    {IMG_isXCF, XcfFits},  // XCF
    {IMG_isXPM, XpmFits},  // XPM
};

} // namespace

bool pictureHeaderFits(SDL_RWops* stream)
{
    for (const GuardedFormat& format : kGuarded)
        if (format.detect(stream)) {
            MemberBytes bytes(stream);
            return format.fits(bytes);
        }
    return true;
}

// The TGA decoder works through every claimed pixel even after the data has run out, so a 31-byte member
// claiming 12000 x 4000 pixels would keep it busy for minutes. A header cut short it refuses at once.
bool tgaHeaderFits(SDL_RWops* stream)
{
    MemberBytes m(stream);
    if (m.Size() < 18)
        return true;
    const long long pixels = m.Little(12, 2) * m.Little(14, 2);
    const long long bytesPerPixel = std::max(1, (m.At(16) + 7) / 8);
    const long long data = m.Size() - 18;
    const bool rle = (m.At(2) & 8) != 0;
    // A run-length packet is a header byte and at least one pixel byte, and covers at most 128 pixels.
    return rle ? pixels <= data / 2 * 128 : pixels * bytesPerPixel <= data;
}
