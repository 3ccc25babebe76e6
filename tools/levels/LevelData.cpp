// Level file encoding: every word 32-bit little-endian, whatever the host's byte order.
#include "LevelData.h"

#include <cstdio>

void Level::Resize(int32_t columns)
{
    width = columns;
    background.assign(static_cast<size_t>(3 * columns), 0);
    main.assign(static_cast<size_t>(12 * columns), 0);
    front.assign(static_cast<size_t>(12 * columns), 0);
}

bool IsSolidCode(int32_t code)
{
    return code >= 1 && code <= 15;
}
bool IsPlatformCode(int32_t code)
{
    return code >= 16 && code <= 39;
}
bool IsEnemyCode(int32_t code)
{
    return code >= 54 && code <= 62;
}
bool IsObjectCode(int32_t code)
{
    return (code >= 40 && code <= 45) || IsEnemyCode(code);
}

static void PutWord(std::vector<uint8_t>& out, int32_t value)
{
    const uint32_t u = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>((u >> shift) & 0xffu));
}

static int32_t GetWord(const std::vector<uint8_t>& in, size_t offset)
{
    uint32_t u = 0;
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | in[offset + static_cast<size_t>(i)];
    return static_cast<int32_t>(u);
}

std::vector<uint8_t> EncodeLevel(const Level& level)
{
    std::vector<uint8_t> out;
    out.reserve(4 + 108 * static_cast<size_t>(level.width));
    PutWord(out, level.width);
    for (const std::vector<int32_t>* layer : {&level.background, &level.main, &level.front})
        for (int32_t code : *layer)
            PutWord(out, code);
    return out;
}

bool DecodeLevel(const std::vector<uint8_t>& bytes, Level& level, std::string& error)
{
    if (bytes.size() < 4) {
        error = "file too short for the width word";
        return false;
    }
    const int32_t width = GetWord(bytes, 0);
    if (width < 2 || width % 2 != 0) {
        error = "width " + std::to_string(width) + " is not an even number of at least 2";
        return false;
    }
    const size_t need = 4 + 108 * static_cast<size_t>(width);
    if (bytes.size() < need) {
        error = "file has " + std::to_string(bytes.size()) + " bytes, a width of " + std::to_string(width) +
                " needs " + std::to_string(need);
        return false;
    }
    level.Resize(width);
    size_t offset = 4;
    for (std::vector<int32_t>* layer : {&level.background, &level.main, &level.front})
        for (int32_t& code : *layer) {
            code = GetWord(bytes, offset);
            offset += 4;
        }
    return true;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bytes.clear();
    uint8_t buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}
