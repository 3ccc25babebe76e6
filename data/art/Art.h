// Pieces of drawing that several pictures share.
#pragma once

#include "Draw.h"

#include <functional>

// Pelmo's pose: hip angles of the two legs (radians, positive forward), how far each foot is lifted,
// the arm angles, how far the body sinks and how deep he crouches (0 standing, 1 fully ducked).
struct PelmoPose {
    float legA = 0, legB = 0;
    float liftA = 0, liftB = 0;
    float armA = 0, armB = 0;
    float bob = 0;
    float crouch = 0;
    bool happy = false; // closed, smiling eyes
};

// Draws Pelmo facing right into a 32 x 64 area whose top-left corner is (x, y); his soles rest on row
// y + 60, three rows above the area's bottom, where the game puts the ground.
void DrawPelmo(Image& art, const Sources& src, int x, int y, const PelmoPose& pose);
// Pelmo's head alone, centred on (cx, cy).
void DrawPelmoHead(Image& art, const Sources& src, float cx, float cy, bool happy);

// Clears every row of img outside y0 to y1 (inclusive).
void KeepRows(Image& img, int y0, int y1);

// Sky, the sun by day (centred at sunX of the width) or stars by night, clouds, mountains standing on
// the horizon row and a range of hills, with a nearer range in front when asked.
void DrawLandscape(Image& art, const Sources& src, bool night, float horizon, float sunX, bool nearHills);

// Some pictures are drawn in layers; these give single layers, each at the size of the picture it makes
// up, so that the tests can tell the layers apart in it.
//
// The sky of the level background ("background1.tga" by day, "background2.tga" by night), without the
// far range standing in it.
Image LevelSky(const Sources& src, bool night);
// The menu's scene at the size of the screen, without its title; the title alone.
Image MenuBackdrop(const Sources& src);
Image MenuTitle(const Sources& src);
// The level page's panel ("menu_1.tga") without its hint; the hint alone.
Image MenuSelectPanel(const Sources& src);
Image MenuSelectHint(const Sources& src);

// An 8 x 8 tile atlas at 2 texels per art pixel, cell k (1 to 63) drawn by make(k).
Image TileAtlas(const std::function<Image(int)>& make);

// The text style of the menu's items: gold capitals, outlined, with a drop shadow.
TextStyle MenuStyle(const Sources& src, int scale);
