// The enemies' sprite sheets. Walkers and the Bill are drawn facing left (the game mirrors them to walk
// right), the Parrot facing right, the Figaro from the front.
#include "Art.h"

#include <cmath>

// Paints each creature, coin and sign from simple shapes on a small canvas of its own, then copies
// the finished pieces into fixed places on a texture sheet. The public functions choose the frames
// and the places; the static painters take every colour by name from Sources and keep no state
// between calls. Rows count downwards, and shapes painted later cover earlier ones, so each
// painter works from back to front. The outline comes after the shapes, since it has to go round
// the whole silhouette. The places are plain numbers here, so moving a piece changes which part of
// the texture shows it.
static const float kPi = 3.14159265f;

// An eye of radius r looking toward dx (-1 left, 1 right), with a frown above it when angry.
static void Eye(Image& art, const Sources& src, float x, float y, float r, float dx, bool angry)
{
    art.FillEllipse(x, y, r, r * 1.25f, src.Colour("eye"));
    // The conversions cut off fractions, so the minimums keep small pupils visible: a radius of
    // 1.6 gives a height of 1.92, which becomes 1 and is raised to 2.
    art.FillRect(static_cast<int>(x + dx * r * 0.45f - 0.5f), static_cast<int>(y - r * 0.3f),
                 std::max(1, static_cast<int>(r * 0.9f)), std::max(2, static_cast<int>(r * 1.2f)),
                 src.Colour("pupil"));
    // The brow's ends are offset by dx in opposite directions, 1.6 pixels apart in total when dx
    // is 1 or -1; a dx of 0 leaves it level for faces seen from the front.
    if (angry)
        art.Line(x - r * 1.1f, y - r * 1.6f + dx * 0.8f, x + r * 1.1f, y - r * 1.6f - dx * 0.8f, 1.2f,
                 src.Colour("ink"));
}

// A slime blob sitting on row 31, squashing and stretching through the four walk frames.
static Image Blob(const Sources& src, const std::string& material, int frame, bool horns)
{
    // Width and height trade off so that the blob seems to keep its volume: 10.5 by 10, then 11.5
    // by 8.8, then back, then 9.5 by 11.2. The frame indexes both tables, so it must stay within 0
    // to 3.
    static const float widths[4] = {10.5f, 11.5f, 10.5f, 9.5f};
    static const float heights[4] = {10.0f, 8.8f, 10.0f, 11.2f};
    const Ramp r = MakeRamp(src, material);
    Image art(32, 32);
    const float rx = widths[frame], ry = heights[frame];
    // The centre follows the height so that the underside stays put: a height of 10 puts it at
    // 21.5 and the bottom at 31.5, a height of 8.8 at 22.52 and 31.32. The bottom is always past
    // row 29, where the next cut flattens it.
    const float cy = 30.0f - ry * 0.85f;
    Ball(art, 16.0f, cy, rx, ry, r);
    // This must come before the foot is painted, because the bumps reach just past row 29 and
    // would lose their lower edge.
    KeepRows(art, 0, 29);
    // a rippling foot: the bumps move backwards as it crawls
    for (int i = 0; i < 3; ++i) {
        // The last terms shift the bumps by -1 on even frames and by 1 on odd ones, while the
        // spacing follows the body's width. Frame 0 puts them at 7.5, 15 and 22.5, frame 1 at 8.5,
        // 17 and 25.5.
        const float bx = 16.0f - rx + 3.0f + i * (rx - 3.0f) + ((frame * 2) % 4) - 1.0f;
        art.FillEllipse(bx, 28.5f, 2.6f, 1.6f, r.shade);
    }
    // The same flag gives the blob its frown further down, so the horned kind is also the angry
    // one.
    if (horns) {
        art.FillPolygon({{10, cy - ry + 3}, {12, cy - ry - 4}, {15, cy - ry + 2}}, r.light);
        art.FillPolygon({{19, cy - ry + 2}, {22, cy - ry - 4}, {23, cy - ry + 4}}, r.light);
    }
    art.FillEllipse(20.0f, cy - ry * 0.55f, 1.6f, 1.0f, r.light);
    Eye(art, src, 10.5f, cy - 1.0f, 2.4f, -1.0f, horns);
    Eye(art, src, 16.5f, cy - 1.0f, 2.2f, -1.0f, horns);
    art.FillRect(9, static_cast<int>(cy + 4), 5, 1, src.Colour("ink"));
    return Finish(art, src.Colour("outline"), 4);
}

// The Sheppy: a woolly ram, legs trotting in frames 0 to 2, tucked in for the jump in frame 3.
static Image Sheppy(const Sources& src, int frame)
{
    const Ramp wool = MakeRamp(src, "wool");
    const Rgba face = src.Colour("sheep_face"), faceLight = src.Colour("sheep_face_light");
    const Rgba ink = src.Colour("ink");
    Image art(32, 32);
    const bool jump = frame == 3;
    // Everything but the feet hangs on this one value, so body, head and leg tops rise together: 3
    // pixels in the jump, half a pixel in the trotting frames 1 and 2.
    const float lift = jump ? 3.0f : (frame == 0 ? 0.0f : 0.5f);
    static const float swing[4] = {0.0f, 2.0f, -2.0f, 0.0f};
    const float legTop = 21.0f - lift;
    for (int i = 0; i < 4; ++i) {
        const float x = 8.0f + i * 5.0f;
        // Neighbouring legs swing in opposite directions. In frame 1 the first and third feet move
        // 2 pixels right and the other two 2 left; frame 2 reverses that, and frames 0 and 3 keep
        // the legs straight.
        const float s = (i % 2 == 0 ? swing[frame] : -swing[frame]);
        const float len = jump ? 4.0f : 7.5f;
        art.Line(x, legTop, x + s, legTop + len, 2.6f, i < 2 ? face : faceLight);
    }
    // wool: a cluster of puffs
    const float by = 16.0f - lift;
    // Each puff is x, y and radius, written for a body centred on row 16; the loop moves them all
    // by the lift. They are painted after the legs to hide where those begin.
    const float puffs[7][3] = {{10, 14, 5},    {16, 11, 5.5f}, {22, 13, 5}, {25, 18, 4.5f},
                               {19, 19, 5.5f}, {12, 19, 5},    {17, 15, 6}};
    for (const auto& p : puffs)
        Ball(art, p[0], p[1] + (by - 16.0f), p[2], p[2] * 0.9f, wool);
    // head at the front (left), with a curled horn
    art.FillEllipse(6.6f, by - 1.0f, 4.6f, 5.0f, face);
    art.FillEllipse(5.6f, by - 2.0f, 2.4f, 2.4f, faceLight);
    Eye(art, src, 5.1f, by - 1.5f, 1.4f, -1.0f, true);
    art.FillRect(3, static_cast<int>(by + 2), 3, 1, ink);
    art.FillEllipse(9.0f, by - 5.0f, 3.0f, 2.6f, wool.shade);
    art.FillEllipse(9.0f, by - 5.0f, 1.2f, 1.0f, ink);
    return Finish(art, src.Colour("outline"), 4);
}

// The Figaro: a bat seen from the front; its wings go up, level and down over three frames.
static Image Figaro(const Sources& src, int frame)
{
    const Ramp body = MakeRamp(src, "bat");
    const Rgba wing = src.Colour("bat_wing");
    Image art(32, 32);
    // Negative values raise the wing tip. The outermost corner lands on row 8, 15 or 21, the next
    // two follow by half and by 0.3 of the movement, and the corners at the body stay still, so
    // the wing bends instead of sliding.
    const float tip = (frame == 0 ? -7.0f : frame == 1 ? 0.0f : 6.0f);
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        art.FillPolygon({{16 + s * 4, 13},
                         {16 + s * 13.5f, 15 + tip},
                         {16 + s * 12, 19 + tip * 0.5f},
                         {16 + s * 9.5f, 18 + tip * 0.3f},
                         {16 + s * 7.5f, 21},
                         {16 + s * 4, 19}},
                        wing);
        art.Line(16 + s * 4, 14, 16 + s * 13, 15 + tip, 1.2f, body.shade);
    }
    art.FillPolygon({{11, 9}, {12, 3}, {15, 8}}, body.base);
    art.FillPolygon({{21, 9}, {20, 3}, {17, 8}}, body.base);
    // Painted over the wings and ears so that their inner ends vanish behind the body.
    Ball(art, 16.0f, 15.0f, 6.0f, 6.5f, body);
    Eye(art, src, 13.5f, 14.0f, 1.6f, 0.0f, true);
    Eye(art, src, 18.5f, 14.0f, 1.6f, 0.0f, true);
    art.FillRect(14, 18, 1, 2, src.Colour("eye"));
    art.FillRect(17, 18, 1, 2, src.Colour("eye"));
    return Finish(art, src.Colour("outline"), 4);
}

// The Cocoa: a coconut that hangs from its stalk and frowns at whoever walks below.
static Image Cocoa(const Sources& src)
{
    Image art(32, 32);
    art.FillPolygon({{15, 6}, {9, 2.5f}, {13, 7}}, src.Colour("leaf"));
    art.FillPolygon({{17, 6}, {23, 2.5f}, {19, 7}}, src.Colour("leaf_shade"));
    art.FillRect(15, 3, 2, 5, src.Colour("trunk_shade"));
    Ball(art, 16.0f, 17.0f, 10.0f, 10.5f, MakeRamp(src, "cocoa"));
    const Rgba hair = src.Colour("cocoa_shade");
    for (int i = 0; i < 6; ++i)
        art.FillRect(9 + i * 3, 9 + (i % 2) * 2, 1, 2, hair);
    Eye(art, src, 12.0f, 17.0f, 2.2f, 0.0f, true);
    Eye(art, src, 20.0f, 17.0f, 2.2f, 0.0f, true);
    art.FillRect(13, 23, 6, 1, src.Colour("ink"));
    return Finish(art, src.Colour("outline"), 4);
}

Image MakeEnemy1Picture(const Sources& src)
{
    Sheet sheet(4, 4, 128, 128);
    // Columns are animation frames and rows are creatures, so the three walkers must all have four
    // frames.
    for (int f = 0; f < 4; ++f) {
        sheet.Place(f, 0, Blob(src, "blob", f, false));
        sheet.Place(f, 1, Blob(src, "blob2", f, true));
        sheet.Place(f, 2, Sheppy(src, f));
    }
    // The bat has only three frames, which leaves the last column of this row free for the single
    // coconut picture.
    for (int f = 0; f < 3; ++f)
        sheet.Place(f, 3, Figaro(src, f));
    sheet.Place(3, 3, Cocoa(src));
    return sheet.Picture();
}

// The Bill: a cannon shell flying left, with fins at its back.
static Image Bill(const Sources& src)
{
    const Ramp r = MakeRamp(src, "bill");
    Image art(32, 32);
    art.FillPolygon({{22, 9}, {29, 4}, {29, 12}}, r.shade);
    art.FillPolygon({{22, 23}, {29, 28}, {29, 20}}, r.shade);
    art.FillRect(8, 7, 17, 18, r.shade);
    art.FillEllipse(10.0f, 16.0f, 8.5f, 9.0f, r.shade);
    // The body is painted again a little smaller in the base colour. The darker shape beneath
    // stays visible as one row above and two below, which makes the shell look round.
    art.FillRect(9, 8, 15, 15, r.base);
    art.FillEllipse(10.0f, 15.0f, 7.5f, 7.8f, r.base);
    art.FillRect(6, 10, 14, 2, r.light);
    art.FillRect(24, 8, 3, 16, src.Colour("steel_shade"));
    art.FillRect(25, 9, 1, 14, src.Colour("steel"));
    Eye(art, src, 9.0f, 14.0f, 2.4f, -1.0f, true);
    art.FillRect(4, 19, 7, 2, src.Colour("eye"));
    art.FillRect(6, 19, 1, 2, src.Colour("ink"));
    art.FillRect(9, 19, 1, 2, src.Colour("ink"));
    return Finish(art, src.Colour("outline"), 2);
}

// The spike: three steel blades on a stone foot, 32 x 64, clear in its top two rows.
static Image Spike(const Sources& src)
{
    const Ramp steel = MakeRamp(src, "steel");
    Image art(32, 64);
    // Each blade is the x of its tip, the row of its tip and half its width at the base. The tall
    // middle one comes last, so it stands in front of the others.
    const float blades[3][3] = {{8, 20, 5}, {24, 18, 5}, {16, 4, 6.5f}};
    for (const auto& b : blades) {
        const float x = b[0], top = b[1], half = b[2];
        art.FillPolygon({{x, top}, {x + half, 54}, {x - half, 54}}, steel.shade);
        art.FillPolygon({{x, top}, {x, 54}, {x - half + 1, 54}}, steel.base);
        art.Line(x - 0.5f, top + 3, x - half * 0.5f, 50, 1.0f, steel.light);
    }
    // The foot starts at row 53 and the blades end at 54, so painting it afterwards hides their
    // lower ends.
    Slab(art, 2, 53, 28, 11, MakeRamp(src, "stone"));
    art.FillRect(10, 57, 1, 4, src.Colour("stone_shade"));
    art.FillRect(21, 56, 1, 4, src.Colour("stone_shade"));
    KeepRows(art, 3, 63);
    art.Outline(src.Colour("outline"), 1, true);
    // Done again after the outline, which can grow upwards from row 3, and before the scaling,
    // because these rows count art pixels.
    KeepRows(art, 2, 63);
    return art.Upscaled(2);
}

Image MakeEnemy2Picture(const Sources& src)
{
    Image sheet(128, 128);
    sheet.Blit(Bill(src), 0, 0);
    // Doubling makes the spike 64 by 128, so it fills the whole right half of the sheet.
    sheet.Blit(Spike(src), 64, 0);
    return sheet;
}

// The Parrot, facing right, wings up and wings down.
static Image Parrot(const Sources& src, int frame)
{
    const Ramp body = MakeRamp(src, "parrot");
    const Ramp wing = MakeRamp(src, "parrot_wing");
    const Ramp beak = MakeRamp(src, "beak");
    Image art(32, 32);
    art.FillPolygon({{9, 17}, {2.5f, 22}, {4, 25}, {11, 20}}, src.Colour("parrot_tail"));
    art.FillPolygon({{9, 19}, {3, 27}, {5.5f, 28}, {12, 21}}, wing.shade);
    // With the wings down the far wing shows too; it is painted before the body, so that only the
    // part sticking out below remains visible.
    if (frame == 1)
        art.FillPolygon({{13, 16}, {8, 27}, {13, 28}, {19, 18}}, wing.shade);
    Ball(art, 15.0f, 17.0f, 8.0f, 6.0f, body);
    Ball(art, 22.0f, 12.0f, 5.5f, 5.5f, body);
    art.FillPolygon({{26, 10}, {31, 13}, {27, 17}}, beak.base);
    art.FillPolygon({{27, 14}, {30, 14}, {27, 17}}, beak.shade);
    Eye(art, src, 23.5f, 11.0f, 1.6f, 1.0f, true);
    // The near wing goes on after the body, so that it lies across it in both poses.
    if (frame == 0) {
        art.FillPolygon({{11, 15}, {8, 3}, {13, 4}, {19, 14}}, wing.base);
        art.FillPolygon({{11, 15}, {9, 6}, {12, 6}, {16, 14}}, wing.light);
    } else {
        art.FillPolygon({{11, 16}, {10, 28}, {15, 29}, {19, 17}}, wing.base);
        art.FillPolygon({{12, 17}, {12, 25}, {14, 25}, {16, 17}}, wing.light);
    }
    return Finish(art, src.Colour("outline"), 2);
}

Image MakeEnemy3Picture(const Sources& src)
{
    Image sheet(128, 128);
    sheet.Blit(Parrot(src, 0), 0, 0);
    sheet.Blit(Parrot(src, 1), 64, 0);
    return sheet;
}

// Four coins of rising value: bronze, silver, gold and a gem. The game narrows them to spin.
static Image Coin(const Sources& src, const std::string& material, bool gem)
{
    const Ramp r = MakeRamp(src, material);
    Image art(32, 32);
    if (gem) {
        art.FillPolygon({{16, 3}, {28, 13}, {16, 29}, {4, 13}}, r.shade);
        art.FillPolygon({{16, 3}, {25, 12}, {16, 25}, {6, 12}}, r.base);
        art.FillPolygon({{16, 3}, {21, 12}, {11, 12}}, r.light);
        art.FillRect(9, 12, 15, 1, r.light);
    } else {
        art.FillEllipse(16.0f, 16.0f, 13.0f, 13.0f, r.shade);
        // The smaller disc is shifted one pixel up and left. It meets the dark disc's edge on the
        // left, at 3, but ends at 27 instead of 29 on the right, which leaves a shaded rim on the
        // lower right side.
        art.FillEllipse(15.0f, 15.0f, 12.0f, 12.0f, r.base);
        art.FillEllipse(16.0f, 16.0f, 8.5f, 8.5f, r.shade);
        art.FillEllipse(15.5f, 15.5f, 8.0f, 8.0f, r.base);
        // an embossed star
        std::vector<std::pair<float, float>> star;
        for (int i = 0; i < 10; ++i) {
            // Ten corners, 36 degrees apart, start straight up, since rows grow downwards. Even
            // ones lie on the outer radius and odd ones on the inner, so the first is at (15.5,
            // 10) and five points result.
            const float a = -kPi / 2 + i * kPi / 5;
            const float rr = (i % 2 == 0) ? 6.0f : 2.6f;
            star.push_back({15.5f + std::cos(a) * rr, 16.0f + std::sin(a) * rr});
        }
        art.FillPolygon(star, r.light);
        art.FillEllipse(9.0f, 9.0f, 2.0f, 2.0f, r.light);
    }
    return Finish(art, src.Colour("outline"), 2);
}

Image MakeCoinsPicture(const Sources& src)
{
    Image sheet(128, 128);
    sheet.Blit(Coin(src, "bronze", false), 0, 0);
    sheet.Blit(Coin(src, "silver", false), 64, 0);
    sheet.Blit(Coin(src, "gold", false), 0, 64);
    sheet.Blit(Coin(src, "gem", true), 64, 64);
    return sheet;
}

// A sign post of 64 x 64 that stands in the ground down to row 60.
static void Post(Image& art, const Sources& src, int x)
{
    Slab(art, x - 2, 24, 5, 37, MakeRamp(src, "wood"));
    art.FillRect(x - 4, 58, 9, 3, src.Colour("dirt_shade"));
}

static Image ExitSign(const Sources& src)
{
    const Ramp wood = MakeRamp(src, "wood");
    Image art(64, 64);
    Post(art, src, 32);
    // The board covers rows 12 to 35 and so hides the top of the post, which begins at row 24.
    art.FillRect(10, 12, 44, 24, wood.shade);
    art.FillRect(11, 12, 42, 22, wood.base);
    art.FillRect(11, 12, 42, 1, wood.light);
    for (int y = 18; y < 34; y += 6)
        art.FillRect(11, y, 42, 1, wood.shade);
    TextStyle style;
    style.top = src.Colour("text_top");
    style.bottom = src.Colour("text_bottom");
    style.outline = src.Colour("ink");
    // Centred on 27 rather than on the board's middle at 32, to leave room for the arrow between
    // 39 and 50.
    src.DrawTextCentred(art, 27, 16, "EXIT", style);
    art.FillPolygon({{43, 19}, {50, 24}, {43, 29}}, src.Colour("arrow"));
    art.FillRect(39, 22, 5, 5, src.Colour("arrow"));
    art.Outline(src.Colour("outline"), 1, true);
    return art;
}

static Image CheckSign(const Sources& src, bool touched)
{
    Image art(64, 64);
    const Ramp steel = MakeRamp(src, "steel");
    Slab(art, 16, 6, 3, 55, steel);
    art.FillEllipse(17.5f, 5.0f, 3.0f, 3.0f, src.Colour("gold"));
    art.FillRect(12, 58, 11, 3, src.Colour("stone_shade"));
    const Rgba flag = src.Colour(touched ? "flag_on" : "flag_off");
    const Rgba flagShade = Scaled(flag, 0.7f);
    // Every corner of the flag and its star is measured from here, so touching the sign raises
    // them 26 rows together.
    const float top = touched ? 8.0f : 34.0f;
    art.FillPolygon({{19, top}, {48, top + 4}, {44, top + 9}, {50, top + 15}, {19, top + 17}}, flagShade);
    art.FillPolygon({{19, top}, {48, top + 4}, {44, top + 9}, {48, top + 13}, {19, top + 14}}, flag);
    if (touched) {
        art.FillPolygon({{29, top + 3},
                         {31, top + 7},
                         {35, top + 7},
                         {32, top + 10},
                         {33, top + 14},
                         {29, top + 11},
                         {25, top + 14},
                         {26, top + 10},
                         {23, top + 7},
                         {27, top + 7}},
                        src.Colour("gold_light"));
        // The sparkles sit at (40, 30), (47, 39) and (54, 30), below the raised flag, whose lowest
        // edge is at row 25.
        for (int i = 0; i < 3; ++i) {
            const float sx = 40.0f + i * 7.0f, sy = 30.0f + (i % 2) * 9.0f;
            art.Line(sx - 2, sy, sx + 2, sy, 1.0f, src.Colour("gold_light"));
            art.Line(sx, sy - 2, sx, sy + 2, 1.0f, src.Colour("gold_light"));
        }
    }
    art.Outline(src.Colour("outline"), 1, true);
    return art;
}

Image MakeSignsPicture(const Sources& src)
{
    Image sheet(128, 128);
    sheet.Blit(ExitSign(src), 0, 0);
    sheet.Blit(CheckSign(src, false), 0, 64);
    sheet.Blit(CheckSign(src, true), 64, 64);
    // The signs were outlined at art size and are enlarged here together, so they must not be
    // scaled on their own before.
    return sheet.Upscaled(4);
}
