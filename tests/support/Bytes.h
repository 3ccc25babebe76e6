// Byte buffers for the tests' hand-made files: little-endian words, and whole files written and read.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// Buffer is Bytes or std::string; both are filled a byte at a time.
template <typename Buffer> void PutLE32(Buffer& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<typename Buffer::value_type>((v >> (8 * i)) & 0xFF));
}

template <typename Buffer> void PutLE16(Buffer& out, unsigned v)
{
    out.push_back(static_cast<typename Buffer::value_type>(v & 0xFF));
    out.push_back(static_cast<typename Buffer::value_type>((v >> 8) & 0xFF));
}

// Word `index` (not byte) of a little-endian buffer; the caller keeps it inside the buffer.
inline int32_t WordAt(const Bytes& bytes, size_t index)
{
    const size_t at = 4 * index;
    return static_cast<int32_t>(bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
                                static_cast<uint32_t>(bytes[at + 3]) << 24);
}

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
