// Hand-made files in memory for the tests, the fuzz targets and their seeds: byte buffers, little-endian
// words, packs. Nothing here needs GoogleTest, so the fuzz targets build them with the same code.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "shared/LittleEndian.h"

using Bytes = std::vector<unsigned char>;

// Word `index` (not byte) of a little-endian buffer; the caller keeps it inside the buffer.
inline int32_t WordAt(const Bytes& bytes, size_t index)
{
    return static_cast<int32_t>(ReadLE32(bytes.data() + 4 * index));
}

// Empty when the file cannot be opened.
inline Bytes ReadFile(const std::string& path)
{
    Bytes bytes;
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp)
        return bytes;
    int c = 0;
    while ((c = std::fgetc(fp)) != EOF)
        bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(fp);
    return bytes;
}

inline Bytes ToBytes(const std::string& s)
{
    return Bytes(s.begin(), s.end());
}

// The first n bytes, or all of them when there are fewer.
inline Bytes Prefix(const Bytes& bytes, size_t n)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<long>(std::min(n, bytes.size())));
}

// One directory entry as it stands in a pack file; the name field is taken as 32 raw bytes.
struct RawEntry {
    std::string name;
    uint32_t size;
    uint32_t location;
    uint32_t reserved = 0;
};

// The count word, the entries and the data, exactly as given, so a test can state any lie a file may tell.
inline Bytes PackBytes(uint32_t count, const std::vector<RawEntry>& entries, const Bytes& data)
{
    Bytes out;
    PutLE32(out, count);
    for (const RawEntry& e : entries) {
        Bytes name(32, 0);
        std::copy(e.name.begin(), e.name.begin() + std::min<size_t>(e.name.size(), 32), name.begin());
        out.insert(out.end(), name.begin(), name.end());
        PutLE32(out, e.size);
        PutLE32(out, e.location);
        PutLE32(out, e.reserved);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Member name and bytes, in pack order.
using PackMembers = std::vector<std::pair<std::string, Bytes>>;

// A well-formed pack: names cut to 31 characters and ended by a NUL, data stored back to back in member
// order.
inline Bytes PackOf(const PackMembers& members)
{
    std::vector<RawEntry> entries;
    Bytes data;
    for (const auto& m : members) {
        entries.push_back({m.first.substr(0, 31), static_cast<uint32_t>(m.second.size()),
                           static_cast<uint32_t>(data.size())});
        data.insert(data.end(), m.second.begin(), m.second.end());
    }
    return PackBytes(static_cast<uint32_t>(members.size()), entries, data);
}
