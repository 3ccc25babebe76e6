// pelmo_levelrun: finds input runs that finish levels, and replays them, through the real game (under Xvfb).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include "RunModes.h"
#include "RunRandom.h"
#include "game/GameDriver.h"

namespace {

struct Mode {
    const char* name;
    const char* words; // what follows the name
    const char* what;
    size_t minArgs;
    size_t maxArgs;
    int (*run)(GameDriver& game, const ModeArgs& args);
};

// One row per mode; the usage text is made from these rows.
// clang-format off
const Mode kModes[] = {
    {"game", "RUNDIR", "the whole game: keeps each RUNDIR/L<n>.run that holds, finds the others", 1, 1, GameMode},
    {"replay", "RUNFILE", "plays one run and says how it ends", 1, 1, ReplayMode},
    {"trace", "RUNFILE [FROM]", "the player after each step, from step FROM on", 1, 2, TraceMode},
    {"macros", "RUNFILE", "how each macro of the search fares after the run", 1, 1, MacrosMode},
    {"shot", "RUNFILE STEP OUT.ppm", "the frame drawn after that step", 3, 3, ShotMode},
};
// clang-format on

const Mode* FindMode(int argc, char** argv)
{
    if (argc < 2)
        return nullptr;
    const size_t count = static_cast<size_t>(argc - 2);
    for (const Mode& mode : kModes)
        if (std::strcmp(argv[1], mode.name) == 0 && count >= mode.minArgs && count <= mode.maxArgs)
            return &mode;
    return nullptr;
}

void PrintUsage()
{
    const char* lead = "usage:";
    for (const Mode& mode : kModes) {
        const std::string command = std::string(mode.name) + " " + mode.words;
        std::fprintf(stderr, "%s pelmo_levelrun %-27s %s\n", lead, command.c_str(), mode.what);
        lead = "      ";
    }
}

} // namespace

int main(int argc, char** argv)
{
    const Mode* mode = FindMode(argc, argv);
    if (!mode) {
        PrintUsage();
        return 2;
    }
    if (!RandomFollowsLibrary()) {
        std::fputs("the finder's rand() does not follow the C library's sequence\n", stderr);
        return 1;
    }
    // No sound: nothing to hear, and no mixer thread.
    setenv("SDL_AUDIODRIVER", "none", 1);
    GameDriver game;
    game.Step();
    return mode->run(game, ModeArgs(argv + 2, argv + argc));
}
