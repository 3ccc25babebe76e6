// The process's rand() and srand(): the C library's sequence, written here so that the run finder can keep
// its state and put it back, and count the draws.
#pragma once

#include <cstdint>

// The additive feedback generator of the C library's random(): 31 words and two taps.
struct RandomState {
    int32_t words[31] = {};
    int front = 3;
    int rear = 0;
    long draws = 0; // rand() calls since the last srand(); a run says where its level starts by this count
};

RandomState SaveRandom();
void RestoreRandom(const RandomState& state);
long RandomDraws();

// Whether rand() gives the C library's random() sequence, the one the game gets without the finder. Seeds
// both; call it before a mode seeds.
bool RandomFollowsLibrary();
