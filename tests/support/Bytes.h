// Whole files written by the tests, with a failure recorded when the write goes wrong.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/FileBytes.h"

template <typename Buffer> void WriteFile(const std::string& path, const Buffer& bytes)
{
    FILE* fp = std::fopen(path.c_str(), "wb");
    ASSERT_NE(fp, nullptr) << path;
    if (!bytes.empty()) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), fp), bytes.size()) << path;
    }
    std::fclose(fp);
}

// A braced list ({} or {3, 0, 'a'}) deduces no template, so it lands here.
inline void WriteFile(const std::string& path, const Bytes& bytes)
{
    WriteFile<Bytes>(path, bytes);
}
