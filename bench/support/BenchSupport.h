// What the benchmarks and the soaks share: where Data/ is, which levels it holds, the process's memory and
// the walking player's keys.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// Moves to the build directory unless the working directory holds Data/Levels.pak; when neither has it,
// says so on stderr as `program` and answers false.
bool EnterDataDirectory(const char* program);
// The levels 0 to 15 whose files are in Data/Levels.pak, in order.
std::vector<int> PresentLevels();
// VmRSS of this process in kB, -1 when /proc cannot tell.
long ResidentKb();
// The keys of a player walking right for 250 steps and left for 250, with an 8-step hop every 60 steps.
unsigned WalkKeys(int step);
// A path from the command line, made absolute against the folder the program started in, so that it still
// holds once EnterDataDirectory has moved.
std::string FromStartFolder(const std::string& path);
// Runs child(i) for each i below count in a process of its own, which exits with 0 after it, at most jobs at
// once; ended(i, status) follows as each one ends, with its wait status.
void RunInChildren(size_t count, int jobs, const std::function<void(size_t)>& child,
                   const std::function<void(size_t, int)>& ended);
