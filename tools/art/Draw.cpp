// Drawing helpers shared by the picture sources.
#include "Draw.h"

#include <algorithm>

// Paints shapes in layers, broad fills first and smaller tones over them, so the order of the
// calls decides which tone stays visible. The tones come from palette names looked up in Sources.
Ramp MakeRamp(const Sources& src, const std::string& name)
{
    return Ramp{src.Colour(name + "_shade"), src.Colour(name), src.Colour(name + "_light")};
}

void Ball(Image& img, float cx, float cy, float rx, float ry, const Ramp& ramp)
{
    img.FillEllipse(cx, cy, rx, ry, ramp.shade);
    const float inset = std::max(1.0f, std::min(rx, ry) * 0.18f);
    img.FillEllipse(cx - inset * 0.6f, cy - inset * 0.7f, rx - inset * 0.6f, ry - inset * 0.7f, ramp.base);
    img.FillEllipse(cx - rx * 0.38f, cy - ry * 0.45f, std::max(1.0f, rx * 0.28f), std::max(0.8f, ry * 0.2f),
                    ramp.light);
}

void Slab(Image& img, int x, int y, int w, int h, const Ramp& ramp)
{
    img.FillRect(x, y, w, h, ramp.base);
    img.FillRect(x, y, w, 1, ramp.light);
    // The shade takes a quarter of the height but at least one row: 2 rows for h = 10, 1 for h =
    // 3.
    img.FillRect(x, y + h - std::max(1, h / 4), w, std::max(1, h / 4), ramp.shade);
}

Image Finish(Image art, Rgba outline, int scale)
{
    // Outlining before upscaling makes the outline scale texels thick, like the art.
    art.Outline(outline, 1, true);
    return art.Upscaled(scale);
}

Rgba Night(const Sources& src, Rgba day)
{
    const Rgba mul = src.Colour("night_mul");
    const Rgba dim{static_cast<uint8_t>(day.r * mul.r / 255), static_cast<uint8_t>(day.g * mul.g / 255),
                   static_cast<uint8_t>(day.b * mul.b / 255), day.a};
    return WithAlpha(Mix(dim, src.Colour("night_haze"), 0.25f), day.a);
}
