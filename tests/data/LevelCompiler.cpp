// The level tool as the build runs it: compiled bytes, source errors with their place, checker findings.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "support/Bytes.h"
#include "support/Levels.h"
#include "support/RunProgram.h"
#include "support/TempDir.h"

namespace {

// Runs the level tool as a separate process and judges it by its exit status, its printed messages
// and the file it writes. The compile tests take the text of a SourceBuilder, edit the grids or
// the header, write it to the test's directory and hand it to the tool. The check tests bypass the
// source and write the level file from CheckedLevel, so they can hold faults such as an odd width
// or missing bytes. Source rows count from the top, while rows in the level file and in checker
// messages count from the bottom: source row 8 is file row 3.
const std::string kTool = std::string(PELMO_BINARY_DIR) + "/tools/levels/pelmo_level";

// Standard output and error together, in the order the tool wrote them.
ProgramRun RunTool(const std::vector<std::string>& arguments)
{
    return RunProgram(kTool, arguments, {}, true);
}

// Paths are still given in full: the tool is told exactly where to read and write.
class LevelToolTest : public TempDirTest {
  protected:
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = dir + "/" + name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the tool is started with the returned path.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    Bytes Read(const std::string& name) { return ReadFile(dir + "/" + name); }
    bool Exists(const std::string& name) { return access((dir + "/" + name).c_str(), F_OK) == 0; }
};

// A sound little level: ground in the three bottom rows, the exit at column 27 (twelve columns before the
// last), a coin and a blob.
struct SourceBuilder {
    int width = 40;
    std::vector<std::string> main = std::vector<std::string>(12, std::string(40, '.'));
    std::vector<std::string> front = std::vector<std::string>(12, std::string(40, '.'));
    std::string header = "background hills\n";

    SourceBuilder()
    {
        // Source rows 9 to 11 become file rows 2 to 0, which is why the compile test looks for the
        // grass top at row 2.
        for (int row = 9; row < 12; ++row)
            main[row] = std::string(40, '#');
        // Column 27 is 39 - 12, the last column that leaves the exit its twelve columns; a row
        // moved here also moves the rows expected from frontAt.
        front[8][27] = 'E';
        front[5][30] = 'o';
        front[8][32] = 'b';
    }
    std::string Text() const
    {
        std::string text = header + "main\n";
        for (const std::string& row : main)
            text += row + "\n";
        text += "front\n";
        for (const std::string& row : front)
            text += row + "\n";
        return text;
    }
};

TEST_F(LevelToolTest, CompilesTheGameLayout)
{
    SourceBuilder source;
    // Three planks in columns 4 to 6 are the shortest run that shows a left end, a middle and a
    // right end.
    source.main[7].replace(4, 3, "===");
    source.main[9].replace(10, 2, ".."); // a pit two columns wide through the ground
    source.main[10].replace(10, 2, "..");
    source.main[11].replace(10, 2, "..");
    source.main[6][6] = '~';
    source.front[3][2] = 'K';
    const ProgramRun result = RunTool({"compile", Write("ok.lvl", source.Text()), dir + "/ok.qlv"});
    ASSERT_EQ(result.status, 0) << result.out;
    const std::vector<uint8_t> bytes = Read("ok.qlv");
    // One width word of 4 bytes, then 3 + 12 + 12 words for each column, which is 27 * 4 = 108
    // bytes.
    ASSERT_EQ(bytes.size(), 4u + 108u * 40u);
    EXPECT_EQ(WordAt(bytes, 0), 40);
    // Word index of tile (c, r) of the main layer: 1 + 3W + 12c + (11 - r); the front layer follows.
    auto mainAt = [&](int c, int r) { return WordAt(bytes, 1 + 3 * 40 + 12 * c + (11 - r)); };
    // Each column is stored top row first, hence 11 - r. For the exit sign, frontAt(27, 3) reads
    // word 601 + 324 + 8 = 933.
    auto frontAt = [&](int c, int r) { return WordAt(bytes, 1 + 15 * 40 + 12 * c + (11 - r)); };
    EXPECT_EQ(mainAt(0, 2), 1) << "ground with air above is the grass top";
    EXPECT_EQ(mainAt(0, 1), 2) << "ground under ground is earth";
    EXPECT_EQ(mainAt(0, 0), 2);
    EXPECT_EQ(mainAt(0, 3), 0);
    EXPECT_EQ(mainAt(4, 4), 18) << "a plank's left end";
    EXPECT_EQ(mainAt(5, 4), 16) << "a plank's middle";
    EXPECT_EQ(mainAt(6, 4), 19) << "a plank's right end";
    EXPECT_EQ(mainAt(9, 2), 10) << "grass ending at the pit";
    EXPECT_EQ(mainAt(12, 2), 9) << "grass starting after the pit";
    // The pit takes columns 10 and 11, so columns 9 and 12 hold its two edges. Edge codes differ
    // by side and by depth: 10 and 9 on the grass row, 12 and 11 in the earth below.
    EXPECT_EQ(mainAt(9, 0), 12) << "earth edge at the pit";
    EXPECT_EQ(mainAt(12, 1), 11);
    EXPECT_EQ(mainAt(10, 0), 0);
    EXPECT_EQ(mainAt(6, 5), 54) << "water";
    EXPECT_EQ(frontAt(27, 3), 44) << "the exit sign";
    EXPECT_EQ(frontAt(30, 6), 40) << "a coin";
    EXPECT_EQ(frontAt(32, 3), 56) << "a blob";
    EXPECT_EQ(frontAt(2, 8), 8) << "a cannon";
    // Words 1 to 120 are the background, three for each column. Only their range is checked, so
    // the hills may be redrawn without touching this test; 64 is the first code the checker
    // refuses as beyond the atlas.
    for (int i = 1; i <= 3 * 40; ++i) {
        EXPECT_GE(WordAt(bytes, i), 0);
        EXPECT_LE(WordAt(bytes, i), 63);
    }
}

TEST_F(LevelToolTest, SourceErrorsNameFileLineAndColumn)
{
    struct Case {
        const char* what;
        // A plain function pointer is enough because the edits capture nothing; each receives the
        // builder it changes.
        void (*edit)(SourceBuilder&);
        const char* expected; // after "<path>:"
    };
    const Case cases[] = {
        {"unknown main character", [](SourceBuilder& s) { s.main[3][7] = 'Z'; },
         "6:8: error: unknown character 'Z' in the main layer"},
        {"object in the main grid", [](SourceBuilder& s) { s.main[8][20] = 'E'; },
         "11:21: error: unknown character 'E' in the main layer"},
        {"unknown front character", [](SourceBuilder& s) { s.front[0][0] = '#'; },
         "16:1: error: unknown character '#' in the front layer"},
        {"ragged main row", [](SourceBuilder& s) { s.main[4].pop_back(); },
         "7:40: error: ragged grid: this row has 39 columns, the section's first has 40"},
        {"ragged front row", [](SourceBuilder& s) { s.front[11] += "."; },
         "27:41: error: ragged grid: this row has 41 columns, the section's first has 40"},
        {"odd width",
         [](SourceBuilder& s) {
             // Every row of both grids loses a column, so the grids stay even-sided and the width
             // is the only fault; shortening one row would give the ragged grid error instead.
             for (std::string& row : s.main)
                 row.pop_back();
             for (std::string& row : s.front)
                 row.pop_back();
         },
         "3:39: error: odd level width 39: the level file needs an even number of columns"},
        {"unknown theme", [](SourceBuilder& s) { s.header = "background swamp\n"; },
         "1:12: error: unknown background theme 'swamp'"},
        {"stray keyword", [](SourceBuilder& s) { s.header = "background hills\nlevel 3\n"; },
         "2:1: error: expected \"background\" or \"main\", found 'level'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh builder for each case keeps one case's edit out of the next.
        SourceBuilder source;
        c.edit(source);
        const std::string path = Write("bad.lvl", source.Text());
        const ProgramRun result = RunTool({"compile", path, dir + "/bad.qlv"});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.out.find(path + ":" + c.expected), std::string::npos) << result.out;
        // All cases share this output name, so a file written by one of them would also fail those
        // after it.
        EXPECT_FALSE(Exists("bad.qlv")) << "nothing is written for a broken source";
    }
}

TEST_F(LevelToolTest, MissingFrontGridIsReported)
{
    SourceBuilder source;
    std::string text = source.Text();
    // The cut leaves 14 lines, and the error is expected on the last of them, where the main grid
    // ends.
    text = text.substr(0, text.find("front\n"));
    const std::string path = Write("nofront.lvl", text);
    const ProgramRun result = RunTool({"compile", path, dir + "/x.qlv"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find(
                  path + ":14:1: error: expected \"front\" and the front grid after the main grid of line 2"),
              std::string::npos)
        << result.out;
}

// Level files written word by word, to give the checker what a source could never express. The exit stands
// as near the level's end as it may.
class CheckedLevel : public LevelLayers {
  public:
    // The last column is width - 1, and twelve before it is width - 13: column 27 for a width of
    // 40, column 887 for 900.
    explicit CheckedLevel(int width) : LevelLayers(width), exitColumn(width - 13)
    {
        for (int c = 0; c < width; ++c)
            Main(c, 0) = 1;
        Front(exitColumn, 1) = 44;
    }
    std::string Bytes(size_t drop = 0) const
    {
        const std::string out = FileBytes<std::string>();
        // Dropping bytes from the end leaves the width word intact, so the file promises more than
        // it holds.
        return out.substr(0, out.size() - drop);
    }
    const int exitColumn;
};

TEST_F(LevelToolTest, CheckerFindsBrokenLevels)
{
    struct Case {
        const char* what;
        int width;
        void (*edit)(CheckedLevel&);
        const char* expected;
    };
    // Several cases rest on the start point (820, 300). At 32 units a tile the player's feet, x
    // 830 to 842, stand in columns 25 and 26, so both must lose their floor, and its head at y 345
    // reaches row 10. The second exit is added beside the sound one, which shows that one good
    // sign does not excuse another. Where the edit is empty, the width alone is the fault.
    const Case cases[] = {
        {"no exit", 40, [](CheckedLevel& l) { l.Front(l.exitColumn, 1) = 0; },
         "no exit sign (front-layer code 44)"},
        {"exit too near the end", 40,
         [](CheckedLevel& l) {
             // The old sign goes first, leaving only the one in column 28, and 39 - 28 gives the
             // 11 columns in the message.
             l.Front(l.exitColumn, 1) = 0;
             l.Front(l.exitColumn + 1, 4) = 44;
         },
         "column 28, row 4: the exit sign is only 11 columns before the level's last column; it needs 12"},
        {"a second exit in the last column", 40, [](CheckedLevel& l) { l.Front(39, 1) = 44; },
         "column 39, row 1: the exit sign is only 0 columns before"},
        {"object code in the main layer", 40, [](CheckedLevel& l) { l.Main(10, 3) = 56; },
         "column 10, row 3: object code 56 in the main layer is mere scenery there"},
        {"no ground under the start", 40, [](CheckedLevel& l) { l.Main(25, 0) = l.Main(26, 0) = 0; },
         "no ground under the start point (820, 300)"},
        {"start inside a wall", 40, [](CheckedLevel& l) { l.Main(26, 10) = 3; },
         "column 26, row 10: a solid tile holds the player at the start point"},
        {"coin inside a wall", 40,
         [](CheckedLevel& l) {
             // The floor's code 1 gives way to 3, the code the wall case above also uses, and the
             // coin goes into that same cell.
             l.Main(30, 0) = 3;
             l.Front(30, 0) = 40;
         },
         "column 30, row 0: object code 40 sits inside a solid tile"},
        {"code beyond the atlas", 40, [](CheckedLevel& l) { l.Front(12, 5) = 64; },
         "column 12, row 5: front-layer code 64 has no atlas cell"},
        {"long level without checkpoint", 420, [](CheckedLevel&) {},
         "a level of 420 columns needs a checkpoint sign (code 45)"},
        {"checkpoints too far apart", 900, [](CheckedLevel& l) { l.Front(300, 1) = 45; },
         "columns 300 to 887 have no checkpoint sign"},
        {"too narrow for the start", 20, [](CheckedLevel&) {}, "the level is 20 columns wide"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CheckedLevel level(c.width);
        c.edit(level);
        const std::string path = Write("broken.qlv", level.Bytes());
        const ProgramRun result = RunTool({"check", path});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.out.find(path + ": error: " + c.expected), std::string::npos) << result.out;
    }
    // The control: the same level without an edit passes, so the findings above come from the
    // edits and not from the base level.
    const ProgramRun sound = RunTool({"check", Write("sound.qlv", CheckedLevel(40).Bytes())});
    EXPECT_EQ(sound.status, 0) << sound.out;
}

TEST_F(LevelToolTest, CheckerRejectsMalformedFiles)
{
    CheckedLevel odd(41);
    EXPECT_NE(RunTool({"check", Write("odd.qlv", odd.Bytes())}).out.find("width 41 is not an even number"),
              std::string::npos);
    // The full size is 4 + 108 * 40 = 4324 bytes; one word less gives 4320.
    const ProgramRun shortFile = RunTool({"check", Write("short.qlv", CheckedLevel(40).Bytes(4))});
    EXPECT_EQ(shortFile.status, 1);
    EXPECT_NE(shortFile.out.find("file has 4320 bytes, a width of 40 needs 4324"), std::string::npos)
        << shortFile.out;
}

} // namespace
