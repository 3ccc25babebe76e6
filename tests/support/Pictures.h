// Small honest pictures in the formats that SDL_image detects by their signatures, made in memory for the
// header-guard tests and the fuzz seeds. Each is as dense as its format allows where the guard's bound is
// what a test is about; the pixels follow simple patterns.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include <zlib.h>

#include "support/FileBytes.h"

inline void PutBig(Bytes& out, uint64_t value, int count)
{
    for (int i = count - 1; i >= 0; --i)
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// 32-bit big-endian words, as XCF writes every field.
inline void PutBigWords(Bytes& out, std::initializer_list<uint64_t> words)
{
    for (uint64_t word : words)
        PutBig(out, word, 4);
}

inline void PutText(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

inline void PutBytes(Bytes& out, std::initializer_list<int> bytes)
{
    for (int b : bytes)
        out.push_back(static_cast<unsigned char>(b));
}

// PNM of kind '1' to '6' at its densest raster: plain samples as single digits with one space between
// them (plain bitmaps with none) and a line end after the last, binary samples of one byte, or two when
// maxval is above 255.
inline Bytes MakePnm(char kind, int w, int h, int maxval = 255)
{
    const bool bitmap = kind == '1' || kind == '4';
    const int samples = (kind == '3' || kind == '6' ? 3 : 1) * w * h;
    Bytes out;
    PutText(out, std::string("P") + kind + "\n" + std::to_string(w) + " " + std::to_string(h) + "\n");
    if (!bitmap)
        PutText(out, std::to_string(maxval) + "\n");
    for (int i = 0; i < samples; ++i) {
        if (kind == '1' || kind == '2' || kind == '3')
            PutText(out, std::string(i > 0 && kind != '1' ? " " : "") + std::to_string(i % 2));
        else if (kind != '4')
            PutBig(out, static_cast<uint64_t>(i % (maxval + 1)), maxval > 255 ? 2 : 1);
    }
    if (kind == '4')
        out.insert(out.end(), static_cast<size_t>(h) * ((w + 7) / 8), 0x5a);
    // SDL_image's plain reader wants something after the last digit.
    if (kind == '1' || kind == '2' || kind == '3')
        out.push_back('\n');
    return out;
}

// A run-length BMP of 4 or 8 bits: every row in runs of at most 255 pixels of two bytes each, the densest
// the runs allow, then the end of the line; the end of the bitmap after the last.
inline Bytes MakeBmpRle(int w, int h, int bits)
{
    Bytes data;
    for (int y = 0; y < h; ++y) {
        for (int left = w; left > 0; left -= 255)
            PutBytes(data, {left < 255 ? left : 255, y % 2 ? 0x11 : 0x01});
        PutBytes(data, {0, y + 1 < h ? 0 : 1});
    }
    const int colours = 2;
    Bytes out;
    PutText(out, "BM");
    PutLE(out, 14 + 40 + 4 * colours + data.size(), 4);
    PutLE(out, 0, 4);
    PutLE(out, 14 + 40 + 4 * colours, 4);
    PutLE(out, 40, 4);
    PutLE(out, static_cast<uint32_t>(w), 4);
    PutLE(out, static_cast<uint32_t>(h), 4);
    PutLE(out, 1, 2);
    PutLE(out, static_cast<uint64_t>(bits), 2);
    PutLE(out, bits == 8 ? 1 : 2, 4);
    PutLE(out, data.size(), 4);
    PutLE(out, 2835, 4);
    PutLE(out, 2835, 4);
    PutLE(out, colours, 4);
    PutLE(out, 0, 4);
    PutBytes(out, {0x20, 0x40, 0x60, 0, 0xe0, 0xc0, 0xa0, 0});
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// The LZW codes of a GIF image, least significant bit first, with a clear code whenever the table is full.
inline Bytes GifLzw(const std::vector<int>& indices, int minCodeSize)
{
    const int clear = 1 << minCodeSize;
    Bytes out;
    uint32_t bits = 0;
    int pending = 0;
    int width = minCodeSize + 1;
    const auto emit = [&](int code) {
        bits |= static_cast<uint32_t>(code) << pending;
        for (pending += width; pending >= 8; pending -= 8, bits >>= 8)
            out.push_back(static_cast<unsigned char>(bits));
    };
    // From (prefix code, next index) to a code.
    std::unordered_map<int, int> table;
    int next = clear + 2;
    emit(clear);
    int prefix = indices.empty() ? -1 : indices[0];
    for (size_t i = 1; i < indices.size(); ++i) {
        const int key = prefix * 256 + indices[i];
        const auto found = table.find(key);
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        emit(prefix);
        if (next < 4096) {
            table[key] = next++;
            if (next > (1 << width) && width < 12)
                ++width;
        } else {
            emit(clear);
            table.clear();
            next = clear + 2;
            width = minCodeSize + 1;
        }
        prefix = indices[i];
    }
    if (prefix >= 0)
        emit(prefix);
    // The decoder adds an entry for that last code too, and may widen its codes for the end code.
    if (next == (1 << width) && width < 12)
        ++width;
    emit(clear + 1);
    if (pending > 0)
        out.push_back(static_cast<unsigned char>(bits));
    return out;
}

// A GIF of four colours; index(x, y) gives each pixel's colour, 0 to 3. A declared size other than 0 x 0
// goes into the header in place of w x h, which still size the pixels.
template <typename Index> Bytes MakeGif(int w, int h, Index index, int declaredW = 0, int declaredH = 0)
{
    std::vector<int> indices;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            indices.push_back(index(x, y) & 3);
    const Bytes codes = GifLzw(indices, 2);
    const uint64_t headerW = static_cast<uint64_t>(declaredW ? declaredW : w);
    const uint64_t headerH = static_cast<uint64_t>(declaredH ? declaredH : h);
    Bytes out;
    PutText(out, "GIF89a");
    PutLE(out, headerW, 2);
    PutLE(out, headerH, 2);
    PutBytes(out, {0x81, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255, ','});
    PutLE(out, 0, 4);
    PutLE(out, headerW, 2);
    PutLE(out, headerH, 2);
    PutBytes(out, {0, 2});
    for (size_t at = 0; at < codes.size(); at += 255) {
        const size_t n = codes.size() - at < 255 ? codes.size() - at : 255;
        out.push_back(static_cast<unsigned char>(n));
        out.insert(out.end(), codes.begin() + static_cast<long>(at),
                   codes.begin() + static_cast<long>(at + n));
    }
    PutBytes(out, {0, ';'});
    return out;
}

// A flat grey JPEG (one component or three at full resolution) in the fewest bits its process allows:
// Huffman tables of a single one-bit code, so that a block costs two bits in a baseline scan (frame marker
// 0xc0: its DC difference and its end of block) and one in the DC scan of a progressive one (0xc2). Other
// frame markers only label the same bytes.
inline Bytes MakeJpeg(int w, int h, int components, int frame = 0xc0)
{
    const bool progressive = frame == 0xc2;
    Bytes out;
    PutBytes(out, {0xff, 0xd8, 0xff, 0xdb, 0, 67, 0});
    out.insert(out.end(), 64, 1);
    PutBytes(out, {0xff, frame});
    PutBig(out, static_cast<uint64_t>(8 + 3 * components), 2);
    out.push_back(8);
    PutBig(out, static_cast<uint64_t>(h), 2);
    PutBig(out, static_cast<uint64_t>(w), 2);
    out.push_back(static_cast<unsigned char>(components));
    for (int c = 0; c < components; ++c)
        PutBytes(out, {c + 1, 0x11, 0});
    // Table class 0 (DC) and 1 (AC), each one code of length 1 for the symbol 0: difference 0, end of block.
    for (int tableClass : {0, 1}) {
        PutBytes(out, {0xff, 0xc4, 0, 20, tableClass << 4, 1});
        out.insert(out.end(), 15, 0);
        out.push_back(0);
    }
    PutBytes(out, {0xff, 0xda});
    PutBig(out, static_cast<uint64_t>(6 + 2 * components), 2);
    out.push_back(static_cast<unsigned char>(components));
    for (int c = 0; c < components; ++c)
        PutBytes(out, {c + 1, 0});
    PutBytes(out, {0, progressive ? 0 : 63, 0});
    const long long blocks = static_cast<long long>((w + 7) / 8) * ((h + 7) / 8) * components;
    const long long bits = blocks * (progressive ? 1 : 2);
    out.insert(out.end(), static_cast<size_t>(bits / 8), 0);
    // The last byte is padded with ones.
    if (bits % 8)
        out.push_back(static_cast<unsigned char>(0xff >> (bits % 8)));
    PutBytes(out, {0xff, 0xd9});
    return out;
}

// A little-endian TIFF of one strip, 8-bit grey or RGB, uncompressed (1), PackBits (32773) or Deflate (8);
// any other compression gets the uncompressed bytes. A declared size other than 0 x 0 goes into the
// directory in place of w x h, which still size the strip.
inline Bytes MakeTiff(int w, int h, int samples, int compression, int declaredW = 0, int declaredH = 0)
{
    const size_t raw = static_cast<size_t>(w) * h * samples;
    Bytes data;
    if (compression != 32773 && compression != 8) {
        for (size_t i = 0; i < raw; ++i)
            data.push_back(static_cast<unsigned char>(i * 7));
    } else if (compression == 32773) {
        // Rows are packed separately; runs of 128 repeated bytes are the densest packets.
        for (int y = 0; y < h; ++y)
            for (long left = static_cast<long>(w) * samples; left > 0; left -= 128)
                PutBytes(data, {257 - static_cast<int>(left < 128 ? left : 128), y * 9});
    } else {
        const Bytes zeros(raw, 0);
        uLongf size = compressBound(static_cast<uLong>(raw));
        data.resize(size);
        compress2(data.data(), &size, zeros.data(), static_cast<uLong>(raw), 9);
        data.resize(size);
    }
    const uint32_t fields[][2] = {{256, static_cast<uint32_t>(declaredW ? declaredW : w)},
                                  {257, static_cast<uint32_t>(declaredH ? declaredH : h)},
                                  {258, 8},
                                  {259, static_cast<uint32_t>(compression)},
                                  {262, samples == 3 ? 2u : 1u},
                                  {273, 8},
                                  {277, static_cast<uint32_t>(samples)},
                                  {278, static_cast<uint32_t>(h)},
                                  {279, static_cast<uint32_t>(data.size())}};
    Bytes out;
    PutText(out, "II*");
    out.push_back(0);
    PutLE(out, 8 + data.size() + (data.size() % 2), 4);
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2)
        out.push_back(0);
    PutLE(out, sizeof(fields) / sizeof(fields[0]), 2);
    for (const auto& field : fields) {
        // Bits per sample of an RGB picture: three SHORTs do not fit the entry, but one value of 8 stands
        // for all three in libtiff.
        const bool longValue =
            field[0] == 256 || field[0] == 257 || field[0] == 273 || field[0] == 278 || field[0] == 279;
        PutLE(out, field[0], 2);
        PutLE(out, longValue ? 4 : 3, 2);
        PutLE(out, 1, 4);
        PutLE(out, field[1], longValue ? 4 : 2);
        if (!longValue)
            PutLE(out, 0, 2);
    }
    PutLE(out, 0, 4);
    return out;
}

// An RGBA XCF whose one layer covers the canvas in run-length tiles of 64 x 64 (one long run a channel).
inline Bytes MakeXcf(int w, int h)
{
    const auto tileSide = [](int whole, int index) {
        return whole - 64 * index < 64 ? whole - 64 * index : 64;
    };
    const int across = (w + 63) / 64;
    const int down = (h + 63) / 64;
    Bytes out;
    const uint64_t width = static_cast<uint64_t>(w);
    const uint64_t height = static_cast<uint64_t>(h);
    PutText(out, "gimp xcf file");
    out.push_back(0);
    // The canvas (RGB), then property 17, compression, set to 1 (run lengths), and property 0, the end.
    PutBigWords(out, {width, height, 0, 17, 1});
    out.push_back(1);
    PutBigWords(out, {0, 0});
    // One layer, after the ends of the layer and channel lists: RGBA, named "a", with property 8, visible,
    // set to 1, since SDL_image draws only visible layers.
    const size_t layer = out.size() + 12;
    PutBigWords(out, {layer, 0, 0, width, height, 1, 2});
    PutText(out, "a");
    out.push_back(0);
    PutBigWords(out, {8, 4, 1, 0, 0});
    // Its hierarchy right after (no mask), then the one level that holds the tiles.
    const size_t hierarchy = out.size() + 8;
    PutBigWords(out, {hierarchy, 0, width, height, 4, hierarchy + 20, 0, width, height});
    const size_t firstTile = out.size() + 4 * (static_cast<size_t>(across) * down + 1);
    Bytes tiles;
    for (int ty = 0; ty < down; ++ty)
        for (int tx = 0; tx < across; ++tx) {
            const int pixels = tileSide(w, tx) * tileSide(h, ty);
            PutBig(out, firstTile + tiles.size(), 4);
            for (int channel = 0; channel < 4; ++channel) {
                tiles.push_back(127);
                PutBig(tiles, static_cast<uint64_t>(pixels), 2);
                tiles.push_back(static_cast<unsigned char>(channel == 3 ? 255 : 60 * channel + tx + ty));
            }
        }
    PutBig(out, 0, 4);
    out.insert(out.end(), tiles.begin(), tiles.end());
    return out;
}

// An XPM of `colours` colours and `perPixel` characters a pixel, as its writers lay it out: one string a
// line in a C array.
inline std::string MakeXpmText(int w, int h, int colours, int perPixel)
{
    const auto key = [perPixel](int colour) {
        std::string k;
        for (int i = 0; i < perPixel; ++i, colour /= 26)
            k.push_back(static_cast<char>('a' + colour % 26));
        return k;
    };
    std::string out = "/* XPM */\nstatic char *picture[] = {\n\"" + std::to_string(w) + " " +
                      std::to_string(h) + " " + std::to_string(colours) + " " + std::to_string(perPixel) +
                      "\",\n";
    for (int c = 0; c < colours; ++c)
        out += "\"" + key(c) + " c #" + std::to_string(100000 + 7 * c) + "\",\n";
    for (int y = 0; y < h; ++y) {
        out += "\"";
        for (int x = 0; x < w; ++x)
            out += key((x + y) % colours);
        out += y + 1 < h ? "\",\n" : "\"\n};\n";
    }
    return out;
}

inline Bytes MakeXpm(int w, int h, int colours, int perPixel)
{
    const std::string text = MakeXpmText(w, h, colours, perPixel);
    return Bytes(text.begin(), text.end());
}

// An 8-bit PCX with a 256-colour palette, each row in runs of at most 63 bytes.
inline Bytes MakePcx(int w, int h)
{
    Bytes out;
    PutBytes(out, {10, 5, 1, 8});
    PutLE(out, 0, 4);
    PutLE(out, static_cast<uint64_t>(w - 1), 2);
    PutLE(out, static_cast<uint64_t>(h - 1), 2);
    PutLE(out, 72, 2);
    PutLE(out, 72, 2);
    out.insert(out.end(), 49, 0);
    out.push_back(1);
    const int rowBytes = w + (w % 2);
    PutLE(out, static_cast<uint64_t>(rowBytes), 2);
    PutLE(out, 1, 2);
    out.insert(out.end(), 58, 0);
    for (int y = 0; y < h; ++y)
        for (int left = rowBytes; left > 0; left -= 63)
            PutBytes(out, {0xc0 | (left < 63 ? left : 63), y * 3});
    out.push_back(12);
    for (int i = 0; i < 256; ++i)
        PutBytes(out, {i, 255 - i, i / 2});
    return out;
}

// An ILBM of 8 bit planes with a 256-colour map and its rows packed with ByteRun1.
inline Bytes MakeLbm(int w, int h)
{
    const int rowBytes = (w + 15) / 16 * 2;
    Bytes body;
    for (int y = 0; y < h; ++y)
        for (int plane = 0; plane < 8; ++plane)
            for (int left = rowBytes; left > 0; left -= 128)
                PutBytes(body, {257 - (left < 128 ? left : 128), (y >> plane) & 1 ? 0xff : 0});
    Bytes chunks;
    PutText(chunks, "BMHD");
    PutBig(chunks, 20, 4);
    PutBig(chunks, static_cast<uint64_t>(w), 2);
    PutBig(chunks, static_cast<uint64_t>(h), 2);
    PutBig(chunks, 0, 4);
    PutBytes(chunks, {8, 0, 1, 0, 0, 0, 1, 1});
    PutBig(chunks, static_cast<uint64_t>(w), 2);
    PutBig(chunks, static_cast<uint64_t>(h), 2);
    PutText(chunks, "CMAP");
    PutBig(chunks, 768, 4);
    for (int i = 0; i < 256; ++i)
        PutBytes(chunks, {i, i / 2, 255 - i});
    PutText(chunks, "BODY");
    PutBig(chunks, body.size(), 4);
    chunks.insert(chunks.end(), body.begin(), body.end());
    if (body.size() % 2)
        chunks.push_back(0);
    Bytes out;
    PutText(out, "FORM");
    PutBig(out, 4 + chunks.size(), 4);
    PutText(out, "ILBM");
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

// A 32-bit icon (kind 1) or cursor (kind 2) of one image, with its AND mask.
inline Bytes MakeIco(int kind, int w, int h)
{
    const int maskRow = (w + 31) / 32 * 4;
    Bytes image;
    PutLE(image, 40, 4);
    PutLE(image, static_cast<uint64_t>(w), 4);
    PutLE(image, static_cast<uint64_t>(2 * h), 4);
    PutLE(image, 1, 2);
    PutLE(image, 32, 2);
    image.insert(image.end(), 24, 0);
    for (int i = 0; i < w * h; ++i)
        PutBytes(image, {i, 2 * i, 3 * i, 255});
    image.insert(image.end(), static_cast<size_t>(maskRow) * h, 0);
    Bytes out;
    PutLE(out, 0, 2);
    PutLE(out, static_cast<uint64_t>(kind), 2);
    PutLE(out, 1, 2);
    PutBytes(out, {w & 255, h & 255, 0, 0});
    PutLE(out, 1, 2);
    PutLE(out, 32, 2);
    PutLE(out, image.size(), 4);
    PutLE(out, 22, 4);
    out.insert(out.end(), image.begin(), image.end());
    return out;
}

inline void PutPngChunk(Bytes& out, const char* type, const Bytes& data)
{
    PutBig(out, data.size(), 4);
    const size_t start = out.size();
    PutText(out, type);
    out.insert(out.end(), data.begin(), data.end());
    PutBig(out, crc32(0, out.data() + start, static_cast<uInt>(out.size() - start)), 4);
}

// An 8-bit RGB PNG, rows unfiltered. A declared size other than 0 x 0 goes into the header in place of
// w x h, which still size the pixels.
inline Bytes MakePng(int w, int h, int declaredW = 0, int declaredH = 0)
{
    Bytes raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        for (int i = 0; i < 3 * w; ++i)
            raw.push_back(static_cast<unsigned char>(i * 5 + y));
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(size);
    compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9);
    packed.resize(size);
    Bytes header;
    PutBig(header, static_cast<uint64_t>(declaredW ? declaredW : w), 4);
    PutBig(header, static_cast<uint64_t>(declaredH ? declaredH : h), 4);
    PutBytes(header, {8, 2, 0, 0, 0});
    Bytes out;
    PutBytes(out, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'});
    PutPngChunk(out, "IHDR", header);
    PutPngChunk(out, "IDAT", packed);
    PutPngChunk(out, "IEND", {});
    return out;
}

// An XV thumbnail: a PNM-like header and one byte a pixel.
inline Bytes MakeXv(int w, int h)
{
    Bytes out;
    PutText(out, "P7 332\n#END_OF_COMMENTS\n" + std::to_string(w) + " " + std::to_string(h) + " 255\n");
    for (int i = 0; i < w * h; ++i)
        out.push_back(static_cast<unsigned char>(i * 13));
    return out;
}

// A header of a few bytes in each format SDL_image detects by its signature, each promising a picture of
// 10000 x 10000 pixels or more. The loader's header guard refuses the `guarded` ones; the decoders of the
// others fail at once by themselves.
struct FewByteLie {
    const char* format;
    bool guarded;
    Bytes bytes;
};

// Bytes [0, n) of a picture with the little-endian words at `at` set to `value`.
inline Bytes Patched(Bytes bytes, std::initializer_list<size_t> at, uint32_t value, size_t n)
{
    for (size_t offset : at)
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
    bytes.resize(n);
    return bytes;
}

inline std::vector<FewByteLie> FewByteLies()
{
    const auto one = [](int, int) { return 1; };
    // BMP: width and height at 18 and 22; compression at 30 (0: none; the maker's is 1, run lengths).
    Bytes bmp = Patched(MakeBmpRle(1, 1, 8), {18, 22}, 10000, 70);
    const Bytes bmpRle = bmp;
    bmp[30] = 0;
    // Icons and cursors: the image's own header follows the 22-byte directory.
    const auto icon = [](int kind) {
        return Patched(Patched(MakeIco(kind, 2, 2), {26}, 10000, 70), {30}, 20000, 70);
    };
    Bytes pcx = MakePcx(2, 2);
    pcx[8] = pcx[10] = 0x7f; // x and y maxima of 16255
    pcx[9] = pcx[11] = 0x3f;
    pcx.resize(130);
    Bytes lbm = MakeLbm(16, 1);
    lbm[20] = lbm[22] = 0x3e; // 16000 x 16000, big-endian
    lbm[21] = lbm[23] = 0x80;
    Bytes webp;
    PutText(webp, "RIFF");
    PutLE(webp, 30, 4);
    PutText(webp, "WEBPVP8 ");
    PutLE(webp, 18, 4);
    PutBytes(webp, {0x10, 0x02, 0x00, 0x9d, 0x01, 0x2a, 0xff, 0x3f, 0xff, 0x3f}); // 16383 x 16383
    webp.insert(webp.end(), 8, 0);
    Bytes xcf;
    PutText(xcf, "gimp xcf file");
    xcf.push_back(0);
    PutBigWords(xcf, {16000, 16000, 0, 0, 0, 0, 0, 0});
    Bytes xpm;
    PutText(xpm, "/* XPM */\n\"16000 16000 1 1\",\n\"a c #000000\",\n};\n");
    Bytes xv;
    PutText(xv, "P7 332\n#END_OF_COMMENTS\n16000 16000 255\n");
    xv.insert(xv.end(), 8, 1);
    // The headers of a 16000 x 16000 JPEG and the first 8 bytes of its scan, of some 8 MB at the least.
    Bytes jpeg = MakeJpeg(16000, 16000, 1);
    jpeg.resize(138 + 8);
    return {
        {"BMP", true, bmp},
        {"BMP, run lengths", true, bmpRle},
        {"CUR", false, icon(2)},
        {"GIF", true, MakeGif(1, 1, one, 16000, 16000)},
        {"ICO", false, icon(1)},
        {"JPEG", true, jpeg},
        {"LBM", false, lbm},
        {"PCX", false, pcx},
        {"PNG", false, MakePng(2, 2, 16000, 16000)},
        // The 12 bytes a long fuzz run found: separators that are not white space.
        {"PNM", true, {0x50, 0x33, 0x80, 0x37, 0x33, 0x80, 0x80, 0x36, 0x36, 0x80, 0x3d, 0xf3}},
        {"TIFF", true, MakeTiff(2, 2, 1, 32773, 16000, 16000)},
        {"WEBP", false, webp},
        {"XCF", true, xcf},
        {"XPM", true, xpm},
        {"XV", false, xv},
    };
}
