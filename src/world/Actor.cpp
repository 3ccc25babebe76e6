// Actor: tile collision against the main layer, the default gravity step and the sprite on the wheel.
#include "world/Actor.h"

#include <cmath>
#include <cstdint>
#include <GL/gl.h>
#include "shared/LevelFormat.h"
#include "world/WorldMap.h"

// Moves actors through the level's tiles and bends their sprites onto a wheel. Gravity builds up
// fFallSpeed and passes it to MoveY, which shifts fY, refreshes bInWater for the next gravity step
// and returns the blocking probe or -1. Animation turns the position into six vertices through
// BuildSprite and WheelPoint, and Render only draws those, so Animation must run after a move for
// the sprite to follow it.
void WheelPoint(float x, float y, float& outX, float& outY)
{
    // -theta in double, then single precision for the trigonometry.
    const float angle = static_cast<float>(static_cast<double>(-x) * 0.001227184630308513);
    const float radius = y + 772.0f;
    outX = -sinf(angle) * radius;
    outY = -cosf(angle) * radius;
}

Actor::Actor() = default;

Actor::~Actor()
{
    CleanUp();
}

void Actor::CleanUp() {}

void Actor::SetAABB(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3)
{
    aabb[0] = {x0, y0};
    aabb[1] = {x1, y1};
    aabb[2] = {x2, y2};
    aabb[3] = {x3, y3};
}

void Actor::SetXY(float x, float y)
{
    fX = x;
    fY = y;
}

void Actor::SetTexture(unsigned int texture)
{
    texSprite = texture;
}

void Actor::SetFacingRight(bool right)
{
    bFacingRight = right;
}

int Actor::MoveX(float dx)
{
    return MoveXProbes(dx, aabb, 4);
}

int Actor::MoveXProbes(float dx, const ProbePoint* probes, int count)
{
    WorldMap* map = WorldMap::Instance();
    for (int i = 0; i < count; ++i) {
        const ProbePoint& p = probes[i];
        const int tile = map->GetTile(TileColumn((fX + dx) + p.x), TileRow(fY + p.y));
        if (!IsSolidTile(tile))
            continue;
        // The snap is measured from the column of the moved origin, not of the probe.
        const double c = TruncToInt(fX + dx) / 32;
        const bool leftProbe = (i % 2 == 0);
        // With p.x = 10, moving from 55 by -2 puts the probe at 63 in column 1; fX becomes 2 * 32
        // - 10 + 1 = 55, leaving the probe at 65, just clear of the wall.
        if (leftProbe)
            fX = static_cast<float>((c + 1) * 32 - p.x + 1.0);
        else
            fX = static_cast<float>(c * 32 + 32 - p.x - 1.0);
        return i;
    }
    fX = fX + dx;
    return -1;
}

int Actor::MoveY(float dy)
{
    WorldMap* map = WorldMap::Instance();
    bInWater = false;
    for (int i = 0; i < 4; ++i) {
        const ProbePoint& p = aabb[i];
        const float fromY = fY + p.y;
        const float toY = fromY + dy;
        const int tile = map->GetTile(TileColumn(fX + p.x), TileRow(toY));
        // Water found by one probe sticks for this move, but probes after a blocking one are not
        // looked at.
        if (!bInWater)
            bInWater = IsWaterTile(tile);
        const bool feet = (i == 2 || i == 3);
        bool blocked = IsSolidTile(tile);
        // Requiring a new row lets an actor already inside a platform's row drop on through it.
        if (!blocked && IsPlatformTile(tile) && feet && dy < 0.0f)
            blocked = TileRow(toY) != TileRow(fromY);
        if (!blocked)
            continue;
        // Feet land on the tile's top edge: from 66 by -5 with p.y = 0, 93 / 32 * 32 gives 64.
        // That counts as the row above, so a platform blocks again next step. A head hit leaves fY
        // unchanged.
        if (feet)
            fY = static_cast<float>(TruncToInt(fY + dy + 32.0f) / 32 * 32 - p.y);
        return i;
    }
    fY = fY + dy;
    return -1;
}

void Actor::CheckIfActive(float refX)
{
    const int n = TruncToInt(fabsf(refX - fX));
    // Rounding down to blocks of 256 makes the real limit 1024: 1023 gives 768 and passes, 1024
    // fails.
    bActive = (n / 256) * 256 <= 999;
}

void Actor::AI() {}

int Actor::Gravity()
{
    fFallSpeed += bInWater ? 0.3f : 1.0f;
    // Staying below 32 keeps a fall shorter than one tile, so a probe cannot skip a row.
    if (fFallSpeed >= 32.0f)
        fFallSpeed = 31.0f;
    if (bInWater && fFallSpeed >= 2.0f)
        fFallSpeed = 1.9f;
    const int r = MoveY(-fFallSpeed);
    bOnGround = false;
    // Probes 0 and 1 are the head, 2 and 3 the feet; either stops the fall, but only feet count as
    // ground.
    if (r != -1) {
        fFallSpeed = 0.0f;
        if (r >= 2)
            bOnGround = true;
    }
    return r;
}

void Actor::Update()
{
    Gravity();
}

void Actor::BuildSprite(float xL, float xR, float yB, float yT, float uL, float uR, float vT, float vB,
                        uint32_t colour, bool mirrored)
{
    const float left = mirrored ? xR : xL;
    const float right = mirrored ? xL : xR;
    struct Corner {
        float x, y, u, v;
    };
    const Corner corners[6] = {
        {left, yB, uL, vB},  {right, yB, uR, vB}, {left, yT, uL, vT},
        {right, yB, uR, vB}, {right, yT, uR, vT}, {left, yT, uL, vT},
    };
    for (int i = 0; i < 6; ++i) {
        QuadVertex& v = vertices[i];
        // Each corner is bent separately, so the top edge, at a larger radius, comes out wider
        // than the bottom.
        WheelPoint(corners[i].x, corners[i].y, v.x, v.y);
        v.z = fZ;
        v.u = corners[i].u;
        v.v = corners[i].v;
        v.colour = colour;
    }
}

void Actor::Animation()
{
    static const int frames[4] = {0, 1, 0, 2};
    // The truncating remainder is negative left of x -15; fold it into the table's range.
    const int step = (TruncToInt(fX) / 16) % 4;
    // At x = -20 the step is -1, which folds to 3 and shows frame 2.
    const int f = frames[(step + 4) % 4];
    const float uL = f * 0.25f;
    BuildSprite(fX, fX + 32.0f, fY, fY + 32.0f, uL, uL + 0.25f, 0.0f, 0.25f, 0xFFFFFFFFu, !bFacingRight);
}

void Actor::DrawQuad(unsigned int texture) const
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The first vertex's colour tints the whole quad.
    const uint32_t c = vertices[0].colour;
    glColor4ub((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, (c >> 24) & 0xFF);
    // Vertices 3 and 5 repeat 1 and 2; this order walks round the outline, as GL_QUADS needs.
    static const int order[4] = {0, 1, 4, 2};
    glBegin(GL_QUADS);
    for (int i : order) {
        glTexCoord2f(vertices[i].u, vertices[i].v);
        glVertex3f(vertices[i].x, vertices[i].y, vertices[i].z);
    }
    glEnd();
}

int Actor::Render()
{
    DrawQuad(texSprite);
    return 1;
}
