// Drawing helpers shared by the picture sources: shaded shapes, sprite finishing and sheet assembly.
#pragma once

#include "Image.h"
#include "Sources.h"

#include <string>

// Three tones of one material, read from the palette as NAME_shade, NAME and NAME_light.
struct Ramp {
    Rgba shade, base, light;
};
Ramp MakeRamp(const Sources& src, const std::string& name);

// A rounded body lit from the top left: the shade fills it, the base covers all but its lower right
// rim, and a small light spot sits near its top left.
void Ball(Image& img, float cx, float cy, float rx, float ry, const Ramp& ramp);
// A box lit from above: light top row, shade bottom rows.
void Slab(Image& img, int x, int y, int w, int h, const Ramp& ramp);

// Adds the sprite outline to a drawn cell and scales it up to texels.
Image Finish(Image art, Rgba outline, int scale);

// Places cell images on a grid of cols x rows cells of the given size.
class Sheet {
  public:
    Sheet(int cols, int rows, int cellW, int cellH)
        : img(cols * cellW, rows * cellH), iCellW(cellW), iCellH(cellH)
    {
    }
    void Place(int col, int row, const Image& cell) { img.Blit(cell, col * iCellW, row * iCellH); }
    const Image& Picture() const { return img; }

  private:
    Image img;
    int iCellW, iCellH;
};

// The night look of a day colour.
Rgba Night(const Sources& src, Rgba day);
