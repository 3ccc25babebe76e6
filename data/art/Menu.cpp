// The main menu's pictures: the scene behind it with the title, the three page panels and the strips
// of the items and of the level entries.
#include "Art.h"

TextStyle MenuStyle(const Sources& src, int scale)
{
    TextStyle style;
    style.scale = scale;
    style.top = src.Colour("text_top");
    style.bottom = src.Colour("text_bottom");
    style.outline = src.Colour("outline");
    style.outlineWidth = std::max(1, scale * 2 / 3);
    style.shadow = WithAlpha(src.Colour("outline"), 130);
    style.shadowOffset = std::max(1, scale * 2 / 3);
    return style;
}

Image MenuBackdrop(const Sources& src)
{
    Image art(320, 240);
    DrawLandscape(art, src, false, 150, 0.8f, true);
    const Ramp grass = MakeRamp(src, "grass");
    art.FillRect(0, 214, 320, 26, src.Colour("dirt"));
    for (int x = 0; x < 320; ++x)
        for (int y = 214; y < 240; ++y)
            if (Hash(x / 2, y / 2, 61) < 0.12f)
                art.Set(x, y, src.Colour("dirt_shade"));
    art.FillRect(0, 209, 320, 6, grass.base);
    art.FillRect(0, 208, 320, 1, src.Colour("outline"));
    art.FillRect(0, 209, 320, 2, grass.light);
    art.FillRect(0, 215, 320, 1, grass.shade);

    // Pelmo and a blob at the foot of the screen, clear of the items
    Image pelmo(32, 64);
    DrawPelmo(pelmo, src, 0, 0, PelmoPose{});
    art.Blit(pelmo, 196, 152);
    const Ramp blob = MakeRamp(src, "blob");
    Image slime(40, 30);
    Ball(slime, 20, 20, 11, 9, blob);
    KeepRows(slime, 0, 27);
    slime.FillEllipse(15, 18, 2.2f, 2.8f, src.Colour("eye"));
    slime.FillEllipse(21, 18, 2.0f, 2.8f, src.Colour("eye"));
    slime.FillRect(14, 18, 1, 2, src.Colour("pupil"));
    slime.FillRect(20, 18, 1, 2, src.Colour("pupil"));
    slime.Outline(src.Colour("outline"), 1, true);
    art.Blit(slime, 270, 182);

    return art.Upscaled(2);
}

// The pages open at (330, 170) of the screen, so the whole title, shadows and all, keeps above y 170.
Image MenuTitle(const Sources& src)
{
    Image art(320, 240);
    src.DrawTextCentred(art, 160, 6, src.Text("title"), MenuStyle(src, 6));
    TextStyle sub = MenuStyle(src, 3);
    sub.top = src.Colour("text_alt_top");
    sub.bottom = src.Colour("text_alt_bot");
    src.DrawTextCentred(art, 160, 57, src.Text("subtitle"), sub);
    return art.Upscaled(2);
}

// The scene of the whole 640 x 480 screen at 2 texels per art pixel; the game draws its left 480
// columns from "menu_bg_1.tga" over its right 480 from "menu_bg_2.tga", so the two overlap exactly.
static Image MenuScene(const Sources& src)
{
    Image scene = MenuBackdrop(src);
    scene.Blit(MenuTitle(src), 0, 0);
    return scene;
}

Image MakeMenuBgLeftPicture(const Sources& src)
{
    return MenuScene(src).Crop(0, 0, 480, 480);
}
Image MakeMenuBgRightPicture(const Sources& src)
{
    return MenuScene(src).Crop(160, 0, 480, 480);
}

// A parchment panel in a wooden frame, 150 art pixels square, with its heading.
static Image Panel(const Sources& src, const std::string& heading)
{
    Image art(150, 150);
    const Ramp wood = MakeRamp(src, "wood");
    art.FillRect(0, 0, 150, 150, src.Colour("outline"));
    art.FillRect(1, 1, 148, 148, wood.base);
    art.FillRect(1, 1, 148, 1, wood.light);
    art.FillRect(1, 147, 148, 2, wood.shade);
    art.FillRect(5, 5, 140, 140, src.Colour("outline"));
    art.FillRect(6, 6, 138, 138, src.Colour("panel"));
    art.FillRect(6, 140, 138, 4, src.Colour("panel_shade"));
    for (int x : {3, 146})
        for (int y : {3, 146})
            art.FillRect(x - 1, y - 1, 2, 2, src.Colour("steel_light"));
    src.DrawTextCentred(art, 75, 12, heading, MenuStyle(src, 2));
    return art;
}

static TextStyle InkStyle(const Sources& src)
{
    TextStyle style;
    style.top = style.bottom = src.Colour("ink");
    return style;
}

// Page 1: the level select; the game draws the entries on it at 70, 144, 184 and 224 texels down.
Image MenuSelectPanel(const Sources& src)
{
    Image art = Panel(src, src.Text("select"));
    for (int row : {35, 72, 92, 112})
        for (int x = 12; x < 138; x += 4)
            art.Set(x, row + 19, src.Colour("panel_shade"));
    return art.Upscaled(2);
}

Image MakeMenuSelectPicture(const Sources& src)
{
    Image page = MenuSelectPanel(src);
    page.Blit(MenuSelectHint(src), 0, 0);
    return page;
}

// The hint keeps to the gap between the first entry (texels 70 to 110) and the second (from 144).
Image MenuSelectHint(const Sources& src)
{
    Image art(150, 150);
    TextStyle hint = InkStyle(src);
    hint.top = hint.bottom = src.Colour("panel_edge");
    src.DrawTextCentred(art, 75, 60, src.Text("select_hint"), hint);
    return art.Upscaled(2);
}

// A key cap with its label, for the controls page.
static void Key(Image& art, const Sources& src, int x, int y, const std::string& label)
{
    const int w = std::max(14, src.TextWidth(label, 1) + 8);
    art.FillRect(x, y, w, 13, src.Colour("outline"));
    art.FillRect(x + 1, y + 1, w - 2, 11, src.Colour("stone_shade"));
    art.FillRect(x + 1, y + 1, w - 2, 9, src.Colour("stone_light"));
    TextStyle s = InkStyle(src);
    src.DrawText(art, x + (w - src.TextWidth(label, 1)) / 2, y + 2, label, s);
}

Image MakeMenuControlsPicture(const Sources& src)
{
    Image art = Panel(src, src.Text("controls"));
    const auto& keys = src.Lines("controls_keys");
    const auto& what = src.Lines("controls_what");
    for (size_t i = 0; i < keys.size() && i < what.size(); ++i) {
        const int y = 32 + static_cast<int>(i) * 18;
        Key(art, src, 14, y, keys[i]);
        src.DrawText(art, 76, y + 3, what[i], InkStyle(src));
    }
    return art.Upscaled(2);
}

Image MakeMenuAboutPicture(const Sources& src)
{
    Image art = Panel(src, src.Text("about"));
    int y = 32;
    for (const auto& line : src.Lines("about_text")) {
        src.DrawTextCentred(art, 75, y, line, InkStyle(src));
        y += 11;
    }
    TextStyle credit = InkStyle(src);
    credit.top = credit.bottom = src.Colour("panel_edge");
    src.DrawTextCentred(art, 75, 128, src.Text("about_credit"), credit);
    return art.Upscaled(2);
}

// Strips of the given height, one text each, left-aligned a few texels in.
static Image Strips(const Sources& src, int w, int stripH, const char* prefix, int count)
{
    Image img(w, stripH * count);
    const TextStyle style = MenuStyle(src, 3);
    for (int i = 0; i < count; ++i) {
        const std::string text = src.Text(prefix + std::to_string(i));
        src.DrawText(img, 4, i * stripH + (stripH - src.FontHeight() * 3) / 2, text, style);
    }
    return img;
}

// Items 0, 1 and 3 are drawn from the left 192 texels of their strip, item 2 from all 256.
Image MakeMenuOptionsPicture(const Sources& src)
{
    return Strips(src, 256, 64, "item_", 4);
}
Image MakeMenuLevelPicture(const Sources& src)
{
    return Strips(src, 160, 40, "level_", 4);
}
