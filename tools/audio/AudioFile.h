// Writers of the rendered sound: 16-bit PCM WAV and Ogg Vorbis.
#pragma once

#include <string>

#include "Synth.h"

// Mono when both sides are the same, else stereo; 44100 Hz, 16-bit little-endian PCM.
bool WriteWav(const std::string& path, const StereoBuffer& b);
// Stereo 44100 Hz Ogg Vorbis at the given VBR quality (-0.1 to 1).
bool WriteOgg(const std::string& path, const StereoBuffer& b, double quality);
