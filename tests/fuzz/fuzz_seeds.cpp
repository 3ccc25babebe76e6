// Writes seed corpora for the fuzz targets from the default data packs.
// Usage: fuzz_seeds DATA_DIR OUT_DIR; makes OUT_DIR/pack, level, image and stored.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <utility>
#include "frame/PackManager.h"
#include "shared/LevelFormat.h"
#include "shared/LittleEndian.h"
#include "support/Pictures.h"

static const char* const kPacks[] = {"Data1.pak", "Data2.pak",  "Data3.pak", "Data4.pak", "Data5.pak",
                                     "Data6.pak", "Levels.pak", "Sound.pak", "Music.pak"};

static bool WriteFile(const std::string& path, const void* data, size_t size)
{
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp)
        return false;
    const bool ok = size == 0 || std::fwrite(data, 1, size, fp) == size;
    return std::fclose(fp) == 0 && ok;
}

static bool EndsWith(const char* name, const char* suffix)
{
    const size_t n = std::strlen(name), s = std::strlen(suffix);
    return n >= s && std::strcmp(name + n - s, suffix) == 0;
}

static std::string ReadWhole(const std::string& path)
{
    std::string bytes;
    if (FILE* fp = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof(buffer), fp)) > 0)
            bytes.append(buffer, got);
        std::fclose(fp);
    }
    return bytes;
}

// A stored-data file for best score 1234 and level set 2, with small addends and multipliers.
static void WriteStoredSeed(const std::string& dir)
{
    int32_t words[16] = {7, 3, 9, 4, 8, 5, 3, 1, (5 + 2) * 3, 8 + 7, 4 + 7, 11, 6, 2, (11 + 1234) * 6, 5};
    Bytes bytes;
    for (int32_t word : words)
        PutLE32(bytes, static_cast<uint32_t>(word));
    WriteFile(dir + "/stored/seed.qsv", bytes.data(), bytes.size());
}

// Seeds stay small, so that each run is quick and a mutation lands in the header as often as in the pixels:
// a window of a few level columns, a corner of a picture.
static const int kSeedColumns = 32;
static const int kSeedPicture = 16;

// Columns [first, first + count) of a level: the width word, then each layer's columns in file order (a
// background column covers two tile columns).
static std::string LevelWindow(const char* level, int width, int first, int count)
{
    std::string out;
    PutLE32(out, static_cast<uint32_t>(count));
    const LevelShape shape(static_cast<size_t>(width));
    const int perColumn[3] = {kBackgroundRows, kLevelRows, kLevelRows};
    const int columns[3][2] = {{first / 2, count / 2}, {first, count}, {first, count}};
    for (int layer = 0; layer < 3; ++layer)
        out.append(level + shape.offset[layer] + 4 * perColumn[layer] * columns[layer][0],
                   4 * perColumn[layer] * columns[layer][1]);
    return out;
}

static void WriteLevelSeeds(const std::string& dir, const char* name, const char* bytes, int size)
{
    const int width = size >= 4 ? static_cast<int>(ReadLE32(bytes)) : 0;
    if (!IsLevelWidth(width) || size < LevelFileSize(width))
        return;
    const int count = width < kSeedColumns ? width : kSeedColumns;
    // The start, the middle and the end of the level, each with its own codes.
    const int firsts[3] = {0, (width / 2 - count / 2) & ~1, width - count};
    for (int i = 0; i < 3; ++i) {
        const std::string window = LevelWindow(bytes, width, firsts[i], count);
        WriteFile(dir + "/level/" + name + "." + std::to_string(i), window.data(), window.size());
    }
}

// The top-left corner of an uncompressed true-colour TGA, raw and run-length coded as one raw packet per row.
static void WritePictureSeeds(const std::string& dir, const char* name, const char* bytes, int size)
{
    const unsigned char* u = reinterpret_cast<const unsigned char*>(bytes);
    if (size < 18 || u[0] != 0 || u[1] != 0 || u[2] != 2 || (u[16] != 24 && u[16] != 32))
        return;
    const int w = u[12] | u[13] << 8, h = u[14] | u[15] << 8, depth = u[16] / 8;
    const bool topLeft = (u[17] & 0x20) != 0;
    const int side = kSeedPicture;
    if (w < side || h < side || size < 18 + w * h * depth)
        return;
    for (const bool rle : {false, true}) {
        std::string out(bytes, 18);
        out[2] = rle ? 10 : 2;
        out[12] = out[14] = static_cast<char>(side);
        out[13] = out[15] = 0;
        for (int row = 0; row < side; ++row) {
            const int y = topLeft ? row : h - side + row;
            if (rle)
                out.push_back(static_cast<char>(side - 1));
            out.append(bytes + 18 + (y * w) * depth, side * depth);
        }
        WriteFile(dir + "/image/" + name + (rle ? ".rle" : ".raw"), out.data(), out.size());
    }
}

// One small honest picture of every format and variant SDL_image detects, so that the fuzzer starts inside
// each decoder rather than having to find its signature.
static void WriteFormatSeeds(const std::string& dir)
{
    const auto stripes = [](int x, int y) { return (x + 2 * y) % 4; };
    const std::pair<const char*, Bytes> pictures[] = {
        {"p1.pbm", MakePnm('1', 6, 4)},
        {"p2.pgm", MakePnm('2', 6, 4)},
        {"p3.ppm", MakePnm('3', 6, 4)},
        {"p4.pbm", MakePnm('4', 12, 4)},
        {"p5.pgm", MakePnm('5', 6, 4)},
        {"p5-16.pgm", MakePnm('5', 6, 4, 65535)},
        {"p6.ppm", MakePnm('6', 6, 4)},
        {"rle8.bmp", MakeBmpRle(300, 3, 8)},
        {"rle4.bmp", MakeBmpRle(20, 3, 4)},
        {"stripes.gif", MakeGif(12, 8, stripes)},
        {"grey.jpg", MakeJpeg(16, 16, 1)},
        {"colour.jpg", MakeJpeg(16, 8, 3)},
        {"progressive.jpg", MakeJpeg(16, 16, 1, 0xc2)},
        {"grey.tif", MakeTiff(6, 4, 1, 1)},
        {"rgb.tif", MakeTiff(6, 4, 3, 1)},
        {"packbits.tif", MakeTiff(200, 2, 1, 32773)},
        {"deflate.tif", MakeTiff(32, 32, 1, 8)},
        {"tiles.xcf", MakeXcf(70, 66)},
        {"one.xpm", MakeXpm(6, 4, 3, 1)},
        {"two.xpm", MakeXpm(5, 3, 30, 2)},
        {"runs.pcx", MakePcx(70, 3)},
        {"planes.lbm", MakeLbm(20, 3)},
        {"icon.ico", MakeIco(1, 4, 4)},
        {"cursor.cur", MakeIco(2, 4, 4)},
        {"rgb.png", MakePng(6, 4)},
        {"thumbnail.xv", MakeXv(6, 4)},
    };
    for (const auto& picture : pictures)
        WriteFile(dir + "/image/" + picture.first, picture.second.data(), picture.second.size());
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string data = argv[1], out = argv[2];
    for (const char* sub : {"", "/pack", "/level", "/image", "/stored"})
        mkdir((out + sub).c_str(), 0755);
    WriteStoredSeed(out);
    WriteFormatSeeds(out);

    PackManager* pack = PackManager::Instance();
    int members = 0;
    for (const char* name : kPacks) {
        const std::string path = data + "/" + name;
        const std::string whole = ReadWhole(path);
        // Big packs (music) would only slow the pack target down; their directories are what matter.
        WriteFile(out + "/pack/" + name, whole.data(), whole.size() < 200000 ? whole.size() : 4 + 44 * 64);
        if (!pack->OpenPackFile(path.c_str()))
            continue;
        for (int i = 0; i < pack->GetFileAmount(); ++i) {
            char member[33] = {};
            std::memcpy(member, pack->GetNameByIndex(i), 32);
            const int size = pack->GetSizeByIndex(i);
            const char* bytes = pack->GetDataByIndex(i);
            if (!bytes)
                continue;
            if (EndsWith(member, ".qlv"))
                WriteLevelSeeds(out, member, bytes, size);
            else if (EndsWith(member, ".tga"))
                WritePictureSeeds(out, member, bytes, size);
            else
                continue;
            ++members;
        }
        pack->ClosePackFile();
    }
    std::printf("fuzz seeds: %d members from %s\n", members, data.c_str());
    return 0;
}
