// Level file encoding: every word 32-bit little-endian, whatever the host's byte order.
#include "LevelData.h"

#include <cstdio>
#include "shared/LittleEndian.h"

// Clears all three layers rather than keeping old cells, so a level must be resized before it is
// filled.
void Level::Resize(int32_t columns)
{
    width = columns;
    const LevelShape shape(static_cast<size_t>(columns));
    background.assign(shape.count[0], 0);
    main.assign(shape.count[1], 0);
    front.assign(shape.count[2], 0);
}

// Writes the width, then the background, main and front layers. DecodeLevel reads in the same
// order, so the two must change together.
std::vector<uint8_t> EncodeLevel(const Level& level)
{
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(LevelFileSize(level.width)));
    PutLE32(out, static_cast<uint32_t>(level.width));
    for (const std::vector<int32_t>* layer : {&level.background, &level.main, &level.front})
        for (int32_t code : *layer)
            PutLE32(out, static_cast<uint32_t>(code));
    return out;
}

// Every check comes before Resize, so on failure the level keeps its old contents and only error
// is set. Codes are not checked here; CheckLevel does that.
bool DecodeLevel(const std::vector<uint8_t>& bytes, Level& level, std::string& error)
{
    if (bytes.size() < 4) {
        error = "file too short for the width word";
        return false;
    }
    const int32_t width = static_cast<int32_t>(ReadLE32(bytes.data()));
    if (!IsLevelWidth(width)) {
        error = "width " + std::to_string(width) + " is not an even number of at least 2";
        return false;
    }
    const size_t need = static_cast<size_t>(LevelFileSize(width));
    // Only a shortage is an error; bytes beyond the needed size are ignored.
    if (bytes.size() < need) {
        error = "file has " + std::to_string(bytes.size()) + " bytes, a width of " + std::to_string(width) +
                " needs " + std::to_string(need);
        return false;
    }
    level.Resize(width);
    // Skips the width word.
    size_t offset = 4;
    for (std::vector<int32_t>* layer : {&level.background, &level.main, &level.front})
        for (int32_t& code : *layer) {
            code = static_cast<int32_t>(ReadLE32(bytes.data() + offset));
            offset += 4;
        }
    return true;
}

// If the file cannot be opened, bytes stays as it was; after a read error it holds what was read
// so far.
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
    // fread returns 0 both at the end of the file and on an error, so only ferror tells them
    // apart, and it must be asked before the file is closed.
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

// An existing file is emptied on opening, so a failed write does not leave the old contents.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered data may reach the disk only now, so a full disk can show up first in fclose. It
    // runs even after a short write, so the file is closed either way.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}
