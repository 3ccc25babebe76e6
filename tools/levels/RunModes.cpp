// The run finder's modes: the whole game, and the replay, trace, macro listing and picture of one run.
#include "RunModes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <GL/gl.h>
#include "PlaySnapshot.h"
#include "RunRandom.h"
#include "RunScript.h"
#include "RunSearch.h"
#include "RunWatch.h"
#include "game/Brumfeld.h"
#include "world/Player.h"

namespace {

// The menu acts on a key only after a step without one: Enter opens the level page, Enter takes entry 0.
const unsigned kMenuStart[] = {0, KEY_ENTER, 0, KEY_ENTER, 0};

// A pending change of state counts as not in play, even while iGameState still says play.
bool InPlayAt(int level)
{
    return iGameState == STATE_PLAY && iLevel == level && iNextState == NEXT_NONE;
}

// Whether the run in path still finishes the level that has just started with skip draws made; the game
// is left where it was.
bool RunHolds(GameDriver& game, const std::string& path, int level, long skip, RunScript& run)
{
    std::string error, why;
    // The skip must match because the same keys meet other random numbers from another point in
    // the sequence: a run saved with skip 1234 is refused when 1240 draws were made. By then run
    // already holds the file's contents, so the caller must reset it.
    if (!ReadRunScript(path, run, error) || run.level != level || run.skip != skip)
        return false;
    PlaySnapshot begin;
    begin.Save();
    const bool holds = ReplayRun(game, run, why);
    begin.Restore();
    return holds;
}

// Steps on to the first step of play at level; the draws made before it, or -1 when it does not start.
long WaitForLevel(GameDriver& game, int level)
{
    long skip = RandomDraws();
    // The count is taken before each step, so the draws of the step that starts the level are left
    // out: if that step moves the count from 100 to 130, the answer is 100. The limit of 2000
    // steps ends the wait when the level never comes.
    for (int i = 0; i < 2000 && !InPlayAt(level); ++i) {
        skip = RandomDraws();
        game.Step(0);
    }
    return InPlayAt(level) ? skip : -1;
}

} // namespace

int GameMode(GameDriver& game, const ModeArgs& args)
{
    const std::string& dir = args[0];
    RunSearch search(game);
    // Seeding sets the draw count to 0, so each level's skip is counted from the same point that
    // StartRun seeds from.
    srand(1);
    for (unsigned keys : kMenuStart)
        game.Step(keys);
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        const long skip = WaitForLevel(game, level);
        if (skip < 0) {
            std::fprintf(stderr, "level %d did not start\n", level);
            return 1;
        }
        const std::string path = dir + "/L" + std::to_string(level) + ".run";
        RunScript run;
        const bool holds = RunHolds(game, path, level, skip, run);
        if (!holds) {
            // Drops what RunHolds read from a file that did not hold, so that the search gets no
            // old keys.
            run = RunScript();
            run.level = level;
            run.skip = skip;
            if (!search.FindLevelRun(run)) {
                std::ofstream(path + ".stuck") << FormatRunScript(run);
                return 1;
            }
        }
        std::string why;
        // A run that holds is played again too: RunHolds put the game back at the level's start,
        // and this replay is what carries it on to the next level.
        if (!ReplayRun(game, run, why)) {
            std::fprintf(stderr, "level %d: the run found does not replay: %s\n", level, why.c_str());
            return 1;
        }
        run.draws = RandomDraws();
        std::ofstream(path) << FormatRunScript(run);
        std::fprintf(stderr, "level %d: %s, %zu steps\n", level, holds ? "run holds" : "new run",
                     run.keys.size());
    }
    for (int i = 0; i < 3000 && iGameState != STATE_MENU; ++i)
        game.Step(0);
    std::fprintf(stderr, "%s\n",
                 iGameState == STATE_MENU ? "back in the menu after the victory screen" : "no menu");
    return iGameState == STATE_MENU ? 0 : 1;
}

int ReplayMode(GameDriver& game, const ModeArgs& args)
{
    RunScript run;
    if (!StartRun(game, args[0], run))
        return 1;
    std::string why;
    const bool ok = ReplayRun(game, run, why);
    std::printf("level %d: %s\n", run.level, ok ? "finished" : why.c_str());
    return ok ? 0 : 1;
}

int TraceMode(GameDriver& game, const ModeArgs& args)
{
    RunScript run;
    if (!StartRun(game, args[0], run))
        return 1;
    // Text that is not a number gives 0, which prints from the first step.
    const size_t from = args.size() > 1 ? static_cast<size_t>(std::atol(args[1].c_str())) : 0;
    for (size_t i = 0; i < run.keys.size() + 60; ++i) {
        const unsigned keys = i < run.keys.size() ? run.keys[i] : 0u;
        game.Step(keys);
        const Player& p = Player::I;
        if (i >= from)
            std::printf("%zu %s x %.1f y %.1f v %.1f boost %.2f health %d lives %d next %d\n", i,
                        runscript::KeyName(keys).c_str(), p.fX, p.fY, p.fVSpeed, p.fRunBoost, p.iHealth,
                        p.iLives, iNextState);
    }
    return 0;
}

int MacrosMode(GameDriver& game, const ModeArgs& args)
{
    RunScript run;
    if (!StartRun(game, args[0], run))
        return 1;
    // The keys are played without asking whether the level is finished, so an unfinished run can
    // be examined too.
    for (unsigned keys : run.keys)
        game.Step(keys);
    RunSearch(game).ListMacros();
    return 0;
}

int ShotMode(GameDriver& game, const ModeArgs& args)
{
    RunScript run;
    if (!StartRun(game, args[0], run))
        return 1;
    // STEP counts the steps played: 0 draws the level's start, 10 plays keys 0 to 9, and a number
    // past the run's end stops at its last key.
    const size_t stop = std::min(run.keys.size(), static_cast<size_t>(std::atol(args[1].c_str())));
    for (size_t i = 0; i < stop; ++i)
        game.Step(run.keys[i]);
    game.Frame(0.001f, 0, true);
    std::vector<unsigned char> pixels(640 * 480 * 3);
    // A row is 640 * 3 = 1920 bytes, a multiple of OpenGL's default row alignment of 4, so the
    // rows arrive without padding and fit the buffer exactly.
    glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    std::ofstream out(args[2], std::ios::binary);
    out << "P6\n640 480\n255\n";
    // OpenGL returns the bottom row first and a PPM begins with the top one, so the rows are
    // written from 479 down to 0.
    for (int y = 479; y >= 0; --y)
        out.write(reinterpret_cast<const char*>(&pixels[static_cast<size_t>(y) * 640 * 3]), 640 * 3);
    return 0;
}
