// Digit atlases, the HUD numbers and the pool of floating numbers that rise and fade.
#pragma once

#include <cstdint>
#include "shared/QuadVertex.h"

struct GlyphQuad {
    QuadVertex v[6];
};

struct FadeNumber {
    bool bPercent = false;
    bool bActive = false;
    int32_t iAlpha = 0;
    int32_t iValue = 0;
    float fY = 0.0f; // screen y of the top edge
    float fX = 0.0f; // screen x of the left edge
};

// One glyph of a laid-out number: which quad, at which offset from the number's top-left corner.
struct GlyphPlacement {
    int glyph = 0; // index into NumberDraw::glyphs: 0-15 big cells, 16-31 small cells
    int x = 0;
    int y = 0;
};

// A laid-out number: at most a prefix, eight digits and a suffix; the drawers draw exactly this.
struct GlyphText {
    GlyphPlacement glyphs[10];
    int count = 0;
};

class NumberDraw {
  public:
    static NumberDraw I;
    static NumberDraw* Instance() { return &I; }

    NumberDraw();
    ~NumberDraw();
    NumberDraw(const NumberDraw&) = delete;
    NumberDraw& operator=(const NumberDraw&) = delete;

    void CleanUp();
    void LoadTextures();
    void ReleaseTextures();
    void Clear();
    void AddFadeNumber(int value, bool percent);
    void UpdateFadeNumbers();
    void DrawFadeNumbers();
    void DrawNumber(int x, int y, int value, int texture);
    void DrawNumberSmall(int x, int y, int value, int texture);
    void DrawProcentNumber(int x, int y, int value, int texture);
    void DrawProcentNumberEx(int x, int y, int value, bool positive, int alpha, bool percent, int texture);

    // The layouts the drawers above follow, offsets relative to their (x, y).
    static GlyphText LayoutNumber(int value);
    static GlyphText LayoutNumberSmall(int value);
    static GlyphText LayoutProcentNumber(int value);
    static GlyphText LayoutProcentNumberEx(int value, bool positive, bool percent);
    // Binds atlas texture (0 to 2; any other index draws untextured) and draws text at (x, y).
    void DrawText(int x, int y, const GlyphText& text, int texture);

    unsigned int texNumbers[3] = {0, 0, 0}; // owned
    GlyphQuad glyphs[32];                   // 0-15 big (32 units), 16-31 small (24 units)
    FadeNumber fadeNumbers[32];
};
