// The distant layer's two atlases: ground bands and what stands on them, mountains, castles and the
// sky, in the day look and the night look (FarTiles.h names the cells).
//
// Cells that join must agree on their facing edges, or the seam shows once the wheel bends them. So
// neighbouring cells share their edge lines: a shape of several cells is painted as one picture on a
// lattice of 31-pixel steps and cut into cells of 32, and pieces that join others anywhere (the ground
// pieces, the wall) are painted so that their edge lines depend on nothing but the height.
#include "Art.h"
#include "FarTiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

const float kPi = 3.14159265f;
const int kCell = 32;
const int kPitch = kCell - 1;
const float kCrest = 13.0f; // height of every crest at a column edge, above its row's bottom line

using Look = std::function<Rgba(Rgba)>;

// A picture of columns x rows cells on the shared lattice; heights count up from its bottom line.
class Lattice {
  public:
    Lattice(int columns, int rows) : img(kPitch * columns + 1, kPitch * rows + 1), iRows(rows) {}
    Image& Art() { return img; }
    int Width() const { return img.Width(); }
    int Top() const { return img.Height() - 1; }
    float Y(float height) const { return Top() - height; }
    float Height(int y) const { return static_cast<float>(Top() - y); }
    static bool OnLine(int v) { return v % kPitch == 0; }
    Image Cell(int column, int row) const
    {
        return img.Crop(kPitch * column, kPitch * (iRows - 1 - row), kCell, kCell);
    }

  private:
    Image img;
    int iRows;
};

// The colours of a ground band, already in the atlas's look.
struct Material {
    Rgba light, base, shade, speck, mist;
    float ripple; // spacing of lines that follow the crest, as wind leaves on sand; 0 for none
};

Material MakeMaterial(const Sources& src, const Look& look, const std::string& name, float ripple)
{
    const Ramp r = MakeRamp(src, name);
    return Material{look(r.light),
                    look(r.base),
                    look(r.shade),
                    look(Mix(r.base, r.shade, 0.6f)),
                    look(src.Colour("far_mist")),
                    ripple};
}

// A ground pixel `depth` pixels under its crest, where the crest climbs `slope` pixels per pixel. A crest
// is level at a column edge, so there the colour comes from the depth alone.
Rgba GroundColour(const Material& m, float depth, float slope, int x, int y, bool onLine)
{
    if (depth < 1.5f)
        return m.light;
    Rgba c = m.base;
    if (depth < 8.0f && slope > 0.45f)
        c = Mix(m.base, m.light, 0.45f);
    else if (depth < 8.0f && slope < -0.45f)
        c = m.shade;
    // the ripples keep above the shallowest crest's bottom line, where a crest row meets the row below
    if (m.ripple > 0 && depth > 3.0f && depth < kCrest - 1.0f && std::fmod(depth, m.ripple) < 1.0f)
        c = Mix(c, m.shade, 0.55f);
    if (!onLine && Hash(x / 2, y / 2, 31) < 0.07f)
        c = Mix(c, m.speck, 0.7f);
    return c;
}

using Profile = std::function<float(float)>; // crest height over the lattice's bottom line, u 0 to 1

float Slope(const Profile& crest, float u, int width)
{
    const float e = 0.5f / (width - 1);
    const float a = std::max(0.0f, u - e), b = std::min(1.0f, u + e);
    return (crest(b) - crest(a)) / ((b - a) * (width - 1));
}

// Paints the ground under the crest across the whole lattice.
void PaintGround(Lattice& lat, const Material& m, const Profile& crest)
{
    const int w = lat.Width();
    for (int x = 0; x < w; ++x) {
        const float u = x / static_cast<float>(w - 1);
        const float top = crest(u), slope = Slope(crest, u, w);
        for (int y = 0; y <= lat.Top(); ++y) {
            const float depth = top - lat.Height(y);
            if (depth >= 0)
                lat.Art().Set(x, y,
                              GroundColour(m, depth, slope, x, y, Lattice::OnLine(x) || Lattice::OnLine(y)));
        }
    }
}

float Smooth(float t)
{
    t = std::min(1.0f, std::max(0.0f, t));
    return t * t * (3 - 2 * t);
}

float Bump(float u, float times)
{
    const float s = std::sin(kPi * times * u);
    return s * s;
}

// The crests of a ground set: level, the other roll, and a rise by one row; a fall is the rise mirrored.
struct Crests {
    Profile flat, flat2, rise;
};

const Crests kGrassCrests{[](float u) { return kCrest + 4.5f * Bump(u, 1); },
                          [](float u) { return kCrest + 2.5f * Bump(u, 2); },
                          [](float u) { return kCrest + kPitch * Smooth(u) + 2.0f * Bump(u, 1); }};
// Dunes lean with the wind: gentle to the left of a crest, steep to its right.
const Crests kSandCrests{[](float u) { return kCrest + 3.0f * Bump(u, 1); },
                         [](float u) { return kCrest + 6.0f * Bump(std::pow(u, 1.6f), 1); },
                         [](float u) { return kCrest + kPitch * Smooth(std::pow(u, 1.3f)); }};

Image FilledCell(const Material& m)
{
    Lattice lat(1, 1);
    PaintGround(lat, m, [](float) { return 1000.0f; });
    return lat.Cell(0, 0);
}

// Row 0: the ground thins into the mist that the background picture shows below the land.
Image BaseCell(const Material& m)
{
    Image c = FilledCell(m);
    for (int y = 0; y < kCell; ++y) {
        const float t = std::pow(std::min(1.0f, std::max(0.0f, (y - 6) / 25.0f)), 1.3f);
        for (int x = 0; x < kCell; ++x)
            c.Set(x, y, Mix(c.Get(x, y), m.mist, t));
    }
    return c;
}

// The crest piece alone, or the crest row and the row above, for a crest with something standing on it.
Lattice CrestLattice(const Material& m, const Profile& crest, int rows)
{
    Lattice lat(1, rows);
    PaintGround(lat, m, crest);
    return lat;
}

void AddGroundSet(std::map<int32_t, Image>& cells, const far::GroundSet& set, const Material& m,
                  const Crests& crests)
{
    cells[set.base] = BaseCell(m);
    cells[set.fill] = FilledCell(m);
    cells[set.flat] = CrestLattice(m, crests.flat, 1).Cell(0, 0);
    cells[set.flat2] = CrestLattice(m, crests.flat2, 1).Cell(0, 0);
    const Lattice rise = CrestLattice(m, crests.rise, 2);
    const Lattice fall = CrestLattice(
        m, [&](float u) { return crests.rise(1 - u); }, 2);
    cells[set.riseLow] = rise.Cell(0, 0);
    cells[set.riseHigh] = rise.Cell(0, 1);
    cells[set.fallLow] = fall.Cell(0, 0);
    cells[set.fallHigh] = fall.Cell(0, 1);
}

// Everything drawn on the crests, in one look.
class FarPainter {
  public:
    FarPainter(const Sources& src, bool night)
        : src(src), bNight(night), look([this](Rgba c) { return bNight ? Night(this->src, c) : c; }),
          grass(MakeMaterial(src, look, "far_grass", 0)), sand(MakeMaterial(src, look, "far_sand", 5.0f))
    {
    }

    std::map<int32_t, Image> Cells() const;

  private:
    Ramp Colours(const std::string& name) const
    {
        const Ramp r = MakeRamp(src, name);
        return Ramp{look(r.shade), look(r.base), look(r.light)};
    }
    void Trees(std::map<int32_t, Image>& cells) const;
    void Desert(std::map<int32_t, Image>& cells) const;
    void Mountains(std::map<int32_t, Image>& cells) const;
    void Castle(std::map<int32_t, Image>& cells) const;
    void Sky(std::map<int32_t, Image>& cells) const;
    void AddMountain(std::map<int32_t, Image>& cells, const far::Mountain& shape, float summit, float foot,
                     float power, float snowDepth) const;
    Image Cloud(const std::vector<std::array<float, 4>>& balls) const;
    Image LongCloud(int piece) const;

    const Sources& src;
    bool bNight;
    Look look;
    Material grass, sand;
};

void FarPainter::Trees(std::map<int32_t, Image>& cells) const
{
    const Ramp leaf = Colours("far_leaf");
    const Rgba trunk = look(src.Colour("far_trunk"));
    const float ground = kGrassCrests.flat(0.5f);

    Lattice tree = CrestLattice(grass, kGrassCrests.flat, 2);
    tree.Art().FillRect(14, static_cast<int>(tree.Y(31)), 3, 15, trunk);
    Ball(tree.Art(), 11, tree.Y(33), 6, 5.5f, leaf);
    Ball(tree.Art(), 20, tree.Y(34), 6, 5.5f, leaf);
    Ball(tree.Art(), 15.5f, tree.Y(40), 8, 7.5f, leaf);
    cells[far::kTreeFoot] = tree.Cell(0, 0);
    cells[far::kTreeTop] = tree.Cell(0, 1);

    Lattice pine = CrestLattice(grass, kGrassCrests.flat, 2);
    pine.Art().FillRect(14, static_cast<int>(pine.Y(ground + 6)), 3, 7, trunk);
    for (int i = 0; i < 3; ++i) {
        const float base = ground + 5 + i * 9, half = 9.0f - i * 2.2f;
        pine.Art().FillPolygon(
            {{15.5f, pine.Y(base + 15)}, {15.5f + half, pine.Y(base)}, {15.5f - half, pine.Y(base)}},
            leaf.shade);
        pine.Art().FillPolygon(
            {{15.5f, pine.Y(base + 15)}, {15.5f, pine.Y(base)}, {15.5f - half, pine.Y(base)}}, leaf.base);
    }
    cells[far::kPineFoot] = pine.Cell(0, 0);
    cells[far::kPineTop] = pine.Cell(0, 1);

    Lattice bush = CrestLattice(grass, kGrassCrests.flat, 1);
    Ball(bush.Art(), 11, bush.Y(ground + 4), 5, 4, leaf);
    Ball(bush.Art(), 20, bush.Y(ground + 4), 5, 4, leaf);
    Ball(bush.Art(), 15.5f, bush.Y(ground + 7), 6, 5, leaf);
    cells[far::kBush] = bush.Cell(0, 0);
}

void FarPainter::Desert(std::map<int32_t, Image>& cells) const
{
    const Ramp green = Colours("far_cactus");
    const float ground = kSandCrests.flat(0.5f);
    Lattice cactus = CrestLattice(sand, kSandCrests.flat, 2);
    Image& a = cactus.Art();
    const auto stem = [&](float x, float bottom, float top, float w) {
        a.FillRect(static_cast<int>(x), static_cast<int>(cactus.Y(top)), static_cast<int>(w),
                   static_cast<int>(top - bottom) + 1, green.base);
        a.FillRect(static_cast<int>(x), static_cast<int>(cactus.Y(top)), 1,
                   static_cast<int>(top - bottom) + 1, green.light);
        a.FillRect(static_cast<int>(x + w - 1), static_cast<int>(cactus.Y(top)), 1,
                   static_cast<int>(top - bottom) + 1, green.shade);
        a.FillEllipse(x + w / 2, cactus.Y(top), w / 2, w / 2.5f, green.base);
    };
    stem(13, ground - 2, 50, 5); // the trunk
    stem(7, ground + 14, 40, 4); // left arm, up from an elbow
    a.FillRect(7, static_cast<int>(cactus.Y(ground + 17)), 7, 3, green.base);
    stem(21, ground + 10, 33, 4); // right arm
    a.FillRect(17, static_cast<int>(cactus.Y(ground + 13)), 5, 3, green.base);
    cells[far::kCactusFoot] = cactus.Cell(0, 0);
    cells[far::kCactusTop] = cactus.Cell(0, 1);

    Lattice boulder = CrestLattice(sand, kSandCrests.flat, 1);
    Ball(boulder.Art(), 16, boulder.Y(ground + 3), 7, 4.5f, Colours("far_rock"));
    Ball(boulder.Art(), 10, boulder.Y(ground + 1), 3.5f, 2.5f, Colours("far_rock"));
    cells[far::kBoulder] = boulder.Cell(0, 0);
}

// A mountain rising behind foothills from its foot to a summit in the middle of the shape, its left
// face in the light and snow down to snowDepth under the summit; `power` above 1 makes the flanks
// steepen towards the top.
void FarPainter::AddMountain(std::map<int32_t, Image>& cells, const far::Mountain& shape, float summit,
                             float foot, float power, float snowDepth) const
{
    const Ramp rock = Colours("far_rock");
    const Rgba snow = look(src.Colour("snow")), snowShade = look(src.Colour("far_snow_shade"));
    Lattice lat(shape.columns, shape.rows);
    const int w = lat.Width();
    const float mid = (w - 1) * 0.5f;
    const Profile hills = [](float u) { return kCrest + 4.0f * Bump(u, 2); };
    for (int x = 0; x < w; ++x) {
        const float u = x / static_cast<float>(w - 1);
        const float t = std::max(0.0f, 1.0f - std::fabs(x - mid) / foot);
        const float top =
            8.0f + (summit - 8.0f) * std::pow(t, power) + 1.2f * std::sin(x * 1.3f) * t * (1 - t);
        const float hill = hills(u), slope = Slope(hills, u, w);
        for (int y = 0; y <= lat.Top(); ++y) {
            const float h = lat.Height(y);
            const bool onLine = Lattice::OnLine(x) || Lattice::OnLine(y);
            if (h <= hill) {
                lat.Art().Set(x, y, GroundColour(grass, hill - h, slope, x, y, onLine));
                continue;
            }
            if (h > top)
                continue;
            // the ridge leans a little to the right on its way down
            const bool lit = x < mid + (summit - h) * 0.25f;
            const float snowLine = summit - snowDepth + 2.5f * std::sin(x * 0.8f);
            Rgba c = lit ? rock.base : rock.shade;
            if (h > snowLine)
                c = lit ? snow : snowShade;
            else if (top - h < 1.5f && lit)
                c = rock.light;
            else if (!onLine && Hash(x / 2, y / 3, 37) < 0.08f)
                c = Mix(c, rock.shade, 0.6f);
            lat.Art().Set(x, y, c);
        }
    }
    for (int r = 0; r < shape.rows; ++r)
        for (int c = 0; c < shape.columns; ++c) {
            const Image cell = lat.Cell(c, r);
            if (shape.cells[r][c] != 0) {
                cells[shape.cells[r][c]] = cell;
                continue;
            }
            // a cell left to the sky must be empty, or the mountain would be cut there
            for (const Rgba& p : cell.Pixels())
                if (p.a != 0) {
                    std::fprintf(stderr, "pelmo_art: a mountain reaches its empty cell %d, %d\n", c, r);
                    std::exit(1);
                }
        }
}

void FarPainter::Mountains(std::map<int32_t, Image>& cells) const
{
    AddMountain(cells, far::kPeak, 4 * kPitch - 5.0f, 72.0f, 1.25f, 30.0f);
    AddMountain(cells, far::kHillock, 2 * kPitch - 6.0f, 38.0f, 1.5f, 9.0f);
}

// The curtain wall's stone, merlons and all, painted over the crest of a lattice whose crest row is
// its bottom row; `inWall` says which pixel columns the wall covers.
void PaintWall(Lattice& lat, const Ramp& stone, const std::function<bool(int)>& inWall)
{
    const float top = kPitch + 10.0f; // the wall walk, in the row above the crest
    const Profile crest = kGrassCrests.flat;
    for (int x = 0; x < lat.Width(); ++x) {
        if (!inWall(x))
            continue;
        const float ground = crest(x / static_cast<float>(kPitch));
        // merlons sit between the column edges, so that two walls side by side keep the same rhythm
        const int m = x % kPitch;
        const bool merlon = (m >= 5 && m <= 11) || (m >= 20 && m <= 26);
        const float h1 = top + (merlon ? 6.0f : 0.0f);
        for (float h = ground + 0.5f; h <= h1; h += 1.0f) {
            const int y = static_cast<int>(lat.Y(h) + 0.5f);
            const int course = static_cast<int>((h - kCrest) / 7.0f);
            const bool joint = static_cast<int>(std::fmod(h - kCrest, 7.0f)) == 6 ||
                               (m != 0 && (m + (course % 2) * 8) % 16 == 8);
            Rgba c = joint ? stone.shade : stone.base;
            if (h1 - h < 1.0f)
                c = stone.light;
            lat.Art().Set(x, y, c);
        }
    }
}

void FarPainter::Castle(std::map<int32_t, Image>& cells) const
{
    const Ramp stone = Colours("far_stone");
    const Ramp roof = Colours("far_roof");
    const Rgba window = bNight ? src.Colour("flower_yellow") : look(src.Colour("ink"));
    const float ground = kGrassCrests.flat(0.5f);

    Lattice wall = CrestLattice(grass, kGrassCrests.flat, 2);
    PaintWall(wall, stone, [](int) { return true; });
    cells[far::kWallLow] = wall.Cell(0, 0);
    cells[far::kWallHigh] = wall.Cell(0, 1);

    // the wall ends in a turret a little higher than the wall
    for (bool left : {true, false}) {
        Lattice end = CrestLattice(grass, kGrassCrests.flat, 2);
        PaintWall(end, stone, [left](int x) { return left ? x >= 14 : x <= 17; });
        const int x0 = left ? 8 : 13;
        end.Art().FillRect(x0, static_cast<int>(end.Y(kPitch + 16)), 11,
                           static_cast<int>(kPitch + 16 - ground), stone.base);
        end.Art().FillRect(x0, static_cast<int>(end.Y(kPitch + 16)), 11, 1, stone.light);
        end.Art().FillRect(left ? x0 : x0 + 9, static_cast<int>(end.Y(kPitch + 16)), 2,
                           static_cast<int>(kPitch + 16 - ground), left ? stone.light : stone.shade);
        for (int i = 0; i < 3; ++i)
            end.Art().FillRect(x0 + i * 4, static_cast<int>(end.Y(kPitch + 19)), 3, 3, stone.base);
        end.Art().FillRect(x0 + 5, static_cast<int>(end.Y(kPitch + 8)), 2, 4, window);
        cells[left ? far::kWallEndLeftLow : far::kWallEndRightLow] = end.Cell(0, 0);
        cells[left ? far::kWallEndLeftHigh : far::kWallEndRightHigh] = end.Cell(0, 1);
    }

    // a tower set in the wall, which shows on both of its sides
    for (bool flag : {false, true}) {
        Lattice tower = CrestLattice(grass, kGrassCrests.flat, 3);
        PaintWall(tower, stone, [](int x) { return x < 7 || x > 24; });
        Image& a = tower.Art();
        const float top = 2 * kPitch + 4.0f;
        a.FillRect(7, static_cast<int>(tower.Y(top)), 18, static_cast<int>(top - ground) + 1, stone.base);
        a.FillRect(7, static_cast<int>(tower.Y(top)), 3, static_cast<int>(top - ground) + 1, stone.light);
        a.FillRect(21, static_cast<int>(tower.Y(top)), 4, static_cast<int>(top - ground) + 1, stone.shade);
        for (float h = ground + 7; h < top - 2; h += 7)
            a.FillRect(10, static_cast<int>(tower.Y(h)), 11, 1, stone.shade);
        a.FillRect(15, static_cast<int>(tower.Y(ground + 16)), 2, 5, window);
        a.FillRect(14, static_cast<int>(tower.Y(2 * kPitch - 4.0f)), 4, 5, window);
        a.FillRect(6, static_cast<int>(tower.Y(top)), 20, 2, stone.light);
        const float tip = 3 * kPitch - 9.0f;
        a.FillPolygon({{15.5f, tower.Y(tip)}, {26.5f, tower.Y(top - 0.5f)}, {4.5f, tower.Y(top - 0.5f)}},
                      roof.shade);
        a.FillPolygon({{15.5f, tower.Y(tip)}, {16.5f, tower.Y(top - 0.5f)}, {4.5f, tower.Y(top - 0.5f)}},
                      roof.base);
        if (flag) {
            a.FillRect(15, static_cast<int>(tower.Y(3 * kPitch - 2.0f)), 1, 8, look(src.Colour("ink")));
            a.FillPolygon({{16, tower.Y(3 * kPitch - 2.0f)},
                           {23, tower.Y(3 * kPitch - 4.0f)},
                           {16, tower.Y(3 * kPitch - 6.0f)}},
                          look(src.Colour("flag_off")));
        }
        cells[far::kTowerLow] = tower.Cell(0, 0);
        cells[far::kTowerHigh] = tower.Cell(0, 1);
        cells[flag ? far::kTowerRoofFlag : far::kTowerRoof] = tower.Cell(0, 2);
    }
}

// A single cloud from balls {x, y, rx, ry}, kept clear of the cell's edges.
Image FarPainter::Cloud(const std::vector<std::array<float, 4>>& balls) const
{
    const Rgba body = bNight ? Night(src, src.Colour("cloud_shade")) : src.Colour("cloud");
    const Rgba shade = look(src.Colour("cloud_shade"));
    Image c(kCell, kCell);
    for (const auto& b : balls)
        Ball(c, b[0], b[1], b[2], b[3], Ramp{shade, body, body});
    KeepRows(c, 1, kCell - 2);
    return c;
}

// One of the three pieces of a long cloud (0 left end, 1 middle, 2 right end). Its body is level
// where two pieces meet, so that the middle repeats.
Image FarPainter::LongCloud(int piece) const
{
    const Rgba body = bNight ? Night(src, src.Colour("cloud_shade")) : src.Colour("cloud");
    const Rgba shade = look(src.Colour("cloud_shade"));
    const Rgba light = bNight ? body : src.Colour("white");
    const float bottom = 5.0f, level = 17.0f, start = 3.0f, middle = (bottom + level) * 0.5f;
    Lattice lat(1, 1);
    for (int x = 0; x < kCell; ++x) {
        // two puffs along each piece, low where the pieces meet
        float top = level + 7.0f * Bump(x / static_cast<float>(kPitch), 2), low = bottom;
        if (piece != 1) {
            // the end is round: top and bottom close in on the middle of the body
            const float in = piece == 0 ? x - start : kPitch - start - x;
            if (in < 0)
                continue;
            const float v = 1.0f - std::min(1.0f, in / 10.0f);
            const float round = std::sqrt(std::max(0.0f, 1.0f - v * v));
            const float puff =
                9.0f * Bump(std::min(1.0f, std::max(0.0f, (in - 4.0f) / (kPitch - start - 4.0f))), 1);
            top = middle + (level - middle) * round + puff * round;
            low = middle - (middle - bottom) * round;
        }
        for (int y = 0; y < kCell; ++y) {
            const float h = lat.Height(y);
            if (h < low || h > top)
                continue;
            lat.Art().Set(x, y, top - h < 1.5f ? light : (h - low < 2.5f ? shade : body));
        }
    }
    return lat.Cell(0, 0);
}

void FarPainter::Sky(std::map<int32_t, Image>& cells) const
{
    cells[far::kCloudSmall] = Cloud({{11, 19, 6, 4.5f}, {20, 18, 6, 5}, {15, 15, 6, 5}});
    cells[far::kCloud] = Cloud({{8, 20, 6, 5}, {23, 20, 6, 5}, {14, 15, 8, 7}, {21, 14, 6, 6}});
    cells[far::kCloudLeft] = LongCloud(0);
    cells[far::kCloudMiddle] = LongCloud(1);
    cells[far::kCloudRight] = LongCloud(2);

    Image birds(kCell, kCell);
    for (int i = 0; i < 3; ++i) {
        const float x = 7 + i * 8, y = 12 + (i % 2) * 5;
        birds.Line(x - 3, y - 2, x, y, 1.2f, look(src.Colour("ink")));
        birds.Line(x, y, x + 3, y - 2, 1.2f, look(src.Colour("ink")));
    }
    cells[far::kBirds] = birds;

    // stars by night; the day's sky is too bright for them, so they are barely there
    const Rgba star = WithAlpha(src.Colour("star"), bNight ? 255 : 40);
    for (int k = 0; k < 2; ++k) {
        Image stars(kCell, kCell);
        for (int i = 0; i < 6; ++i) {
            const int x = 3 + static_cast<int>(Hash(i, k, 21) * 26),
                      y = 3 + static_cast<int>(Hash(i, k, 22) * 26);
            stars.Set(x, y, star);
            if ((i + k) % 3 == 0)
                for (const auto& d : {std::pair<int, int>{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    stars.Set(x + d.first, y + d.second, WithAlpha(star, star.a / 2));
        }
        cells[k == 0 ? far::kStars : far::kStars2] = stars;
    }

    Image moon(kCell, kCell);
    const uint8_t alpha = bNight ? 255 : 90;
    moon.FillEllipse(16, 16, 12.5f, 12.5f, WithAlpha(src.Colour("moon"), bNight ? 50 : 0));
    moon.FillEllipse(16, 16, 10, 10, WithAlpha(src.Colour("moon"), alpha));
    moon.FillEllipse(12, 13, 2.5f, 2.5f, WithAlpha(src.Colour("moon_shade"), alpha));
    moon.FillEllipse(20, 20, 3, 2.5f, WithAlpha(src.Colour("moon_shade"), alpha));
    moon.FillEllipse(19, 11, 1.5f, 1.5f, WithAlpha(src.Colour("moon_shade"), alpha));
    cells[far::kMoon] = moon;
}

std::map<int32_t, Image> FarPainter::Cells() const
{
    std::map<int32_t, Image> cells;
    AddGroundSet(cells, far::kGrass, grass, kGrassCrests);
    AddGroundSet(cells, far::kSand, sand, kSandCrests);
    Trees(cells);
    Desert(cells);
    Mountains(cells);
    Castle(cells);
    Sky(cells);
    return cells;
}

Image FarAtlas(const Sources& src, bool night)
{
    const std::map<int32_t, Image> cells = FarPainter(src, night).Cells();
    return TileAtlas([&](int k) {
        const auto it = cells.find(k);
        return it == cells.end() ? Image(kCell, kCell) : it->second;
    });
}

} // namespace

Image MakeTilesFarDayPicture(const Sources& src)
{
    return FarAtlas(src, false);
}
Image MakeTilesFarNightPicture(const Sources& src)
{
    return FarAtlas(src, true);
}
