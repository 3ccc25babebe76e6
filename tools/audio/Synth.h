// Renders the parsed sources into 44100 Hz stereo sample buffers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AudioSource.h"

constexpr int kSampleRate = 44100;

struct StereoBuffer {
    std::vector<float> left, right; // -1..1

    size_t Frames() const { return left.size(); }
    void Resize(size_t frames)
    {
        left.assign(frames, 0.0f);
        right.assign(frames, 0.0f);
    }
    bool IsMono() const { return left == right; }
    float Peak() const;
};

// Sums tones into a dry bus and two send buses, then adds the echo and the reverb.
class Mixer {
  public:
    explicit Mixer(size_t frames);

    // One tone starting at startSec, pitch swept from freq0 to freq1, held holdSec before its release.
    void AddTone(const Tone& t, double startSec, double freq0, double freq1, double holdSec, double velocity,
                 uint32_t seed);
    // Places the events of the named patterns one after another from startSec; returns the end in seconds.
    double AddPatterns(const AudioSource& src, const Song& song, const std::vector<std::string>& patterns,
                       double startSec);
    StereoBuffer Finish(const Song& song);

  private:
    StereoBuffer dry;
    std::vector<float> echoSend, reverbSend; // mono
    uint32_t seedCounter = 1;
};

// The song's pieces in its order, normalised together so that intro and loop sound at one level.
std::vector<StereoBuffer> RenderPieces(const AudioSource& src);
StereoBuffer RenderEffect(const AudioSource& src, const Effect& e);
// Length in seconds of the piece as the grid gives it.
double PieceSeconds(const Song& song, const Piece& p);
