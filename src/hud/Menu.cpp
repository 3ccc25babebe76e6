// The main menu: four items, the level-select page, two picture pages and quitting.
#include "hud/Menu.h"

#include <GL/gl.h>
#include "frame/Log.h"
#include "frame/PackManager.h"
#include "frame/sdlgl.h"
#include "shared/Globals.h"

#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

Menua Menua::I;

namespace {

const int kItems = 4;
const int kLevelEntries = 4;
const int kItemQuit = 3;
const int kPageLevels = 1;
const int kSlideStep = 4;
const int kSlideFull = 24;
static_assert(MENU_START_ENTRY + kLevelEntries == MENU_QUIT,
              "a start result for each level entry, then quit");

// The pictures, in the order of texMenu; always loaded at their own size.
const char* const kPictureNames[] = {
    "menu_bg_1.tga",    // left background
    "menu_bg_2.tga",    // right background
    "menu_1.tga",       // panel of the level-select page
    "menu_2.tga",       // panel of picture page 2
    "menu_3.tga",       // panel of picture page 3
    "menu_options.tga", // the four main items, a strip each
    "menu_level.tga",   // the four level entries, a strip each
};
static_assert(sizeof(kPictureNames) / sizeof(kPictureNames[0]) == 7, "one name per picture");

const int kTexBgLeft = 0;
const int kTexBgRight = 1;
const int kTexPanels = 2; // panel of page p is kTexPanels + p - 1
const int kTexOptions = 5;
const int kTexLevels = 6;

// The strips of the main items within "menu_options.tga", from the top.
struct ItemRow {
    float y;
    float w;
    float uRight;
};
const ItemRow kItemRows[] = {
    {200.0f, 192.0f, 0.75f}, // level select
    {248.0f, 192.0f, 0.75f}, // picture page 2
    {296.0f, 256.0f, 1.0f},  // picture page 3
    {344.0f, 192.0f, 0.75f}, // quit
};
static_assert(sizeof(kItemRows) / sizeof(kItemRows[0]) == kItems, "one row per item");

// The first entry sits 74 units above the second, the later ones 40 apart.
const float kLevelRowY[] = {240.0f, 314.0f, 354.0f, 394.0f};
static_assert(sizeof(kLevelRowY) / sizeof(kLevelRowY[0]) == kLevelEntries, "one row per level entry");

// The highest level entry the cursor may reach; four entries exist, whatever was stored.
int HighestLevelEntry(const Menua& m)
{
    if (m.iCheckpointLevels < 0)
        return 0;
    return m.iCheckpointLevels > kLevelEntries - 1 ? kLevelEntries - 1 : m.iCheckpointLevels;
}

void MoveItem(Menua& m, int delta)
{
    m.iItem += delta;
    m.iPage = 0;
    m.iState = MENU_NOTHING;
    PlaySound(sndBack);
}

void CommandUp(Menua& m)
{
    if (m.iPage == kPageLevels) {
        if (m.iLevelEntry > 0) {
            --m.iLevelEntry;
            PlaySound(sndBack);
        }
    } else if (m.iItem > 0) {
        MoveItem(m, -1);
    }
}

void CommandDown(Menua& m)
{
    if (m.iPage == kPageLevels) {
        if (m.iLevelEntry < HighestLevelEntry(m)) {
            ++m.iLevelEntry;
            PlaySound(sndBack);
        }
    } else if (m.iItem < kItems - 1) {
        MoveItem(m, 1);
    }
}

void CommandEnter(Menua& m)
{
    if (m.iPage == kPageLevels) {
        m.iState = MENU_START_ENTRY + m.iLevelEntry;
        PlaySound(sndSelect);
    } else if (m.iItem == kItemQuit) {
        m.iState = MENU_QUIT;
    } else {
        m.iLevelEntry = 0;
        for (int& slide : m.iLevelSlide)
            slide = 0;
        m.iPage = m.iItem + 1;
        PlaySound(sndSelect);
    }
}

void CommandEscape(Menua& m)
{
    if (m.iPage != 0) {
        m.iPage = 0;
        PlaySound(sndBack);
    } else {
        m.iState = MENU_QUIT;
    }
}

// Indexed by iCommand; 0 is no command.
void (*const kCommands[])(Menua&) = {nullptr, CommandUp, CommandDown, CommandEnter, CommandEscape};
static_assert(sizeof(kCommands) / sizeof(kCommands[0]) == 5, "one handler per command");

// The selected slide glides out to 24 while the others glide back to 0.
void Slide(int slides[4], int selected)
{
    for (int i = 0; i < 4; ++i) {
        if (i != selected && slides[i] > 0)
            slides[i] -= kSlideStep;
    }
    if (selected >= 0 && selected < 4 && slides[selected] < kSlideFull)
        slides[selected] += kSlideStep;
}

MenuRect Rect(int texture, float x, float y, float w, float h, float uRight, float vTop, float vBottom)
{
    MenuRect r;
    r.texture = texture;
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    r.uLeft = 0.0f;
    r.vTop = vTop;
    r.uRight = uRight;
    r.vBottom = vBottom;
    return r;
}

} // namespace

Menua::Menua()
{
    LOG("DEBUG: Menua initialized\n");
}

Menua::~Menua()
{
    CleanUp();
}

void Menua::CleanUp()
{
    ReleaseTextures();
}

void Menua::LoadTextures()
{
    PackManager* pack = PackManager::Instance();
    pack->OpenPackFile("Data/Data1.pak");
    for (int i = 0; i < 7; ++i)
        texMenu[i] = loadTextureFromPack(kPictureNames[i], 0);
    LOG("DEBUG: Menu's Textures Loaded\n");
    pack->ClosePackFile();
}

void Menua::ReleaseTextures()
{
    for (unsigned int& tex : texMenu)
        releaseTexture(tex);
    LOG("DEBUG: Menua's Textures Released\n");
}

void Menua::Reset()
{
    iItem = 0;
    iLevelEntry = 0;
    bKeyReleased = false;
    // A command left pending makes the first step after a return from play act on nothing, so keys
    // still held from play wait for a step without any key.
    iCommand = 1;
    iPage = 0;
    iState = MENU_NOTHING;
    for (int i = 0; i < 4; ++i) {
        iItemSlide[i] = 0;
        iLevelSlide[i] = 0;
    }
}

void Menua::MoveUp()
{
    iCommand = 1;
}

void Menua::MoveDown()
{
    iCommand = 2;
}

void Menua::Enter()
{
    iCommand = 3;
}

void Menua::Escape()
{
    iCommand = 4;
}

void Menua::Update()
{
    if (iCommand == 0) {
        bKeyReleased = true;
    } else if (bKeyReleased) {
        bKeyReleased = false;
        if (iCommand > 0 && iCommand < 5)
            kCommands[iCommand](*this);
    }
    Slide(iItemSlide, iItem);
    Slide(iLevelSlide, iLevelEntry);
    iCommand = 0;
}

int Menua::GetState()
{
    return iState;
}

void Menua::SetCheckpointLevels(int levels)
{
    iCheckpointLevels = levels < 0 ? 0 : (levels > kLevelEntries - 1 ? kLevelEntries - 1 : levels);
}

int Menua::Layout(MenuRect out[11]) const
{
    int n = 0;
    out[n++] = Rect(kTexBgRight, 160.0f, 0.0f, 480.0f, 480.0f, 1.0f, 0.0f, 1.0f);
    out[n++] = Rect(kTexBgLeft, 0.0f, 0.0f, 480.0f, 480.0f, 1.0f, 0.0f, 1.0f);
    for (int i = 0; i < kItems; ++i) {
        const ItemRow& row = kItemRows[i];
        const float x = static_cast<float>(32 + iItemSlide[i]);
        out[n++] = Rect(kTexOptions, x, row.y, row.w, 63.0f, row.uRight, i * 0.25f, (i + 1) * 0.25f);
    }
    if (iPage >= 1 && iPage <= 3)
        out[n++] = Rect(kTexPanels + iPage - 1, 330.0f, 170.0f, 300.0f, 300.0f, 1.0f, 0.0f, 1.0f);
    if (iPage != kPageLevels)
        return n;
    for (int i = 0; i < kLevelEntries && i <= iCheckpointLevels; ++i) {
        const float x = static_cast<float>(352 + iLevelSlide[i]);
        out[n++] = Rect(kTexLevels, x, kLevelRowY[i], 160.0f, 40.0f, 1.0f, i * 0.25f, (i + 1) * 0.25f);
    }
    return n;
}

void Menua::Render()
{
    MenuRect rects[11];
    const int n = Layout(rects);
    glEnable(GL_TEXTURE_2D);
    for (int i = 0; i < n; ++i) {
        const MenuRect& r = rects[i];
        // The items share one binding, and so do the level entries.
        if (i == 0 || r.texture != rects[i - 1].texture) {
            glBindTexture(GL_TEXTURE_2D, texMenu[r.texture]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        RenderQuad(r.x, r.y, r.w, r.h, r.uLeft, r.vTop, r.uRight, r.vBottom, 0xFFFFFFFFu);
    }
}

void Menua::RenderQuad(float x, float y, float w, float h, float uLeft, float vTop, float uRight,
                       float vBottom, unsigned int colour)
{
    glColor4ub((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF, (colour >> 24) & 0xFF);
    glBegin(GL_QUADS);
    glTexCoord2f(uLeft, vTop);
    glVertex3f(x, y, -10.0f);
    glTexCoord2f(uRight, vTop);
    glVertex3f(x + w, y, -10.0f);
    glTexCoord2f(uRight, vBottom);
    glVertex3f(x + w, y + h, -10.0f);
    glTexCoord2f(uLeft, vBottom);
    glVertex3f(x, y + h, -10.0f);
    glEnd();
}
