// WAV by hand, Ogg Vorbis through libvorbisenc.
#include "AudioFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <vorbis/vorbisenc.h>
#include "shared/LittleEndian.h"

namespace {

// Turns a float stereo buffer into a WAV or Ogg Vorbis file. Both writers build the whole file in
// memory and hand it to WriteAll, so an encoder that cannot be set up leaves no file behind. For
// WAV, samples are clamped to -1..1 and scaled by 32767, which makes the two ends symmetric. For
// Ogg, the samples go through VorbisEncoder in blocks, from analysis to packets to pages.
int16_t ToPcm(float v)
{
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

bool WriteAll(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; it also reports
    // data that could not be flushed.
    return std::fclose(f) == 0 && ok;
}

// Owns the encoder's state for one file; torn down in reverse order of set-up.
struct VorbisEncoder {
    // The members start zeroed because WriteOgg can return before they are all set up, and the
    // destructor still clears each of them.
    vorbis_info vi{};
    vorbis_comment vc{};
    vorbis_dsp_state vd{};
    vorbis_block vb{};
    ogg_stream_state os{};
    std::vector<unsigned char> bytes;

    VorbisEncoder() { vorbis_info_init(&vi); }
    ~VorbisEncoder()
    {
        // The block and the analysis state refer to vi, so vi is cleared last.
        ogg_stream_clear(&os);
        vorbis_block_clear(&vb);
        vorbis_dsp_clear(&vd);
        vorbis_comment_clear(&vc);
        vorbis_info_clear(&vi);
    }
    void Page(const ogg_page& og)
    {
        // The page points into the stream's own buffers, which later calls reuse, so its bytes are
        // copied at once.
        bytes.insert(bytes.end(), og.header, og.header + og.header_len);
        bytes.insert(bytes.end(), og.body, og.body + og.body_len);
    }
    // Takes every block that the analysis has ready and moves it on as packets. pageout hands over
    // a page once it is full, so the rest waits in the stream for the next call or the final
    // flush.
    void Drain()
    {
        ogg_packet op;
        ogg_page og;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og))
                    Page(og);
            }
        }
    }
};

} // namespace

bool WriteWav(const std::string& path, const StereoBuffer& b)
{
    const uint32_t channels = b.IsMono() ? 1 : 2;
    // Two bytes per sample: one second of stereo is 44100 * 2 * 2 = 176400 bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(b.Frames() * channels * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8 bytes, so it is the 44-byte header less 8, plus the data.
    PutLE(out, 36 + dataBytes, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutLE(out, 16, 4);
    PutLE(out, 1, 2); // PCM
    PutLE(out, channels, 2);
    PutLE(out, kSampleRate, 4);
    PutLE(out, kSampleRate * channels * 2, 4);
    PutLE(out, channels * 2, 2);
    PutLE(out, 16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutLE(out, dataBytes, 4);
    for (size_t i = 0; i < b.Frames(); ++i) {
        // The cast to unsigned keeps the two's complement bits, so -1 is stored as FF FF. Left
        // comes before right in each frame.
        PutLE(out, static_cast<uint16_t>(ToPcm(b.left[i])), 2);
        if (channels == 2)
            PutLE(out, static_cast<uint16_t>(ToPcm(b.right[i])), 2);
    }
    return WriteAll(path, out);
}

bool WriteOgg(const std::string& path, const StereoBuffer& b, double quality)
{
    VorbisEncoder enc;
    if (vorbis_encode_init_vbr(&enc.vi, 2, kSampleRate, static_cast<float>(quality)) != 0)
        return false;
    vorbis_comment_init(&enc.vc);
    vorbis_comment_add_tag(&enc.vc, "ENCODER", "pelmo_audio");
    vorbis_analysis_init(&enc.vd, &enc.vi);
    vorbis_block_init(&enc.vd, &enc.vb);
    ogg_stream_init(&enc.os, 0x50454c4d); // fixed serial: the same source gives the same file

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&enc.vd, &enc.vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&enc.os, &header);
    ogg_stream_packetin(&enc.os, &comments);
    ogg_stream_packetin(&enc.os, &codebooks);
    ogg_page og;
    // Flushing forces the headers out even on a part-filled page, so that the audio starts on a
    // fresh one.
    while (ogg_stream_flush(&enc.os, &og))
        enc.Page(og);

    const size_t block = 4096;
    for (size_t at = 0; at < b.Frames(); at += block) {
        // The last block takes what remains: 10000 frames go in as 4096, 4096 and 1808.
        const size_t n = std::min(block, b.Frames() - at);
        float** in = vorbis_analysis_buffer(&enc.vd, static_cast<int>(n));
        std::copy(b.left.begin() + at, b.left.begin() + at + n, in[0]);
        std::copy(b.right.begin() + at, b.right.begin() + at + n, in[1]);
        vorbis_analysis_wrote(&enc.vd, static_cast<int>(n));
        enc.Drain();
    }
    // A count of 0 tells the encoder that the sound has ended; it then releases the blocks it held
    // back, and the flush below writes the last unfilled page.
    vorbis_analysis_wrote(&enc.vd, 0);
    enc.Drain();
    while (ogg_stream_flush(&enc.os, &og))
        enc.Page(og);
    return WriteAll(path, enc.bytes);
}
