// The run finder's modes. Each takes the game just past its start-up step and the words after the mode's
// name, as many as the mode takes, and answers the process's exit status.
#pragma once

#include <string>
#include <vector>
#include "game/GameDriver.h"

using ModeArgs = std::vector<std::string>;

// game RUNDIR: the whole game from the menu's first start entry; each level's run is kept when it still
// holds, else searched again from the state the game is really in, and every run is written back (the same
// bytes for a run that holds). A run found is replayed from the level's start before it is written, so that
// a snapshot that missed something cannot go unnoticed.
int GameMode(GameDriver& game, const ModeArgs& args);
// replay RUNFILE: plays one run and says how it ends.
int ReplayMode(GameDriver& game, const ModeArgs& args);
// trace RUNFILE [FROM]: the player after each step from FROM on, and for 60 steps past the run's end.
int TraceMode(GameDriver& game, const ModeArgs& args);
// macros RUNFILE: how each macro of the search fares after the run's last step (a ".stuck" run ends where
// the search got furthest).
int MacrosMode(GameDriver& game, const ModeArgs& args);
// shot RUNFILE STEP OUT.ppm: the frame drawn after that step of the run.
int ShotMode(GameDriver& game, const ModeArgs& args);
