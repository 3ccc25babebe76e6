// The HUD's pictures: the three digit atlases, the result texts and the checkpoint banner.
#include "Art.h"

// One digit atlas, 4 x 4 cells of 64 texels (32 units): digits in cells 0 to 9, then minus, plus and
// percent, and "HI" before the best score in cell 15. The game steps 20 units per glyph, so each
// glyph keeps to the cell's left 40 texels.
static Image Digits(const Sources& src, const std::string& top, const std::string& bottom)
{
    static const char* cells[16] = {"0", "1", "2", "3", "4", "5", "6", "7",
                                    "8", "9", "-", "+", "%", "",  "",  "HI"};
    Image sheet(256, 256);
    TextStyle style;
    style.scale = 6;
    style.top = src.Colour(top);
    style.bottom = src.Colour(bottom);
    style.outline = src.Colour("outline");
    style.outlineWidth = 3;
    style.shadow = WithAlpha(src.Colour("outline"), 150);
    style.shadowOffset = 3;
    for (int c = 0; c < 16; ++c) {
        const std::string text = cells[c];
        if (text.empty())
            continue;
        const int scale = text.size() > 1 ? 5 : 6;
        style.scale = scale;
        const int w = src.TextWidth(text, scale);
        const int x = (c % 4) * 64 + (text.size() > 1 ? (60 - w) / 2 : (40 - w) / 2 + 2);
        const int y = (c / 4) * 64 + (64 - src.FontHeight() * scale) / 2;
        src.DrawText(sheet, x, y, text, style);
    }
    return sheet;
}

Image MakeNumbersPicture(const Sources& src)
{
    return Digits(src, "text_alt_top", "text_alt_bot");
}
Image MakeNumbers2Picture(const Sources& src)
{
    return Digits(src, "text_red_top", "text_red_bot");
}
Image MakeNumbers3Picture(const Sources& src)
{
    return Digits(src, "text_top", "text_bottom");
}

static TextStyle BigStyle(const Sources& src, const std::string& top, const std::string& bottom, int scale)
{
    TextStyle style;
    style.scale = scale;
    style.top = src.Colour(top);
    style.bottom = src.Colour(bottom);
    style.outline = src.Colour("outline");
    style.outlineWidth = scale / 2;
    style.shadow = WithAlpha(src.Colour("outline"), 110);
    style.shadowOffset = scale / 2;
    return style;
}

// Lines of text centred in the area from y to y + h.
static void TextBlock(Image& img, const Sources& src, const std::vector<std::string>& lines, int y, int h,
                      const TextStyle& style)
{
    const int lineH = src.FontHeight() * style.scale;
    const int gap = style.scale * 3;
    const int total = static_cast<int>(lines.size()) * lineH + (static_cast<int>(lines.size()) - 1) * gap;
    int ty = y + (h - total) / 2;
    for (const auto& line : lines) {
        src.DrawTextCentred(img, img.Width() / 2, ty, line, style);
        ty += lineH + gap;
    }
}

// A four-pointed twinkle, outlined so that it shows on white as well.
static void Sparkle(Image& img, const Sources& src, int x, int y, int r)
{
    Image s(2 * r + 9, 2 * r + 9);
    const int c = r + 4;
    s.FillRect(c - r, c - 1, 2 * r + 1, 3, src.Colour("gold"));
    s.FillRect(c - 1, c - r, 3, 2 * r + 1, src.Colour("gold"));
    s.FillRect(c - r / 3, c - r / 3, 2 * (r / 3) + 1, 2 * (r / 3) + 1, src.Colour("gold_light"));
    s.Outline(src.Colour("outline"), 2, false);
    img.Blit(s, x - c, y - c);
}

// A soft glow behind the words, fading out well inside the half it is in, so that the words have some
// body on the white page and the half's rim stays clear.
static void Glow(Image& img, int top, Rgba colour)
{
    for (int y = top; y < top + 256; ++y)
        for (int x = 0; x < 512; ++x) {
            const float dx = (x + 0.5f - 256) / 240, dy = (y + 0.5f - top - 128) / 104;
            const float d = dx * dx + dy * dy;
            if (d < 1)
                img.Put(x, y, WithAlpha(colour, static_cast<uint8_t>(90 * (1 - d) * (1 - d))));
        }
}

// "text.tga": the level-completed text in the upper half and the game-over text in the lower half,
// each drawn 512 x 256 on the white page: dark outlines and deep colours, which white does not wash
// out, and a light shadow.
Image MakeTextPicture(const Sources& src)
{
    Image img(512, 512);
    Glow(img, 0, src.Colour("gold_light"));
    TextStyle done = BigStyle(src, "page_text_top", "page_text_bot", 8);
    done.shadow = WithAlpha(src.Colour("outline"), 50);
    TextBlock(img, src, src.Lines("completed"), 0, 256, done);
    // the sparkles keep to either side of the shorter first line
    for (int i = 0; i < 4; ++i)
        Sparkle(img, src, i % 2 ? 420 : 92, i < 2 ? 84 : 44, i < 2 ? 12 : 7);
    Glow(img, 256, src.Colour("text_red_top"));
    TextStyle over = BigStyle(src, "page_red_top", "page_red_bot", 10);
    over.shadow = WithAlpha(src.Colour("outline"), 50);
    TextBlock(img, src, src.Lines("game_over"), 256, 256, over);
    return img;
}

// "checkpoint.tga": a ribbon with the banner text and a flag, drawn 256 x 256 over the play.
Image MakeCheckpointPicture(const Sources& src)
{
    Image art(128, 128);
    const Rgba ribbon = src.Colour("flag_on"), ribbonShade = Scaled(ribbon, 0.65f);
    art.FillPolygon({{2, 52}, {14, 52}, {14, 78}, {2, 78}, {8, 65}}, ribbonShade);
    art.FillPolygon({{126, 52}, {114, 52}, {114, 78}, {126, 78}, {120, 65}}, ribbonShade);
    art.FillRect(10, 48, 108, 28, ribbon);
    art.FillRect(10, 48, 108, 2, Mix(ribbon, src.Colour("white"), 0.5f));
    art.FillRect(10, 73, 108, 3, ribbonShade);
    // a flag over the ribbon
    art.FillRect(62, 12, 2, 36, src.Colour("steel"));
    art.FillEllipse(63, 11, 2.5f, 2.5f, src.Colour("gold"));
    art.FillPolygon({{64, 14}, {84, 18}, {80, 23}, {84, 29}, {64, 30}}, src.Colour("flag_on"));
    art.FillPolygon(
        {{69, 17}, {71, 21}, {75, 21}, {72, 24}, {73, 28}, {69, 25}, {65, 28}, {66, 24}, {63, 21}, {67, 21}},
        src.Colour("gold_light"));
    art.Outline(src.Colour("outline"), 1, true);
    Image img = art.Upscaled(4);
    const auto& text = src.Text("checkpoint");
    TextStyle style = BigStyle(src, "text_top", "text_bottom", 6);
    src.DrawTextCentred(img, 256, 48 * 4 + (28 * 4 - 7 * 6) / 2, text, style);
    // the banner greets the first level of a new set, which the menu now offers as a start
    const int noteY = 76 * 4 + 24;
    img.FillRect(32, noteY - 12, 448, 7 * 4 + 24, WithAlpha(src.Colour("panel"), 230));
    img.FillRect(32, noteY - 12, 448, 4, src.Colour("outline"));
    img.FillRect(32, noteY + 7 * 4 + 8, 448, 4, src.Colour("outline"));
    TextStyle note;
    note.scale = 4;
    note.top = note.bottom = src.Colour("ink");
    src.DrawTextCentred(img, 256, noteY, src.Text("checkpoint_note"), note);
    Sparkle(img, src, 40, 60, 8);
    Sparkle(img, src, 470, 90, 8);
    return img;
}
