// How a level stands after a step: still running, hurt, or finished settled or not.
#include "RunWatch.h"

#include "game/Brumfeld.h"
#include "world/Player.h"

namespace {

// Judges the game from its global state after a step, and replays recorded keys under that
// judgement. Lives are compared with the count taken when the watch is built, so it must be built
// before the first step.
bool Settled()
{
    const Player& p = Player::I;
    return p.iHealth == 100 && p.fRunBoost == 0.0f && !p.bDucking && p.fVSpeed == 0.0f &&
           p.iFlashTimer == 0 && p.iSuperJump == 0 && p.bStanding;
}

} // namespace

RunWatch::RunWatch() : m_lives(Player::I.iLives) {}

RunStatus RunWatch::Check() const
{
    // The exit is tested before harm, so a step that both finishes the level and costs health
    // gives RUN_EXIT_UNSETTLED, not RUN_HURT.
    if (iNextState == NEXT_LEVEL_COMPLETED || iNextState == NEXT_VICTORY)
        return Settled() ? RUN_EXIT : RUN_EXIT_UNSETTLED;
    if (Player::I.iLives < m_lives || Player::I.iHealth < 100 || iNextState == NEXT_RESPAWN ||
        iNextState == NEXT_GAME_OVER)
        return RUN_HURT;
    return RUN_ALIVE;
}

bool ReplayRun(GameDriver& game, const RunScript& run, std::string& why)
{
    const RunWatch watch;
    for (size_t i = 0; i < run.keys.size(); ++i) {
        game.Step(run.keys[i]);
        const RunStatus status = watch.Check();
        if (status == RUN_HURT) {
            why = "hurt or lost a life at step " + std::to_string(i);
            return false;
        }
        if (status != RUN_ALIVE) {
            // With 10 keys, a settled exit at i = 9 passes, but at i = 7 it fails because two keys
            // are left over.
            if (i + 1 != run.keys.size() || status != RUN_EXIT) {
                why = "reached the exit at step " + std::to_string(i) +
                      (status == RUN_EXIT ? "" : ", unsettled");
                return false;
            }
            return true;
        }
    }
    why = "never reached the exit; x " + std::to_string(Player::I.fX);
    return false;
}
