// Bad files made by hand for the hostile-input tests: sounds and music made whole and then cut, and
// members of the default packs when they are built.
#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "AudioFile.h"
#include "frame/FrameTestUtil.h"
#include "frame/PackManager.h"

// A second of a chord that changes, so that the encoder has real music to spread over many pages.
inline StereoBuffer Tune(double seconds)
{
    StereoBuffer b;
    b.Resize(static_cast<size_t>(seconds * kSampleRate));
    for (size_t i = 0; i < b.Frames(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double f = 220.0 * (1.0 + std::floor(t * 8.0) / 8.0);
        b.left[i] = static_cast<float>(0.3 * std::sin(2 * M_PI * f * t));
        b.right[i] = static_cast<float>(0.3 * std::sin(2 * M_PI * 1.5 * f * t));
    }
    return b;
}

// Writes the buffer with the data tool's own writers and hands back the file's bytes.
inline Bytes Encoded(const StereoBuffer& b, bool ogg)
{
    const std::string path = ogg ? "made.ogg" : "made.wav";
    const bool written = ogg ? WriteOgg(path, b, 0.3) : WriteWav(path, b);
    EXPECT_TRUE(written) << path;
    Bytes bytes = ReadFile(path);
    std::remove(path.c_str());
    return bytes;
}

// The bytes of a member of a default pack in the build's Data/, or nothing when the pack or member is not
// built (yet).
inline Bytes DefaultMember(const std::string& pack, const std::string& name)
{
    PackManager reader;
    Bytes bytes;
    const std::string path = std::string(PELMO_BINARY_DIR) + "/Data/" + pack;
    if (!reader.OpenPackFile(path.c_str()))
        return bytes;
    const int size = reader.GetSizeByName(name.c_str());
    const char* data = reader.GetDataByName(name.c_str());
    if (data && size > 0)
        bytes.assign(data, data + size);
    reader.ClosePackFile();
    return bytes;
}
