// Pelmo, the player character: his sprite sheets, the life icon and the poses other pictures borrow.
#include "Art.h"

#include <cmath>

void KeepRows(Image& img, int y0, int y1)
{
    for (int y = 0; y < img.Height(); ++y)
        if (y < y0 || y > y1)
            for (int x = 0; x < img.Width(); ++x)
                img.Set(x, y, kClear);
}

// A limb from a to b bent at a knee pushed `bend` pixels to the front, with an inner outline so that it
// stands out from the body behind it.
static void Limb(Image& art, float ax, float ay, float bx, float by, float bend, float width, Rgba fill,
                 Rgba ink)
{
    const float mx = (ax + bx) * 0.5f + bend, my = (ay + by) * 0.5f;
    art.Line(ax, ay, mx, my, width + 2, ink);
    art.Line(mx, my, bx, by, width + 2, ink);
    art.Line(ax, ay, mx, my, width, fill);
    art.Line(mx, my, bx, by, width, fill);
}

static void Leg(Image& art, const Sources& src, float hx, float hy, float angle, float lift, float crouch,
                bool back)
{
    const float length = 11.5f - crouch * 5.0f;
    const float fx = hx + std::sin(angle) * length;
    const float fy = std::min(59.5f, hy + std::cos(angle) * length - lift);
    const Ramp cloth = MakeRamp(src, "pants");
    const Ramp shoe = MakeRamp(src, "shoe");
    const Rgba ink = src.Colour("outline");
    const float bend = 1.0f + lift * 0.4f + crouch * 4.0f;
    Limb(art, hx, hy, fx, fy - 2.0f, bend, 4.0f, back ? cloth.shade : cloth.base, ink);
    art.FillEllipse(fx + 1.5f, fy - 1.3f, 4.6f, 2.8f, ink);
    art.FillEllipse(fx + 1.5f, fy - 1.5f, 3.6f, 2.0f, back ? shoe.shade : shoe.base);
    art.FillRect(static_cast<int>(fx), static_cast<int>(fy - 3), 2, 1, back ? shoe.base : shoe.light);
}

static void Arm(Image& art, const Sources& src, float sx, float sy, float angle, bool back)
{
    const float hx = sx + std::sin(angle) * 8.0f, hy = sy + std::cos(angle) * 8.0f;
    const Ramp sleeve = MakeRamp(src, "shirt");
    const Ramp skin = MakeRamp(src, "skin");
    const Rgba ink = src.Colour("outline");
    Limb(art, sx, sy, hx, hy, -0.8f, 3.0f, back ? sleeve.shade : sleeve.base, ink);
    art.FillEllipse(hx, hy, 2.6f, 2.6f, ink);
    art.FillEllipse(hx, hy, 1.7f, 1.7f, back ? skin.shade : skin.base);
}

void DrawPelmoHead(Image& art, const Sources& src, float cx, float cy, bool happy)
{
    const Ramp skin = MakeRamp(src, "skin");
    const Ramp hat = MakeRamp(src, "hat");
    const Rgba ink = src.Colour("outline");
    Ball(art, cx, cy, 8.5f, 8.0f, skin);
    // a knitted hat pulled over the top of the head, with a pompom
    Image dome(art.Width(), art.Height());
    Ball(dome, cx - 0.5f, cy - 2.0f, 9.0f, 7.6f, hat);
    KeepRows(dome, 0, static_cast<int>(cy - 2.0f));
    art.Blit(dome, 0, 0);
    art.FillRect(static_cast<int>(cx - 9), static_cast<int>(cy - 3), 18, 2, hat.shade);
    for (int i = -7; i <= 7; i += 3)
        art.FillRect(static_cast<int>(cx + i), static_cast<int>(cy - 3), 1, 2, hat.base);
    art.FillEllipse(cx - 2.0f, cy - 10.5f, 3.0f, 2.8f, ink);
    art.FillEllipse(cx - 2.0f, cy - 10.5f, 2.2f, 2.0f, src.Colour("pompom"));
    // face, looking right
    if (happy) {
        art.FillRect(static_cast<int>(cx + 2), static_cast<int>(cy + 1), 3, 1, ink);
        art.FillRect(static_cast<int>(cx + 6), static_cast<int>(cy + 1), 2, 1, ink);
    } else {
        art.FillEllipse(cx + 3.2f, cy + 1.5f, 1.6f, 2.4f, src.Colour("eye"));
        art.FillEllipse(cx + 6.8f, cy + 1.5f, 1.3f, 2.4f, src.Colour("eye"));
        art.FillRect(static_cast<int>(cx + 3.5f), static_cast<int>(cy + 1), 1, 2, src.Colour("pupil"));
        art.FillRect(static_cast<int>(cx + 7.0f), static_cast<int>(cy + 1), 1, 2, src.Colour("pupil"));
    }
    Ball(art, cx + 9.0f, cy + 4.0f, 2.4f, 2.1f, skin);
    art.FillRect(static_cast<int>(cx + 4), static_cast<int>(cy + 6), 3, 1, ink);
    if (happy)
        art.FillRect(static_cast<int>(cx + 4), static_cast<int>(cy + 5), 1, 1, ink);
    art.FillRect(static_cast<int>(cx), static_cast<int>(cy + 4), 2, 1, src.Colour("blush"));
}

void DrawPelmo(Image& art, const Sources& src, int x, int y, const PelmoPose& pose)
{
    Image cell(32, 64);
    const float hipY = 48.0f + pose.bob + pose.crouch * 9.0f;
    const float hipX = 15.5f + pose.crouch * 0.5f;
    const Ramp shirt = MakeRamp(src, "shirt");
    const Ramp cloth = MakeRamp(src, "pants");

    Arm(cell, src, hipX + 1.0f, hipY - 12.5f + pose.crouch * 1.5f, pose.armB, true);
    Leg(cell, src, hipX - 0.5f, hipY, pose.legB, pose.liftB, pose.crouch, true);

    // torso: a shirt, and the shorts over the hips
    const float torsoY = hipY - 7.0f + pose.crouch * 1.0f;
    const float torsoRy = 7.5f - pose.crouch * 1.5f;
    Ball(cell, hipX, torsoY, 6.0f, torsoRy, shirt);
    Image shorts(32, 64);
    Ball(shorts, hipX, torsoY, 6.0f, torsoRy, cloth);
    KeepRows(shorts, static_cast<int>(hipY - 3), 63);
    cell.Blit(shorts, 0, 0);
    cell.FillRect(static_cast<int>(hipX - 5), static_cast<int>(hipY - 3), 11, 1, cloth.shade);

    Leg(cell, src, hipX + 0.5f, hipY, pose.legA, pose.liftA, pose.crouch, false);
    DrawPelmoHead(cell, src, hipX + 0.5f, hipY - 22.5f + pose.crouch * 2.0f, pose.happy);
    Arm(cell, src, hipX - 0.5f, hipY - 12.5f + pose.crouch * 1.5f, pose.armA, false);

    cell.Outline(src.Colour("outline"), 1, true);
    art.Blit(cell, x, y);
}

// Walk frame k of the eight-frame cycle: frames 1 and 5 pass with the legs together (the game shows
// them as the standing poses), 3 and 7 stride widest; frame 0 doubles as the rise of a jump and 7 as
// the fall.
static PelmoPose WalkPose(int k)
{
    const float phase = 2.0f * 3.14159265f * (k - 1) / 8.0f;
    const float swing = std::sin(phase), speed = std::cos(phase);
    PelmoPose p;
    p.legA = 0.62f * swing;
    p.legB = -0.62f * swing;
    p.liftA = speed > 0.1f ? 3.0f * speed : 0.0f;
    p.liftB = speed < -0.1f ? -3.0f * speed : 0.0f;
    p.armA = -0.8f * swing;
    p.armB = 0.8f * swing;
    p.bob = std::fabs(swing) * 1.2f;
    return p;
}

Image MakePlayerPicture(const Sources& src)
{
    Sheet sheet(4, 2, 32, 64);
    for (int k = 0; k < 8; ++k) {
        Image cell(32, 64);
        PelmoPose pose = WalkPose(k);
        if (k == 0) {
            // the rise of a jump: one knee up, an arm thrown up
            pose.armB = 2.6f;
            pose.liftB += 3.0f;
        }
        if (k == 7) {
            // the fall: both arms flung out
            pose.armA = -1.7f;
            pose.armB = 1.8f;
        }
        DrawPelmo(cell, src, 0, 0, pose);
        sheet.Place(k % 4, k / 4, cell);
    }
    return sheet.Picture().Upscaled(4);
}

// The three ducking poses in the top row, from the first step of the duck to the lowest crouch.
Image MakePlayerDuckPicture(const Sources& src)
{
    Sheet sheet(4, 2, 32, 64);
    const float depth[3] = {0.35f, 0.7f, 1.0f};
    for (int k = 0; k < 3; ++k) {
        Image cell(32, 64);
        PelmoPose pose;
        pose.crouch = depth[k];
        pose.legA = 0.35f * depth[k];
        pose.legB = -0.25f * depth[k];
        pose.armA = 0.5f + depth[k];
        pose.armB = 0.3f + depth[k];
        DrawPelmo(cell, src, 0, 0, pose);
        sheet.Place(k, 0, cell);
    }
    return sheet.Picture().Upscaled(4);
}

// The HUD draws the icon 48 units square but 24 apart, so the head fills the middle half.
Image MakeLifePicture(const Sources& src)
{
    Image art(32, 32);
    DrawPelmoHead(art, src, 15.0f, 17.0f, false);
    art.Outline(src.Colour("outline"), 1, true);
    return art.Upscaled(4);
}
