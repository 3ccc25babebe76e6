// What the benchmarks and the soak share: where Data/ is and which levels it holds.
#pragma once

#include <vector>

// Moves to the build directory unless the working directory holds Data/Levels.pak; false when neither has it.
bool EnterDataDirectory();
// The levels 0 to 15 whose files are in Data/Levels.pak, in order.
std::vector<int> PresentLevels();
