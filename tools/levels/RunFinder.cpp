// pelmo_levelrun: finds input runs that finish levels, and replays them, through the real game (under Xvfb).
//
// The search is a depth-first walk over short key macros. Each node keeps a snapshot of everything an
// update step of play reads or writes (the player, the enemy manager's actors and emitters, the game-state
// globals and the rand() state), so a macro can be tried and taken back. Every run found is replayed
// from the level's start before it is written, so a snapshot that missed something cannot go unnoticed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <GL/gl.h>
#include "RunScript.h"
#include "game/Brumfeld.h"
#include "game/GameDriver.h"
#include "enemies/EnemyManager.h"
#include "shared/ActorKinds.h"
#include "shared/Globals.h"
#include "world/Player.h"
#include "world/WorldMap.h"

// The game's rand(), reimplemented with the same sequence as the C library's (the additive feedback
// generator of random(), 31 words), so the finder can save and restore it. Draws are counted, so that a
// run can say where in the sequence its level starts.
namespace {
struct RandomState {
    int32_t words[31];
    int front = 3;
    int rear = 0;
};
RandomState gRandom;
long gDraws = 0;

void SeedRandom(unsigned seed)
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
    const long draws = gDraws;
    for (int i = 0; i < 310; ++i)
        rand();
    gDraws = draws;
}
} // namespace

extern "C" int rand() noexcept
{
    ++gDraws;
    uint32_t& f = reinterpret_cast<uint32_t&>(gRandom.words[gRandom.front]);
    f += static_cast<uint32_t>(gRandom.words[gRandom.rear]);
    const int result = static_cast<int>(f >> 1);
    gRandom.front = (gRandom.front + 1) % 31;
    gRandom.rear = (gRandom.rear + 1) % 31;
    return result;
}

extern "C" void srand(unsigned seed) noexcept
{
    SeedRandom(seed);
}

namespace {

const int kIdleStartSteps = 30;   // the player falls to the ground before any key is held
const int kMaxLevelSteps = 15000; // five minutes of play
const int kMacroSteps = 8;
const int kRolloutSteps = 32;
const long kNodeBudget = 200000;
const size_t kProgressWindow = 24; // macro continuations tried per level before giving up

struct Macro {
    unsigned first; // keys of the first firstSteps steps
    int firstSteps;
    unsigned rest; // keys of the remaining steps
    int steps;
};

const unsigned R = KEY_RIGHT, S = KEY_SHIFT, U = KEY_UP, L = KEY_LEFT, D = KEY_DOWN;
const Macro kMacros[] = {
    {R | S, 8, R | S, kMacroSteps},         // run
    {R | S | U, 8, R | S | U, kMacroSteps}, // running jump, held
    {R, 8, R, kMacroSteps},                 // walk
    {R | U, 8, R | U, kMacroSteps},         // walking jump, held
    {R | S | U, 2, R | S, kMacroSteps},     // running hop
    {R | U, 2, R, kMacroSteps},             // walking hop
    {0, 8, 0, kMacroSteps},                 // wait
    {U, 8, U, kMacroSteps},                 // jump in place
    {L, 8, L, kMacroSteps},                 // back off
    {D, 16, D, 16},                         // duck
    {L | U, 8, L | U, kMacroSteps},         // jump back
};
const int kMacroCount = static_cast<int>(sizeof(kMacros) / sizeof(kMacros[0]));

enum Status { ALIVE = 0, HURT = 1, EXIT = 2, EXIT_UNSETTLED = 3 };

// The player leaves a level the way the next one expects a fresh start: unhurt, on its feet, not sliding.
bool Settled()
{
    const Player& p = Player::I;
    return p.iHealth == 100 && p.fRunBoost == 0.0f && !p.bDucking && p.fVSpeed == 0.0f &&
           p.iFlashTimer == 0 && p.iSuperJump == 0 && p.bStanding;
}

struct Watch {
    int lives = 0;
    Status Check() const
    {
        if (iNextState == NEXT_LEVEL_COMPLETED || iNextState == NEXT_VICTORY)
            return Settled() ? EXIT : EXIT_UNSETTLED;
        if (Player::I.iLives < lives || Player::I.iHealth < 100 || iNextState == NEXT_RESPAWN ||
            iNextState == NEXT_GAME_OVER)
            return HURT;
        return ALIVE;
    }
};

struct Outcome {
    int status = HURT;
    float x = 0.0f;
    int rolloutAlive = 0;
    float rolloutX = 0.0f;
};

Status RunMacro(GameDriver& game, const Watch& watch, const Macro& m, std::vector<unsigned>* script)
{
    for (int i = 0; i < m.steps; ++i) {
        const unsigned keys = i < m.firstSteps ? m.first : m.rest;
        game.Step(keys);
        if (script)
            script->push_back(keys);
        const Status status = watch.Check();
        if (status != ALIVE)
            return status;
    }
    return ALIVE;
}

bool IsGround(int code)
{
    return code >= 1 && code <= 39;
}

// A pit, a wall or a hostile actor within a short run to the right of the player.
bool DangerAhead()
{
    const Player& p = Player::I;
    WorldMap& map = WorldMap::I;
    const float reach = 4.0f + p.fRunBoost;
    const int feetRow = TruncToInt(p.fY - 1.0f + 32.0f) / 32;
    for (float d = reach; d <= reach * 5.0f; d += reach) {
        const int column = TruncToInt(p.fX + 22.0f + d) / 32;
        bool ground = false;
        for (int r = feetRow; r >= 0 && !ground; --r)
            ground = IsGround(map.GetTile(column, r));
        const int wall = map.GetTile(column, feetRow + 1);
        if (!ground || (wall > 0 && wall <= 15))
            return true;
    }
    for (const Actor* a : EnemyManager::I.actors) {
        const bool hostile = a->iType >= KIND_PARROT && a->iType <= KIND_SPIKEY;
        if (hostile && a->bActive && !a->bDead && a->fX > p.fX - 16.0f && a->fX < p.fX + 96.0f &&
            a->fY < p.fY + 64.0f && a->fY > p.fY - 40.0f)
            return true;
    }
    return false;
}

Outcome Evaluate(GameDriver& game, const Watch& watch, const Macro& m)
{
    Outcome out;
    out.status = RunMacro(game, watch, m, nullptr);
    out.x = Player::I.fX;
    if (out.status != ALIVE)
        return out;
    // Carry on in the same direction with a simple reflex that jumps at pits, walls and enemies ahead:
    // does the macro leave the player somewhere it can go on from?
    const unsigned carry = m.rest & (KEY_RIGHT | KEY_LEFT | KEY_SHIFT);
    out.rolloutAlive = 1;
    int held = 0;
    for (int i = 0; i < kRolloutSteps; ++i) {
        unsigned keys = carry;
        if (held > 0) {
            keys |= KEY_UP;
            --held;
        } else if ((carry & KEY_RIGHT) && Player::I.bStanding && Player::I.bJumpReady && DangerAhead()) {
            keys |= KEY_UP;
            held = 9;
        }
        game.Step(keys);
        const Status status = watch.Check();
        if (status == HURT) {
            out.rolloutAlive = 0;
            break;
        }
        if (status != ALIVE)
            break;
    }
    out.rolloutX = Player::I.fX;
    return out;
}

// Everything a step of play reads or writes, so that a macro can be tried and taken back.
struct Snapshot {
    alignas(Player) unsigned char player[sizeof(Player)];
    bool lastRun = false;
    std::vector<std::vector<unsigned char>> actors;
    EnemyEmitter emitters[32];
    RandomState random;
    long draws = 0;
    int gameState = 0, nextState = 0, fadeOut = 0, fadeIn = 0, level = 0, showCheck = 0, showScreen = 0;
    int showScreenTimer = 0, extraTimer = 0, hiScore = 0, checkPoint = 0;
    bool pause = false, changeLevel = false;
    float camera = 0.0f;
};

void Save(Snapshot& s)
{
    std::memcpy(s.player, static_cast<void*>(&Player::I), sizeof(Player));
    s.lastRun = lastRunRight;
    s.actors.clear();
    for (Actor* a : EnemyManager::I.actors) {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(a);
        s.actors.emplace_back(bytes, bytes + ActorSizeOfKind(a->iType));
    }
    std::memcpy(s.emitters, EnemyManager::I.emitters, sizeof s.emitters);
    s.random = gRandom;
    s.draws = gDraws;
    s.gameState = iGameState, s.nextState = iNextState, s.fadeOut = iFadeOut, s.fadeIn = iFadeIn;
    s.level = iLevel, s.showCheck = iShowCheck, s.showScreen = iShowScreen,
    s.showScreenTimer = iShowScreenTimer;
    s.extraTimer = iExtraTimer, s.hiScore = iHiScore, s.checkPoint = iCheckPoint;
    s.pause = bPause, s.changeLevel = bChangeLevel, s.camera = tempX;
}

void Restore(const Snapshot& s)
{
    std::memcpy(static_cast<void*>(&Player::I), s.player, sizeof(Player));
    lastRunRight = s.lastRun;
    // The copies are raw bytes of the same classes; nothing they hold is owned elsewhere.
    for (Actor* a : EnemyManager::I.actors)
        ::operator delete(static_cast<void*>(a));
    EnemyManager::I.actors.clear();
    for (const std::vector<unsigned char>& bytes : s.actors) {
        void* memory = ::operator new(bytes.size());
        std::memcpy(memory, bytes.data(), bytes.size());
        EnemyManager::I.actors.push_back(static_cast<Actor*>(memory));
    }
    std::memcpy(EnemyManager::I.emitters, s.emitters, sizeof s.emitters);
    gRandom = s.random;
    gDraws = s.draws;
    iGameState = s.gameState, iNextState = s.nextState, iFadeOut = s.fadeOut, iFadeIn = s.fadeIn;
    iLevel = s.level, iShowCheck = s.showCheck, iShowScreen = s.showScreen,
    iShowScreenTimer = s.showScreenTimer;
    iExtraTimer = s.extraTimer, iHiScore = s.hiScore, iCheckPoint = s.checkPoint;
    bPause = s.pause, bChangeLevel = s.changeLevel, tempX = s.camera;
}

bool gVerbose = false;
float gExitX = 1e9f; // the exit sign of the level being searched

// Close to the exit the player walks, so that it arrives without a run boost.
bool NearExit()
{
    return Player::I.fX > gExitX - 320.0f;
}

struct Frame {
    Snapshot start;
    float x = 0.0f;
    size_t scriptLength = 0;
    int order[kMacroCount];
    int count = 0;
    int next = 0;
};

struct SearchResult {
    long nodes = 0;
    float furthest = 0.0f;
    std::vector<unsigned> furthestScript; // for a look at where a failed search got stuck
};

// Orders the macros worth trying from the state just saved in frame.start: survivors first, the ones
// whose carry-on also survives before the others, and further right before nearer.
void Expand(GameDriver& game, const Watch& watch, Frame& frame)
{
    Outcome outcomes[kMacroCount];
    frame.count = 0;
    frame.next = 0;
    const bool walkOnly = NearExit();
    for (int i = 0; i < kMacroCount; ++i) {
        if (walkOnly && (kMacros[i].first & KEY_SHIFT))
            continue;
        Restore(frame.start);
        outcomes[i] = Evaluate(game, watch, kMacros[i]);
        if (outcomes[i].status == ALIVE || outcomes[i].status == EXIT)
            frame.order[frame.count++] = i;
        if (gVerbose)
            std::fprintf(stderr, "    macro %d: status %d x %.1f rollout %d %.1f\n", i, outcomes[i].status,
                         outcomes[i].x, outcomes[i].rolloutAlive, outcomes[i].rolloutX);
    }
    Restore(frame.start);
    std::stable_sort(frame.order, frame.order + frame.count, [&](int a, int b) {
        const Outcome& x = outcomes[a];
        const Outcome& y = outcomes[b];
        if ((x.status == EXIT) != (y.status == EXIT))
            return x.status == EXIT;
        if (x.rolloutAlive != y.rolloutAlive)
            return x.rolloutAlive > y.rolloutAlive;
        return x.rolloutX > y.rolloutX + 2.0f;
    });
}

bool Search(GameDriver& game, const Watch& watch, std::vector<unsigned>& script, SearchResult& result)
{
    std::vector<Frame> stack(1);
    Save(stack[0].start);
    stack[0].scriptLength = script.size();
    Expand(game, watch, stack[0]);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.count || static_cast<int>(top.scriptLength) > kMaxLevelSteps) {
            stack.pop_back();
            continue;
        }
        if (++result.nodes > kNodeBudget)
            return false;
        if (result.nodes % 2000 == 0)
            std::fprintf(stderr, "  %ld nodes, step %zu, furthest x %.0f\n", result.nodes, script.size(),
                         result.furthest);
        Restore(top.start);
        script.resize(top.scriptLength);
        const Status status = RunMacro(game, watch, kMacros[top.order[top.next++]], &script);
        if (Player::I.fX > result.furthest) {
            result.furthest = Player::I.fX;
            result.furthestScript = script;
        }
        if (status == EXIT)
            return true;
        if (status != ALIVE)
            continue;
        // A branch that has not gone a tile further in its last macros is going round in circles.
        if (stack.size() > kProgressWindow && Player::I.fX < stack[stack.size() - kProgressWindow].x + 32.0f)
            continue;
        stack.emplace_back();
        Frame& child = stack.back();
        Save(child.start);
        child.x = Player::I.fX;
        child.scriptLength = script.size();
        Expand(game, watch, child);
    }
    return false;
}

bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Plays a run in this process; true when it ends on a settled touch of the exit sign, at its last step.
bool Replay(GameDriver& game, const RunScript& run, std::string& why)
{
    Watch watch;
    watch.lives = Player::I.iLives;
    for (size_t i = 0; i < run.keys.size(); ++i) {
        game.Step(run.keys[i]);
        const Status status = watch.Check();
        if (status == HURT) {
            why = "hurt or lost a life at step " + std::to_string(i);
            return false;
        }
        if (status != ALIVE) {
            if (i + 1 != run.keys.size() || status != EXIT) {
                why = "reached the exit at step " + std::to_string(i) + (status == EXIT ? "" : ", unsettled");
                return false;
            }
            return true;
        }
    }
    why = "never reached the exit; x " + std::to_string(Player::I.fX);
    return false;
}

// Searches the level that has just started; the game is left where it was.
bool FindLevelRun(GameDriver& game, RunScript& run)
{
    Snapshot begin;
    Save(begin);
    Watch watch;
    watch.lives = Player::I.iLives;
    std::vector<unsigned> script;
    bool ok = true;
    for (int i = 0; i < kIdleStartSteps && ok; ++i) {
        game.Step(0);
        script.push_back(0);
        ok = watch.Check() == ALIVE;
    }
    gExitX = 1e9f;
    for (const Actor* a : EnemyManager::I.actors)
        if (a->iType == KIND_EXIT_SIGN)
            gExitX = std::min(gExitX, a->fX);
    SearchResult result;
    ok = ok && Search(game, watch, script, result);
    std::fprintf(stderr, "level %d: %s after %ld nodes, furthest x %.0f of %d\n", iLevel,
                 ok ? "found" : "FAILED", result.nodes, result.furthest, 32 * WorldMap::I.iWidth);
    Restore(begin);
    if (ok)
        run.keys = script;
    else
        run.keys = result.furthestScript;
    return ok;
}

// The menu acts on a key only after a step without one: Enter opens the level page, Enter takes entry 0.
const unsigned kMenuStart[] = {0, KEY_ENTER, 0, KEY_ENTER, 0};

bool InPlayAt(int level)
{
    return iGameState == STATE_PLAY && iLevel == level && iNextState == NEXT_NONE;
}

// The whole game from the menu's first start entry: each level's run is reused when it still holds,
// else searched again from the state the game is really in.
int PlayWholeGame(GameDriver& game, const std::string& dir)
{
    srand(1);
    gDraws = 0;
    for (unsigned keys : kMenuStart)
        game.Step(keys);
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        long skip = gDraws;
        for (int i = 0; i < 2000 && !InPlayAt(level); ++i) {
            skip = gDraws;
            game.Step(0);
        }
        if (!InPlayAt(level)) {
            std::fprintf(stderr, "level %d did not start\n", level);
            return 1;
        }
        const std::string path = dir + "/L" + std::to_string(level) + ".run";
        RunScript run;
        std::string text, error, why;
        bool holds = false;
        if (ReadText(path, text) && ParseRunScript(text, run, error) && run.level == level &&
            run.skip == skip) {
            Snapshot begin;
            Save(begin);
            holds = Replay(game, run, why);
            Restore(begin);
        }
        if (!holds) {
            run = RunScript();
            run.level = level;
            run.skip = skip;
            if (!FindLevelRun(game, run)) {
                std::ofstream(path + ".stuck") << FormatRunScript(run);
                return 1;
            }
        }
        if (!Replay(game, run, why)) {
            std::fprintf(stderr, "level %d: the run found does not replay: %s\n", level, why.c_str());
            return 1;
        }
        run.draws = gDraws;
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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: pelmo_levelrun game RUNDIR\n       pelmo_levelrun replay RUNFILE\n", stderr);
        return 2;
    }
    SeedRandom(1);
    srandom(1);
    for (int i = 0; i < 1000; ++i)
        if (rand() != static_cast<int>(random())) {
            std::fputs("the finder's rand() does not follow the C library's sequence\n", stderr);
            return 1;
        }
    // No sound: nothing to hear, and no mixer thread.
    setenv("SDL_AUDIODRIVER", "none", 1);
    GameDriver game;
    game.Step();
    const std::string mode = argv[1];
    if (mode == "game")
        return PlayWholeGame(game, argv[2]);
    if (mode == "trace") {
        std::string text, error;
        RunScript run;
        if (!ReadText(argv[2], text) || !ParseRunScript(text, run, error))
            return 1;
        srand(1);
        for (long i = 0; i < run.skip; ++i)
            rand();
        game.StartLevel(run.level, true);
        const size_t from = argc > 3 ? static_cast<size_t>(std::atol(argv[3])) : 0;
        if (argc > 4) {
            for (unsigned keys : run.keys)
                game.Step(keys);
            Watch watch;
            watch.lives = Player::I.iLives;
            Frame frame;
            Save(frame.start);
            gVerbose = true;
            Expand(game, watch, frame);
            return 0;
        }
        for (size_t i = 0; i < run.keys.size() + 60; ++i) {
            game.Step(i < run.keys.size() ? run.keys[i] : 0u);
            const Player& p = Player::I;
            if (i >= from)
                std::printf("%zu %s x %.1f y %.1f v %.1f boost %.2f health %d lives %d next %d\n", i,
                            runscript::KeyName(i < run.keys.size() ? run.keys[i] : 0u).c_str(), p.fX, p.fY,
                            p.fVSpeed, p.fRunBoost, p.iHealth, p.iLives, iNextState);
        }
        return 0;
    }
    if (mode == "shot" && argc == 5) {
        // shot RUNFILE STEP OUT.ppm: the frame drawn after that step of the run
        std::string text, error;
        RunScript run;
        if (!ReadText(argv[2], text) || !ParseRunScript(text, run, error))
            return 1;
        srand(1);
        for (long i = 0; i < run.skip; ++i)
            rand();
        game.StartLevel(run.level, true);
        const size_t stop = std::min(run.keys.size(), static_cast<size_t>(std::atol(argv[3])));
        for (size_t i = 0; i < stop; ++i)
            game.Step(run.keys[i]);
        game.Frame(0.001f, 0, true);
        std::vector<unsigned char> pixels(640 * 480 * 3);
        glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        std::ofstream out(argv[4], std::ios::binary);
        out << "P6\n640 480\n255\n";
        for (int y = 479; y >= 0; --y)
            out.write(reinterpret_cast<const char*>(&pixels[static_cast<size_t>(y) * 640 * 3]), 640 * 3);
        return 0;
    }
    if (mode == "replay") {
        std::string text, error, why;
        RunScript run;
        if (!ReadText(argv[2], text) || !ParseRunScript(text, run, error)) {
            std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
            return 1;
        }
        srand(1);
        for (long i = 0; i < run.skip; ++i)
            rand();
        game.StartLevel(run.level, true);
        const bool ok = Replay(game, run, why);
        std::printf("level %d: %s\n", run.level, ok ? "finished" : why.c_str());
        return ok ? 0 : 1;
    }
    return 2;
}
