// Benchmarks of the running game: a step of play, a level load, and a drawn frame beside a bare one.
//
// Run from the build directory (where Data/ is):
//     xvfb-run -a -s '-screen 0 1024x768x24 -noreset' ./bench/game/bench_game
// The closing lines give each drawn frame as a multiple of a frame that only clears and swaps at the same
// size, and the step of play as a share of its 0.02 s budget, all from this one run.
#include <benchmark/benchmark.h>

#include <GL/gl.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>
#include "BenchSupport.h"
#include "SDL.h"
#include "enemies/EnemyManager.h"
#include "game/GameDriver.h"
#include "world/Player.h"
#include "world/WorldMap.h"

namespace {

const double STEP_BUDGET_S = 0.02;
const int FADE_IN_STEPS = 40; // past the 32 steps of a fade-in, so no veil is drawn

struct Size {
    int w;
    int h;
};
const Size SIZES[] = {{640, 480}, {1024, 768}};

// One game for the whole run, made at first use; never deleted, the game ends with the process.
GameDriver& Game()
{
    static GameDriver* game = new GameDriver();
    return *game;
}

// The busiest level (most actors right after its load) and the widest (most tile columns) of those in
// Data/Levels.pak.
struct LevelSurvey {
    int busiest = -1;
    size_t busiestActors = 0;
    int widest = -1;
    int widestColumns = 0;
};

const LevelSurvey& Survey()
{
    static LevelSurvey survey;
    static bool bDone = false;
    if (!bDone) {
        bDone = true;
        for (int level : PresentLevels()) {
            Game().StartLevel(level, true);
            const size_t actors = EnemyManager::I.actors.size();
            if (survey.busiest < 0 || actors > survey.busiestActors)
                survey = {level, actors, survey.widest, survey.widestColumns};
            if (survey.widest < 0 || WorldMap::I.iWidth > survey.widestColumns) {
                survey.widest = level;
                survey.widestColumns = WorldMap::I.iWidth;
            }
        }
    }
    return survey;
}

// Enemy hits and lost lives do not end play under the benchmark; nothing else of the game is touched.
void KeepPlayerAlive()
{
    Player::I.iHealth = 100;
    Player::I.iLives = 3;
}

// A fresh game at the level, faded in and in play.
void EnterPlay(int level)
{
    GameDriver& game = Game();
    game.StartLevel(level, true);
    for (int i = 0; i < FADE_IN_STEPS; ++i) {
        KeepPlayerAlive();
        game.Step();
    }
}

// The window at w x h; on "x11" setting the mode again keeps the GL context and its textures.
void SetWindowSize(int w, int h)
{
    CMySDLApplication& app = Game().App();
    if (app.m_pScreen->w != w || app.m_pScreen->h != h) {
        SDL_Surface* screen =
            SDL_SetVideoMode(w, h, app.m_pScreen->format->BitsPerPixel, SDL_OPENGL | SDL_RESIZABLE);
        if (!screen) {
            std::fprintf(stderr, "bench_game: no %dx%d window: %s\n", w, h, SDL_GetError());
            std::exit(1);
        }
        app.m_pScreen = screen;
        app.m_iWidth = w;
        app.m_iHeight = h;
        glViewport(0, 0, w, h);
        SDL_PumpEvents();
    }
}

std::string SizeName(const Size& size)
{
    return std::to_string(size.w) + "x" + std::to_string(size.h);
}

// One step of play on the busiest level with the player idle at its start: every actor updated, the active
// ones animated and tested for contact, emitters firing.
void PlayStep(benchmark::State& state)
{
    const LevelSurvey& survey = Survey();
    if (survey.busiest < 0) {
        state.SkipWithError("no level in Data/Levels.pak");
        return;
    }
    EnterPlay(survey.busiest);
    GameDriver& game = Game();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        KeepPlayerAlive();
        game.Step();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    state.counters["budget_pct"] =
        100.0 * elapsed.count() / static_cast<double>(state.iterations()) / STEP_BUDGET_S;
    state.counters["actors"] = static_cast<double>(EnemyManager::I.actors.size());
    state.SetLabel("level " + std::to_string(survey.busiest));
}

// LoadLevel and Setup3DStuff of the widest level, as a level start runs them (geometry and tile atlas).
void LoadWidestLevel(benchmark::State& state)
{
    const LevelSurvey& survey = Survey();
    if (survey.widest < 0) {
        state.SkipWithError("no level in Data/Levels.pak");
        return;
    }
    CMySDLApplication& app = Game().App();
    const bool night = bLevelNight[survey.widest] != 0;
    for (auto _ : state) {
        WorldMap::I.Release3DStuff();
        app.LoadLevel(survey.widest);
        WorldMap::I.Setup3DStuff(night);
        glFinish();
    }
    state.counters["columns"] = survey.widestColumns;
    state.SetLabel("level " + std::to_string(survey.widest));
}

void FrameClearSwap(benchmark::State& state, Size size)
{
    Survey(); // the game and its window exist before the first timing
    SetWindowSize(size.w, size.h);
    for (auto _ : state) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapBuffers();
    }
}

// The game's own Render of a frame of play on the busiest level, and the swap.
void FramePlay(benchmark::State& state, Size size)
{
    const LevelSurvey& survey = Survey();
    if (survey.busiest < 0) {
        state.SkipWithError("no level in Data/Levels.pak");
        return;
    }
    SetWindowSize(size.w, size.h);
    if (iGameState != STATE_PLAY || iLevel != survey.busiest)
        EnterPlay(survey.busiest);
    CMySDLApplication& app = Game().App();
    for (auto _ : state) {
        app.Render();
        SDL_GL_SwapBuffers();
    }
    state.SetLabel("level " + std::to_string(survey.busiest));
}

// The console report, and at the end the ratios from the same run: each played frame against the bare
// frame of its size (median of the repetitions, or the single run), and the step against its budget. The
// frames' CPU time is the whole process's, so Mesa's rasterising threads count; the X server's does not.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    explicit RatioReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0)
                continue;
            // The times as printed, in seconds: per iteration, or the aggregate's.
            const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
            const double real = run.GetAdjustedRealTime() / unit;
            const double cpu = run.GetAdjustedCPUTime() / unit;
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration) {
                m_seconds[name].push_back(real);
                m_seconds[name + CPU].push_back(cpu);
            } else if (run.aggregate_name == "median") {
                m_median[name] = real;
                m_median[name + CPU] = cpu;
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const Size& size : SIZES) {
            const std::string play = "FramePlay/" + SizeName(size);
            const std::string bare = "FrameClearSwap/" + SizeName(size);
            if (Median(play) > 0 && Median(bare) > 0 && Median(bare + CPU) > 0)
                std::printf("frame of play %s: %.3f ms = %.2f x clear+swap (%.3f ms); process CPU: %.3f ms = "
                            "%.2f x (%.3f ms)\n",
                            SizeName(size).c_str(), Median(play) * 1e3, Median(play) / Median(bare),
                            Median(bare) * 1e3, Median(play + CPU) * 1e3,
                            Median(play + CPU) / Median(bare + CPU), Median(bare + CPU) * 1e3);
        }
        const double step = Median("PlayStep");
        if (step > 0)
            std::printf("step of play: %.1f us = %.3f%% of the %.2f s step budget\n", step * 1e6,
                        100.0 * step / STEP_BUDGET_S, STEP_BUDGET_S);
    }

  private:
    static constexpr const char* CPU = " cpu"; // key suffix of the CPU times

    // The median aggregate when repetitions were reported only as aggregates.
    double Median(const std::string& name)
    {
        if (m_median.count(name))
            return m_median[name];
        std::vector<double>& v = m_seconds[name];
        if (v.empty())
            return 0.0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }

    std::map<std::string, std::vector<double>> m_seconds;
    std::map<std::string, double> m_median;
};

} // namespace

int main(int argc, char** argv)
{
    EnterDataDirectory("bench_game");
    benchmark::RegisterBenchmark("PlayStep", PlayStep)->UseRealTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("LoadWidestLevel", LoadWidestLevel)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    for (const Size& size : SIZES) {
        const std::string n = SizeName(size);
        benchmark::RegisterBenchmark(("FrameClearSwap/" + n).c_str(), FrameClearSwap, size)
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("FramePlay/" + n).c_str(), FramePlay, size)
            ->MeasureProcessCPUTime()
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    // Repetitions run interleaved by default, so a slow spell of a shared machine falls on every benchmark
    // alike; flags given on the command line come later and win.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=5";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, {repetitions, interleaving});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    RatioReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_ColorTabular
                                                 : benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
