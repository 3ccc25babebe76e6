// Readers of the palette, font and text sources, and the text drawing that uses the font.
#include "Sources.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

// Reads the three text files that the pictures draw on and renders strings with the pixel font.
// Load runs the palette, font and text readers in that order and stops at the first that fails;
// they share ReadLines, which hands them one line at a time, and fill the maps that the const
// lookups and DrawText use later. So Load has to succeed before anything is looked up or drawn. A
// bad line makes a reader return false, while an unknown colour, text or character met during
// drawing ends the program.
static std::string Trim(const std::string& s)
{
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Line numbers start at 1 for use in messages. A refusal by take ends the reading without a
// message from here, so take has to print its own.
bool ReadLines(const std::string& path, const std::function<bool(const std::string&, int)>& take)
{
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "pelmo_art: cannot read %s\n", path.c_str());
        return false;
    }
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Files with CRLF line ends leave a '\r' behind getline; in the font it would count as one
        // more column of a glyph.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!take(line, number))
            return false;
    }
    return true;
}

bool Sources::Load(const std::string& dir)
{
    return LoadPalette(dir + "/palette.txt") && LoadFont(dir + "/font.txt") && LoadTexts(dir + "/texts.txt");
}

// Lines "name #rrggbb" or "name #rrggbbaa"; '#' at the start of a line is a comment.
bool Sources::LoadPalette(const std::string& path)
{
    return ReadLines(path, [&](const std::string& raw, int number) {
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#')
            return true;
        std::istringstream words(line);
        std::string name, hex;
        words >> name >> hex;
        unsigned v = 0;
        const bool withAlpha = hex.size() == 9;
        if ((hex.size() != 7 && !withAlpha) || hex[0] != '#' || std::sscanf(hex.c_str() + 1, "%x", &v) != 1) {
            std::fprintf(stderr, "%s:%d: expected: name #rrggbb[aa]\n", path.c_str(), number);
            return false;
        }
        // Both forms end up as rrggbbaa before the bytes are taken apart: "#ff8000" reads as
        // 0xff8000 and becomes 0xff8000ff, which is opaque.
        if (!withAlpha)
            v = (v << 8) | 0xff;
        colours[name] = Rgba{static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                             static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
        return true;
    });
}

// Blocks that start with ": C" (the character C), followed by the glyph's rows of '#' and '.'.
bool Sources::LoadFont(const std::string& path)
{
    // Points into the map, whose elements stay in place as glyphs are added. Until the first ": C"
    // line it is null and other lines are passed over.
    Glyph* current = nullptr;
    const bool read = ReadLines(path, [&](const std::string& line, int) {
        if (line.rfind(": ", 0) == 0 && line.size() == 3)
            current = &glyphs[line[2]];
        else if (!line.empty() && line[0] != ';' && current) {
            // Comments start with ';' here because '#' is a set pixel. The widest row sets the
            // glyph's width, so rows may differ in length.
            current->rows.push_back(line);
            current->width = std::max(current->width, static_cast<int>(line.size()));
        }
        return true;
    });
    if (!read)
        return false;
    for (const auto& g : glyphs)
        iFontHeight = std::max(iFontHeight, static_cast<int>(g.second.rows.size()));
    if (iFontHeight == 0) {
        std::fprintf(stderr, "%s: no glyphs\n", path.c_str());
        return false;
    }
    return true;
}

// Lines "key: text"; a key given on several lines holds them all, in order.
bool Sources::LoadTexts(const std::string& path)
{
    return ReadLines(path, [&](const std::string& line, int number) {
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#')
            return true;
        // The first colon splits the line, so the text may hold more of them. One space after it
        // is dropped and further ones stay as indentation.
        const size_t colon = t.find(':');
        if (colon == std::string::npos) {
            std::fprintf(stderr, "%s:%d: expected: key: text\n", path.c_str(), number);
            return false;
        }
        std::string value = t.substr(colon + 1);
        if (!value.empty() && value[0] == ' ')
            value.erase(0, 1);
        texts[Trim(t.substr(0, colon))].push_back(value);
        return true;
    });
}

Rgba Sources::Colour(const std::string& name) const
{
    const auto it = colours.find(name);
    if (it == colours.end()) {
        std::fprintf(stderr, "pelmo_art: colour \"%s\" is not in palette.txt\n", name.c_str());
        std::exit(1);
    }
    return it->second;
}

const std::vector<std::string>& Sources::Lines(const std::string& key) const
{
    const auto it = texts.find(key);
    if (it == texts.end()) {
        std::fprintf(stderr, "pelmo_art: text \"%s\" is not in texts.txt\n", key.c_str());
        std::exit(1);
    }
    return it->second;
}

const std::string& Sources::Text(const std::string& key) const
{
    // A key enters the map together with its first line, so a list found by Lines has a front
    // element.
    return Lines(key).front();
}

int Sources::TextWidth(const std::string& text, int scale) const
{
    int w = 0;
    for (char ch : text) {
        const auto it = glyphs.find(ch);
        // Each character takes its width plus one empty column, and the column after the last is
        // taken off again: widths 5 and 3 at scale 2 give (6 + 4) * 2 - 2 = 18.
        w += ((it == glyphs.end() ? 3 : it->second.width) + 1) * scale;
    }
    return text.empty() ? 0 : w - scale;
}

// Draws the glyphs on a layer of their own, so that the outline and shadow follow the shape of the
// text and not what img already holds. The finished layer is then blended onto img.
void Sources::DrawText(Image& img, int x, int y, const std::string& text, const TextStyle& style) const
{
    const int s = style.scale;
    // Room on every side for the outline and the shifted shadow; the final Blit subtracts it
    // again, which puts the first glyph column at x.
    const int pad = style.outlineWidth + style.shadowOffset + 1;
    Image layer(TextWidth(text, s) + 2 * pad, iFontHeight * s + 2 * pad);
    int pen = pad;
    for (char ch : text) {
        const auto it = glyphs.find(ch);
        // Tested before the missing-glyph case, so a space needs no glyph. Its 4 columns equal the
        // 3 + 1 that TextWidth counts for a character the font lacks.
        if (ch == ' ') {
            pen += 4 * s;
            continue;
        }
        if (it == glyphs.end()) {
            // a text that cannot be drawn as written must stop the build, not lose letters
            std::fprintf(stderr, "pelmo_art: font.txt has no glyph for '%c' in \"%s\"\n", ch, text.c_str());
            std::exit(1);
        }
        const Glyph& g = it->second;
        for (size_t row = 0; row < g.rows.size(); ++row) {
            // The grade runs over the font's height, not the glyph's own: with 9 rows, row 4 gets
            // 4 / 8 = 0.5. A font one row high would divide by zero and takes the top colour.
            const Rgba c = Mix(style.top, style.bottom, iFontHeight > 1 ? row / float(iFontHeight - 1) : 0);
            for (size_t col = 0; col < g.rows[row].size(); ++col)
                if (g.rows[row][col] == '#')
                    layer.FillRect(pen + static_cast<int>(col) * s, pad + static_cast<int>(row) * s, s, s, c);
        }
        pen += (g.width + 1) * s;
    }
    if (style.outline.a > 0)
        layer.Outline(style.outline, style.outlineWidth, false);
    // Comes after the outline so that the outline casts a shadow too. The shadow goes on a second
    // layer first and the text is blended over it.
    if (style.shadow.a > 0) {
        Image shadow(layer.Width(), layer.Height());
        for (int j = 0; j < layer.Height(); ++j)
            for (int i = 0; i < layer.Width(); ++i)
                if (layer.Get(i - style.shadowOffset, j - style.shadowOffset).a > 0)
                    shadow.Set(i, j, style.shadow);
        shadow.Blit(layer, 0, 0);
        layer = shadow;
    }
    img.Blit(layer, x - pad, y - pad);
}

void Sources::DrawTextCentred(Image& img, int cx, int y, const std::string& text,
                              const TextStyle& style) const
{
    // With an odd width the half is rounded down: 11 pixels centred on 100 start at 95.
    DrawText(img, cx - TextWidth(text, style.scale) / 2, y, text, style);
}
