// The default pictures as the build packs them: every member present, decodable by SDL_image's TGA
// loader, of its size, with alpha, and with content where the game draws from it; the distant layer's
// joins in every level; and the layers of a few pictures, drawn from the art sources, against where the
// game puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Art.h"
#include "FarTiles.h"
#include "SDL.h"
#include "SDL_image.h"
#include "frame/PackManager.h"
#include "game/Brumfeld.h"
#include "hud/Menu.h"
#include "support/ProgramStart.h"
#include "world/WorldMap.h"

namespace {

struct Member {
    const char* pack;
    const char* name;
    int width, height;
};

// Pictures halved by "-l" are twice their reduced size; the menu's fit its rectangles.
const Member kMembers[] = {
    {"Data1", "menu_bg_1.tga", 480, 480},   {"Data1", "menu_bg_2.tga", 480, 480},
    {"Data1", "menu_1.tga", 300, 300},      {"Data1", "menu_2.tga", 300, 300},
    {"Data1", "menu_3.tga", 300, 300},      {"Data1", "menu_options.tga", 256, 256},
    {"Data1", "menu_level.tga", 160, 160},  {"Data2", "Numbers.tga", 256, 256},
    {"Data2", "Numbers2.tga", 256, 256},    {"Data2", "Numbers3.tga", 256, 256},
    {"Data3", "tiles_0_0.tga", 512, 512},   {"Data3", "tiles_1_0.tga", 512, 512},
    {"Data3", "tiles_0_1.tga", 512, 512},   {"Data3", "tiles_0_2.tga", 512, 512},
    {"Data4", "Enemy1.tga", 512, 512},      {"Data4", "Enemy2.tga", 128, 128},
    {"Data4", "Enemy3.tga", 128, 128},      {"Data4", "Coins.tga", 128, 128},
    {"Data4", "Signs.tga", 512, 512},       {"Data5", "life.tga", 128, 128},
    {"Data5", "text.tga", 512, 512},        {"Data5", "VictoryScreen.tga", 480, 480},
    {"Data5", "checkpoint.tga", 512, 512},  {"Data5", "background1.tga", 512, 512},
    {"Data5", "background2.tga", 512, 512}, {"Data6", "player.tga", 512, 512},
    {"Data6", "player2.tga", 512, 512},
};

// One decoded member, as RGBA per pixel.
struct Picture {
    int width = 0, height = 0, bits = 0;
    bool hasAlpha = false;
    std::vector<Uint8> rgba;

    Uint8 Alpha(int x, int y) const { return rgba[4 * (static_cast<size_t>(y) * width + x) + 3]; }
    bool SameColour(int x, int y, const Picture& other, int ox, int oy) const
    {
        const size_t a = 4 * (static_cast<size_t>(y) * width + x),
                     b = 4 * (static_cast<size_t>(oy) * other.width + ox);
        return std::equal(rgba.begin() + a, rgba.begin() + a + 4, other.rgba.begin() + b);
    }
    // Pixels of the rectangle [x0, x1) x [y0, y1) whose alpha is at least minAlpha.
    int Count(int x0, int y0, int x1, int y1, int minAlpha) const
    {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += Alpha(x, y) >= minAlpha;
        return n;
    }
    int Inked(int x0, int y0, int x1, int y1) const { return Count(x0, y0, x1, y1, 1); }
    int Opaque(int x0, int y0, int x1, int y1) const { return Count(x0, y0, x1, y1, 255); }
};

bool Load(const char* pack, const char* name, Picture& out)
{
    PackManager* pm = PackManager::Instance();
    const std::string path = std::string("Data/") + pack + ".pak";
    if (!pm->OpenPackFile(path.c_str()))
        return false;
    const int size = pm->GetSizeByName(name);
    const char* data = size > 0 ? pm->GetDataByName(name) : nullptr;
    SDL_RWops* rw = data ? SDL_RWFromConstMem(data, size) : nullptr;
    SDL_Surface* s = rw ? IMG_LoadTGA_RW(rw) : nullptr;
    if (rw)
        SDL_RWclose(rw);
    pm->ClosePackFile();
    if (!s)
        return false;
    out.width = s->w;
    out.height = s->h;
    out.bits = s->format->BitsPerPixel;
    out.hasAlpha = s->format->Amask != 0;
    out.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const Uint8* p =
                static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
            Uint32 v = 0;
            std::memcpy(&v, p, s->format->BytesPerPixel);
            Uint8* d = &out.rgba[4 * (static_cast<size_t>(y) * s->w + x)];
            SDL_GetRGBA(v, s->format, d, d + 1, d + 2, d + 3);
        }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

Picture Get(const char* name)
{
    for (const Member& m : kMembers)
        if (std::string(m.name) == name) {
            Picture p;
            EXPECT_TRUE(Load(m.pack, m.name, p)) << name;
            if (p.width != m.width || p.height != m.height)
                ADD_FAILURE() << name << " is not " << m.width << "x" << m.height;
            return p;
        }
    ADD_FAILURE() << name << " is not a member";
    return Picture();
}

// A cell of a grid of cols x rows over the picture, in pixels.
struct Cell {
    int x0, y0, x1, y1;
};
Cell GridCell(const Picture& p, int cols, int rows, int col, int row)
{
    const int w = p.width / cols, h = p.height / rows;
    return Cell{col * w, row * h, col * w + w, row * h + h};
}

using ArtPacks = ProgramStartTest;
using ArtSprites = ProgramStartTest;
using ArtTiles = ProgramStartTest;
using ArtScreens = ProgramStartTest;
using ArtDistant = ProgramStartTest;

} // namespace

TEST_F(ArtPacks, EveryMemberDecodesAtItsSizeWithAlpha)
{
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.name);
        Picture p;
        ASSERT_TRUE(Load(m.pack, m.name, p)) << "missing from " << m.pack << ".pak or undecodable";
        EXPECT_EQ(m.width, p.width);
        EXPECT_EQ(m.height, p.height);
        EXPECT_EQ(32, p.bits);
        EXPECT_TRUE(p.hasAlpha);
        EXPECT_GT(p.Inked(0, 0, p.width, p.height), 0);
    }
}

TEST_F(ArtPacks, EachPackHoldsItsPicturesOnly)
{
    for (const char* pack : {"Data1", "Data2", "Data3", "Data4", "Data5", "Data6"}) {
        int expected = 0;
        for (const Member& m : kMembers)
            expected += std::string(m.pack) == pack;
        ASSERT_TRUE(PackManager::Instance()->OpenPackFile((std::string("Data/") + pack + ".pak").c_str()))
            << pack;
        EXPECT_EQ(expected, PackManager::Instance()->GetFileAmount()) << pack;
        PackManager::Instance()->ClosePackFile();
    }
}

// Sprite cells are sampled without an inset, so each keeps a clear rim that the linear filter may
// read across; and every cell the game shows has something in it.
TEST_F(ArtSprites, CellsTheGameShowsAreFilledAndKeepAClearRim)
{
    struct Grid {
        const char* name;
        int cols, rows;
        std::vector<int> cells; // the cells the game draws, numbered row by row
    };
    const Grid grids[] = {
        {"Numbers.tga", 4, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15}},
        {"Numbers2.tga", 4, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15}},
        {"Numbers3.tga", 4, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15}},
        {"player.tga", 4, 2, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"player2.tga", 4, 2, {0, 1, 2}},
        {"Enemy1.tga", 4, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {"Enemy2.tga", 2, 2, {0}},
        {"Enemy3.tga", 2, 2, {0, 1}},
        {"Coins.tga", 2, 2, {0, 1, 2, 3}},
        {"Signs.tga", 2, 2, {0, 2, 3}},
    };
    for (const Grid& g : grids) {
        const Picture p = Get(g.name);
        if (p.width == 0)
            continue;
        for (int c : g.cells) {
            SCOPED_TRACE(std::string(g.name) + " cell " + std::to_string(c));
            const Cell r = GridCell(p, g.cols, g.rows, c % g.cols, c / g.cols);
            EXPECT_GT(p.Inked(r.x0, r.y0, r.x1, r.y1), (r.x1 - r.x0) * (r.y1 - r.y0) / 20);
            const int inner = p.Inked(r.x0 + 1, r.y0 + 1, r.x1 - 1, r.y1 - 1);
            EXPECT_EQ(inner, p.Inked(r.x0, r.y0, r.x1, r.y1)) << "ink on the cell's rim";
        }
    }
}

TEST_F(ArtSprites, DuckingSheetUsesItsTopRowOnly)
{
    const Picture p = Get("player2.tga");
    ASSERT_EQ(512, p.width);
    EXPECT_EQ(0, p.Inked(0, 256, 512, 512));
    EXPECT_EQ(0, p.Inked(384, 0, 512, 256));
}

// The game draws the player 3 units below its position and 64 high from a 256-texel cell, so the soles
// belong on texel row 244 of each cell and nothing below row 248.
TEST_F(ArtSprites, PlayerStandsOnTheGroundLine)
{
    for (const char* name : {"player.tga", "player2.tga"}) {
        const Picture p = Get(name);
        ASSERT_EQ(512, p.height);
        for (int c = 0; c < (std::string(name) == "player.tga" ? 8 : 3); ++c) {
            SCOPED_TRACE(std::string(name) + " cell " + std::to_string(c));
            const Cell r = GridCell(p, 4, 2, c % 4, c / 4);
            EXPECT_GT(p.Inked(r.x0, r.y0 + 236, r.x1, r.y0 + 248), 0);
            EXPECT_EQ(0, p.Inked(r.x0, r.y0 + 248, r.x1, r.y1));
        }
    }
}

TEST_F(ArtSprites, SpikeFillsTheRightHalfBelowItsMargin)
{
    const Picture p = Get("Enemy2.tga");
    ASSERT_EQ(128, p.width);
    // the game starts the spike 0.02 of the height down: nothing may be cut off above that
    EXPECT_EQ(0, p.Inked(64, 0, 128, 3));
    EXPECT_GT(p.Inked(64, 3, 128, 64), 64 * 61 / 10);
    EXPECT_GT(p.Inked(64, 64, 128, 128), 64 * 64 / 3);
}

TEST_F(ArtTiles, GroundIsPaintedToTheCellEdgesAndPlatformsToTheirTop)
{
    const Picture p = Get("tiles_0_1.tga");
    ASSERT_EQ(512, p.width);
    for (int code = 1; code <= 15; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        const Cell r = GridCell(p, 8, 8, code % 8, code / 8);
        if (code == 7) // the underside of the earth ends in the cell
            EXPECT_EQ(64 * 40, p.Opaque(r.x0, r.y0, r.x1, r.y0 + 40));
        else
            EXPECT_EQ(64 * 64, p.Opaque(r.x0, r.y0, r.x1, r.y1));
    }
    // the middle pieces of the one-way platforms join along the cell's top edge
    for (int code : {16, 17, 24, 28, 32, 36}) {
        SCOPED_TRACE("code " + std::to_string(code));
        const Cell r = GridCell(p, 8, 8, code % 8, code / 8);
        EXPECT_EQ(64, p.Opaque(r.x0, r.y0, r.x1, r.y0 + 1));
        EXPECT_LT(p.Inked(r.x0, r.y0 + 32, r.x1, r.y1), 64 * 32 / 4);
    }
    const Cell water = GridCell(p, 8, 8, 54 % 8, 54 / 8);
    EXPECT_EQ(64 * 64, p.Inked(water.x0, water.y0, water.x1, water.y1));
    EXPECT_EQ(0, p.Opaque(water.x0, water.y0, water.x1, water.y1)) << "water should be see-through";
}

TEST_F(ArtTiles, EmittersAndDistantSceneryArePresentByDayAndByNight)
{
    const Picture front = Get("tiles_0_2.tga");
    for (int code : {7, 8}) {
        const Cell r = GridCell(front, 8, 8, code % 8, code / 8);
        EXPECT_GT(front.Inked(r.x0, r.y0, r.x1, r.y1), 64 * 64 / 3) << "emitter " << code;
    }
    const Picture day = Get("tiles_0_0.tga"), night = Get("tiles_1_0.tga");
    ASSERT_EQ(512, day.width);
    ASSERT_EQ(512, night.width);
    int different = 0;
    for (int code = 1; code <= 12; ++code) {
        const Cell r = GridCell(day, 8, 8, code % 8, code / 8);
        EXPECT_GT(day.Inked(r.x0, r.y0, r.x1, r.y1), 0) << "day code " << code;
        EXPECT_GT(night.Inked(r.x0, r.y0, r.x1, r.y1), 0) << "night code " << code;
        different += !day.SameColour(r.x0 + 32, r.y1 - 2, night, r.x0 + 32, r.y1 - 2);
    }
    EXPECT_GT(different, 6) << "the night look should differ from the day look";
}

TEST_F(ArtScreens, FullScreenPicturesAreOpaqueAndTheMenuHalvesMeet)
{
    for (const char* name : {"background1.tga", "background2.tga", "VictoryScreen.tga", "menu_bg_1.tga",
                             "menu_bg_2.tga", "menu_1.tga", "menu_2.tga", "menu_3.tga"}) {
        const Picture p = Get(name);
        EXPECT_EQ(p.width * p.height, p.Opaque(0, 0, p.width, p.height)) << name;
    }
    // menu_bg_1 is drawn over menu_bg_2 from x 160 to 480 of the screen: the two must agree there
    const Picture left = Get("menu_bg_1.tga"), right = Get("menu_bg_2.tga");
    ASSERT_EQ(480, left.width);
    ASSERT_EQ(480, right.width);
    int mismatched = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x)
            mismatched += !left.SameColour(160 + x, y, right, x, y);
    EXPECT_EQ(0, mismatched);
}

TEST_F(ArtScreens, TextsFillTheirHalvesAndStripsFitTheirRectangles)
{
    const Picture text = Get("text.tga");
    ASSERT_EQ(512, text.height);
    EXPECT_GT(text.Inked(0, 0, 512, 256), 512 * 256 / 20) << "level completed";
    EXPECT_GT(text.Inked(0, 256, 512, 512), 512 * 256 / 20) << "game over";

    // items 0, 1 and 3 are drawn from the left three quarters of their strips, item 2 from all of it
    const Picture items = Get("menu_options.tga");
    ASSERT_EQ(256, items.width);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_GT(items.Inked(0, 64 * i, 256, 64 * i + 63), 300);
        if (i != 2) {
            EXPECT_EQ(0, items.Inked(192, 64 * i, 256, 64 * i + 64));
        }
        EXPECT_EQ(0, items.Inked(0, 64 * i + 63, 256, 64 * i + 64)) << "the strip is drawn 63 high";
    }
    const Picture levels = Get("menu_level.tga");
    ASSERT_EQ(160, levels.height);
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(levels.Inked(0, 40 * i, 160, 40 * i + 40), 300) << "level entry " << i;

    // the life icons are drawn 48 wide but 24 apart: the head keeps to the middle
    const Picture life = Get("life.tga");
    ASSERT_EQ(128, life.width);
    EXPECT_GT(life.Inked(32, 32, 96, 96), 64 * 64 / 2);
    const Picture banner = Get("checkpoint.tga");
    EXPECT_GT(banner.Inked(0, 160, 512, 352), 512 * 192 / 2);
}

// An animation whose frames hardly differ reads as a sprite sliding along.
TEST_F(ArtSprites, AnimationFramesReallyDiffer)
{
    struct Animation {
        const char* name;
        int cols, rows;
        std::vector<int> frames; // cells in the order the game shows them
    };
    const Animation animations[] = {
        {"player.tga", 4, 2, {0, 1, 2, 3, 4, 5, 6, 7, 0}},
        {"Enemy1.tga", 4, 4, {0, 1, 2, 3, 0}},   // Blob
        {"Enemy1.tga", 4, 4, {4, 5, 6, 7, 4}},   // Blob2
        {"Enemy1.tga", 4, 4, {8, 9, 8, 10, 11}}, // Sheppy walking, then jumping
        {"Enemy1.tga", 4, 4, {12, 13, 14, 12}},  // Figaro
        {"Enemy3.tga", 2, 2, {0, 1}},            // Parrot
        {"player2.tga", 4, 2, {0, 1, 2}},        // ducking
    };
    for (const Animation& a : animations) {
        const Picture p = Get(a.name);
        if (p.width == 0)
            continue;
        for (size_t i = 0; i + 1 < a.frames.size(); ++i) {
            const Cell f = GridCell(p, a.cols, a.rows, a.frames[i] % a.cols, a.frames[i] / a.cols);
            const Cell g = GridCell(p, a.cols, a.rows, a.frames[i + 1] % a.cols, a.frames[i + 1] / a.cols);
            int changed = 0, inked = 0;
            for (int y = 0; y < f.y1 - f.y0; ++y)
                for (int x = 0; x < f.x1 - f.x0; ++x) {
                    changed += !p.SameColour(f.x0 + x, f.y0 + y, p, g.x0 + x, g.y0 + y);
                    inked += p.Alpha(f.x0 + x, f.y0 + y) > 0;
                }
            EXPECT_GT(changed, inked / 12)
                << a.name << ": cells " << a.frames[i] << " and " << a.frames[i + 1];
        }
    }
}

namespace {

// The distant layer of a level as the game loads it.
struct DistantLayer {
    int columns = 0;
    std::vector<int32_t> cells; // six a column, its top cell first
    int32_t At(int column, int row) const { return cells[static_cast<size_t>(6 * column + (5 - row))]; }
};

DistantLayer LoadDistant(int level)
{
    const std::string name = "L" + std::to_string(level) + ".qlv";
    DistantLayer out;
    if (!WorldMap::I.LoadMap(name.c_str()))
        return out;
    out.columns = WorldMap::I.iWidth / 2;
    out.cells.assign(WorldMap::I.pLayer[0], WorldMap::I.pLayer[0] + 3 * WorldMap::I.iWidth);
    WorldMap::I.CleanUp();
    return out;
}

// Texel (x, y) of a packed picture, as the art kit's colour.
Rgba At(const Picture& p, int x, int y)
{
    const Uint8* t = &p.rgba[4 * (static_cast<size_t>(y) * p.width + x)];
    return Rgba{t[0], t[1], t[2], t[3]};
}

bool Same(Rgba a, Rgba b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// A texel of a distant cell (64 x 64 texels), with an empty cell clear.
Rgba CellTexel(const Picture& atlas, int32_t code, int x, int y)
{
    return code <= 0 ? kClear : At(atlas, (code % 8) * 64 + x, (code / 8) * 64 + y);
}

bool SameOrClear(Rgba a, Rgba b)
{
    return (a.a == 0 && b.a == 0) || Same(a, b);
}

bool IsSky(int32_t code)
{
    for (int32_t sky : {far::kMoon, far::kCloudSmall, far::kCloudLeft, far::kCloudMiddle, far::kCloudRight,
                        far::kCloud, far::kBirds, far::kStars, far::kStars2})
        if (code == sky)
            return true;
    return false;
}

// The art sources of data/art, read once.
const Sources& ArtSources()
{
    static Sources src;
    static const bool loaded = src.Load(std::string(PELMO_SOURCE_DIR) + "/data/art");
    EXPECT_TRUE(loaded);
    return src;
}

bool Meets(float ax, float ay, float aw, float ah, float bx, float by, float bw, float bh)
{
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

// The menu's page and cursor state start as the program's and are put back after each test.
using MenuLayoutTest = ProgramStartTest;

} // namespace

// Where two cells of the distant layer meet, their facing texel lines are the same, so no seam shows
// however the wheel bends them; a cell beside an empty one, or in the top row, ends in clear texels.
TEST_F(ArtDistant, EveryJoinOfEveryLevelIsSeamless)
{
    const Picture day = Get("tiles_0_0.tga"), night = Get("tiles_1_0.tga");
    ASSERT_EQ(512, day.width);
    ASSERT_EQ(512, night.width);
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        const DistantLayer layer = LoadDistant(level);
        ASSERT_GT(layer.columns, 0) << "level " << level;
        const Picture& atlas = bLevelNight[level] ? night : day;
        int seams = 0;
        std::string first;
        const auto check = [&](int column, int row, int32_t a, int32_t b, bool across) {
            for (int i = 0; i < 64; ++i) {
                const Rgba ta = across ? CellTexel(atlas, a, 63, i) : CellTexel(atlas, a, i, 0);
                const Rgba tb = across ? CellTexel(atlas, b, 0, i) : CellTexel(atlas, b, i, 63);
                if (SameOrClear(ta, tb))
                    continue;
                if (seams++ == 0)
                    first = "column " + std::to_string(column) + ", row " + std::to_string(row) + ": code " +
                            std::to_string(a) + (across ? " beside " : " under ") + std::to_string(b);
                return;
            }
        };
        for (int c = 0; c < layer.columns; ++c)
            for (int r = 0; r < far::kRows; ++r) {
                const int32_t code = layer.At(c, r);
                if (c + 1 < layer.columns)
                    check(c, r, code, layer.At(c + 1, r), true);
                check(c, r, code, r + 1 < far::kRows ? layer.At(c, r + 1) : 0, false);
            }
        EXPECT_EQ(0, seams) << "level " << level << ", first at " << first;
    }
}

// At night nothing of the land stands where the stars and the moon can be drawn: in the layer they
// keep to their rows above the land, and the night picture's far range keeps below those rows of the
// ring on which the game draws the layer.
TEST_F(ArtDistant, NightSkyKeepsAboveTheLand)
{
    for (int level = 0; level < LEVEL_COUNT; ++level) {
        if (!bLevelNight[level])
            continue;
        SCOPED_TRACE("level " + std::to_string(level));
        const DistantLayer layer = LoadDistant(level);
        ASSERT_GT(layer.columns, 0);
        int moons = 0;
        for (int c = 0; c < layer.columns; ++c)
            for (int r = 0; r < far::kRows; ++r) {
                const int32_t code = layer.At(c, r);
                moons += code == far::kMoon;
                if (code == far::kMoon || code == far::kStars || code == far::kStars2) {
                    EXPECT_GE(r, far::kStarRow) << "a star or the moon in column " << c;
                } else if (code != 0 && !IsSky(code)) {
                    EXPECT_LT(r, far::kStarRow) << "land code " << code << " in column " << c;
                }
            }
        EXPECT_GT(moons, 0);
    }
    // The night picture shows its sky wherever it is not the far range's land; the layer is translated
    // to (320, 1220) and seen through glOrtho(-130, 760, 580, -300) stretched over the 640 x 480 screen,
    // and its row r starts at radius 740 + 64 r from the translated origin.
    const Picture picture = Get("background2.tga");
    const Image sky = LevelSky(ArtSources(), true);
    ASSERT_EQ(512, picture.width);
    ASSERT_EQ(512, sky.Width());
    const float starRadius = 740.0f + 64.0f * far::kStarRow;
    int land = 0, above = 0;
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            if (Same(At(picture, x, y), sky.Get(x, y)))
                continue;
            const float sx = (x + 0.5f) * 640.0f / 512.0f, sy = (y + 0.5f) * 480.0f / 512.0f;
            const float mx = sx * 890.0f / 640.0f - 130.0f, my = sy * 880.0f / 480.0f - 300.0f;
            ++land;
            above += std::hypot(mx - 320.0f, 1220.0f - my) >= starRadius;
        }
    EXPECT_GT(land, 512 * 512 / 8) << "the night shows a far range";
    EXPECT_EQ(0, above) << "texels of land among the stars";
}

TEST_F(ArtScreens, VictoryPictureFadesIntoTheWhitePage)
{
    const Picture p = Get("VictoryScreen.tga");
    ASSERT_EQ(480, p.width);
    const auto white = [&](int x, int y) {
        // as blended over the white page
        const Rgba t = At(p, x, y);
        for (const uint8_t channel : {t.r, t.g, t.b})
            if (255 - (255 - channel) * t.a / 255 < 250)
                return false;
        return true;
    };
    int rim = 0, middle = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 480; ++x) {
            if (std::min({x, y, 479 - x, 479 - y}) < 8)
                rim += !white(x, y);
            else if (x >= 140 && x < 340 && y >= 140 && y < 340)
                middle += !white(x, y);
        }
    EXPECT_EQ(0, rim) << "texels of the rim that stand out from the page";
    EXPECT_GT(middle, 200 * 200 * 9 / 10) << "the scene fills the middle";
}

// The title's pixels are where the two menu pictures, as the game draws them over the screen, differ
// from the scene without the title.
TEST_F(MenuLayoutTest, TitleKeepsClearOfEveryPagePanel)
{
    const Picture left = Get("menu_bg_1.tga"), right = Get("menu_bg_2.tga");
    const Image backdrop = MenuBackdrop(ArtSources());
    ASSERT_EQ(480, left.width);
    ASSERT_EQ(480, right.width);
    ASSERT_EQ(640, backdrop.Width());
    for (int page = 1; page <= 3; ++page) {
        Menua::I.iPage = page;
        MenuRect rects[11];
        const int n = Menua::I.Layout(rects);
        const MenuRect* panel = std::find_if(rects, rects + n, [page](const MenuRect& r) {
            return r.texture == page + 1; // "menu_1.tga" to "menu_3.tga"
        });
        ASSERT_NE(panel, rects + n) << "page " << page;
        int title = 0, covered = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                // menu_bg_1 is drawn over menu_bg_2, which starts at x 160
                const Rgba shown = x < 480 ? At(left, x, y) : At(right, x - 160, y);
                if (Same(shown, backdrop.Get(x, y)))
                    continue;
                ++title;
                covered += Meets(x, y, 1, 1, panel->x, panel->y, panel->w, panel->h);
            }
        EXPECT_GT(title, 10000) << "the title is there";
        EXPECT_EQ(0, covered) << "title pixels under the panel of page " << page;
    }
}

// The hint is what the level page's picture holds beyond its panel; it lies where no entry is drawn,
// with any number of entries open and at every step of their slides.
TEST_F(MenuLayoutTest, LevelHintNeverMeetsAnEntry)
{
    const Picture page = Get("menu_1.tga");
    const Image panelOnly = MenuSelectPanel(ArtSources());
    ASSERT_EQ(300, page.width);
    ASSERT_EQ(300, panelOnly.Width());
    int x0 = 300, y0 = 300, x1 = -1, y1 = -1;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            if (!Same(At(page, x, y), panelOnly.Get(x, y))) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    ASSERT_GE(x1, 0) << "the page has a hint";
    Menua::I.iPage = 1;
    for (int open = 0; open <= 3; ++open)
        for (int slide = 0; slide <= 24; ++slide) {
            Menua::I.iCheckpointLevels = open;
            for (int& s : Menua::I.iLevelSlide)
                s = slide;
            MenuRect rects[11];
            const int n = Menua::I.Layout(rects);
            const MenuRect* panel =
                std::find_if(rects, rects + n, [](const MenuRect& r) { return r.texture == 2; });
            ASSERT_NE(panel, rects + n);
            // the page's 300 texels cover the panel's rectangle
            const float k = panel->w / 300.0f;
            const float hx = panel->x + x0 * k, hy = panel->y + y0 * k, hw = (x1 - x0 + 1) * k,
                        hh = (y1 - y0 + 1) * k;
            int entries = 0;
            for (int i = 0; i < n; ++i) {
                if (rects[i].texture != 6) // "menu_level.tga", the entries
                    continue;
                ++entries;
                EXPECT_FALSE(Meets(hx, hy, hw, hh, rects[i].x, rects[i].y, rects[i].w, rects[i].h))
                    << open + 1 << " entries open, slide " << slide << ", entry at y " << rects[i].y;
            }
            EXPECT_EQ(open + 1, entries);
        }
}
