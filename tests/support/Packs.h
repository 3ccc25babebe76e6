// Pack files for the tests: raw directories for damaged packs, whole packs written by hand or by the
// game's own writer.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "frame/PackManager.h"
#include "support/Bytes.h"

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

// Written by hand, so that a test of another part does not rest on the pack writer.
inline void WritePack(const std::string& path, const PackMembers& members)
{
    WriteFile(path, PackOf(members));
}

// The loose files named, from the working directory, packed by hand; none may be empty or missing.
inline void WritePackOfFiles(const std::string& path, const std::vector<std::string>& names)
{
    PackMembers members;
    for (const std::string& name : names) {
        members.push_back({name, ReadFile(name)});
        ASSERT_FALSE(members.back().second.empty()) << name;
    }
    WritePack(path, members);
}

// Through the game's own writer: each member is written as a loose file in the working directory first.
inline void WritePackWithWriter(const std::string& path, const PackMembers& members)
{
    PackManager& pack = PackManager::I;
    pack.CreateNewPackFile();
    for (const auto& member : members) {
        ASSERT_NO_FATAL_FAILURE(WriteFile(member.first, member.second));
        ASSERT_TRUE(pack.AddFile(member.first.c_str())) << member.first;
    }
    ASSERT_TRUE(pack.ProcessPackFile(path.c_str())) << path;
}
