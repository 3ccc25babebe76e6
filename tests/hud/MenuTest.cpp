// The main menu's commands, key-release rule, sounds, slides and rectangles, without a display.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include "hud/Menu.h"
#include "shared/Globals.h"
#include "support/ProgramStart.h"

namespace {

Mix_Chunk gBack = {};
Mix_Chunk gSelect = {};
std::string gSounds;

void RecordSound(Mix_Chunk* chunk)
{
    if (chunk == &gBack)
        gSounds += 'B';
    else if (chunk == &gSelect)
        gSounds += 'S';
    else
        gSounds += '?';
}

class MenuSteps : public ProgramStartTest {
  protected:
    void SetUp() override
    {
        sndBack = &gBack;
        sndSelect = &gSelect;
        pPlaySoundObserver = RecordSound;
        gSounds.clear();
    }

    // One character per update step, as the game flow feeds them: '.' no key, 'u' up, 'd' down,
    // 'e' enter, 'x' escape, 'E' up and enter in the same step; 'R' is a Reset() between steps.
    static void Play(Menua& m, const char* keys)
    {
        for (const char* k = keys; *k; ++k) {
            switch (*k) {
            case 'R':
                m.Reset();
                continue;
            case 'u':
                m.MoveUp();
                break;
            case 'd':
                m.MoveDown();
                break;
            case 'e':
                m.Enter();
                break;
            case 'x':
                m.Escape();
                break;
            case 'E':
                m.MoveUp();
                m.Enter();
                break;
            default:
                break;
            }
            m.Update();
        }
    }
};

} // namespace

TEST_F(MenuSteps, CommandSequencesGiveItemEntryPageResultAndSounds)
{
    struct Case {
        int checkpointLevels;
        const char* keys;
        int item, entry, page, state;
        const char* sounds;
    };
    const Case cases[] = {
        // A fresh menu acts only after it has seen a step without a key.
        {0, "d", 0, 0, 0, 0, ""},
        {0, ".d", 1, 0, 0, 0, "B"},
        // The ends of the main list.
        {0, ".u", 0, 0, 0, 0, ""},
        {0, ".d.d.d.d", 3, 0, 0, 0, "BBB"},
        {0, ".d.d.d.e", 3, 0, 0, 5, "BBB"},
        {0, ".x", 0, 0, 0, 5, ""},
        // A cursor move clears a result.
        {0, ".d.d.d.e.u", 2, 0, 0, 0, "BBBB"},
        // The level-select page, gated by the checkpoint levels.
        {0, ".e", 0, 0, 1, 0, "S"},
        {0, ".e.d", 0, 0, 1, 0, "S"},
        {0, ".e.d.e", 0, 0, 1, 1, "SS"},
        {0, ".e.u", 0, 0, 1, 0, "S"},
        {1, ".e.d.u", 0, 0, 1, 0, "SBB"},
        {2, ".e.d.d.d.e", 0, 2, 1, 3, "SBBS"},
        {3, ".e.d.d.d.d.e", 0, 3, 1, 4, "SBBBS"},
        // Escape closes the page and keeps both the result and the main cursor.
        {0, ".e.x", 0, 0, 0, 0, "SB"},
        {0, ".e.e.x", 0, 0, 0, 1, "SSB"},
        // Picture pages: a cursor move closes them, enter opens them again, escape closes them.
        {0, ".d.e", 1, 0, 2, 0, "BS"},
        {0, ".d.d.e", 2, 0, 3, 0, "BBS"},
        {0, ".d.e.d", 2, 0, 0, 0, "BSB"},
        {0, ".d.e.u", 0, 0, 0, 0, "BSB"},
        {0, ".d.e.e", 1, 0, 2, 0, "BSS"},
        {0, ".d.e.x", 1, 0, 0, 0, "BSB"},
        // Opening a page from the level page's cursor puts the level cursor back to 0.
        {2, ".e.d.d.x.d.e.u.e", 0, 0, 1, 0, "SBBBBSBS"},
        // A held key acts once; two commands in one step act as the later one.
        {0, ".dddddd", 1, 0, 0, 0, "B"},
        {0, ".dddddd.d", 2, 0, 0, 0, "BB"},
        {0, ".E", 0, 0, 1, 0, "S"},
        // Reset leaves a pending command: a held enter never acts, and even with no key held the
        // first step after it only swallows that command.
        {0, ".d.eReeee", 0, 0, 0, 0, "BS"},
        {0, ".d.eReeee.e", 0, 0, 1, 0, "BSS"},
        {0, ".dR.e", 0, 0, 0, 0, "B"},
        {0, ".dR..e", 0, 0, 1, 0, "BS"},
        {1, ".e.d.eR..d", 1, 0, 0, 0, "SBSB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "levels " << c.checkpointLevels << " keys " << c.keys);
        gSounds.clear();
        Menua m;
        m.SetCheckpointLevels(c.checkpointLevels);
        Play(m, c.keys);
        EXPECT_EQ(m.iItem, c.item);
        EXPECT_EQ(m.iLevelEntry, c.entry);
        EXPECT_EQ(m.iPage, c.page);
        EXPECT_EQ(m.GetState(), c.state);
        EXPECT_EQ(gSounds, c.sounds);
        EXPECT_EQ(m.iCommand, 0);
    }
}

TEST_F(MenuSteps, MissingSoundsPlayNothingAndChangeNothing)
{
    sndBack = nullptr;
    sndSelect = nullptr;
    Menua m;
    Play(m, ".d.e.x.u.e.d");
    EXPECT_EQ(m.iItem, 0);
    EXPECT_EQ(m.iPage, 1);
    EXPECT_EQ(m.iLevelEntry, 0);
    EXPECT_EQ(gSounds, "?????");
}

TEST_F(MenuSteps, LevelCursorNeverPassesTheLastEntry)
{
    Menua m;
    m.SetCheckpointLevels(9);
    EXPECT_EQ(m.iCheckpointLevels, 3);
    m.SetCheckpointLevels(-2);
    EXPECT_EQ(m.iCheckpointLevels, 0);
    m.SetCheckpointLevels(2);
    EXPECT_EQ(m.iCheckpointLevels, 2);

    // The game flow writes the stored level set straight into the member.
    m.iCheckpointLevels = 7;
    Play(m, ".e.d.d.d.d.d.d");
    EXPECT_EQ(m.iLevelEntry, 3);
    EXPECT_EQ(gSounds, "SBBB");
    for (int i = 0; i < 8; ++i)
        Play(m, ".");
    EXPECT_EQ(m.iLevelSlide[3], 24);
}

TEST_F(MenuSteps, SelectedEntriesSlideOutOverSixStepsAndOthersSlideBack)
{
    Menua m;
    Play(m, ".");
    EXPECT_EQ(m.iItemSlide[0], 4);
    EXPECT_EQ(m.iLevelSlide[0], 4); // the level slides run on every page
    Play(m, "d");
    const int item1[] = {4, 8, 12, 16, 20, 24, 24};
    const int item0[] = {0, 0, 0, 0, 0, 0, 0};
    for (int step = 0; step < 7; ++step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(m.iItemSlide[1], item1[step]);
        EXPECT_EQ(m.iItemSlide[0], item0[step]);
        Play(m, ".");
    }
    // Back up: item 1 glides back 4 a step while item 0 glides out.
    Play(m, "u");
    EXPECT_EQ(m.iItemSlide[0], 4);
    EXPECT_EQ(m.iItemSlide[1], 20);
    for (int i = 0; i < 5; ++i)
        Play(m, ".");
    EXPECT_EQ(m.iItemSlide[0], 24);
    EXPECT_EQ(m.iItemSlide[1], 0);
    EXPECT_EQ(m.iItemSlide[2], 0);
    EXPECT_EQ(m.iItemSlide[3], 0);

    // Entering a page sets the level slides back to 0 before the step's own slide.
    EXPECT_EQ(m.iLevelSlide[0], 24);
    Play(m, "e");
    EXPECT_EQ(m.iLevelSlide[0], 4);
}

TEST_F(MenuSteps, ResetReturnsToTheMainListAndKeepsTheLevelSet)
{
    Menua m;
    m.SetCheckpointLevels(2);
    Play(m, ".e.d.e.......");
    ASSERT_EQ(m.iState, 2);
    m.Reset();
    EXPECT_EQ(m.iItem, 0);
    EXPECT_EQ(m.iLevelEntry, 0);
    EXPECT_FALSE(m.bKeyReleased);
    EXPECT_EQ(m.iCommand, 1);
    EXPECT_EQ(m.iPage, 0);
    EXPECT_EQ(m.GetState(), 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m.iItemSlide[i], 0);
        EXPECT_EQ(m.iLevelSlide[i], 0);
    }
    EXPECT_EQ(m.iCheckpointLevels, 2);
}

TEST(MenuLayout, RectanglesFollowPageCursorAndSlides)
{
    Menua m;
    MenuRect r[11];
    ASSERT_EQ(m.Layout(r), 6);
    const float mainList[6][9] = {
        // texture, x, y, w, h, uLeft, vTop, uRight, vBottom
        {1, 160, 0, 480, 480, 0, 0, 1, 1},         {0, 0, 0, 480, 480, 0, 0, 1, 1},
        {5, 32, 200, 192, 63, 0, 0, 0.75f, 0.25f}, {5, 32, 248, 192, 63, 0, 0.25f, 0.75f, 0.5f},
        {5, 32, 296, 256, 63, 0, 0.5f, 1, 0.75f},  {5, 32, 344, 192, 63, 0, 0.75f, 0.75f, 1},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const float got[9] = {static_cast<float>(r[i].texture),
                              r[i].x,
                              r[i].y,
                              r[i].w,
                              r[i].h,
                              r[i].uLeft,
                              r[i].vTop,
                              r[i].uRight,
                              r[i].vBottom};
        for (int k = 0; k < 9; ++k)
            EXPECT_FLOAT_EQ(got[k], mainList[i][k]) << k;
    }

    struct Case {
        int page, levels;
        int count;
        int panel; // texture of rectangle 7, or -1
    };
    const Case cases[] = {
        {1, 0, 8, 2}, {1, 1, 9, 2},  {1, 2, 10, 2}, {1, 3, 11, 2},  {2, 3, 7, 3},
        {3, 0, 7, 4}, {0, 3, 6, -1}, {4, 3, 6, -1}, {-1, 3, 6, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " levels " << c.levels);
        Menua p;
        p.iPage = c.page;
        p.iCheckpointLevels = c.levels;
        ASSERT_EQ(p.Layout(r), c.count);
        if (c.panel < 0)
            continue;
        EXPECT_EQ(r[6].texture, c.panel);
        EXPECT_EQ(r[6].x, 330.0f);
        EXPECT_EQ(r[6].y, 170.0f);
        EXPECT_EQ(r[6].w, 300.0f);
        EXPECT_EQ(r[6].h, 300.0f);
    }

    // Slides shift x by whole units; the level entries' rows sit at 240, 314, 354 and 394.
    m.iPage = 1;
    m.iCheckpointLevels = 3;
    m.iItemSlide[2] = 12;
    m.iLevelSlide[1] = 24;
    m.iLevelSlide[3] = 8;
    ASSERT_EQ(m.Layout(r), 11);
    EXPECT_EQ(r[4].x, 44.0f);
    const float entryX[4] = {352, 376, 352, 360};
    const float entryY[4] = {240, 314, 354, 394};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const MenuRect& e = r[7 + i];
        EXPECT_EQ(e.texture, 6);
        EXPECT_EQ(e.x, entryX[i]);
        EXPECT_EQ(e.y, entryY[i]);
        EXPECT_EQ(e.w, 160.0f);
        EXPECT_EQ(e.h, 40.0f);
        EXPECT_FLOAT_EQ(e.vTop, 0.25f * i);
        EXPECT_FLOAT_EQ(e.vBottom, 0.25f * (i + 1));
        EXPECT_EQ(e.uLeft, 0.0f);
        EXPECT_EQ(e.uRight, 1.0f);
    }
}
