// Listening by numbers: level and brightness of a stretch of rendered sound, and what a pattern plays.
#pragma once

#include <cstddef>
#include <string>

#include "AudioSource.h"
#include "Synth.h"

struct Measure {
    double rmsDb = -120, peakDb = -120;
    // The sine whose sample-to-sample change is as large as the sound's: a single figure of how bright
    // it sounds, which moves with the lead's register and the drums' share.
    double brightnessHz = 0;
};

// Both channels of frames [from, to).
Measure MeasureSpan(const StereoBuffer& b, size_t from, size_t to);

// Note names of the lowest pitch sounding at each bar's first step: the chord roots as the bass plays
// them. "-" for a bar that starts with no pitched note.
std::string BarRoots(const Song& song, const Pattern& p);

// Names of the voices that play in the pattern, in the song's order.
std::string VoicesOf(const Song& song, const Pattern& p);
