// 32-bit little-endian words, the one byte order of every file the game and its tools read and write.
#pragma once

#include <cstdint>

// The word at p, whatever the host's byte order; the caller keeps four bytes readable there.
inline uint32_t ReadLE32(const void* p)
{
    const unsigned char* b = static_cast<const unsigned char*>(p);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// Appends the low `count` bytes of v, lowest first. Buffer is any container of bytes or chars.
template <typename Buffer> void PutLE(Buffer& out, uint64_t v, int count)
{
    for (int i = 0; i < count; ++i)
        out.push_back(static_cast<typename Buffer::value_type>((v >> (8 * i)) & 0xFF));
}

template <typename Buffer> void PutLE32(Buffer& out, uint32_t v)
{
    PutLE(out, v, 4);
}

template <typename Buffer> void PutLE16(Buffer& out, unsigned v)
{
    PutLE(out, v, 2);
}
