// Whole scenes: the backgrounds behind the wheel by day and by night, and the victory picture.
#include "Art.h"
#include "FarTiles.h"

#include <cmath>

static const float kPi = 3.14159265f;

// A range of rounded hills whose tops follow a sum of waves across the width.
static void Hills(Image& art, float base, float height, float phase, Rgba fill, Rgba shade, Rgba rim)
{
    for (int x = 0; x < art.Width(); ++x) {
        const float t = x / static_cast<float>(art.Width());
        const float top = base - height * (0.55f + 0.3f * std::sin(2 * kPi * (t * 2.0f + phase)) +
                                           0.15f * std::sin(2 * kPi * (t * 5.0f + phase * 3)));
        for (int y = static_cast<int>(top); y < art.Height(); ++y)
            art.Set(x, y,
                    y < top + 2 ? rim : (Hash(x / 2, y / 2, 41) < 0.06f ? Mix(fill, shade, 0.6f) : fill));
    }
}

static void Mountains(Image& art, float base, Rgba fill, Rgba shade, Rgba snow)
{
    const int w = art.Width();
    for (int i = 0; i < 4; ++i) {
        const float cx = w * (0.12f + i * 0.27f), h = base * (0.42f + 0.12f * (i % 2));
        const float half = w * 0.2f;
        art.FillPolygon({{cx, base - h}, {cx + half, base}, {cx - half, base}}, shade);
        art.FillPolygon({{cx, base - h}, {cx + half * 0.15f, base}, {cx - half, base}}, fill);
        art.FillPolygon({{cx, base - h},
                         {cx + half * 0.18f, base - h * 0.8f},
                         {cx + half * 0.05f, base - h * 0.74f},
                         {cx - half * 0.08f, base - h * 0.8f},
                         {cx - half * 0.2f, base - h * 0.78f}},
                        snow);
    }
}

static void Cloud(Image& art, const Sources& src, float x, float y, float size, bool night)
{
    const Rgba c = night ? Night(src, src.Colour("cloud_shade")) : src.Colour("cloud");
    const Rgba s = night ? Night(src, Scaled(src.Colour("cloud_shade"), 0.8f)) : src.Colour("cloud_shade");
    const Ramp ramp{s, c, c};
    Ball(art, x - size, y, size * 1.1f, size * 0.8f, ramp);
    Ball(art, x + size, y + 1, size * 1.0f, size * 0.7f, ramp);
    Ball(art, x, y - size * 0.4f, size * 1.3f, size * 1.0f, ramp);
    art.FillRect(static_cast<int>(x - size * 1.8f), static_cast<int>(y + size * 0.4f),
                 static_cast<int>(size * 3.6f), 2, s);
}

void DrawLandscape(Image& art, const Sources& src, bool night, float horizon, float sunX, bool nearHills)
{
    const int w = art.Width(), h = art.Height();
    const auto look = [&](const char* name) {
        return night ? Night(src, src.Colour(name)) : src.Colour(name);
    };
    if (night)
        art.VerticalGradient(0, 0, w, h, src.Colour("sky_night_top"), src.Colour("sky_night_bot"), true);
    else
        art.VerticalGradient(0, 0, w, h, src.Colour("sky_day_top"), src.Colour("sky_day_bottom"), true);
    // the night's moon is a tile of the distant layer, so the picture shows only stars
    if (night) {
        for (int i = 0; i < w * h / 260; ++i) {
            const int x = static_cast<int>(Hash(i, 3, 51) * w),
                      y = static_cast<int>(Hash(i, 4, 51) * horizon);
            art.Put(x, y, WithAlpha(src.Colour("star"), static_cast<uint8_t>(120 + Hash(i, 5, 51) * 135)));
            if (i % 9 == 0) {
                art.Put(x - 1, y, WithAlpha(src.Colour("star"), 120));
                art.Put(x + 1, y, WithAlpha(src.Colour("star"), 120));
                art.Put(x, y - 1, WithAlpha(src.Colour("star"), 120));
                art.Put(x, y + 1, WithAlpha(src.Colour("star"), 120));
            }
        }
    } else {
        art.FillEllipse(sunX * w, h * 0.15f, w * 0.08f + 4, w * 0.08f + 4,
                        WithAlpha(src.Colour("flower_yellow"), 70));
        art.FillEllipse(sunX * w, h * 0.15f, w * 0.08f, w * 0.08f, src.Colour("flower_yellow"));
        art.FillEllipse((sunX - 0.02f) * w, h * 0.13f, w * 0.04f, w * 0.04f, src.Colour("gold_light"));
    }
    Cloud(art, src, w * 0.18f, h * 0.18f, w * 0.035f, night);
    Cloud(art, src, w * 0.55f, h * 0.1f, w * 0.025f, night);
    Cloud(art, src, w * 0.42f, h * 0.3f, w * 0.03f, night);
    Mountains(art, horizon, look("mountain"), look("mountain_shade"), look("snow"));
    Hills(art, horizon + h * 0.06f, h * 0.16f, 0.1f, look("hill_far"), look("hill_far_shade"),
          Mix(look("hill_far"), src.Colour("white"), night ? 0.05f : 0.3f));
    if (nearHills)
        Hills(art, horizon + h * 0.22f, h * 0.18f, 0.6f, look("hill_near"), look("hill_near_shade"),
              Mix(look("hill_near"), src.Colour("white"), night ? 0.05f : 0.3f));
}

// Where the game draws the distant layer: translated to (320, 1220) and seen through glOrtho(-130, 760,
// 580, -300), its ring has its centre below the screen and is squeezed, 0.719 screen pixels per unit of
// radius across and 0.545 down. A screen point's radius on that ring tells which of the layer's rows
// can be drawn over it, whatever the turn of the wheel.
struct RingPoint {
    float radius, angle; // angle in radians from straight up, clockwise
};

static RingPoint OnFarRing(float sx, float sy)
{
    const float dx = (sx - 323.595f) / 0.719101f, dy = (829.091f - sy) / 0.545455f;
    return RingPoint{std::sqrt(dx * dx + dy * dy), std::atan2(dx, dy)};
}

// A summit of the far range: its angle on the ring, how high it rises as a share of the range's rise,
// and the angle its flanks take to come down.
struct FarPeak {
    float angle, height, halfWidth;
};

const FarPeak kDayPeaks[] = {{-0.55f, 0.72f, 0.17f}, {-0.36f, 0.97f, 0.15f}, {-0.17f, 0.66f, 0.12f},
                             {0.02f, 0.91f, 0.15f},  {0.19f, 0.69f, 0.12f},  {0.36f, 1.0f, 0.16f},
                             {0.55f, 0.76f, 0.15f}};
const FarPeak kNightPeaks[] = {{-0.5f, 0.75f, 0.2f},
                               {-0.25f, 1.0f, 0.22f},
                               {0.02f, 0.67f, 0.18f},
                               {0.26f, 0.97f, 0.2f},
                               {0.5f, 0.8f, 0.2f}};
const float kRangeFoot = 880.0f;

struct FarRange {
    const FarPeak* peaks;
    int count;
    float rise;      // the highest summit over the foot
    float sharpness; // above 1 the flanks steepen towards a summit
};

// By day the range may stand behind the clouds; by night it keeps below the rows of the stars and the
// moon, with a few units to spare for the jagged ridge.
const FarRange kDayRange{kDayPeaks, 7, 290.0f, 1.15f};
const FarRange kNightRange{kNightPeaks, 5, 740.0f + 64.0f * far::kStarRow - kRangeFoot - 6.0f, 0.8f};

// The range's top at an angle, and the summit that makes it.
static float RangeTop(const FarRange& range, float angle, int& summit)
{
    float top = kRangeFoot;
    summit = -1;
    for (int i = 0; i < range.count; ++i) {
        const FarPeak& p = range.peaks[i];
        const float t = 1.0f - std::fabs(angle - p.angle) / p.halfWidth;
        if (t <= 0)
            continue;
        const float h = kRangeFoot + (range.rise - 3.0f) * p.height * std::pow(t, range.sharpness) +
                        3.0f * std::sin(angle * 160) * t;
        if (h > top) {
            top = h;
            summit = i;
        }
    }
    return top;
}

// The land the level background shows behind the distant layer, at the picture's size.
static Image RangeLand(const Sources& src, bool night)
{
    const FarRange& range = night ? kNightRange : kDayRange;
    const auto look = [&](const char* name) {
        return night ? Night(src, src.Colour(name)) : src.Colour(name);
    };
    const Rgba lit = look("far_range_light"), shade = look("far_range"), snow = look("snow");
    const Rgba haze = look("sky_day_bottom"), mist = look("far_mist");
    Image art(256, 256);
    for (int y = 0; y < art.Height(); ++y)
        for (int x = 0; x < art.Width(); ++x) {
            // the picture is stretched over the 640 x 480 screen
            const RingPoint p = OnFarRing((x + 0.5f) * 2.5f, (y + 0.5f) * 1.875f);
            int summit = -1;
            const float top = RangeTop(range, p.angle, summit);
            if (p.radius > top)
                continue;
            Rgba c = shade;
            if (summit >= 0) {
                const FarPeak& peak = range.peaks[summit];
                const float peakTop = kRangeFoot + range.rise * peak.height;
                // the sun is to the left: the left face is lit, the ridge leans a little on its way down
                if (p.angle < peak.angle + (peakTop - p.radius) * 0.0003f)
                    c = lit;
                if (!night && p.radius > peakTop - 45.0f + 8.0f * std::sin(p.angle * 90))
                    c = c.r == lit.r ? snow : Mix(snow, shade, 0.35f);
            }
            c = Mix(c, haze, std::min(1.0f, (top - p.radius) / 160.0f) * (night ? 0.1f : 0.35f));
            c = Mix(c, mist, std::min(1.0f, std::max(0.0f, (860.0f - p.radius) / 80.0f)));
            art.Set(x, y, c);
        }
    return art.Upscaled(2);
}

Image LevelSky(const Sources& src, bool night)
{
    Image art(256, 256);
    const int w = art.Width(), h = art.Height();
    if (night) {
        art.VerticalGradient(0, 0, w, h, src.Colour("sky_night_top"), src.Colour("sky_night_bot"), true);
        for (int i = 0; i < w * h / 200; ++i) {
            const int x = static_cast<int>(Hash(i, 3, 51) * w), y = static_cast<int>(Hash(i, 4, 51) * h);
            const Rgba star = WithAlpha(src.Colour("star"), static_cast<uint8_t>(90 + Hash(i, 5, 51) * 165));
            art.Put(x, y, star);
            if (i % 9 == 0)
                for (const auto& d : {std::pair<int, int>{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    art.Put(x + d.first, y + d.second, WithAlpha(star, 110));
        }
    } else {
        art.VerticalGradient(0, 0, w, h, src.Colour("sky_day_top"), src.Colour("sky_day_bottom"), true);
        // the sun keeps clear of the score and the lives in the corners
        art.FillEllipse(w * 0.64f, h * 0.14f, w * 0.07f + 4, w * 0.07f + 4,
                        WithAlpha(src.Colour("flower_yellow"), 70));
        art.FillEllipse(w * 0.64f, h * 0.14f, w * 0.07f, w * 0.07f, src.Colour("flower_yellow"));
        art.FillEllipse(w * 0.625f, h * 0.125f, w * 0.035f, w * 0.035f, src.Colour("gold_light"));
        Cloud(art, src, w * 0.3f, h * 0.12f, w * 0.03f, false);
        Cloud(art, src, w * 0.85f, h * 0.24f, w * 0.025f, false);
    }
    return art.Upscaled(2);
}

// Sky, the sun and a few clouds high up by day, or stars by night, over the far range.
static Image Background(const Sources& src, bool night)
{
    Image picture = LevelSky(src, night);
    picture.Blit(RangeLand(src, night), 0, 0);
    return picture;
}

Image MakeBackgroundDayPicture(const Sources& src)
{
    return Background(src, false);
}
Image MakeBackgroundNightPicture(const Sources& src)
{
    return Background(src, true);
}

// A gold cup on a stone foot, its foot's bottom at (cx, bottom).
static void Trophy(Image& art, const Sources& src, int cx, int bottom)
{
    Image cup(60, 70);
    const Ramp gold = MakeRamp(src, "gold");
    cup.Line(12, 14, 6, 24, 3, gold.shade);
    cup.Line(6, 24, 16, 32, 3, gold.shade);
    cup.Line(48, 14, 54, 24, 3, gold.shade);
    cup.Line(54, 24, 44, 32, 3, gold.shade);
    Image bowl(60, 70);
    Ball(bowl, 30, 14, 18, 24, gold);
    KeepRows(bowl, 10, 70);
    cup.Blit(bowl, 0, 0);
    cup.FillRect(12, 9, 36, 3, gold.light);
    cup.FillRect(27, 37, 6, 14, gold.shade);
    cup.FillRect(28, 37, 2, 14, gold.base);
    Slab(cup, 18, 51, 24, 6, gold);
    Slab(cup, 14, 57, 32, 10, MakeRamp(src, "stone"));
    std::vector<std::pair<float, float>> star;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + i * kPi / 5, r = (i % 2 == 0) ? 7.0f : 3.0f;
        star.push_back({30 + std::cos(a) * r, 22 + std::sin(a) * r});
    }
    cup.FillPolygon(star, gold.light);
    cup.Outline(src.Colour("outline"), 1, true);
    art.Blit(cup, cx - 30, bottom - 67);
}

// Coins, tumbling about.
static void Coin(Image& art, const Sources& src, float x, float y)
{
    const Ramp gold = MakeRamp(src, "gold");
    Image coin(20, 20);
    Ball(coin, 10, 10, 7, 7, gold);
    coin.FillRect(9, 6, 2, 8, gold.shade);
    coin.Outline(src.Colour("outline"), 1, true);
    art.Blit(coin, static_cast<int>(x) - 10, static_cast<int>(y) - 10);
}

// Pelmo leaping for joy beside the cup, on a hill under the sun.
static Image VictoryScene(const Sources& src)
{
    Image art(240, 240);
    DrawLandscape(art, src, false, 118, 0.78f, true);
    const Ramp grass = MakeRamp(src, "grass");
    art.FillRect(0, 172, 240, 68, src.Colour("dirt"));
    art.FillRect(0, 168, 240, 6, grass.base);
    art.FillRect(0, 167, 240, 1, src.Colour("outline"));
    art.FillRect(0, 168, 240, 2, grass.light);
    PelmoPose joy;
    joy.happy = true;
    joy.armA = -2.3f;
    joy.armB = 1.3f;
    joy.legA = 0.6f;
    joy.liftA = 4;
    joy.legB = -0.5f;
    joy.liftB = 3;
    Image pelmo(32, 64);
    DrawPelmo(pelmo, src, 0, 0, joy);
    art.Blit(pelmo.Upscaled(2), 66, 30);
    Trophy(art, src, 166, 167);
    for (const auto& c : {std::pair<float, float>{40, 78}, {34, 128}, {200, 70}, {210, 122}})
        Coin(art, src, c.first, c.second);
    return art;
}

// The victory picture, drawn on the white page: the scene fades into white towards a rounded rim, the
// words stand on the white above and below it, and the picture's own rim is white, so that the page
// and the picture read as one.
Image MakeVictoryPicture(const Sources& src)
{
    const Image scene = VictoryScene(src);
    Image art(240, 240);
    art.FillRect(0, 0, 240, 240, src.Colour("white"));
    const float cx = 120, cy = 116, rx = 112, ry = 80;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 240; ++x) {
            const float dx = std::fabs(x + 0.5f - cx) / rx, dy = std::fabs(y + 0.5f - cy) / ry;
            const float d = std::pow(std::pow(dx, 4.0f) + std::pow(dy, 4.0f), 0.25f);
            const float t = std::min(1.0f, std::max(0.0f, (d - 0.8f) / 0.2f));
            art.Set(x, y, Mix(scene.Get(x, y), src.Colour("white"), t * t * (3 - 2 * t)));
        }
    // confetti on the white around the scene, clear of the words and of the picture's rim
    const char* colours[] = {"flower_red", "gold", "flag_on", "gem", "blob2"};
    for (int i = 0; i < 90; ++i) {
        const int x = 6 + static_cast<int>(Hash(i, 1, 71) * 226),
                  y = 4 + static_cast<int>(Hash(i, 2, 71) * 230);
        const float dx = std::fabs(x - cx) / rx, dy = std::fabs(y - cy) / ry;
        const bool words = (y < 38 && x > 30 && x < 210) || (y > 198 && x > 50 && x < 190);
        if (std::pow(dx, 4.0f) + std::pow(dy, 4.0f) < 1.15f || words)
            continue;
        const bool tall = i % 2 == 0;
        art.FillRect(x, y, tall ? 2 : 3, tall ? 3 : 2, src.Colour(colours[i % 5]));
    }
    TextStyle title;
    title.scale = 3;
    title.top = src.Colour("page_text_top");
    title.bottom = src.Colour("page_text_bot");
    title.outline = src.Colour("outline");
    title.shadow = WithAlpha(src.Colour("outline"), 60);
    src.DrawTextCentred(art, 120, 10, src.Text("victory"), title);
    TextStyle body;
    body.top = body.bottom = src.Colour("ink");
    int y = 204;
    for (const auto& line : src.Lines("victory_text")) {
        src.DrawTextCentred(art, 120, y, line, body);
        y += 10;
    }
    return art.Upscaled(2);
}
