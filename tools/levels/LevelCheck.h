// Level checker: the rules a level file must keep for the game to load it and the player to finish it.
#pragma once

#include <string>
#include <vector>

#include "LevelData.h"

// Widest stretch, in tile columns, that a player may have to replay after a death.
constexpr int kMaxColumnsBetweenCheckpoints = 400;
// A level wider than this needs a checkpoint sign.
constexpr int kLongLevelColumns = 300;
// Columns that must follow every exit sign: the camera stops short of the level's end, and with fewer the
// sign and the player touching it stand at the screen's right edge or beyond it.
constexpr int kColumnsAfterExit = 12;

// Every rule broken, one finding per line of text ("column 12, row 3: ..."); empty when the level is sound.
std::vector<std::string> CheckLevel(const Level& level);

// What a level holds: counts per object code, emitters and the widths, for the designer and the tests.
struct LevelSummary {
    int width = 0;
    int objects[64] = {}; // by front-layer code
    int waterTiles = 0;
    int platformTiles = 0;
    std::vector<int> checkpointColumns;
    int exitColumn = -1; // the leftmost exit sign
};
LevelSummary SummarizeLevel(const Level& level);
