// Writes seed corpora for the fuzz targets from the default data packs.
// Usage: fuzz_seeds DATA_DIR OUT_DIR; makes OUT_DIR/pack, level, image and stored.
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include "frame/PackManager.h"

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
    unsigned char bytes[64];
    for (int i = 0; i < 16; ++i)
        for (int b = 0; b < 4; ++b)
            bytes[4 * i + b] =
                static_cast<unsigned char>((static_cast<uint32_t>(words[i]) >> (8 * b)) & 0xFF);
    WriteFile(dir + "/stored/seed.qsv", bytes, sizeof(bytes));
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
            const char* kind = EndsWith(member, ".qlv")   ? "level"
                               : EndsWith(member, ".tga") ? "image"
                                                          : nullptr;
            if (!kind)
                continue;
            const int size = pack->GetSizeByIndex(i);
            const char* bytes = pack->GetDataByIndex(i);
            if (bytes && WriteFile(out + "/" + kind + "/" + member, bytes, size))
                ++members;
        }
        pack->ClosePackFile();
    }
    std::printf("fuzz seeds: %d members from %s\n", members, data.c_str());
    return 0;
}
