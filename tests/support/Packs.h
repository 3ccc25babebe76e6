// Pack files written for the tests, by hand (their bytes come from FileBytes.h) or by the game's own
// writer.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/PackManager.h"
#include "support/Bytes.h"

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
