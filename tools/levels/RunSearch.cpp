// The depth-first search over key macros. Each node keeps a snapshot of the game, so that every macro can
// be tried from it; the macros are taken in the order of how well they and a short carry-on fare.
#include "RunSearch.h"

#include <algorithm>
#include <cstdio>
#include "PlaySnapshot.h"
#include "enemies/EnemyManager.h"
#include "game/Brumfeld.h"
#include "shared/ActorKinds.h"
#include "shared/Globals.h"
#include "shared/LevelFormat.h"
#include "world/Player.h"
#include "world/WorldMap.h"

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

struct Outcome {
    int status = RUN_HURT;
    float x = 0.0f;
    int rolloutAlive = 0;
    float rolloutX = 0.0f;
};

RunStatus RunMacro(GameDriver& game, const RunWatch& watch, const Macro& m, std::vector<unsigned>* script)
{
    for (int i = 0; i < m.steps; ++i) {
        const unsigned keys = i < m.firstSteps ? m.first : m.rest;
        game.Step(keys);
        if (script)
            script->push_back(keys);
        const RunStatus status = watch.Check();
        if (status != RUN_ALIVE)
            return status;
    }
    return RUN_ALIVE;
}

bool IsGround(int code)
{
    return IsSolidTile(code) || IsPlatformTile(code);
}

// A pit, a wall or a hostile actor within a short run to the right of the player.
bool DangerAhead()
{
    const Player& p = Player::I;
    WorldMap& map = WorldMap::I;
    const float reach = 4.0f + p.fRunBoost;
    const int feetRow = TileRow(p.fY - 1.0f);
    for (float d = reach; d <= reach * 5.0f; d += reach) {
        const int column = TileColumn(p.fX + 22.0f + d);
        bool ground = false;
        for (int r = feetRow; r >= 0 && !ground; --r)
            ground = IsGround(map.GetTile(column, r));
        const int wall = map.GetTile(column, feetRow + 1);
        if (!ground || IsSolidTile(wall))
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

Outcome Evaluate(GameDriver& game, const RunWatch& watch, const Macro& m)
{
    Outcome out;
    out.status = RunMacro(game, watch, m, nullptr);
    out.x = Player::I.fX;
    if (out.status != RUN_ALIVE)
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
        const RunStatus status = watch.Check();
        if (status == RUN_HURT) {
            out.rolloutAlive = 0;
            break;
        }
        if (status != RUN_ALIVE)
            break;
    }
    out.rolloutX = Player::I.fX;
    return out;
}

} // namespace

struct RunSearch::Frame {
    PlaySnapshot start;
    float x = 0.0f;
    size_t scriptLength = 0;
    int order[kMacroCount];
    int count = 0;
    int next = 0;
};

// Close to the exit the player walks, so that it arrives without a run boost.
bool RunSearch::NearExit() const
{
    return Player::I.fX > m_exitX - 320.0f;
}

// Orders the macros worth trying from the state just saved in frame.start: survivors first, the ones
// whose carry-on also survives before the others, and further right before nearer.
void RunSearch::Expand(const RunWatch& watch, Frame& frame)
{
    Outcome outcomes[kMacroCount];
    frame.count = 0;
    frame.next = 0;
    const bool walkOnly = NearExit();
    for (int i = 0; i < kMacroCount; ++i) {
        if (walkOnly && (kMacros[i].first & KEY_SHIFT))
            continue;
        frame.start.Restore();
        outcomes[i] = Evaluate(m_game, watch, kMacros[i]);
        if (outcomes[i].status == RUN_ALIVE || outcomes[i].status == RUN_EXIT)
            frame.order[frame.count++] = i;
        if (m_verbose)
            std::fprintf(stderr, "    macro %d: status %d x %.1f rollout %d %.1f\n", i, outcomes[i].status,
                         outcomes[i].x, outcomes[i].rolloutAlive, outcomes[i].rolloutX);
    }
    frame.start.Restore();
    std::stable_sort(frame.order, frame.order + frame.count, [&](int a, int b) {
        const Outcome& x = outcomes[a];
        const Outcome& y = outcomes[b];
        if ((x.status == RUN_EXIT) != (y.status == RUN_EXIT))
            return x.status == RUN_EXIT;
        if (x.rolloutAlive != y.rolloutAlive)
            return x.rolloutAlive > y.rolloutAlive;
        return x.rolloutX > y.rolloutX + 2.0f;
    });
}

bool RunSearch::Search(const RunWatch& watch, std::vector<unsigned>& script)
{
    std::vector<Frame> stack(1);
    stack[0].start.Save();
    stack[0].scriptLength = script.size();
    Expand(watch, stack[0]);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next >= top.count || static_cast<int>(top.scriptLength) > kMaxLevelSteps) {
            stack.pop_back();
            continue;
        }
        if (++m_nodes > kNodeBudget)
            return false;
        if (m_nodes % 2000 == 0)
            std::fprintf(stderr, "  %ld nodes, step %zu, furthest x %.0f\n", m_nodes, script.size(),
                         m_furthest);
        top.start.Restore();
        script.resize(top.scriptLength);
        const RunStatus status = RunMacro(m_game, watch, kMacros[top.order[top.next++]], &script);
        if (Player::I.fX > m_furthest) {
            m_furthest = Player::I.fX;
            m_furthestKeys = script;
        }
        if (status == RUN_EXIT)
            return true;
        if (status != RUN_ALIVE)
            continue;
        // A branch that has not gone a tile further in its last macros is going round in circles.
        if (stack.size() > kProgressWindow && Player::I.fX < stack[stack.size() - kProgressWindow].x + 32.0f)
            continue;
        stack.emplace_back();
        Frame& child = stack.back();
        child.start.Save();
        child.x = Player::I.fX;
        child.scriptLength = script.size();
        Expand(watch, child);
    }
    return false;
}

bool RunSearch::FindLevelRun(RunScript& run)
{
    PlaySnapshot begin;
    begin.Save();
    const RunWatch watch;
    std::vector<unsigned> script;
    bool ok = true;
    for (int i = 0; i < kIdleStartSteps && ok; ++i) {
        m_game.Step(0);
        script.push_back(0);
        ok = watch.Check() == RUN_ALIVE;
    }
    m_exitX = 1e9f;
    for (const Actor* a : EnemyManager::I.actors)
        if (a->iType == KIND_EXIT_SIGN)
            m_exitX = std::min(m_exitX, a->fX);
    m_nodes = 0;
    m_furthest = 0.0f;
    m_furthestKeys.clear();
    ok = ok && Search(watch, script);
    std::fprintf(stderr, "level %d: %s after %ld nodes, furthest x %.0f of %d\n", iLevel,
                 ok ? "found" : "FAILED", m_nodes, m_furthest, 32 * WorldMap::I.iWidth);
    begin.Restore();
    run.keys = ok ? script : m_furthestKeys;
    return ok;
}

void RunSearch::ListMacros()
{
    const RunWatch watch;
    Frame frame;
    frame.start.Save();
    m_verbose = true;
    Expand(watch, frame);
    m_verbose = false;
}
