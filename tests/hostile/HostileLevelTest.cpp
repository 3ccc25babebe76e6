// Hostile level files played by the real game: each level of the pack is broken in another way, and every
// one must start, be played, drawn, died in and left without a fault.
#include "HostileFiles.h"

#include <climits>
#include <cstdlib>
#include <sys/stat.h>

#include "game/GameDriver.h"
#include "support/Levels.h"
#include "world/WorldMap.h"

namespace {

enum Entry { MEMBER, MISSING, PAST_THE_END };

struct BadLevel {
    const char* what;
    Bytes file;
    int32_t width;        // as loaded: the file's own, or the empty stand-in's 2
    Entry entry = MEMBER; // MISSING: no member of that name; PAST_THE_END: its entry reaches past the file
};

std::vector<BadLevel> BadLevels()
{
    auto blank = [](int, int) { return 0; };
    auto withWidth = [](int32_t w, size_t bytes) {
        Bytes out;
        PutLE32(out, static_cast<uint32_t>(w));
        out.resize(bytes, 0x11);
        return out;
    };
    // Codes beyond every table: atlas cells past the 8 x 8 grid, negatives, the extremes of a word.
    const int32_t wild[] = {INT_MIN, -1, 0, 63, 64, 1000, INT_MAX, 7, 8, 40, 44, 45, 54, 62, 55, 16};
    auto wildCodes = [&](int layer, int n) { return wild[(n * 7 + layer * 3) % 16]; };
    // Every front cell an emitter, more than the manager holds; the main layer all water.
    auto emitters = [](int layer, int n) { return layer == 2 ? 7 + n % 2 : (layer == 1 ? 54 : 3); };
    // Every front cell an object code, the main layer solid: actors created inside walls.
    auto crowd = [](int layer, int n) { return layer == 2 ? 40 + n % 23 : (layer == 1 ? 1 + n % 15 : 0); };
    std::srand(11);
    auto noise = [](int, int) { return std::rand() % 130 - 2; };
    return {
        {"member past the end of the file", LevelFile(4, blank), 2, PAST_THE_END},
        {"no member", {}, 2, MISSING},
        {"odd width", LevelFile(3, blank), 2},
        {"width 0", withWidth(0, 400), 2},
        {"negative width", withWidth(-2, 400), 2},
        {"width whose size overflows", withWidth(0x40000000, 400), 2},
        {"member of three bytes", Bytes{2, 0, 0}, 2},
        {"empty member", Bytes{}, 2},
        {"wild codes", LevelFile(2, wildCodes), 2},
        {"wild codes, wider", LevelFile(16, wildCodes), 16},
        {"emitters everywhere", LevelFile(4, emitters), 4},
        {"objects in every cell", LevelFile(6, crowd), 6},
        {"a whole turn of noise", LevelFile(160, noise), 160},
        {"noise one byte short", Prefix(LevelFile(160, noise), 4 + 108 * 160 - 1), 2},
    };
}

// Data/Levels.pak: member L<i>.qlv is case i. The member past the end comes last, with half its bytes
// cut off the file.
void WriteLevelPack(const std::vector<BadLevel>& levels)
{
    std::vector<RawEntry> entries;
    Bytes data;
    const BadLevel* cut = nullptr;
    std::string cutName;
    for (size_t i = 0; i < levels.size(); ++i) {
        const std::string name = "L" + std::to_string(i) + ".qlv";
        const BadLevel& level = levels[i];
        if (level.entry == PAST_THE_END) {
            cut = &level;
            cutName = name;
        }
        if (level.entry != MEMBER)
            continue;
        entries.push_back(
            {name, static_cast<uint32_t>(level.file.size()), static_cast<uint32_t>(data.size())});
        data.insert(data.end(), level.file.begin(), level.file.end());
    }
    if (cut) {
        entries.push_back(
            {cutName, static_cast<uint32_t>(cut->file.size()), static_cast<uint32_t>(data.size())});
        data.insert(data.end(), cut->file.begin(),
                    cut->file.begin() + static_cast<long>(cut->file.size() / 2));
    }
    WriteFile("Data/Levels.pak", PackBytes(static_cast<uint32_t>(entries.size()), entries, data));
}

TEST(HostileLevels, EveryBrokenLevelStartsPlaysAndEnds)
{
    char pattern[] = "/tmp/pelmo_hostile_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    ASSERT_EQ(chdir(pattern), 0);
    ASSERT_EQ(mkdir("Data", 0755), 0);
    const std::vector<BadLevel> levels = BadLevels();
    ASSERT_LE(levels.size(), 16u);
    WriteLevelPack(levels);

    GameDriver game;
    const WorldMap& map = *WorldMap::Instance();
    for (size_t level = 0; level < levels.size(); ++level) {
        SCOPED_TRACE(levels[level].what);
        game.StartLevel(static_cast<int>(level), true);
        ASSERT_EQ(iGameState, STATE_PLAY);
        EXPECT_EQ(map.iWidth, levels[level].width);
        for (const int32_t* layer : map.pLayer)
            EXPECT_NE(layer, nullptr);
        // Walking and jumping both ways, drawn now and then, through deaths and respawns.
        for (int i = 0; i < 600; ++i) {
            const unsigned keys = (i / 150) % 2 ? KEY_LEFT | KEY_UP : KEY_RIGHT | KEY_SHIFT | KEY_UP;
            game.Step(i % 40 < 30 ? keys : 0, i % 25 == 0);
        }
        // Leaving play saves and goes back to the menu, from which the next level starts; after a game
        // over the result screen leads there by itself, and Escape in the menu would quit.
        const unsigned leave = iGameState == STATE_PLAY ? static_cast<unsigned>(KEY_ESCAPE) : 0u;
        EXPECT_GT(game.RunUntil([] { return iGameState == STATE_MENU; }, 600, leave), 0);
        game.Step();
    }
    EXPECT_FALSE(game.QuitRequested());
    std::filesystem::remove_all(pattern);
}

} // namespace
