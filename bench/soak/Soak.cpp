// Long-run soak of the real game: an hour of game time (180000 steps) on every level, the player idle at its
// start point and again walking back and forth, sampling the number of actors, the step time and the
// process's memory at intervals. A third mode camps the player beside each emitter in turn, since most
// emitters are out of the others' reach and fire only within 1000 units of the player.
//
// Each level and mode runs in a child process of its own, so its memory figure is its own; --jobs of them
// run at once. Deaths do not stop a run: the game reloads the level's actors and respawns the player, and
// the soak tops the lives up so that no game-over screen ends the play. Reaching the exit restarts the level
// (counted). Run from the build directory (where Data/ is) under Xvfb:
//     xvfb-run -a -s '-screen 0 1024x768x24 -noreset' ./bench/soak/pelmo_soak --csv soak.csv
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
#include "enemies/EnemyManager.h"
#include "game/GameDriver.h"
#include "shared/LevelFormat.h"
#include "world/Player.h"
#include "world/WorldMap.h"

namespace {

using Clock = std::chrono::steady_clock;

const int STEPS_PER_MINUTE = 3000; // of 0.02 s
const int LIVES = 3;
// A camp is pitched in the top row near its emitter, over ground, and falls onto it: three tiles to the left
// if the ground is there, else the nearest such column.
const float CAMP_OFFSETS_X[] = {-96, -64, -128, -32, -160, 0, 32, -192, 64, -224, 96, 128, 160, 192, 224};
const float CAMP_Y = 352.0f;
const int CAMP_FEET_X[] = {4, 28}; // the player's left and right probe columns
const int EMITTER_SLOTS = 32;

enum Mode { MODE_IDLE, MODE_WALK, MODE_CAMP };
const char* const MODE_NAMES[] = {"idle", "walk", "camp"};

struct Options {
    int steps = 180000;
    int every = STEPS_PER_MINUTE;
    int jobs = 4;
    bool keepHealth = false;
    std::vector<int> levels; // empty: every level in Data/Levels.pak
    std::vector<Mode> modes = {MODE_IDLE, MODE_WALK};
    std::string csv;
};

// One sample, at the end of an interval (step 0: right after the level's load).
struct Sample {
    int level = 0;
    int mode = 0;
    int camp = -1; // the emitter slot camped at
    int step = 0;
    size_t actors = 0;
    double meanUs = 0.0; // step time over the interval
    double p99Us = 0.0;
    double maxUs = 0.0;
    long rssKb = 0;
    int deaths = 0; // so far in the run
    int exits = 0;
    int emitters = 0; // of the level
    int fired = 0;    // emitters that have fired so far
    int spawned = 0;  // shots so far
};

void WriteSample(FILE* out, const Sample& s)
{
    std::fprintf(out, "%d,%s,%d,%d,%.2f,%zu,%.2f,%.1f,%.1f,%ld,%d,%d,%d,%d,%d\n", s.level, MODE_NAMES[s.mode],
                 s.camp, s.step, s.step / static_cast<double>(STEPS_PER_MINUTE), s.actors, s.meanUs, s.p99Us,
                 s.maxUs, s.rssKb, s.deaths, s.exits, s.emitters, s.fired, s.spawned);
}

bool ReadSample(const char* line, Sample& s)
{
    char mode[16] = {};
    double minutes = 0.0;
    if (std::sscanf(line, "%d,%15[^,],%d,%d,%lf,%zu,%lf,%lf,%lf,%ld,%d,%d,%d,%d,%d", &s.level, mode, &s.camp,
                    &s.step, &minutes, &s.actors, &s.meanUs, &s.p99Us, &s.maxUs, &s.rssKb, &s.deaths,
                    &s.exits, &s.emitters, &s.fired, &s.spawned) != 15)
        return false;
    s.mode = MODE_IDLE;
    for (int m = MODE_IDLE; m <= MODE_CAMP; ++m) {
        if (std::strcmp(mode, MODE_NAMES[m]) == 0)
            s.mode = m;
    }
    return true;
}

// Which emitter slots fire in a step: a shot sets the timer back up to the period.
struct EmitterWatch {
    int timers[EMITTER_SLOTS] = {};
    bool everFired[EMITTER_SLOTS] = {};

    void Before()
    {
        for (int i = 0; i < EMITTER_SLOTS; ++i)
            timers[i] = EnemyManager::I.emitters[i].iTimer;
    }
    // Not after a reload (death or restart), which sets every timer back as well.
    void After(Sample& sample)
    {
        sample.emitters = 0;
        sample.fired = 0;
        for (int i = 0; i < EMITTER_SLOTS; ++i) {
            const EnemyEmitter& e = EnemyManager::I.emitters[i];
            if (!e.bActive)
                continue;
            ++sample.emitters;
            if (e.iTimer > timers[i]) {
                everFired[i] = true;
                ++sample.spawned;
            }
            sample.fired += everFired[i] ? 1 : 0;
        }
    }
};

// Mean, 99th percentile and maximum of an interval's step times; reorders them.
void SummariseSteps(std::vector<double>& us, Sample& sample)
{
    if (us.empty())
        return;
    double sum = 0.0;
    for (double t : us)
        sum += t;
    sample.meanUs = sum / static_cast<double>(us.size());
    const size_t p99 = us.size() * 99 / 100;
    std::nth_element(us.begin(), us.begin() + static_cast<long>(p99), us.end());
    sample.p99Us = us[p99];
    sample.maxUs = *std::max_element(us.begin(), us.end());
}

// Ground somewhere below the top row of the column holding x.
bool GroundBelow(float x)
{
    const int column = TileColumn(x);
    for (int row = 0; row < 11; ++row) {
        const int tile = WorldMap::I.GetTile(column, row);
        if (IsSolidTile(tile) || IsPlatformTile(tile))
            return true;
    }
    return false;
}

// Puts the player (and its respawn point) near the emitter in the slot, over ground where there is some.
void PitchCamp(int slot)
{
    const EnemyEmitter& e = EnemyManager::I.emitters[slot];
    float x = e.fX + CAMP_OFFSETS_X[0];
    for (float dx : CAMP_OFFSETS_X) {
        if (GroundBelow(e.fX + dx + CAMP_FEET_X[0]) && GroundBelow(e.fX + dx + CAMP_FEET_X[1])) {
            x = e.fX + dx;
            break;
        }
    }
    Player::I.SetXY_CXCY(x, CAMP_Y);
}

// The run of one level and mode, in a child process: samples to out.
void SoakLevel(const Options& options, int level, Mode mode, int camp, FILE* out)
{
    GameDriver game;
    Player& player = Player::I;
    game.StartLevel(level, true);
    if (mode == MODE_CAMP)
        PitchCamp(camp);
    Sample sample;
    sample.level = level;
    sample.mode = mode;
    sample.camp = camp;
    EmitterWatch watch;
    watch.Before();
    watch.After(sample); // counts the emitters; none has fired yet
    sample.actors = EnemyManager::I.actors.size();
    sample.rssKb = ResidentKb();
    WriteSample(out, sample);

    std::vector<double> stepUs; // of the current interval
    stepUs.reserve(static_cast<size_t>(options.every));
    for (int step = 1; step <= options.steps; ++step) {
        // No game over: a death still reloads the actors and respawns the player.
        player.iLives = LIVES;
        if (options.keepHealth)
            player.iHealth = 100;
        watch.Before();
        const Clock::time_point start = Clock::now();
        game.Step(mode == MODE_WALK ? WalkKeys(step) : 0);
        stepUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (player.iLives < LIVES)
            ++sample.deaths;
        else
            watch.After(sample);
        if (iNextState == NEXT_LEVEL_COMPLETED || iNextState == NEXT_VICTORY || iGameState != STATE_PLAY) {
            ++sample.exits;
            game.StartLevel(level, true);
            if (mode == MODE_CAMP)
                PitchCamp(camp);
        }
        if (step % options.every == 0 || step == options.steps) {
            sample.step = step;
            sample.actors = EnemyManager::I.actors.size();
            SummariseSteps(stepUs, sample);
            sample.rssKb = ResidentKb();
            WriteSample(out, sample);
            std::fflush(out);
            stepUs.clear();
        }
    }
}

struct Run {
    int level = 0;
    Mode mode = MODE_IDLE;
    int camp = -1;
    std::string file;
    std::vector<Sample> samples;
};

void CollectRun(Run& run)
{
    FILE* in = std::fopen(run.file.c_str(), "r");
    char line[256];
    Sample s;
    while (in && std::fgets(line, sizeof(line), in)) {
        if (ReadSample(line, s))
            run.samples.push_back(s);
    }
    if (in)
        std::fclose(in);
    unlink(run.file.c_str());
}

// "idle", "walk", or "camp" and the emitter slot.
std::string RunName(const Run& run)
{
    return MODE_NAMES[run.mode] + (run.mode == MODE_CAMP ? std::to_string(run.camp) : std::string());
}

// Each run writes its samples to a file of its own, read back once it ends.
void RunAll(const Options& options, std::vector<Run>& runs)
{
    const auto child = [&](size_t i) {
        FILE* out = std::fopen(runs[i].file.c_str(), "w");
        if (!out)
            _exit(2);
        SoakLevel(options, runs[i].level, runs[i].mode, runs[i].camp, out);
        std::fclose(out);
    };
    const auto ended = [&](size_t i, int status) {
        Run& run = runs[i];
        CollectRun(run);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            std::fprintf(stderr, "pelmo_soak: level %d %s ended with status %d after %zu samples\n",
                         run.level, RunName(run).c_str(), status, run.samples.size());
    };
    RunInChildren(runs.size(), options.jobs, child, ended);
}

double Mean(const std::vector<Sample>& samples, size_t from, size_t to, bool rss)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += rss ? samples[i].rssKb : static_cast<double>(samples[i].actors);
    return to > from ? sum / (to - from) : 0.0;
}

// The sample at the given minute, or the last one before it.
const Sample& At(const std::vector<Sample>& samples, double minutes)
{
    size_t best = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (samples[i].step <= minutes * STEPS_PER_MINUTE)
            best = i;
    }
    return samples[best];
}

// Growth: the last quarter of the run against its second quarter, so start-up is left out and steady
// fluctuation (spawn, fall away) does not count.
std::string Verdict(const std::vector<Sample>& samples)
{
    const size_t n = samples.size();
    if (n < 8)
        return "short";
    const double actors2 = Mean(samples, n / 4, n / 2, false);
    const double actors4 = Mean(samples, 3 * n / 4, n, false);
    const double rss2 = Mean(samples, n / 4, n / 2, true);
    const double rss4 = Mean(samples, 3 * n / 4, n, true);
    std::string verdict = actors4 > actors2 + std::max(3.0, 0.1 * actors2) ? "ACTORS GROW" : "flat";
    if (rss4 > rss2 + 1024.0)
        verdict += ", RSS GROWS";
    return verdict;
}

void PrintTable(const Options& options, const std::vector<Run>& runs)
{
    std::printf("%d steps a run (%.0f min of game time), samples every %d steps%s\n", options.steps,
                options.steps / static_cast<double>(STEPS_PER_MINUTE), options.every,
                options.keepHealth ? ", health kept at 100" : "");
    std::printf(
        "%5s %-6s | %5s %5s %5s %5s %5s %5s %5s | %5s %5s %5s | %7s %7s | %7s %7s %7s | %6s %5s | %s\n",
        "level", "mode", "load", "1m", "5m", "15m", "30m", "end", "max", "emit", "fired", "shots", "RSS1 MB",
        "RSSend", "mean us", "p99 us", "max ms", "deaths", "exits", "verdict");
    for (const Run& run : runs) {
        const std::vector<Sample>& s = run.samples;
        if (s.size() < 2) {
            std::printf("%5d %-6s | no samples\n", run.level, RunName(run).c_str());
            continue;
        }
        size_t most = 0;
        double meanUs = 0.0;
        double p99Us = 0.0;
        double maxUs = 0.0;
        for (size_t i = 1; i < s.size(); ++i) {
            most = std::max(most, s[i].actors);
            meanUs += s[i].meanUs / static_cast<double>(s.size() - 1);
            p99Us = std::max(p99Us, s[i].p99Us);
            maxUs = std::max(maxUs, s[i].maxUs);
        }
        const Sample& end = s.back();
        std::printf(
            "%5d %-6s | %5zu %5zu %5zu %5zu %5zu %5zu %5zu | %5d %5d %5d | %7.1f %7.1f | %7.1f %7.1f %7.2f | "
            "%6d %5d | %s\n",
            run.level, RunName(run).c_str(), s.front().actors, At(s, 1).actors, At(s, 5).actors,
            At(s, 15).actors, At(s, 30).actors, end.actors, most, end.emitters, end.fired, end.spawned,
            At(s, 1).rssKb / 1024.0, end.rssKb / 1024.0, meanUs, p99Us, maxUs / 1e3, end.deaths, end.exits,
            Verdict(s).c_str());
    }
    std::printf("actors: right after the load, at the minutes of game time, at the end and the most sampled; "
                "emit: emitters of the level, fired: those that fired, shots: their spawns; p99: the worst "
                "interval's\n");
}

bool WriteCsv(const std::string& path, const std::vector<Run>& runs)
{
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out)
        return false;
    std::fprintf(
        out, "level,mode,camp,step,minutes,actors,step_mean_us,step_p99_us,step_max_us,rss_kb,deaths,exits,"
             "emitters,fired,spawned\n");
    for (const Run& run : runs) {
        for (const Sample& s : run.samples)
            WriteSample(out, s);
    }
    return std::fclose(out) == 0;
}

// Emitters the level registers (at most the 32 slots), read without a display.
int EmitterCount(int level)
{
    const std::string name = "L" + std::to_string(level) + ".qlv";
    int count = 0;
    if (WorldMap::I.LoadMap(name.c_str())) {
        MAP_ENEMY_EMITTER emitter = {0, 0, -1};
        for (WorldMap::I.PollEnemyEmitter(true, emitter); emitter.type != -1;
             WorldMap::I.PollEnemyEmitter(false, emitter))
            ++count;
    }
    WorldMap::I.CleanUp();
    return std::min(count, EMITTER_SLOTS);
}

// "3", "0-15" or "2,5,7-9".
bool ParseLevels(const char* text, std::vector<int>& levels)
{
    std::string list(text);
    size_t pos = 0;
    while (pos < list.size()) {
        const size_t comma = std::min(list.find(',', pos), list.size());
        const std::string item = list.substr(pos, comma - pos);
        int first = 0;
        int last = 0;
        const int n = std::sscanf(item.c_str(), "%d-%d", &first, &last);
        if (n < 1)
            return false;
        if (n == 1)
            last = first;
        for (int level = first; level <= last; ++level) {
            if (level < 0 || level >= LEVEL_COUNT)
                return false;
            levels.push_back(level);
        }
        pos = comma + 1;
    }
    return !levels.empty();
}

void Usage()
{
    std::printf(
        "usage: pelmo_soak [--steps N] [--every N] [--levels 0-15] [--modes idle,walk] [--jobs N]\n"
        "                  [--keep-health] [--csv FILE]\n"
        "  --steps N      steps of 0.02 s per run (180000 = one hour of game time)\n"
        "  --every N      steps between samples (3000 = one minute)\n"
        "  --levels LIST  levels to run, e.g. 3 or 0-15 or 2,5,7-9 (default: every level present)\n"
        "  --modes LIST   idle (no key held at the start point), walk (right and left 250 steps each,\n"
        "                 with hops), camp (a run per emitter, the player idle three tiles left of it);\n"
        "                 default idle,walk\n"
        "  --jobs N       runs at once, each in a process of its own (default 4)\n"
        "  --keep-health  hold the player's health at 100, so no enemy kills it\n"
        "  --csv FILE     also write every sample\n");
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--keep-health") {
            options.keepHealth = true;
            continue;
        }
        if (!value)
            return false;
        ++i;
        if (arg == "--steps")
            options.steps = std::atoi(value);
        else if (arg == "--every")
            options.every = std::atoi(value);
        else if (arg == "--jobs")
            options.jobs = std::atoi(value);
        else if (arg == "--csv")
            options.csv = value;
        else if (arg == "--levels") {
            if (!ParseLevels(value, options.levels))
                return false;
        } else if (arg == "--modes") {
            options.modes.clear();
            const std::string modes = value;
            if (modes.find("idle") != std::string::npos)
                options.modes.push_back(MODE_IDLE);
            if (modes.find("walk") != std::string::npos)
                options.modes.push_back(MODE_WALK);
            if (modes.find("camp") != std::string::npos)
                options.modes.push_back(MODE_CAMP);
        } else
            return false;
    }
    return options.steps > 0 && options.every > 0 && options.jobs > 0 && !options.modes.empty();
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
    if (!EnterDataDirectory("pelmo_soak"))
        return 1;
    const std::vector<int> present = PresentLevels();
    if (options.levels.empty())
        options.levels = present;
    std::vector<Run> runs;
    char dir[] = "/tmp/pelmo-soak-XXXXXX";
    if (!mkdtemp(dir)) {
        std::fprintf(stderr, "pelmo_soak: cannot make a directory for the samples\n");
        return 1;
    }
    for (int level : options.levels) {
        if (std::find(present.begin(), present.end(), level) == present.end()) {
            std::printf("level %d is not in Data/Levels.pak\n", level);
            continue;
        }
        for (Mode mode : options.modes) {
            const int camps = mode == MODE_CAMP ? EmitterCount(level) : 1;
            for (int camp = 0; camp < camps; ++camp) {
                Run run;
                run.level = level;
                run.mode = mode;
                run.camp = mode == MODE_CAMP ? camp : -1;
                run.file = std::string(dir) + "/L" + std::to_string(level) + RunName(run) + ".csv";
                runs.push_back(run);
            }
        }
    }
    RunAll(options, runs);
    rmdir(dir);
    PrintTable(options, runs);
    if (!options.csv.empty() && !WriteCsv(options.csv, runs)) {
        std::fprintf(stderr, "pelmo_soak: cannot write %s\n", options.csv.c_str());
        return 1;
    }
    return 0;
}
