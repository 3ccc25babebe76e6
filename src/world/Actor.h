// Base of everything that moves or is placed in a level: position, probes, tile collision, gravity, sprite.
#pragma once

#include <cstdint>
#include "shared/QuadVertex.h"

struct ProbePoint {
    int32_t x = 0;
    int32_t y = 0;
};

class Actor {
  public:
    Actor();
    virtual ~Actor();

    void CleanUp();
    void SetAABB(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3);
    void SetXY(float x, float y);
    void SetTexture(unsigned int texture);

    // Virtual slots, in this order.
    virtual void SetFacingRight(bool right);
    virtual int MoveX(float dx);
    virtual int MoveY(float dy);
    virtual void CheckIfActive(float refX);
    virtual void AI();
    virtual void Update();
    virtual void Animation();
    virtual int Render();

    // Horizontal move against solid tiles with the given probes; even indices are left probes, odd ones
    // right probes. Returns the first blocking index or -1.
    int MoveXProbes(float dx, const ProbePoint* probes, int count);
    // The base gravity step; returns what its MoveY answered.
    int Gravity();
    // Fills the six sprite vertices by the wheel law: world x from xL to xR, heights yB to yT; mirrored
    // swaps the two x edges and keeps every texture coordinate.
    void BuildSprite(float xL, float xR, float yB, float yT, float uL, float uR, float vT, float vB,
                     uint32_t colour, bool mirrored);
    // Draws vertices 0, 1, 4, 2 as one quad with the given texture, in whatever space is set up.
    void DrawQuad(unsigned int texture) const;

    QuadVertex vertices[6];
    uint32_t texSprite = 0; // owned by whoever loaded it
    int32_t iHealth = 100;
    int32_t iScore = 0;
    int32_t iType = 0;
    float fCX = 0.0f;
    float fX = 0.0f;
    float fY = 0.0f;
    bool bFacingRight = true;
    bool bDead = false;
    bool bInWater = false;
    bool bOnGround = false;
    float fFallSpeed = 0.0f; // positive downward
    bool bActive = false;
    bool bFlashing = false;
    int32_t iState = 0;
    int32_t iAnim = 0;
    float fZ = -10.0f;
    ProbePoint aabb[4];
};

// The wheel law: a world point (x, y) is drawn at angle x * pi / 2560 and radius y + 772.
void WheelPoint(float x, float y, float& outX, float& outY);
