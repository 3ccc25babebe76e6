// The run finder's search: a depth-first walk over short key macros through the level being played, each
// macro tried from a snapshot of the game and taken back.
#pragma once

#include <vector>
#include "RunScript.h"
#include "RunWatch.h"
#include "game/GameDriver.h"

class RunSearch {
  public:
    explicit RunSearch(GameDriver& game) : m_game(game) {}

    // Searches the level that has just started and leaves the game where it was. Without a run found,
    // run.keys are the keys that got furthest, for a look at where the search was stuck.
    bool FindLevelRun(RunScript& run);
    // How each macro fares from where the game is (on standard error); the game is left where it was.
    void ListMacros();

  private:
    struct Frame;
    bool Search(const RunWatch& watch, std::vector<unsigned>& script);
    void Expand(const RunWatch& watch, Frame& frame);
    bool NearExit() const;

    GameDriver& m_game;
    float m_exitX = 1e9f; // the exit sign of the level being searched
    bool m_verbose = false;
    long m_nodes = 0;
    float m_furthest = 0.0f;
    std::vector<unsigned> m_furthestKeys;
};
