// What the benchmarks and the soaks share: where Data/ is, which levels it holds, the process's memory and
// the walking player's keys.
#include "BenchSupport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include "frame/PackManager.h"
#include "game/Brumfeld.h"
#include "game/GameDriver.h"

namespace {
const char* const LEVEL_PACK = "Data/Levels.pak";
const int WALK_LEG_STEPS = 250;  // each way: 1000 units, about 31 tiles, at the walking speed
const int HOP_PERIOD_STEPS = 60; // a short hop now and then to get over low steps
const int HOP_HOLD_STEPS = 8;
} // namespace

// Changes the working directory of the whole process when it falls back to the build directory, so
// relative paths from the command line must go through FromStartFolder first.
bool EnterDataDirectory(const char* program)
{
    if (access(LEVEL_PACK, R_OK) == 0)
        return true;
    if (chdir(PELMO_BINARY_DIR) == 0 && access(LEVEL_PACK, R_OK) == 0)
        return true;
    std::fprintf(stderr, "%s: no %s here nor in the build directory\n", program, LEVEL_PACK);
    return false;
}

// Ascending level numbers, or an empty list if the pack does not open. The pack's path is
// relative, so EnterDataDirectory comes first.
std::vector<int> PresentLevels()
{
    std::vector<int> levels;
    PackManager& pack = PackManager::I;
    if (pack.OpenPackFile(LEVEL_PACK)) {
        for (int level = 0; level < LEVEL_COUNT; ++level) {
            const std::string name = "L" + std::to_string(level) + ".qlv";
            if (pack.GetSizeByName(name.c_str()) >= 0) // silent, where GetIndexByName prints
                levels.push_back(level);
        }
    }
    pack.ClosePackFile();
    return levels;
}

// Stays -1 when the status file cannot be opened or has no VmRSS line.
long ResidentKb()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    long kb = -1;
    char line[256];
    while (f && std::fgets(line, sizeof(line), f)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0)
            kb = std::atol(line + 6);
    }
    if (f)
        std::fclose(f);
    return kb;
}

unsigned WalkKeys(int step)
{
    // Steps 0 to 249 go right, 250 to 499 left, then right again. The keys depend on the step
    // number alone, so every run walks alike.
    unsigned keys = (step / WALK_LEG_STEPS) % 2 == 0 ? KEY_RIGHT : KEY_LEFT;
    // Up is held for steps 0 to 7, 60 to 67, 120 to 127 and so on, across turns too.
    if (step % HOP_PERIOD_STEPS < HOP_HOLD_STEPS)
        keys |= KEY_UP;
    return keys;
}

std::string FromStartFolder(const std::string& path)
{
    char cwd[4096] = {};
    if (path.empty() || path[0] == '/' || !getcwd(cwd, sizeof(cwd)))
        return path;
    return std::string(cwd) + "/" + path;
}

void RunInChildren(size_t count, int jobs, const std::function<void(size_t)>& child,
                   const std::function<void(size_t, int)>& ended)
{
    std::vector<pid_t> pids(count, 0);
    size_t next = 0;
    int running = 0;
    while (next < count || running > 0) {
        if (next < count && running < jobs) {
            // Text still buffered at the fork would be copied into the child and written a second
            // time when it exits.
            std::fflush(nullptr);
            pids[next] = fork();
            if (pids[next] == 0) {
                child(next);
                std::exit(0); // SDL shuts down at exit
            }
            ++next;
            ++running;
            continue;
        }
        int status = 0;
        const pid_t done = wait(&status);
        if (done < 0)
            break;
        --running;
        // Children end in any order, so the pid leads back to the index; ended runs in the parent
        // and gets the raw wait status.
        for (size_t i = 0; i < count; ++i) {
            if (pids[i] == done)
                ended(i, status);
        }
    }
}
