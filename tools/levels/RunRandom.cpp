// The process's rand() and srand(), in place of the C library's, with a state that can be kept.
#include "RunRandom.h"

#include <cstdlib>

namespace {

RandomState gRandom;

} // namespace

extern "C" int rand() noexcept
{
    ++gRandom.draws;
    uint32_t& f = reinterpret_cast<uint32_t&>(gRandom.words[gRandom.front]);
    f += static_cast<uint32_t>(gRandom.words[gRandom.rear]);
    const int result = static_cast<int>(f >> 1);
    gRandom.front = (gRandom.front + 1) % 31;
    gRandom.rear = (gRandom.rear + 1) % 31;
    return result;
}

extern "C" void srand(unsigned seed) noexcept
{
    int32_t word = seed == 0 ? 1 : static_cast<int32_t>(seed);
    gRandom.words[0] = word;
    for (int i = 1; i < 31; ++i) {
        const int32_t hi = word / 127773;
        const int32_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0)
            word += 2147483647;
        gRandom.words[i] = word;
    }
    gRandom.front = 3;
    gRandom.rear = 0;
    // The library discards the first 310 results of a seed; they are not draws of the game.
    for (int i = 0; i < 310; ++i)
        rand();
    gRandom.draws = 0;
}

RandomState SaveRandom()
{
    return gRandom;
}

void RestoreRandom(const RandomState& state)
{
    gRandom = state;
}

long RandomDraws()
{
    return gRandom.draws;
}

bool RandomFollowsLibrary()
{
    srand(1);
    srandom(1);
    for (int i = 0; i < 1000; ++i)
        if (rand() != static_cast<int>(random()))
            return false;
    return true;
}
