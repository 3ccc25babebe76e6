// What the benchmarks and the soak share: where Data/ is and which levels it holds.
#include "BenchSupport.h"

#include <string>
#include <unistd.h>
#include "frame/PackManager.h"
#include "game/Brumfeld.h"

namespace {
const char* const LEVEL_PACK = "Data/Levels.pak";
}

bool EnterDataDirectory()
{
    if (access(LEVEL_PACK, R_OK) == 0)
        return true;
    return chdir(PELMO_BINARY_DIR) == 0 && access(LEVEL_PACK, R_OK) == 0;
}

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
