// The two tile atlases of the world's near layers. Each is 8 x 8 cells of 32 x 32 art pixels; cell k
// (the tile code) is column k mod 8, row k div 8. Every cell that joins its neighbours is painted to its
// very edge, since the game samples up to less than a texel from it.
//
// Main layer codes: 1 grass top, 2 earth, 3 brick wall, 4 crate, 5 stone wall, 6 stone block, 7 earth
// underside, 8 stone wall top, 9 / 10 grass top ending left / right, 11 / 12 earth edge left / right,
// 13 sand top, 14 sand, 15 deep rock (1 to 15 are solid); one-way platforms: 16 planks, 17 stone
// ledge, 18 / 19 plank ends left / right, 20 / 21 ledge ends, 22 single plank, 23 single ledge, then
// families of four (middle, left end, right end, single): 24 logs, 28 cloud, 32 mushroom, 36 grassy
// ledge; 54 water; scenery behind the actors: 46 flowers, 47 bush, 48 pebble, 49 tree trunk, 50 tree,
// 51 lantern, 52 fence, 53 grass tuft, and more in 40 to 45 and 55 to 63.
// Front layer codes: 7 blob spawner, 8 cannon; 1 grass, 2 tall grass, 9 wave crest, 10 hanging vine,
// 21 cactus, 22 dry grass, 23 banner, and more scenery in front of the actors in 3 to 6 and 11 to 20.
#include "Art.h"

#include <cmath>
#include <functional>

// Paints the cells of two tile atlases in colours taken from a Sources and packs each set into one
// image. TileAtlas drives the work: it asks a callback for the codes 1 to 63 in turn, and the
// callback, MainCell or FrontCell, chooses a painter by code. The painters share no changing
// state; they draw into a fresh 32 x 32 cell from back to front, so later shapes cover earlier
// ones. Ragged edges that run on into the next cell come from Wave, and silhouettes are outlined
// once their shapes are complete.
static const float kPi = 3.14159265f;
// Many painters below write 31, 32 or 16 as plain numbers that assume this size, so changing it
// alone would leave their shapes misplaced.
static const int kCell = 32;

using Look = std::function<Rgba(Rgba)>;

// A periodic wave of period 32 so that neighbouring cells meet.
static float Wave(int x, float phase, int harmonics)
{
    // Harmonic h makes h whole turns in 32 columns and is weighted 1/h, so x = 32 gives the value
    // of x = 0 again. The sum stays within 1 for one harmonic, 1.5 for two and about 1.83 for
    // three; callers rely on these bounds to keep their edges inside the cell.
    float v = 0;
    for (int h = 1; h <= harmonics; ++h)
        v += std::sin(2 * kPi * h * x / kCell + phase * h) / h;
    return v;
}

// Fills the rows from fromRow down and leaves those above untouched. It paints over whatever is
// there, so grass, edges and cut-outs have to be drawn after it.
static void Earth(Image& c, const Sources& src, int fromRow)
{
    const Rgba dirt = src.Colour("dirt"), shade = src.Colour("dirt_shade"), light = src.Colour("dirt_light");
    for (int y = fromRow; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            // Halving the coordinates gives specks of 2 x 2 pixels. The hash sees only positions
            // within the cell, so every earth cell has the same specks, whatever is painted over
            // them.
            const float h = Hash(x / 2, y / 2, 7);
            c.Set(x, y, h < 0.12f ? shade : (h > 0.93f ? light : dirt));
        }
    // a few pebbles
    const int pebbles[3][2] = {{6, 20}, {22, 12}, {15, 27}};
    for (const auto& p : pebbles)
        if (p[1] >= fromRow + 2) {
            c.FillRect(p[0], p[1], 3, 2, src.Colour("stone"));
            c.FillRect(p[0], p[1], 2, 1, src.Colour("stone_light"));
            c.FillRect(p[0], p[1] + 2, 3, 1, shade);
        }
}

static void GrassTop(Image& c, const Sources& src)
{
    const Rgba grass = src.Colour("grass"), shade = src.Colour("grass_shade"),
               light = src.Colour("grass_light");
    for (int x = 0; x < kCell; ++x) {
        // With three harmonics the offset is at most 1.6 * 1.83 = 2.9, so the depth runs from 4 to
        // 10 and the two dark rows below it end at row 11 at the latest.
        const int depth = 7 + static_cast<int>(std::round(1.6f * Wave(x, 0.7f, 3)));
        for (int y = 0; y < depth; ++y)
            c.Set(x, y, y <= 2 ? light : grass);
        c.Set(x, depth, shade);
        c.Set(x, depth + 1, src.Colour("dirt_shade"));
    }
    // Single light blades at rows 2 to 4: column 7 gets row 2 + 1 = 3, column 17 row 4. Those that
    // fall on row 2, as at column 12, merge with the light band.
    for (int x = 2; x < kCell; x += 5)
        c.Set(x, 2 + (x % 3), light);
}

// The left border of a block of ground: an outline column with a dark earth column inside it. Rows
// above fromRow are left alone so that GrassEnd can shape them itself.
static void EdgeLeft(Image& c, const Sources& src, int fromRow)
{
    for (int y = fromRow; y < kCell; ++y) {
        c.Set(0, y, src.Colour("outline"));
        c.Set(1, y, src.Colour("dirt_shade"));
    }
}

// Mirror image of EdgeLeft, on columns 31 and 30.
static void EdgeRight(Image& c, const Sources& src, int fromRow)
{
    for (int y = fromRow; y < kCell; ++y) {
        c.Set(kCell - 1, y, src.Colour("outline"));
        c.Set(kCell - 2, y, src.Colour("dirt_shade"));
    }
}

// Grass that bends round the end of the ground.
static void GrassEnd(Image& c, const Sources& src, bool left)
{
    // The grass comes first because the rounded corner is painted over its outer four columns.
    GrassTop(c, src);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 4; ++x) {
            // x counts inwards from the closed side, so one loop serves both ends: x = 0 is column
            // 0 on the left and column 31 on the right.
            const int xx = left ? x : kCell - 1 - x;
            const Rgba col =
                x == 0 ? src.Colour("outline") : (y < 8 ? src.Colour("grass") : src.Colour("grass_shade"));
            // The corner gets shorter by a row with each column inwards: column 0 reaches row 9,
            // column 3 row 6. The outline ends at row 9, which is why the edge below takes over at
            // row 10.
            if (y < 10 - x)
                c.Set(xx, y, col);
        }
    if (left)
        EdgeLeft(c, src, 10);
    else
        EdgeRight(c, src, 10);
}

// Draws courses of rowH rows with every second course shifted by half a brick. To meet itself
// across cells, brickW has to divide 32 and an even number of courses has to fit; the 8 and 16
// used here give two bricks by four courses.
static void Bricks(Image& c, const Ramp& r, int rowH, int brickW, Rgba mortar)
{
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            const int row = y / rowH;
            // In an odd course with 16-pixel bricks, column 7 becomes 15, the upright joint, and
            // column 8 becomes 0, the lit left side of the next brick.
            const int bx = (x + (row % 2) * brickW / 2) % brickW;
            const int by = y % rowH;
            Rgba col = r.base;
            // Mortar is tested before light and shade, so the joints run unbroken through the
            // corners of the bricks.
            if (by == rowH - 1 || bx == brickW - 1)
                col = mortar;
            else if (by == 0 || bx == 0)
                col = r.light;
            else if (by == rowH - 2)
                col = r.shade;
            c.Set(x, y, col);
        }
}

// A raised block lit from the upper left. The order of the fills settles the corners: shade covers
// light where they meet, and the ink frame goes last, leaving one pixel visible of each two-pixel
// band.
static void Bevel(Image& c, const Ramp& r, const Rgba ink, int x, int y, int w, int h)
{
    c.FillRect(x, y, w, h, r.base);
    c.FillRect(x, y, w, 2, r.light);
    c.FillRect(x, y, 2, h, r.light);
    c.FillRect(x, y + h - 2, w, 2, r.shade);
    c.FillRect(x + w - 2, y, 2, h, r.shade);
    c.FillRect(x, y, w, 1, ink);
    c.FillRect(x, y + h - 1, w, 1, ink);
    c.FillRect(x, y, 1, h, ink);
    c.FillRect(x + w - 1, y, 1, h, ink);
}

// Paints codes 1 to 15. Most cases lay a full ground first and then cut into it or draw over it;
// any other code gives back the new cell as it is.
static Image Solid(const Sources& src, int code)
{
    Image c(kCell, kCell);
    const Rgba ink = src.Colour("outline");
    switch (code) {
    case 1:
        Earth(c, src, 0);
        GrassTop(c, src);
        break;
    case 2:
        Earth(c, src, 0);
        break;
    case 9:
        Earth(c, src, 0);
        GrassEnd(c, src, true);
        break;
    case 10:
        Earth(c, src, 0);
        GrassEnd(c, src, false);
        break;
    case 11:
        Earth(c, src, 0);
        EdgeLeft(c, src, 0);
        break;
    case 12:
        Earth(c, src, 0);
        EdgeRight(c, src, 0);
        break;
    case 7:
        Earth(c, src, 0);
        for (int x = 0; x < kCell; ++x) {
            // Two harmonics move the edge by at most two rows, so d lies between 25 and 29. The
            // earth from d down is erased, and the ink and dark rows are then set just above the
            // cut.
            const int d = 27 + static_cast<int>(std::round(1.5f * Wave(x, 2.0f, 2)));
            for (int y = d; y < kCell; ++y)
                c.Set(x, y, kClear);
            c.Set(x, d - 1, ink);
            c.Set(x, d - 2, src.Colour("dirt_deep"));
        }
        break;
    case 5:
        Bricks(c, MakeRamp(src, "stone"), 8, 16, src.Colour("stone_shade"));
        break;
    case 8:
        Bricks(c, MakeRamp(src, "stone"), 8, 16, src.Colour("stone_shade"));
        c.FillRect(0, 0, kCell, 6, src.Colour("stone_light"));
        // Laid over the last row of the light cap, which leaves five light rows and two dark ones.
        // The mortar row 7 beneath still shows, so the cap sits on a whole course.
        c.FillRect(0, 5, kCell, 2, src.Colour("stone_shade"));
        break;
    case 6:
        Bevel(c, MakeRamp(src, "stone"), ink, 0, 0, kCell, kCell);
        // The second, smaller fill leaves a one-pixel dark rim, which makes the middle look
        // sunken.
        c.FillRect(8, 8, 16, 16, src.Colour("stone_shade"));
        c.FillRect(9, 9, 14, 14, src.Colour("stone"));
        break;
    case 3:
        Bricks(c, MakeRamp(src, "brick"), 8, 16, src.Colour("brick_shade"));
        break;
    case 4: {
        const Ramp wood = MakeRamp(src, "wood");
        Bevel(c, wood, ink, 0, 0, kCell, kCell);
        c.Line(4, 4, 27, 27, 3, wood.shade);
        c.Line(4, 27, 27, 4, 3, wood.shade);
        c.FillRect(3, 3, 26, 1, wood.shade);
        c.FillRect(3, 28, 26, 1, wood.shade);
        break;
    }
    case 13:
    case 14: {
        // grains and wind ripples, periodic across the cell so that a run of sand has no seams
        const Rgba sand = src.Colour("sand"), shade = src.Colour("sand_shade");
        const Rgba light = Mix(sand, src.Colour("white"), 0.45f);
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                // The phase moves by 0.2 a row, so each ripple is slanted a little against the one
                // above. Over 32 rows that is 6.4 radians, close to a full turn of 6.28, so the
                // pattern nearly meets itself downwards as well.
                const float ripple = y + 1.5f * Wave(x, 0.3f + y * 0.2f, 1);
                Rgba col = Hash(x, y / 2, 3) < 0.12f ? shade : sand;
                // Every eighth value starts a ripple, four to a cell. A pixel in row 7 that the
                // wave shifts by 1 counts as 8 and joins the ripple of row 8.
                if (static_cast<int>(std::round(ripple)) % 8 == 0)
                    col = Mix(sand, shade, 0.5f);
                c.Set(x, y, col);
            }
        if (code == 13)
            for (int x = 0; x < kCell; ++x) {
                // The depth stays between 1 and 5, so the bright row 0 is there in every column.
                const int depth = 3 + static_cast<int>(std::round(1.2f * Wave(x, 1.1f, 2)));
                for (int y = 0; y < depth; ++y)
                    c.Set(x, y, y == 0 ? Mix(light, src.Colour("white"), 0.4f) : light);
                c.Set(x, depth, shade);
            }
        break;
    }
    case 15:
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                // Clumps of 4 x 4 pixels. Odd rows of clumps read the hash one step further along,
                // while the clumps themselves stay on the same grid.
                const float h = Hash(x / 4 + (y / 4) % 2, y / 4, 11);
                c.Set(x, y,
                      h < 0.3f ? src.Colour("stone_shade")
                               : (h < 0.8f ? src.Colour("dirt_deep") : src.Colour("dirt_shade")));
            }
        break;
    default:
        break;
    }
    return c;
}

// One-way platforms: the walkable top is the cell's top edge; they are 12 rows thick and clear below.
static Image Platform(const Sources& src, int code)
{
    // Expects codes 16 to 39. A lower code would index before the start of the table below.
    Image c(kCell, kCell);
    const Rgba ink = src.Colour("outline");
    // family 0 planks, 1 stone ledge (these two interleaved in 16 to 23), 2 logs, 3 cloud, 4 mushroom,
    // 5 grassy ledge; part 0 middle, 1 left end, 2 right end, 3 single
    static const int first[8][2] = {{0, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}, {0, 3}, {1, 3}};
    // The table undoes the interleaving: code 18 is {0, 1}, the left end of the planks. From 24
    // on, plain division does it: code 35 gives 19 / 4 = 4 and 19 % 4 = 3, the single mushroom.
    const int family = code < 24 ? first[code - 16][0] : (code - 16) / 4;
    const int part = code < 24 ? first[code - 16][1] : (code - 16) % 4;
    // A left end is open on its right and a right end on its left; the middle is open on both
    // sides and the single on neither.
    const bool openLeft = part == 0 || part == 2, openRight = part == 0 || part == 1;
    // Open sides run to the cell's edge so that neighbours join, while closed sides stop two
    // pixels short. The body covers columns x0 to x1 - 1.
    const int x0 = openLeft ? 0 : 2, x1 = openRight ? kCell : kCell - 2;
    switch (family) {
    case 0: { // planks on beams
        const Ramp wood = MakeRamp(src, "wood");
        c.FillRect(x0, 0, x1 - x0, 9, wood.base);
        c.FillRect(x0, 1, x1 - x0, 1, wood.light);
        c.FillRect(x0, 6, x1 - x0, 3, wood.shade);
        // Seams at columns 7 and 23 are 16 apart, and so is the step from 23 to column 7 of the
        // next cell, so a long run of planks stays even.
        for (int x = 7; x < kCell; x += 16)
            c.FillRect(x, 1, 1, 5, wood.shade);
        // The beams are placed from the body's ends, not the cell's, so they move inwards with a
        // closed end.
        c.FillRect(x0 + 3, 9, 4, 4, wood.shade);
        c.FillRect(x1 - 7, 9, 4, 4, wood.shade);
        break;
    }
    case 1: { // stone ledge
        const Ramp stone = MakeRamp(src, "stone");
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < 11; ++y)
                c.Set(x, y,
                      y < 2 ? stone.light
                            : (y > 7 ? stone.shade : ((x % 16) == 15 ? stone.shade : stone.base)));
        break;
    }
    case 2: { // log bridge: round ends of logs seen side on
        const Ramp wood = MakeRamp(src, "trunk");
        c.FillRect(x0, 0, x1 - x0, 10, wood.base);
        c.FillRect(x0, 1, x1 - x0, 2, Mix(wood.base, src.Colour("wood_light"), 0.6f));
        c.FillRect(x0, 7, x1 - x0, 3, wood.shade);
        for (int x = 3; x < kCell; x += 9)
            c.FillRect(x, 4, 4, 1, wood.shade);
        c.FillRect(0, 10, kCell, 1, kClear);
        break;
    }
    case 3: { // cloud
        const Rgba cloud = src.Colour("cloud"), shade = src.Colour("cloud_shade");
        for (int x = x0; x < x1; ++x) {
            // The lower edge waves between rows 8 and 12, and the last two rows above it are
            // shaded.
            const int bottom = 10 + static_cast<int>(std::round(1.5f * Wave(x, 1.0f, 2)));
            for (int y = 0; y < bottom; ++y)
                c.Set(x, y, y > bottom - 3 ? shade : cloud);
        }
        break;
    }
    case 4: { // mushroom cap with white spots, on a stalk in its middle
        const Rgba cap = src.Colour("mushroom");
        c.FillRect(x0, 0, x1 - x0, 9, cap);
        c.FillRect(x0, 7, x1 - x0, 2, Scaled(cap, 0.7f));
        c.FillRect(x0, 1, x1 - x0, 1, Mix(cap, src.Colour("white"), 0.4f));
        for (int x = 4; x < kCell; x += 12)
            if (x >= x0 && x + 4 <= x1)
                c.FillEllipse(x + 2.0f, 4.0f, 2.5f, 2.0f, src.Colour("flower_white"));
        // Of the four parts, just the single cap has a stalk. It runs down to row 31, the bottom
        // of the cell.
        if (part == 3) {
            c.FillRect(12, 9, 8, 23, src.Colour("flower_white"));
            c.FillRect(17, 9, 3, 23, src.Colour("panel_shade"));
        }
        break;
    }
    default: { // grassy ledge
        for (int x = x0; x < x1; ++x) {
            // Three harmonics move the lower edge by up to 3, so it lies between 8 and 14. Even at
            // 8 there is still a row of earth between the five grass rows and the two dark ones.
            const int bottom = 11 + static_cast<int>(std::round(1.5f * Wave(x, 2.5f, 3)));
            for (int y = 0; y < bottom; ++y)
                c.Set(x, y,
                      y < 5 ? (y < 2 ? src.Colour("grass_light") : src.Colour("grass"))
                            : (y < bottom - 2 ? src.Colour("dirt") : src.Colour("dirt_shade")));
        }
        break;
    }
    }
    // outline the platform's own silhouette and its closed ends; the top edge is left light, since a
    // dark line along the edge of a quad bent onto the wheel breaks up into dashes
    Image outlined = c;
    outlined.Outline(ink, 1, true);
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            if (c.Get(x, y).a > 0 && ((!openLeft && x == x0) || (!openRight && x == x1 - 1)))
                outlined.Set(x, y, ink);
    return outlined;
}

static Image Water(const Sources& src)
{
    Image c(kCell, kCell);
    const Rgba water = src.Colour("water"), light = src.Colour("water_light");
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            // The pattern repeats after 16 columns and 32 rows, so water meets itself on all
            // sides. In row 0 there is no sideways shift: columns 3, 4 and 5 give 0.924, 1 and
            // 0.924, which pass 0.92, so a glint is three pixels wide and comes again at 19 to 21.
            const float ripple = std::sin(2 * kPi * (x + 2 * std::sin(2 * kPi * y / kCell)) / 16.0f);
            c.Set(x, y, (ripple > 0.92f && (y % 8) < 2) ? light : water);
        }
    return c;
}

// Scenery pieces, drawn standing on the cell's bottom edge unless they hang.
static void Bush(Image& c, const Sources& src, const Look& look, float cx, float w)
{
    const Ramp leaf{look(src.Colour("leaf_shade")), look(src.Colour("leaf")), look(src.Colour("leaf_light"))};
    Ball(c, cx - w * 0.35f, 23, w * 0.45f, 8, leaf);
    Ball(c, cx + w * 0.35f, 23, w * 0.45f, 8, leaf);
    Ball(c, cx, 20, w * 0.5f, 10, leaf);
    KeepRows(c, 0, 31);
}

static void Flowers(Image& c, const Sources& src, int seed)
{
    for (int i = 0; i < 4; ++i) {
        // The seed goes into the hash, so a given seed gives the same bunch every time and another
        // seed moves the stems and their heights.
        const float x = 5 + i * 7 + Hash(i, seed, 5) * 3;
        const float top = 20 + Hash(i, seed, 6) * 5;
        c.Line(x, top, x, 31, 1.2f, src.Colour("leaf_shade"));
        // Odd flowers are red; the even ones are white for an odd seed and yellow for an even one.
        // On a yellow flower the yellow centre set below does not stand out.
        const Rgba petal = src.Colour(i % 2 ? "flower_red" : (seed % 2 ? "flower_white" : "flower_yellow"));
        c.FillEllipse(x, top, 2.3f, 2.3f, petal);
        c.Set(static_cast<int>(x), static_cast<int>(top), src.Colour("flower_yellow"));
    }
}

static void Tuft(Image& c, const Sources& src, int seed, int height)
{
    for (int i = 0; i < 9; ++i) {
        const float x = 3 + i * 3.2f;
        const float h = height * (0.5f + Hash(i, seed, 9) * 0.5f);
        const float lean = (Hash(i, seed, 10) - 0.5f) * 6;
        // Blades start on row 31 and are drawn from left to right, so each may overlap the one
        // before.
        c.Line(x, 31, x + lean, 31 - h, 2.0f,
               src.Colour(i % 3 == 0 ? "grass_light" : (i % 3 == 1 ? "grass" : "grass_shade")));
    }
}

static void Fence(Image& c, const Sources& src, int part)
{
    const Ramp wood = MakeRamp(src, "wood");
    // Part 0 has rails from edge to edge. Part 1 starts them at 6, behind the first post, and part
    // 2 ends them just beyond the second, so a run of fence closes neatly.
    const int left = part == 1 ? 6 : 0, right = part == 2 ? 26 : 32;
    c.FillRect(left, 14, right - left, 3, wood.base);
    c.FillRect(left, 23, right - left, 3, wood.shade);
    // Posts stand 16 apart, also across the border to the next cell. They are drawn after the
    // rails so that they stand in front.
    for (int x : {6, 22})
        if (x >= left - 1 && x < right) {
            c.FillRect(x - 2, 9, 5, 23, wood.base);
            c.FillRect(x - 2, 9, 1, 23, wood.light);
            c.FillPolygon({{x - 2.0f, 9}, {x + 0.5f, 6}, {x + 3.0f, 9}}, wood.base);
        }
}

static void Rock(Image& c, const Sources& src, float cx, float r)
{
    // The ball is sunk a little, its lowest point a tenth of r below 31, so that the stone rests
    // on a broad base: r = 9 puts the centre at 24.7 and the bottom at 31.9.
    Ball(c, cx, 31 - r * 0.7f, r, r * 0.8f, MakeRamp(src, "stone"));
    KeepRows(c, 0, 31);
}

static void Mushrooms(Image& c, const Sources& src)
{
    for (int i = 0; i < 2; ++i) {
        // The first mushroom is 13 high at column 10, the second 9 high at column 22 with a cap
        // one pixel narrower on each side.
        const float x = 10 + i * 12, h = i ? 9 : 13;
        c.FillRect(static_cast<int>(x - 1.5f), static_cast<int>(31 - h), 4, static_cast<int>(h),
                   src.Colour("flower_white"));
        c.FillEllipse(x + 0.5f, 31 - h, 6 - i, 4.0f, src.Colour("mushroom"));
        c.FillEllipse(x - 1.5f, 30 - h, 1.2f, 1.0f, src.Colour("flower_white"));
    }
    KeepRows(c, 0, 31);
}

static void Trunk(Image& c, const Sources& src, bool roots)
{
    const Ramp bark = MakeRamp(src, "trunk");
    // The bark fills the cell from top to bottom, so trunk cells can be stacked under one another.
    c.FillRect(10, 0, 12, 32, bark.base);
    c.FillRect(10, 0, 3, 32, Mix(bark.base, src.Colour("wood_light"), 0.5f));
    c.FillRect(19, 0, 3, 32, bark.shade);
    for (int y = 3; y < 32; y += 7)
        c.FillRect(14 + (y % 3), y, 2, 3, bark.shade);
    if (roots) {
        c.FillPolygon({{10, 22}, {3, 32}, {12, 32}}, bark.base);
        c.FillPolygon({{22, 22}, {29, 32}, {20, 32}}, bark.shade);
    }
}

static void Vines(Image& c, const Sources& src)
{
    for (int i = 0; i < 3; ++i) {
        const float x = 6 + i * 10;
        // The remainder is taken before the sum, so the three vines are 18, 23 and 28 long.
        const float len = 18 + i * 5 % 11;
        c.Line(x, 0, x + 2 * std::sin(i * 1.7f), len, 1.5f, src.Colour("leaf_shade"));
        for (float y = 4; y < len; y += 5)
            c.FillEllipse(x + ((static_cast<int>(y) / 5) % 2 ? 2.0f : -2.0f), y, 2.0f, 1.4f,
                          src.Colour("leaf"));
    }
}

static void Reeds(Image& c, const Sources& src)
{
    for (int i = 0; i < 4; ++i) {
        const float x = 6 + i * 6.5f, top = 6 + (i % 2) * 6;
        // The lean runs from -1.5 to 1.5, so the reeds spread like a fan. The even ones are the
        // taller, and they alone carry a head, which follows the lean.
        c.Line(x, 31, x + (i - 1.5f), top, 1.6f, src.Colour("grass_shade"));
        if (i % 2 == 0)
            c.FillEllipse(x + (i - 1.5f), top + 3, 1.6f, 3.5f, src.Colour("cocoa"));
    }
}

static void Pillar(Image& c, const Sources& src, bool top)
{
    const Ramp stone = MakeRamp(src, "stone");
    c.FillRect(8, 0, 16, 32, stone.base);
    c.FillRect(8, 0, 3, 32, stone.light);
    c.FillRect(20, 0, 4, 32, stone.shade);
    if (top) {
        c.FillRect(4, 0, 24, 6, stone.light);
        c.FillRect(4, 5, 24, 2, stone.shade);
    }
}

static void Torch(Image& c, const Sources& src)
{
    c.FillRect(14, 14, 4, 14, src.Colour("wood_shade"));
    // The flame is built from the outside in, red, yellow and white; another order would bury the
    // smaller shapes.
    c.FillEllipse(16, 11, 4, 6, src.Colour("flower_red"));
    c.FillEllipse(16, 12, 2.5f, 4, src.Colour("flower_yellow"));
    c.FillEllipse(16, 14, 1.2f, 2, src.Colour("white"));
}

static void Crystal(Image& c, const Sources& src)
{
    const Ramp gem = MakeRamp(src, "gem");
    c.FillPolygon({{10, 31}, {13, 12}, {17, 31}}, gem.base);
    c.FillPolygon({{15, 31}, {20, 6}, {25, 31}}, gem.shade);
    c.FillPolygon({{17, 31}, {20, 6}, {21, 31}}, gem.light);
}

static void ArrowSign(Image& c, const Sources& src)
{
    const Ramp wood = MakeRamp(src, "wood");
    c.FillRect(14, 14, 4, 18, wood.shade);
    c.FillPolygon({{4, 6}, {22, 6}, {29, 11}, {22, 16}, {4, 16}}, wood.base);
    c.FillRect(4, 6, 18, 1, wood.light);
    c.Line(8, 11, 20, 11, 2, src.Colour("ink"));
    c.FillPolygon({{18, 8}, {23, 11}, {18, 14}}, src.Colour("ink"));
}

// A saguaro: a ribbed trunk with an arm to each side, every end rounded.
static void Cactus(Image& c, const Sources& src)
{
    const Ramp green = MakeRamp(src, "cactus");
    // The straight part starts half a width below top and the ellipse rounds off what is above it.
    // The bottom end is left square.
    const auto stem = [&](int x, int top, int bottom, int w) {
        c.FillRect(x, top + w / 2, w, bottom - top - w / 2, green.base);
        c.FillEllipse(x + w * 0.5f, top + w * 0.5f, w * 0.5f, w * 0.5f, green.base);
        c.FillRect(x + 1, top + w / 2, 1, bottom - top - w / 2, green.light);
        c.FillRect(x + w - 2, top + w / 2, 1, bottom - top - w / 2, green.shade);
    };
    stem(12, 4, 32, 8);
    stem(4, 10, 21, 5);
    // Each arm's joint overlaps the trunk by one column, 12 here and 19 on the other side, which
    // leaves no gap and keeps the trunk's light and dark ribs at 13 and 18 whole.
    c.FillRect(6, 18, 7, 4, green.base);
    c.FillRect(6, 21, 7, 1, green.shade);
    stem(23, 7, 17, 5);
    c.FillRect(19, 14, 6, 4, green.base);
    c.FillRect(19, 17, 6, 1, green.shade);
    for (int y = 9; y < 31; y += 5)
        c.Set(15, y, green.light);
}

// Sun-dried grass.
static void DryTuft(Image& c, const Sources& src)
{
    for (int i = 0; i < 8; ++i) {
        const float x = 4 + i * 3.4f, h = 6 + Hash(i, 7, 9) * 9, lean = (Hash(i, 8, 10) - 0.5f) * 8;
        c.Line(x, 31, x + lean, 31 - h, 1.6f, src.Colour(i % 2 ? "sand_shade" : "wood_light"));
    }
}

// A banner hanging from a crossbar on a pole: the castle's colours.
static void Banner(Image& c, const Sources& src)
{
    const Ramp wood = MakeRamp(src, "wood");
    const Rgba cloth = src.Colour("flag_off"), clothShade = Scaled(cloth, 0.7f);
    c.FillRect(15, 2, 2, 30, wood.shade);
    c.FillRect(15, 2, 1, 30, wood.base);
    c.FillRect(8, 3, 16, 2, wood.base);
    c.FillEllipse(16, 2, 1.5f, 1.5f, src.Colour("gold"));
    c.FillPolygon({{9, 5}, {23, 5}, {23, 20}, {16, 24}, {9, 20}}, cloth);
    c.FillPolygon({{19, 5}, {23, 5}, {23, 20}, {19, 22}}, clothShade);
    c.FillRect(9, 5, 14, 1, Mix(cloth, src.Colour("white"), 0.4f));
    c.FillEllipse(16, 12, 3, 3, src.Colour("gold"));
    c.FillEllipse(15.5f, 11.5f, 1.3f, 1.3f, src.Colour("gold_light"));
}

static void WallBack(Image& c, const Sources& src)
{
    // Same brick sizes as the solid stone wall, so the courses line up where the two meet; the
    // scaled colours set this wall apart as background.
    Ramp dim = MakeRamp(src, "stone");
    dim.base = Scaled(dim.base, 0.6f);
    dim.light = Scaled(dim.light, 0.6f);
    dim.shade = Scaled(dim.shade, 0.6f);
    Bricks(c, dim, 8, 16, Scaled(src.Colour("stone_shade"), 0.5f));
}

// A small tree that stands in one cell.
static void Tree(Image& c, const Sources& src)
{
    const Ramp bark = MakeRamp(src, "trunk");
    c.FillRect(14, 18, 5, 14, bark.base);
    c.FillRect(17, 18, 2, 14, bark.shade);
    c.FillPolygon({{14, 28}, {10, 32}, {15, 32}}, bark.base);
    c.FillPolygon({{18, 28}, {22, 32}, {17, 32}}, bark.shade);
    const Ramp leaf = MakeRamp(src, "leaf");
    // The crown goes over the top of the trunk, with the middle ball last, in front of the two at
    // the sides.
    Ball(c, 10, 15, 7, 6.5f, leaf);
    Ball(c, 22, 15, 7, 6.5f, leaf);
    Ball(c, 16, 9, 9, 8, leaf);
}

static void Lantern(Image& c, const Sources& src)
{
    const Ramp post = MakeRamp(src, "bill");
    c.FillRect(15, 10, 3, 22, post.base);
    c.FillRect(15, 10, 1, 22, post.light);
    c.FillRect(12, 29, 9, 3, post.shade);
    c.FillRect(11, 2, 11, 2, post.base);
    c.FillRect(12, 4, 9, 7, src.Colour("flower_yellow"));
    c.FillRect(14, 5, 5, 5, src.Colour("gold_light"));
    c.FillRect(12, 4, 1, 7, post.base);
    c.FillRect(20, 4, 1, 7, post.base);
    c.FillRect(12, 10, 9, 1, post.base);
}

// The foam of a wave rolling over the top of a water cell; half clear so the water shows through.
static void Crest(Image& c, const Sources& src)
{
    const Rgba foam = WithAlpha(src.Colour("white"), 235), light = src.Colour("water_light");
    const Rgba edge = WithAlpha(src.Colour("gem_shade"), 200);
    for (int x = 1; x < 31; ++x) {
        const float t = (x - 1) / 29.0f;
        // The arch starts and ends at row 7 and peaks at row 1, so the edge pixel one row above it
        // reaches row 0 but never leaves the cell.
        const int top = static_cast<int>(std::round(7 - 6 * std::sin(t * kPi)));
        for (int y = top; y < top + 5; ++y)
            c.Set(x, y, y < top + 2 ? foam : light);
        c.Set(x, top - 1, edge);
    }
    // the curl where the wave breaks forward
    c.FillEllipse(22, 3, 3.5f, 2.5f, foam);
    c.FillRect(19, 5, 3, 2, light);
    for (int x = 4; x < 28; x += 7)
        c.Set(x, 9 + (x % 3), foam);
}

// Scenery of the main layer (drawn behind the actors), by code.
static Image Scenery(const Sources& src, int code)
{
    // Codes without a case fall through to an empty cell.
    Image c(kCell, kCell);
    const Look day = [](Rgba x) { return x; };
    bool outline = true;
    switch (code) {
    case 40:
        Rock(c, src, 16, 9);
        break;
    case 41:
        Mushrooms(c, src);
        break;
    case 42:
        ArrowSign(c, src);
        break;
    case 43:
        Trunk(c, src, true);
        break;
    case 44:
        Vines(c, src);
        break;
    case 45:
        Crystal(c, src);
        break;
    case 46:
        Flowers(c, src, 1);
        break;
    case 47:
        Bush(c, src, day, 16, 20);
        break;
    case 48:
        Rock(c, src, 16, 4.5f);
        break;
    case 49:
        Trunk(c, src, false);
        // The plain trunk, the plain pillar and the back wall run through the whole height of the
        // cell and skip the outline.
        outline = false;
        break;
    case 50:
        Tree(c, src);
        break;
    case 51:
        Lantern(c, src);
        break;
    case 52:
        Fence(c, src, 0);
        break;
    case 53:
        Tuft(c, src, 2, 12);
        break;
    case 55:
        Reeds(c, src);
        break;
    case 56:
        Rock(c, src, 12, 6);
        Rock(c, src, 22, 5);
        break;
    case 57:
        Pillar(c, src, false);
        outline = false;
        break;
    case 58:
        Pillar(c, src, true);
        break;
    case 59:
        Cactus(c, src);
        break;
    case 60:
        Fence(c, src, 1);
        break;
    case 61:
        Fence(c, src, 2);
        break;
    case 62:
        Bush(c, src, day, 16, 26);
        break;
    case 63:
        WallBack(c, src);
        outline = false;
        break;
    default:
        break;
    }
    if (outline)
        c.Outline(src.Colour("outline"), 1, true);
    return c;
}

static Image MainCell(const Sources& src, int code)
{
    if (code >= 1 && code <= 15)
        return Solid(src, code);
    if (code >= 16 && code <= 39)
        return Platform(src, code);
    // Water has to be caught here, as Scenery has no case for 54.
    if (code == 54)
        return Water(src);
    return Scenery(src, code);
}

// The blob spawner: a mossy stone pipe end that the slimes crawl out of.
static void Spawner(Image& c, const Sources& src)
{
    const Ramp stone = MakeRamp(src, "stone");
    c.FillRect(2, 4, 28, 28, stone.shade);
    c.FillRect(3, 4, 26, 26, stone.base);
    c.FillRect(3, 4, 26, 2, stone.light);
    // The dark mouth is painted over the pipe, then a dim slime tint inside it, and the eyes last
    // so that they look out of the dark.
    c.FillEllipse(16, 19, 10, 11, src.Colour("ink"));
    c.FillEllipse(16, 21, 7, 9, Mix(src.Colour("ink"), src.Colour("blob_shade"), 0.35f));
    for (int x = 4; x < 29; x += 6)
        c.FillEllipse(x, 5, 3, 2, src.Colour("blob"));
    c.FillEllipse(9, 9, 1.5f, 3, src.Colour("blob"));
    c.FillEllipse(24, 10, 1.5f, 4, src.Colour("blob"));
    c.FillEllipse(12, 18, 1.4f, 1.4f, src.Colour("eye"));
    c.FillEllipse(17, 18, 1.4f, 1.4f, src.Colour("eye"));
}

// The cannon: a barrel aimed left on a wooden block.
static void Cannon(Image& c, const Sources& src)
{
    const Ramp bill = MakeRamp(src, "bill");
    const Ramp wood = MakeRamp(src, "wood");
    // The block is drawn first so that the barrel overlaps its top row. The muzzle ring at the
    // left, the rounded breech and the wheel follow over it.
    Slab(c, 8, 20, 20, 12, wood);
    c.FillRect(8, 25, 20, 1, wood.shade);
    c.FillRect(4, 7, 22, 14, bill.shade);
    c.FillRect(4, 8, 22, 10, bill.base);
    c.FillRect(4, 9, 22, 2, bill.light);
    c.FillRect(1, 5, 5, 18, bill.shade);
    c.FillRect(2, 6, 3, 15, bill.base);
    c.FillEllipse(25, 14, 6, 7, bill.base);
    c.FillEllipse(23, 11, 2, 2, bill.light);
    c.FillEllipse(18, 26, 4, 4, src.Colour("ink"));
    c.FillEllipse(18, 26, 2, 2, src.Colour("steel_shade"));
}

static Image FrontCell(const Sources& src, int code)
{
    Image c(kCell, kCell);
    const Look day = [](Rgba x) { return x; };
    switch (code) {
    case 1:
        Tuft(c, src, 1, 10);
        break;
    case 2:
        Tuft(c, src, 3, 18);
        break;
    case 3:
        Bush(c, src, day, 20, 22);
        break;
    case 4:
        Bush(c, src, day, 16, 30);
        break;
    case 5:
        Bush(c, src, day, 12, 22);
        break;
    case 6:
        Flowers(c, src, 3);
        break;
    case 7:
        Spawner(c, src);
        break;
    case 8:
        Cannon(c, src);
        break;
    case 9:
        Crest(c, src);
        // Leaves before the shared outline: the foam is partly transparent and has drawn its own
        // soft edge.
        return c;
    case 10:
        Vines(c, src);
        break;
    case 11:
        Fence(c, src, 0);
        break;
    case 12:
        Rock(c, src, 16, 7);
        break;
    case 13:
        Mushrooms(c, src);
        break;
    case 14:
        Reeds(c, src);
        break;
    case 15:
        // Grass and flowers share one cell and get a single outline around both.
        Tuft(c, src, 4, 8);
        Flowers(c, src, 4);
        break;
    case 16:
        Flowers(c, src, 5);
        break;
    case 17:
        Tuft(c, src, 5, 22);
        break;
    case 18:
        Fence(c, src, 1);
        break;
    case 19:
        Fence(c, src, 2);
        break;
    case 20:
        Torch(c, src);
        break;
    case 21:
        Cactus(c, src);
        break;
    case 22:
        DryTuft(c, src);
        break;
    case 23:
        Banner(c, src);
        break;
    default:
        return c;
    }
    c.Outline(src.Colour("outline"), 1, true);
    return c;
}

// Each cell's clear edge takes its own shape's colour, never its neighbour's in the atlas: the game's
// inset keeps the filter inside a cell.
Image TileAtlas(const std::function<Image(int)>& make)
{
    Image atlas(8 * kCell, 8 * kCell);
    // Code 0 is never asked for, so its place keeps what a new image holds.
    for (int k = 1; k < 64; ++k) {
        Image cell = make(k);
        // Done on the single cell before it is pasted; on the finished atlas the colours would
        // also spread across cell borders.
        cell.BleedIntoClear(2);
        // Code 23 lands in column 7, row 2, with its corner at (224, 64), or (448, 128) in the
        // doubled picture of 512 x 512.
        atlas.Paste(cell, (k % 8) * kCell, (k / 8) * kCell);
    }
    return atlas.Upscaled(2);
}

Image MakeTilesMainPicture(const Sources& src)
{
    // The lambda holds src by reference, which is sound because TileAtlas has finished with it
    // when it returns.
    return TileAtlas([&](int k) { return MainCell(src, k); });
}
Image MakeTilesFrontPicture(const Sources& src)
{
    return TileAtlas([&](int k) { return FrontCell(src, k); });
}
