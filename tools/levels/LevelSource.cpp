// Level source compiler: legends, grid parsing with file:line:column errors, ground shaping; the
// distant layer's themes are DistantLayer's.
#include "LevelSource.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "DistantLayer.h"

namespace {

struct LegendEntry {
    char symbol;
    int32_t code;
};

// Symbols stand for a family of tiles; the compiler picks the member from the neighbours (see ShapeTiles).
constexpr int32_t kGround = 1;
constexpr int32_t kStone = 5;
constexpr int32_t kSand = 13;

const LegendEntry kMainLegend[] = {
    {'.', 0},          // air
    {'#', kGround},    // ground: grass top, earth, their edges and underside
    {'B', 3},          // brick
    {'X', 4},          // wooden crate
    {'S', kStone},     // stone wall, with its own top
    {'Q', 6},          // stone block
    {'z', kSand},      // sand
    {'R', 15},         // deep rock
    {'=', 16},         // wooden planks, one-way
    {'-', 17},         // stone ledge, one-way
    {'_', 24},         // log bridge, one-way
    {'u', 28},         // cloud, one-way
    {'m', 32},         // mushroom cap, one-way
    {'+', 36},         // grassy ledge, one-way
    {'~', kCodeWater}, // water
    {'f', 46},         // flowers
    {'h', 47},         // bush
    {'k', 48},         // pebble
    {'t', 49},         // tree trunk
    {'T', 50},         // tree
    {'l', 51},         // lantern
    {'F', 52},         // fence
    {'g', 53},         // grass tuft
    {'W', 63},         // castle wall seen from behind
};

const LegendEntry kFrontLegend[] = {
    {'.', 0},                // nothing
    {',', 1},                // grass in front of the actors
    {'"', 2},                // tall grass
    {'w', 9},                // wave crest over water
    {'v', 10},               // hanging vine
    {'e', 6},                // flowers
    {'n', 3},                // bush
    {'x', 11},               // fence
    {'j', 12},               // rock
    {'r', 14},               // reeds
    {'i', 20},               // torch
    {'Y', 21},               // cactus
    {'t', 22},               // dry grass
    {'F', 23},               // banner
    {'M', kCodeBlobSpawner}, // blob spawner (emitter)
    {'K', kCodeCannon},      // cannon (emitter)
    {'o', 40},               // coin, 5
    {'O', 41},               // coin, 10
    {'$', 42},               // coin, 50
    {'@', 43},               // coin, 100
    {'E', kCodeExit},        // exit sign
    {'C', kCodeCheckpoint},  // checkpoint sign
    {'P', 54},               // parrot
    {'d', 55},               // dumb blob
    {'b', 56},               // blob
    {'s', 57},               // sheppy
    {'L', 58},               // bill
    {'y', 59},               // figaro
    {'q', 60},               // blob2
    {'c', 61},               // cocoa
    {'^', 62},               // spikey
};

bool LookUp(const LegendEntry* legend, size_t count, char symbol, int32_t& code)
{
    for (size_t i = 0; i < count; ++i)
        if (legend[i].symbol == symbol) {
            code = legend[i].code;
            return true;
        }
    return false;
}

// One-way platform families: the middle piece, then the left end, the right end and a single piece.
struct PlatformFamily {
    int32_t middle, left, right, single;
};
const PlatformFamily kPlatforms[] = {
    {16, 18, 19, 22}, // planks
    {17, 20, 21, 23}, // stone ledge
    {24, 25, 26, 27}, // logs
    {28, 29, 30, 31}, // cloud
    {32, 33, 34, 35}, // mushroom
    {36, 37, 38, 39}, // grassy ledge
};

// Picks each ground, stone, sand and platform tile from its neighbours of the same symbol, so that edges,
// tops and ends are drawn where they are. Beyond the map's sides and bottom counts as more of the same.
void ShapeTiles(Level& level)
{
    const Level plain = level;
    auto same = [&](int c, int r, int32_t code) {
        if (c < 0 || c >= plain.width || r < 0)
            return true;
        return r < kLevelRows && plain.MainAt(c, r) == code;
    };
    for (int c = 0; c < level.width; ++c)
        for (int r = 0; r < kLevelRows; ++r) {
            const int32_t code = plain.MainAt(c, r);
            const bool top = !same(c, r + 1, code);
            const bool left = same(c - 1, r, code);
            const bool right = same(c + 1, r, code);
            int32_t& out = level.MainAt(c, r);
            if (code == kGround) {
                if (top)
                    out = left == right ? 1 : (left ? 10 : 9);
                else if (left != right)
                    out = left ? 12 : 11;
                else
                    out = same(c, r - 1, code) ? 2 : 7;
            } else if (code == kStone) {
                out = top ? 8 : 5;
            } else if (code == kSand) {
                out = top ? 13 : 14;
            }
            for (const PlatformFamily& family : kPlatforms)
                if (code == family.middle) {
                    const bool l = c > 0 && plain.MainAt(c - 1, r) == code;
                    const bool rr = c + 1 < plain.width && plain.MainAt(c + 1, r) == code;
                    out = l && rr ? family.middle : (l ? family.right : (rr ? family.left : family.single));
                }
        }
}

class SourceParser {
  public:
    SourceParser(const std::string& name, const std::string& text, std::vector<std::string>& errors)
        : name_(name), errors_(errors)
    {
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines_.push_back(line);
        }
    }

    bool Parse(Level& level);

  private:
    struct Grid {
        int firstLine = 0; // 1-based line of its first row
        std::vector<std::string> rows;
    };
    struct Section {
        int keywordLine = 0;
        Grid main;
        Grid front;
    };

    void Error(int line, int column, const std::string& what)
    {
        errors_.push_back(name_ + ":" + std::to_string(line) + ":" + std::to_string(column) +
                          ": error: " + what);
    }
    bool IsSkippable(const std::string& line) const
    {
        const size_t first = line.find_first_not_of(" \t");
        return first == std::string::npos || line[first] == ';';
    }
    bool ReadGrid(size_t& index, const char* layer, Grid& grid);
    void CheckGridWidths(const Section& section);
    void FillLayer(const Grid& grid, int firstColumn, bool front, Level& level);

    std::string name_;
    std::vector<std::string>& errors_;
    std::vector<std::string> lines_;
    std::string theme_ = "hills";
};

bool SourceParser::ReadGrid(size_t& index, const char* layer, Grid& grid)
{
    grid.firstLine = static_cast<int>(index) + 1;
    for (int row = 0; row < kLevelRows; ++row, ++index) {
        if (index >= lines_.size()) {
            Error(static_cast<int>(lines_.size()), 1,
                  std::string("the ") + layer + " grid ends after " + std::to_string(row) + " of 12 rows");
            return false;
        }
        grid.rows.push_back(lines_[index]);
    }
    return true;
}

void SourceParser::CheckGridWidths(const Section& section)
{
    const size_t width = section.main.rows[0].size();
    if (width == 0)
        Error(section.main.firstLine, 1, "empty grid row");
    for (const Grid* grid : {&section.main, &section.front})
        for (size_t row = 0; row < grid->rows.size(); ++row) {
            const size_t have = grid->rows[row].size();
            if (have != width)
                Error(grid->firstLine + static_cast<int>(row), static_cast<int>(std::min(have, width)) + 1,
                      "ragged grid: this row has " + std::to_string(have) +
                          " columns, the section's first has " + std::to_string(width));
        }
}

void SourceParser::FillLayer(const Grid& grid, int firstColumn, bool front, Level& level)
{
    const LegendEntry* legend = front ? kFrontLegend : kMainLegend;
    const size_t count = front ? std::size(kFrontLegend) : std::size(kMainLegend);
    for (int row = 0; row < kLevelRows; ++row) {
        const std::string& text = grid.rows[static_cast<size_t>(row)];
        for (size_t i = 0; i < text.size(); ++i) {
            int32_t code = 0;
            if (!LookUp(legend, count, text[i], code)) {
                Error(grid.firstLine + row, static_cast<int>(i) + 1,
                      std::string("unknown character '") + text[i] + "' in the " +
                          (front ? "front" : "main") + " layer");
                continue;
            }
            const int column = firstColumn + static_cast<int>(i);
            const int gameRow = kLevelRows - 1 - row;
            if (front) {
                level.FrontAt(column, gameRow) = code;
            } else {
                level.MainAt(column, gameRow) = code;
            }
        }
    }
}

bool SourceParser::Parse(Level& level)
{
    const size_t errorsBefore = errors_.size();
    std::vector<Section> sections;
    for (size_t index = 0; index < lines_.size();) {
        const std::string& line = lines_[index];
        const int lineNo = static_cast<int>(index) + 1;
        if (IsSkippable(line)) {
            ++index;
            continue;
        }
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "background") {
            words >> theme_;
            bool known = false;
            for (const std::string& t : BackgroundThemes())
                known = known || t == theme_;
            if (!known)
                Error(lineNo, static_cast<int>(line.find(theme_)) + 1,
                      "unknown background theme '" + theme_ + "'");
            ++index;
        } else if (keyword == "main") {
            Section section;
            section.keywordLine = lineNo;
            ++index;
            if (!ReadGrid(index, "main", section.main))
                return false;
            while (index < lines_.size() && IsSkippable(lines_[index]))
                ++index;
            std::string next;
            if (index < lines_.size())
                std::istringstream(lines_[index]) >> next;
            if (next != "front") {
                Error(static_cast<int>(std::min(index + 1, lines_.size())), 1,
                      "expected \"front\" and the front grid after the main grid of line " +
                          std::to_string(lineNo));
                return false;
            }
            ++index;
            if (!ReadGrid(index, "front", section.front))
                return false;
            sections.push_back(section);
        } else {
            const size_t at = line.find(keyword);
            Error(lineNo, static_cast<int>(at) + 1,
                  "expected \"background\" or \"main\", found '" + keyword + "'");
            ++index;
        }
    }
    if (sections.empty()) {
        Error(static_cast<int>(lines_.size()) + 1, 1, "no section: a level needs at least one main grid");
        return false;
    }
    int width = 0;
    for (const Section& section : sections) {
        CheckGridWidths(section);
        width += static_cast<int>(section.main.rows[0].size());
    }
    if (errors_.size() != errorsBefore)
        return false;
    if (width % 2 != 0) {
        const Section& last = sections.back();
        Error(last.main.firstLine, static_cast<int>(last.main.rows[0].size()),
              "odd level width " + std::to_string(width) +
                  ": the level file needs an even number of columns");
        return false;
    }
    Level built;
    built.Resize(width);
    int column = 0;
    for (const Section& section : sections) {
        FillLayer(section.main, column, false, built);
        FillLayer(section.front, column, true, built);
        column += static_cast<int>(section.main.rows[0].size());
    }
    ShapeTiles(built);
    // levels of one theme differ in width, so each gets a skyline of its own
    FillDistantLayer(theme_, width, static_cast<uint32_t>(width), built.background);
    if (errors_.size() != errorsBefore)
        return false;
    level = built;
    return true;
}

} // namespace

bool CompileLevelSource(const std::string& name, const std::string& text, Level& level,
                        std::vector<std::string>& errors)
{
    SourceParser parser(name, text, errors);
    return parser.Parse(level);
}
