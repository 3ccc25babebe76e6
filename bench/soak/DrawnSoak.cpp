// Long-run soak of the game as a player sees it: the main menu and play, drawn frame by frame at their real
// pace, with the process's memory each minute. The step soak (Soak.cpp) runs the game's steps without
// drawing, so it cannot see what drawing costs, in the game or in the GL driver.
//
// Each scene runs in a child process of its own, so its memory figure is its own; --jobs of them run at
// once. A frame is what the game's main loop runs: the events, FrameMove with the real time since the last
// frame, Render, the buffer swap and a sleep of 1 ms. In play the player walks right and left with hops on
// the chosen level, its lives and health held up so that play goes on. Run from the build directory under
// Xvfb, pinned to a few cores, since llvmpipe starts a thread for each core it may use:
//     xvfb-run -a -s '-screen 0 1024x768x24 -noreset' taskset -c 0,1 ./bench/soak/pelmo_drawn_soak
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "BenchSupport.h"
#include "SDL.h"
#include "game/GameDriver.h"
#include "world/Player.h"

namespace {

using Clock = std::chrono::steady_clock;

const double STEP_SECONDS = 0.02;
const int LIVES = 3;
const int SETTLED_MINUTE = 5; // memory may still find its level before this

enum Scene { SCENE_MENU, SCENE_PLAY };
const char* const SCENE_NAMES[] = {"menu", "play"};

struct Options {
    int minutes = 30;
    int level = 15;
    int jobs = 2;
    std::vector<Scene> scenes = {SCENE_MENU, SCENE_PLAY};
    std::string csv;
};

// The state of a run at the end of a minute (minute 0: once the scene is shown).
struct Sample {
    int scene = 0;
    int minute = 0;
    long rssKb = 0;
    long frames = 0; // drawn in the minute
};

// Into the scene: the menu after the start-up step, or play at the level after its fade-out.
void EnterScene(GameDriver& game, Scene scene, int level)
{
    if (scene == SCENE_PLAY)
        game.StartLevel(level, true);
    else
        game.Step();
}

// One scene in a child process, its samples to out.
void DrawScene(const Options& options, Scene scene, FILE* out)
{
    GameDriver game;
    EnterScene(game, scene, options.level);
    Player& player = Player::I;
    const Clock::time_point start = Clock::now();
    Clock::time_point last = start;
    Sample sample;
    sample.scene = scene;
    sample.rssKb = ResidentKb();
    std::fprintf(out, "%d,%d,%ld,%ld\n", sample.scene, sample.minute, sample.rssKb, sample.frames);
    while (sample.minute < options.minutes) {
        const Clock::time_point now = Clock::now();
        const float elapsed = std::chrono::duration<float>(now - last).count();
        last = now;
        unsigned keys = 0;
        if (scene == SCENE_PLAY) {
            player.iLives = LIVES;
            player.iHealth = 100;
            keys =
                WalkKeys(static_cast<int>(std::chrono::duration<double>(now - start).count() / STEP_SECONDS));
        }
        game.Frame(elapsed, keys, true);
        SDL_Delay(1);
        ++sample.frames;
        if (scene == SCENE_PLAY && (iGameState != STATE_PLAY || iNextState != NEXT_NONE))
            EnterScene(game, scene, options.level); // the exit reached: the level again
        if (now - start >= std::chrono::minutes(sample.minute + 1)) {
            ++sample.minute;
            sample.rssKb = ResidentKb();
            std::fprintf(out, "%d,%d,%ld,%ld\n", sample.scene, sample.minute, sample.rssKb, sample.frames);
            std::fflush(out);
            sample.frames = 0;
        }
    }
}

struct Run {
    Scene scene = SCENE_MENU;
    std::string file;
    std::vector<Sample> samples;
};

void Collect(Run& run)
{
    FILE* in = std::fopen(run.file.c_str(), "r");
    Sample s;
    while (in && std::fscanf(in, "%d,%d,%ld,%ld", &s.scene, &s.minute, &s.rssKb, &s.frames) == 4)
        run.samples.push_back(s);
    if (in)
        std::fclose(in);
    unlink(run.file.c_str());
}

void RunAll(const Options& options, std::vector<Run>& runs)
{
    const auto child = [&](size_t i) {
        FILE* out = std::fopen(runs[i].file.c_str(), "w");
        if (!out)
            _exit(2);
        DrawScene(options, runs[i].scene, out);
        std::fclose(out);
    };
    const auto ended = [&](size_t i, int status) {
        Run& run = runs[i];
        Collect(run);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::fprintf(stderr, "pelmo_drawn_soak: %s ended with status %d after %zu samples\n",
                         SCENE_NAMES[run.scene], status, run.samples.size());
    };
    RunInChildren(runs.size(), options.jobs, child, ended);
}

// The most the memory rose above its figure at the settled minute, in kB; 0 when it never did.
long GrowthAfterSettling(const std::vector<Sample>& samples)
{
    long settled = -1;
    long growth = 0;
    for (const Sample& s : samples) {
        if (s.minute == SETTLED_MINUTE)
            settled = s.rssKb;
        if (settled >= 0)
            growth = std::max(growth, s.rssKb - settled);
    }
    return growth;
}

void PrintTable(const Options& options, const std::vector<Run>& runs)
{
    std::printf("drawn frames at their real pace, %d min a scene; play on level %d\n", options.minutes,
                options.level);
    std::printf("%6s", "minute");
    for (const Run& run : runs)
        std::printf(" | %-4s VmRSS kB  fps", SCENE_NAMES[run.scene]);
    std::printf("\n");
    for (int minute = 0; minute <= options.minutes; ++minute) {
        std::printf("%6d", minute);
        for (const Run& run : runs) {
            const auto s = std::find_if(run.samples.begin(), run.samples.end(),
                                        [minute](const Sample& x) { return x.minute == minute; });
            if (s == run.samples.end())
                std::printf(" | %19s", "-");
            else
                std::printf(" | %14ld %4ld", s->rssKb, minute == 0 ? 0 : s->frames / 60);
        }
        std::printf("\n");
    }
    for (const Run& run : runs) {
        const long growth = GrowthAfterSettling(run.samples);
        std::printf("%s: ", SCENE_NAMES[run.scene]);
        if (run.samples.size() <= static_cast<size_t>(SETTLED_MINUTE))
            std::printf("short\n");
        else if (growth == 0)
            std::printf("flat after minute %d\n", SETTLED_MINUTE);
        else
            std::printf("RSS GROWS by %ld kB after minute %d\n", growth, SETTLED_MINUTE);
    }
}

bool WriteCsv(const std::string& path, const std::vector<Run>& runs)
{
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out)
        return false;
    std::fprintf(out, "scene,minute,rss_kb,frames\n");
    for (const Run& run : runs) {
        for (const Sample& s : run.samples)
            std::fprintf(out, "%s,%d,%ld,%ld\n", SCENE_NAMES[s.scene], s.minute, s.rssKb, s.frames);
    }
    return std::fclose(out) == 0;
}

void Usage()
{
    std::printf(
        "usage: pelmo_drawn_soak [--minutes N] [--scenes menu,play] [--level N] [--jobs N] [--csv FILE]\n"
        "  --minutes N    minutes of real frames per scene (default 30)\n"
        "  --scenes LIST  menu (the main menu, no key held), play (walking on the level);\n"
        "                 default menu,play\n"
        "  --level N      the level played (default 15, the busiest)\n"
        "  --jobs N       scenes at once, each in a process of its own (default 2)\n"
        "  --csv FILE     also write every sample\n");
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        const std::string value = argv[i + 1];
        if (arg == "--minutes")
            options.minutes = std::atoi(value.c_str());
        else if (arg == "--level")
            options.level = std::atoi(value.c_str());
        else if (arg == "--jobs")
            options.jobs = std::atoi(value.c_str());
        else if (arg == "--csv")
            options.csv = value;
        else if (arg == "--scenes") {
            options.scenes.clear();
            if (value.find("menu") != std::string::npos)
                options.scenes.push_back(SCENE_MENU);
            if (value.find("play") != std::string::npos)
                options.scenes.push_back(SCENE_PLAY);
        } else
            return false;
    }
    return argc % 2 == 1 && options.minutes > 0 && options.jobs > 0 && !options.scenes.empty() &&
           options.level >= 0 && options.level < LEVEL_COUNT;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        Usage();
        return 2;
    }
    options.csv = FromStartFolder(options.csv);
    if (!EnterDataDirectory("pelmo_drawn_soak"))
        return 1;
    char dir[] = "/tmp/pelmo-drawn-soak-XXXXXX";
    if (!mkdtemp(dir)) {
        std::fprintf(stderr, "pelmo_drawn_soak: cannot make a directory for the samples\n");
        return 1;
    }
    std::vector<Run> runs;
    for (Scene scene : options.scenes) {
        Run run;
        run.scene = scene;
        run.file = std::string(dir) + "/" + SCENE_NAMES[scene] + ".csv";
        runs.push_back(run);
    }
    RunAll(options, runs);
    rmdir(dir);
    PrintTable(options, runs);
    if (!options.csv.empty() && !WriteCsv(options.csv, runs)) {
        std::fprintf(stderr, "pelmo_drawn_soak: cannot write %s\n", options.csv.c_str());
        return 1;
    }
    return 0;
}
