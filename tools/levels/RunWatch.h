// How a level stands after a step, as the run finder judges it, and the replay of a run under that watch.
#pragma once

#include <string>
#include "RunScript.h"
#include "game/GameDriver.h"

// The numbers are what the macro listing prints.
enum RunStatus { RUN_ALIVE = 0, RUN_HURT = 1, RUN_EXIT = 2, RUN_EXIT_UNSETTLED = 3 };

class RunWatch {
  public:
    RunWatch(); // a life lost counts against the lives the player has now
    // A touch of the exit counts only when the player is settled: unhurt, on its feet, not sliding, so that
    // the next level begins exactly as a level started alone does.
    RunStatus Check() const;

  private:
    int m_lives = 0;
};

// Plays a run from where the game is; true when it ends on a settled touch of the exit sign, at its last
// step. Otherwise why says what went wrong.
bool ReplayRun(GameDriver& game, const RunScript& run, std::string& why);
