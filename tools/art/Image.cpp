// Raster operations of the picture generator.
#include "Image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Rasterises shapes and filters into a row-major pixel array whose y axis points down. Shapes test
// pixel centres, at +0.5, and draw through Put, which clips and blends; Set clips too but
// overwrites, for steps that must carry alpha over unchanged. Get answers kClear outside the
// picture, so filters can look past the edges without checks. Outline and BleedIntoClear read from
// a copy, so pixels they write do not feed the same pass.
static uint8_t ClampByte(float v)
{
    return static_cast<uint8_t>(std::min(255.0f, std::max(0.0f, v + 0.5f)));
}

// Alpha is interpolated along with the colour. A t outside 0 to 1 extrapolates, and ClampByte then
// holds each channel in range.
Rgba Mix(Rgba from, Rgba to, float t)
{
    return Rgba{ClampByte(from.r + (to.r - from.r) * t), ClampByte(from.g + (to.g - from.g) * t),
                ClampByte(from.b + (to.b - from.b) * t), ClampByte(from.a + (to.a - from.a) * t)};
}

Rgba Scaled(Rgba c, float f)
{
    return Rgba{ClampByte(c.r * f), ClampByte(c.g * f), ClampByte(c.b * f), c.a};
}

Rgba WithAlpha(Rgba c, uint8_t a)
{
    c.a = a;
    return c;
}

// Unsigned arithmetic wraps by definition, so the same x, y and seed give the same value on each
// run. Only 24 bits are kept: a float holds them exactly, and the result stays below 1.
float Hash(int x, int y, int seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffff) / 16777216.0f;
}

Image::Image(int w, int h) : iWidth(w), iHeight(h), pixels(static_cast<size_t>(w) * h) {}

Rgba Image::Get(int x, int y) const
{
    return Inside(x, y) ? pixels[static_cast<size_t>(y) * iWidth + x] : kClear;
}

void Image::Set(int x, int y, Rgba c)
{
    if (Inside(x, y))
        pixels[static_cast<size_t>(y) * iWidth + x] = c;
}

void Image::Put(int x, int y, Rgba c)
{
    if (!Inside(x, y) || c.a == 0)
        return;
    Rgba& d = pixels[static_cast<size_t>(y) * iWidth + x];
    // An opaque source or an empty destination needs no blending, and copying keeps the source
    // colour free of rounding.
    if (c.a == 255 || d.a == 0) {
        d = c;
        return;
    }
    // Source-over with straight alpha: colours are weighted by coverage, then divided by the
    // combined alpha. Alpha 128 over 128 gives 0.502 + 0.250 = 0.752, stored as 192. The division
    // is sound because c.a is above zero here.
    const float sa = c.a / 255.0f;
    const float da = d.a / 255.0f * (1.0f - sa);
    const float oa = sa + da;
    d = Rgba{ClampByte((c.r * sa + d.r * da) / oa), ClampByte((c.g * sa + d.g * da) / oa),
             ClampByte((c.b * sa + d.b * da) / oa), ClampByte(oa * 255.0f)};
}

void Image::FillRect(int x, int y, int w, int h, Rgba c)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            Put(i, j, c);
}

void Image::FillEllipse(float cx, float cy, float rx, float ry, Rgba c)
{
    if (rx <= 0 || ry <= 0)
        return;
    const int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
    const int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // With cx = 2 and rx = 2 the centres 0.5 to 3.5 pass, so columns 0 to 3 are filled and
            // the shape is symmetric about the pixel boundary.
            const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.0f)
                Put(x, y, c);
        }
}

void Image::FillPolygon(const std::vector<std::pair<float, float>>& points, Rgba c)
{
    if (points.size() < 3)
        return;
    float top = points[0].second, bottom = top;
    for (const auto& p : points) {
        top = std::min(top, p.second);
        bottom = std::max(bottom, p.second);
    }
    for (int y = static_cast<int>(std::floor(top)); y <= static_cast<int>(std::ceil(bottom)); ++y) {
        const float sy = y + 0.5f;
        std::vector<float> xs;
        for (size_t i = 0; i < points.size(); ++i) {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % points.size()];
            // The half-open test counts a vertex lying exactly on the scanline once per edge pair
            // that crosses it, which keeps the crossings even in number. Horizontal edges never
            // match, so the division cannot be by zero.
            if ((a.second <= sy && b.second > sy) || (b.second <= sy && a.second > sy))
                xs.push_back(a.first + (sy - a.second) / (b.second - a.second) * (b.first - a.first));
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings are taken in pairs, so areas the outline covers twice become holes. The
        // left end is inclusive and the right exclusive: 1.5 to 4.5 fills x = 1, 2 and 3, and
        // shapes sharing an edge do not blend twice along it.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = static_cast<int>(std::ceil(xs[i] - 0.5f)); x + 0.5f < xs[i + 1]; ++x)
                Put(x, y, c);
    }
}

void Image::Line(float x0, float y0, float x1, float y1, float thickness, Rgba c)
{
    const float r = thickness * 0.5f;
    const int minX = static_cast<int>(std::floor(std::min(x0, x1) - r));
    const int maxX = static_cast<int>(std::ceil(std::max(x0, x1) + r));
    const int minY = static_cast<int>(std::floor(std::min(y0, y1) - r));
    const int maxY = static_cast<int>(std::ceil(std::max(y0, y1) + r));
    const float dx = x1 - x0, dy = y1 - y0;
    const float len2 = dx * dx + dy * dy;
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            const float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // t is the pixel's projection onto the segment. Clamping it measures distance to the
            // nearer end beyond the tips, which rounds the caps; a zero-length line becomes a dot.
            float t = len2 > 0 ? (px * dx + py * dy) / len2 : 0.0f;
            t = std::min(1.0f, std::max(0.0f, t));
            const float ex = px - t * dx, ey = py - t * dy;
            if (ex * ex + ey * ey <= r * r)
                Put(x, y, c);
        }
}

void Image::VerticalGradient(int x, int y, int w, int h, Rgba top, Rgba bottom, bool dither)
{
    static const float bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const int bands = 10; // few colours, as a pixel-art sky has
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            float t = h > 1 ? static_cast<float>(j) / (h - 1) : 0.0f;
            if (dither) {
                // The matrix shifts the level by just under half a band either way before
                // rounding. At t = 0.43 the level is 4.3: entry 0 gives 3.83, rounded to 4, and
                // entry 15 gives 4.77, rounded to 5. Indexing by picture position keeps the
                // pattern continuous across adjoining gradients.
                const float level = t * bands + (bayer[(y + j) & 3][(x + i) & 3] + 0.5f) / 16.0f - 0.5f;
                t = std::min(1.0f, std::max(0.0f, std::round(level) / bands));
            }
            Put(x + i, y + j, Mix(top, bottom, t));
        }
}

void Image::Blit(const Image& src, int x, int y)
{
    for (int j = 0; j < src.iHeight; ++j)
        for (int i = 0; i < src.iWidth; ++i)
            Put(x + i, y + j, src.Get(i, j));
}

// Unlike Blit, this also copies clear and translucent pixels as they are, replacing what was
// there.
void Image::Paste(const Image& src, int x, int y)
{
    for (int j = 0; j < src.iHeight; ++j)
        for (int i = 0; i < src.iWidth; ++i)
            Set(x + i, y + j, src.Get(i, j));
}

Image Image::Upscaled(int factor) const
{
    Image out(iWidth * factor, iHeight * factor);
    for (int y = 0; y < out.iHeight; ++y)
        for (int x = 0; x < out.iWidth; ++x)
            out.Set(x, y, Get(x / factor, y / factor));
    return out;
}

Image Image::Halved() const
{
    Image out(iWidth / 2, iHeight / 2);
    for (int y = 0; y < out.iHeight; ++y)
        for (int x = 0; x < out.iWidth; ++x) {
            // Colours are weighted by alpha so that clear pixels do not tint the result. One
            // opaque red pixel among three clear ones keeps red 255 and gets alpha 255 / 4 = 63.
            // An odd last row or column is dropped.
            unsigned sr = 0, sg = 0, sb = 0, sa = 0;
            for (int k = 0; k < 4; ++k) {
                const Rgba p = Get(2 * x + (k & 1), 2 * y + (k >> 1));
                sr += p.r * p.a;
                sg += p.g * p.a;
                sb += p.b * p.a;
                sa += p.a;
            }
            if (sa > 0)
                out.Set(x, y,
                        Rgba{static_cast<uint8_t>(sr / sa), static_cast<uint8_t>(sg / sa),
                             static_cast<uint8_t>(sb / sa), static_cast<uint8_t>(sa / 4)});
        }
    return out;
}

Image Image::Crop(int x, int y, int w, int h) const
{
    Image out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            out.Set(i, j, Get(x + i, y + j));
    return out;
}

void Image::Outline(Rgba c, int thickness, bool round)
{
    const Image before = *this;
    for (int y = 0; y < iHeight; ++y)
        for (int x = 0; x < iWidth; ++x) {
            // Pixels at least half opaque count as the body and are kept; fainter ones beside it
            // are overwritten. The outline cannot grow past the picture, so the art needs a clear
            // margin.
            if (before.Get(x, y).a >= 128)
                continue;
            bool near = false;
            for (int dy = -thickness; dy <= thickness && !near; ++dy)
                for (int dx = -thickness; dx <= thickness && !near; ++dx) {
                    // For thickness 2 the limit is 4 + 1 = 5: offset (2, 1) is in, the corner (2,
                    // 2) is out. Thickness 1 has its own rule below, since its limit of 1 is
                    // expressed as side neighbours only.
                    if (round && thickness > 1 && dx * dx + dy * dy > thickness * thickness + thickness / 2)
                        continue;
                    if (round && thickness == 1 && dx != 0 && dy != 0)
                        continue;
                    near = before.Get(x + dx, y + dy).a >= 128;
                }
            if (near)
                Set(x, y, c);
        }
}

// Each pass spreads colour one pixel further into empty areas while alpha stays 0, so the picture
// looks the same but filtered texture edges pick up no black.
void Image::BleedIntoClear(int reach)
{
    for (int pass = 0; pass < reach; ++pass) {
        const Image before = *this;
        for (int y = 0; y < iHeight; ++y)
            for (int x = 0; x < iWidth; ++x) {
                const Rgba here = before.Get(x, y);
                // Only all-zero pixels count as empty; opaque black has alpha and still
                // contributes to the average.
                if (here.a != 0 || here.r != 0 || here.g != 0 || here.b != 0)
                    continue;
                unsigned r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const Rgba p = before.Get(x + dx, y + dy);
                        if (p.a == 0 && p.r == 0 && p.g == 0 && p.b == 0)
                            continue;
                        r += p.r;
                        g += p.g;
                        b += p.b;
                        ++n;
                    }
                if (n > 0)
                    Set(x, y,
                        Rgba{static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n),
                             static_cast<uint8_t>(b / n), 0});
            }
    }
}

bool Image::WriteTga(const std::string& path) const
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    // Uncompressed true-colour, 32 bits, 8 alpha bits, top-left origin.
    const uint8_t header[18] = {0,
                                0,
                                2,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                0,
                                static_cast<uint8_t>(iWidth & 255),
                                static_cast<uint8_t>(iWidth >> 8),
                                static_cast<uint8_t>(iHeight & 255),
                                static_cast<uint8_t>(iHeight >> 8),
                                32,
                                0x28};
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    std::vector<uint8_t> row(static_cast<size_t>(iWidth) * 4);
    for (int y = 0; y < iHeight && ok; ++y) {
        for (int x = 0; x < iWidth; ++x) {
            const Rgba p = Get(x, y);
            // TGA stores the channels as blue, green, red, alpha.
            row[4 * x + 0] = p.b;
            row[4 * x + 1] = p.g;
            row[4 * x + 2] = p.r;
            row[4 * x + 3] = p.a;
        }
        ok = std::fwrite(row.data(), 1, row.size(), f) == row.size();
    }
    // fclose comes first so the file is closed even after a failed write, and its result counts
    // because buffered data may fail only then.
    return std::fclose(f) == 0 && ok;
}
