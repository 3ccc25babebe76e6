// Level checker: layer code sets, the start point, exit and checkpoint signs, and the emitter limit.
#include "LevelCheck.h"

#include <algorithm>

namespace {

// Column of the start point's feet probes (x + 10 and x + 22) and the row the start y lies in.
constexpr int kStartColumnLeft = TileColumn(kStartX + 10.0f);
constexpr int kStartColumnRight = TileColumn(kStartX + 22.0f);
constexpr int kStartRow = TileRow(kStartY);
constexpr int kMaxEmitters = 32; // the enemy manager drops any beyond

// Prefix shared by the findings about a single tile. Both numbers are zero-based, as the layer
// accessors take them.
std::string At(int column, int row)
{
    return "column " + std::to_string(column) + ", row " + std::to_string(row) + ": ";
}

bool InAtlas(int32_t code)
{
    return code >= 0 && code <= kCodeLastAtlasCell;
}

// Reports codes outside the atlas, and object codes that would do nothing in this layer. Water is
// exempt from the second rule, because it belongs to the main layer, where SummarizeLevel counts
// it.
void CheckMainCodes(const Level& level, std::vector<std::string>& findings)
{
    for (int c = 0; c < level.width; ++c)
        for (int r = 0; r < kLevelRows; ++r) {
            const int32_t code = level.MainAt(c, r);
            // The range test comes first, so a code without an atlas cell gets one finding and is
            // not classified further.
            if (!InAtlas(code))
                findings.push_back(At(c, r) + "main-layer code " + std::to_string(code) +
                                   " has no atlas cell");
            else if (code != kCodeWater && IsObjectCode(code))
                findings.push_back(
                    At(c, r) + "object code " + std::to_string(code) +
                    " in the main layer is mere scenery there; objects belong in the front layer");
        }
}

void CheckFrontCodes(const Level& level, std::vector<std::string>& findings)
{
    for (int c = 0; c < level.width; ++c)
        for (int r = 0; r < kLevelRows; ++r) {
            const int32_t code = level.FrontAt(c, r);
            // Only object codes are compared with the main layer; other front-layer codes may lie
            // over solid tiles.
            if (!InAtlas(code))
                findings.push_back(At(c, r) + "front-layer code " + std::to_string(code) +
                                   " has no atlas cell");
            else if (IsObjectCode(code) && IsSolidTile(level.MainAt(c, r)))
                findings.push_back(At(c, r) + "object code " + std::to_string(code) +
                                   " sits inside a solid tile");
        }
}

// Findings give the flat index, because a background cell is not a tile. FillDistantLayer stores
// six cells from the top row down for every two tile columns, so cell 13 is the second from the
// top over tile columns 4 and 5.
void CheckBackgroundCodes(const Level& level, std::vector<std::string>& findings)
{
    for (size_t i = 0; i < level.background.size(); ++i)
        if (!InAtlas(level.background[i]))
            findings.push_back("background cell " + std::to_string(i) + ": code " +
                               std::to_string(level.background[i]) + " has no atlas cell");
}

void CheckStart(const Level& level, std::vector<std::string>& findings)
{
    // Without this return the probes below would read columns the level does not have. Columns
    // count from zero, so the width must exceed the right probe's column.
    if (level.width <= kStartColumnRight) {
        findings.push_back("the level is " + std::to_string(level.width) +
                           " columns wide; the start point needs at least " +
                           std::to_string(kStartColumnRight + 1));
        return;
    }
    // Shared by both probe columns: ground under either foot is enough, and once it is found the
    // downward search is skipped for the other column.
    bool ground = false;
    for (int c : {kStartColumnLeft, kStartColumnRight}) {
        // The player must be clear of solid tiles in the start row and the one above it. Platform
        // tiles are not reported here, though they count as ground below.
        for (int r = kStartRow; r <= kStartRow + 1 && r < kLevelRows; ++r)
            if (IsSolidTile(level.MainAt(c, r)))
                findings.push_back(At(c, r) + "a solid tile holds the player at the start point");
        // Rows count upwards, so this searches from just under the start row to the bottom of the
        // level, however deep the drop is.
        for (int r = kStartRow - 1; r >= 0 && !ground; --r)
            ground = IsSolidTile(level.MainAt(c, r)) || IsPlatformTile(level.MainAt(c, r));
    }
    if (!ground)
        findings.push_back("no ground under the start point (820, 300): columns " +
                           std::to_string(kStartColumnLeft) + " and " + std::to_string(kStartColumnRight) +
                           " have no solid or platform tile below it");
}

void CheckExitsInView(const Level& level, std::vector<std::string>& findings)
{
    // Looks at every exit sign near the end, not just the leftmost one in the summary. In a level
    // 100 columns wide the scan starts at column 88, which has 11 columns after it; a sign in
    // column 87 has the required 12 and passes.
    for (int c = std::max(0, level.width - kColumnsAfterExit); c < level.width; ++c)
        for (int r = 0; r < kLevelRows; ++r)
            if (level.FrontAt(c, r) == kCodeExit)
                findings.push_back(At(c, r) + "the exit sign is only " + std::to_string(level.width - 1 - c) +
                                   " columns before the level's last column; it needs " +
                                   std::to_string(kColumnsAfterExit) + " to be in view when touched");
}

// Works from the summary, whose exit is the leftmost sign. Without an exit the distances have no
// end point, so the function stops there and neither checkpoints nor emitters are checked.
void CheckSigns(const Level& level, std::vector<std::string>& findings)
{
    const LevelSummary summary = SummarizeLevel(level);
    if (summary.exitColumn < 0) {
        findings.push_back("no exit sign (front-layer code 44)");
        return;
    }
    CheckExitsInView(level, findings);
    if (level.width > kLongLevelColumns && summary.checkpointColumns.empty())
        findings.push_back("a level of " + std::to_string(level.width) +
                           " columns needs a checkpoint sign (code 45)");
    // The list runs from the start through the checkpoints to the exit. It stays in ascending
    // order because SummarizeLevel collects checkpoints from left to right, and the differences
    // below rely on that.
    std::vector<int> milestones = {kStartColumnLeft};
    // A checkpoint left of the start or past the exit shortens no replay, so it is left out.
    for (int c : summary.checkpointColumns)
        if (c > kStartColumnLeft && c < summary.exitColumn)
            milestones.push_back(c);
    milestones.push_back(summary.exitColumn);
    for (size_t i = 1; i < milestones.size(); ++i)
        if (milestones[i] - milestones[i - 1] > kMaxColumnsBetweenCheckpoints)
            findings.push_back("columns " + std::to_string(milestones[i - 1]) + " to " +
                               std::to_string(milestones[i]) + " have no checkpoint sign; at most " +
                               std::to_string(kMaxColumnsBetweenCheckpoints) +
                               " columns may lie between the start, the checkpoints and the exit");
    // Both kinds share one limit, so 20 spawners and 13 cannons are one too many.
    const int emitters = summary.objects[kCodeBlobSpawner] + summary.objects[kCodeCannon];
    if (emitters > kMaxEmitters)
        findings.push_back(std::to_string(emitters) + " emitters; the game keeps only the first " +
                           std::to_string(kMaxEmitters));
}

} // namespace

// One pass over the columns from left to right, which puts checkpointColumns in ascending order.
// Two checkpoint signs in one column enter it twice; CheckSigns sees that as a distance of 0.
LevelSummary SummarizeLevel(const Level& level)
{
    LevelSummary summary;
    summary.width = level.width;
    for (int c = 0; c < level.width; ++c)
        for (int r = 0; r < kLevelRows; ++r) {
            const int32_t front = level.FrontAt(c, r);
            const int32_t main = level.MainAt(c, r);
            // The code is used as an array index, so negative codes and those beyond the atlas are
            // not counted. CheckFrontCodes reports them.
            if (InAtlas(front))
                ++summary.objects[front];
            if (front == kCodeCheckpoint)
                summary.checkpointColumns.push_back(c);
            if (front == kCodeExit && summary.exitColumn < 0)
                summary.exitColumn = c;
            summary.waterTiles += main == kCodeWater ? 1 : 0;
            summary.platformTiles += IsPlatformTile(main) ? 1 : 0;
        }
    // Code 0 marks an empty cell, and the loop counted those as well; clearing the entry leaves
    // the objects alone.
    summary.objects[0] = 0;
    return summary;
}

std::vector<std::string> CheckLevel(const Level& level)
{
    std::vector<std::string> findings;
    // The other checks walk the layers by this width, so a bad one ends the check with a single
    // finding.
    if (level.width < 2 || level.width % 2 != 0) {
        findings.push_back("width " + std::to_string(level.width) + " is not an even number of at least 2");
        return findings;
    }
    CheckMainCodes(level, findings);
    CheckFrontCodes(level, findings);
    CheckBackgroundCodes(level, findings);
    CheckStart(level, findings);
    // The checks do not depend on each other's results; their order only sets the order of the
    // findings.
    CheckSigns(level, findings);
    return findings;
}
