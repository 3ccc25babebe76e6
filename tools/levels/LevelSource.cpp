// Level source compiler: legends, grid parsing with file:line:column errors, ground shading and themes.
#include "LevelSource.h"

#include <algorithm>
#include <iterator>
#include <sstream>

namespace {

struct LegendEntry {
    char symbol;
    int32_t code;
};

// '#' is ground: code 1 (grass top) with open air above, code 2 (earth) under other ground.
constexpr int32_t kGroundTop = 1;
constexpr int32_t kGroundFill = 2;

const LegendEntry kMainLegend[] = {
    {'.', 0},                    // air
    {'#', kGroundTop}, {'B', 3}, // brick
    {'X', 4},                    // wooden crate
    {'S', 5},                    // grey stone
    {'=', 16},                   // wooden plank, one-way
    {'-', 17},                   // stone ledge, one-way
    {'~', kCodeWater},           // water
    {'f', 46},                   // flower
    {'h', 47},                   // bush
    {'k', 48},                   // pebble
    {'t', 49},                   // tree trunk
    {'T', 50},                   // tree crown
    {'l', 51},                   // lantern
    {'F', 52},                   // fence
    {'g', 53},                   // grass tuft
};

const LegendEntry kFrontLegend[] = {
    {'.', 0},                // nothing
    {',', 1},                // grass in front of the actors
    {'"', 2},                // tall grass
    {'w', 9},                // wave crest over water
    {'v', 10},               // hanging vine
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

// Deterministic scatter for the themes, so a recompile gives the same bytes.
uint32_t Scatter(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Background codes: 1 hill crest, 2 hill fill, 3 cloud, 4 tree, 5 peak, 6 mountain fill, 9 star,
// 10 moon, 11 tower top, 12 tower wall. Column is the background column, rows count from the bottom.
void FillThemeColumn(const std::string& theme, int column, int32_t cells[kBackgroundRows])
{
    const uint32_t r = Scatter(static_cast<uint32_t>(column) * 2654435761u + 17u);
    for (int s = 0; s < kBackgroundRows; ++s)
        cells[s] = 0;
    auto hill = [&](int height) {
        for (int s = 0; s < height - 1; ++s)
            cells[s] = 2;
        cells[height - 1] = 1;
    };
    // Rolling hills: one or two cells high, changing slowly along the level.
    const int rolling = 1 + static_cast<int>((Scatter(static_cast<uint32_t>(column / 3) + 5u) >> 7) % 2);
    if (theme == "hills" || theme == "forest") {
        hill(rolling);
        if (theme == "forest" && rolling < kBackgroundRows && (r % 3) != 0)
            cells[rolling] = 4;
        if ((r >> 8) % 5 == 0)
            cells[4 + static_cast<int>((r >> 12) % 2)] = 3;
    } else if (theme == "mountains") {
        const int height = 2 + static_cast<int>((Scatter(static_cast<uint32_t>(column / 2) + 9u) >> 5) % 3);
        for (int s = 0; s < height - 1; ++s)
            cells[s] = 6;
        cells[height - 1] = 5;
        if ((r >> 8) % 6 == 0)
            cells[5] = 3;
    } else if (theme == "night") {
        hill(rolling);
        for (int s = 3; s < kBackgroundRows; ++s)
            if ((r >> (4 * s)) % 4 == 0)
                cells[s] = 9;
        if (column % 40 == 7)
            cells[4] = 10;
    } else if (theme == "castle") {
        if (column % 7 == 3 || column % 7 == 4) {
            const int height = 3 + static_cast<int>((r >> 6) % 2);
            for (int s = 0; s < height - 1; ++s)
                cells[s] = 12;
            cells[height - 1] = 11;
        } else {
            hill(1);
        }
        if ((r >> 8) % 7 == 0)
            cells[5] = 3;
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
                if (code == kGroundTop && row > 0 && grid.rows[static_cast<size_t>(row - 1)][i] == '#')
                    code = kGroundFill;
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
    for (int b = 0; b < width / 2; ++b) {
        int32_t cells[kBackgroundRows];
        FillThemeColumn(theme_, b, cells);
        for (int s = 0; s < kBackgroundRows; ++s)
            built.background[static_cast<size_t>(6 * b + (5 - s))] = cells[s];
    }
    if (errors_.size() != errorsBefore)
        return false;
    level = built;
    return true;
}

} // namespace

const std::vector<std::string>& BackgroundThemes()
{
    static const std::vector<std::string> themes = {"hills", "forest", "mountains", "night", "castle"};
    return themes;
}

bool CompileLevelSource(const std::string& name, const std::string& text, Level& level,
                        std::vector<std::string>& errors)
{
    SourceParser parser(name, text, errors);
    return parser.Parse(level);
}
