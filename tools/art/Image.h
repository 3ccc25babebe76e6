// RGBA raster with the few drawing operations the picture sources need; pixel-art style, no antialiasing.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

constexpr Rgba kClear{0, 0, 0, 0};

Rgba Mix(Rgba from, Rgba to, float t);
Rgba Scaled(Rgba c, float f); // multiplies the colour channels, keeps alpha
Rgba WithAlpha(Rgba c, uint8_t a);

// Value in [0, 1) from integer coordinates; the same inputs always give the same value.
float Hash(int x, int y, int seed);

class Image {
  public:
    Image() = default;
    Image(int w, int h);

    int Width() const { return iWidth; }
    int Height() const { return iHeight; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < iWidth && y < iHeight; }
    Rgba Get(int x, int y) const;   // transparent outside
    void Set(int x, int y, Rgba c); // replaces; clipped
    void Put(int x, int y, Rgba c); // blends over; clipped
    const std::vector<Rgba>& Pixels() const { return pixels; }

    void FillRect(int x, int y, int w, int h, Rgba c);
    // Pixel centres inside the ellipse; centre and radii in pixel units.
    void FillEllipse(float cx, float cy, float rx, float ry, Rgba c);
    void FillPolygon(const std::vector<std::pair<float, float>>& points, Rgba c);
    // A stroke with round ends, thickness in pixels.
    void Line(float x0, float y0, float x1, float y1, float thickness, Rgba c);
    void VerticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom, bool dither);

    void Blit(const Image& src, int x, int y);  // blends over
    void Paste(const Image& src, int x, int y); // replaces, clear pixels and all
    Image Upscaled(int factor) const;           // nearest: each pixel becomes a factor x factor block
    Image Halved() const;                       // 2 x 2 box filter weighted by alpha
    Image Crop(int x, int y, int w, int h) const;

    // Paints colour into the transparent pixels within `thickness` of an opaque one (square reach,
    // without the corners when `round`).
    void Outline(Rgba c, int thickness = 1, bool round = true);
    // Gives each clear pixel within `reach` of a drawn one the mean colour of the drawn ones next to it,
    // alpha kept 0: a linear filter then blends an edge towards the shape's own colour, not towards black.
    void BleedIntoClear(int reach);

    bool WriteTga(const std::string& path) const;

  private:
    int iWidth = 0;
    int iHeight = 0;
    std::vector<Rgba> pixels; // row-major, top row first
};
