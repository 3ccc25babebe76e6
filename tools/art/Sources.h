// The text sources of the pictures: the palette, the pixel font and the texts, read from data/art.
#pragma once

#include "Image.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

struct Glyph {
    int width = 0;
    std::vector<std::string> rows; // '#' set, anything else clear; all the font's height
};

struct TextStyle {
    int scale = 1;         // pixels per font pixel
    Rgba top, bottom;      // fill, graded from the glyphs' top row to their bottom row
    Rgba outline = kClear; // none when transparent
    int outlineWidth = 1;
    Rgba shadow = kClear; // drop shadow down and right of the outline, none when transparent
    int shadowOffset = 1;
};

// Calls take(line, number) for each line of the file with its line ending removed, until take answers
// false; false when the file cannot be read (with a message) or take refused a line.
bool ReadLines(const std::string& path, const std::function<bool(const std::string&, int)>& take);

class Sources {
  public:
    // Reads palette.txt, font.txt and texts.txt from the directory; false with a message on stderr on
    // a missing file or a line it cannot read.
    bool Load(const std::string& dir);

    Rgba Colour(const std::string& name) const;            // aborts on an unknown name: a typo must not pass
    const std::string& Text(const std::string& key) const; // aborts on an unknown key
    const std::vector<std::string>& Lines(const std::string& key) const;

    int TextWidth(const std::string& text, int scale) const; // without outline and shadow
    int FontHeight() const { return iFontHeight; }
    // Draws text with its top-left glyph pixel at (x, y); outline and shadow reach outside that box.
    void DrawText(Image& img, int x, int y, const std::string& text, const TextStyle& style) const;
    void DrawTextCentred(Image& img, int cx, int y, const std::string& text, const TextStyle& style) const;

  private:
    bool LoadPalette(const std::string& path);
    bool LoadFont(const std::string& path);
    bool LoadTexts(const std::string& path);

    std::map<std::string, Rgba> colours;
    std::map<char, Glyph> glyphs;
    std::map<std::string, std::vector<std::string>> texts;
    int iFontHeight = 0;
};
