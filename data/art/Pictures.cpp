// Which drawing code makes which member.
#include "Pictures.h"

#include <map>

// Matches each picture's file name with the function that paints it. FindMaker looks a name up in
// a table and hands back the painter without running it, so nothing is drawn until the caller
// invokes it with a Sources. The painters are declared by hand because the table must name them,
// and they are defined in the drawing files. A new picture therefore needs a definition there, a
// declaration here and a row in the table.
Image MakePlayerPicture(const Sources& src);
Image MakePlayerDuckPicture(const Sources& src);
Image MakeLifePicture(const Sources& src);
Image MakeEnemy1Picture(const Sources& src);
Image MakeEnemy2Picture(const Sources& src);
Image MakeEnemy3Picture(const Sources& src);
Image MakeCoinsPicture(const Sources& src);
Image MakeSignsPicture(const Sources& src);
Image MakeTilesMainPicture(const Sources& src);
Image MakeTilesFrontPicture(const Sources& src);
Image MakeTilesFarDayPicture(const Sources& src);
Image MakeTilesFarNightPicture(const Sources& src);
Image MakeNumbersPicture(const Sources& src);
Image MakeNumbers2Picture(const Sources& src);
Image MakeNumbers3Picture(const Sources& src);
Image MakeTextPicture(const Sources& src);
Image MakeCheckpointPicture(const Sources& src);
Image MakeMenuBgLeftPicture(const Sources& src);
Image MakeMenuBgRightPicture(const Sources& src);
Image MakeMenuSelectPicture(const Sources& src);
Image MakeMenuControlsPicture(const Sources& src);
Image MakeMenuAboutPicture(const Sources& src);
Image MakeMenuOptionsPicture(const Sources& src);
Image MakeMenuLevelPicture(const Sources& src);
Image MakeBackgroundDayPicture(const Sources& src);
Image MakeBackgroundNightPicture(const Sources& src);
Image MakeVictoryPicture(const Sources& src);

// The match is exact, letter case and extension included: "Coins.tga" finds its painter while
// "coins.tga" gives null. A caller has to test for null before it invokes the result.
Maker FindMaker(const std::string& member)
{
    // Built once, on the first call, and shared by later ones. Watch the tile names: 0_0 and 1_0
    // are the far layer by day and by night, 0_1 is the main layer and 0_2 the front.
    static const std::map<std::string, Maker> makers = {
        {"player.tga", MakePlayerPicture},
        {"player2.tga", MakePlayerDuckPicture},
        {"life.tga", MakeLifePicture},
        {"Enemy1.tga", MakeEnemy1Picture},
        {"Enemy2.tga", MakeEnemy2Picture},
        {"Enemy3.tga", MakeEnemy3Picture},
        {"Coins.tga", MakeCoinsPicture},
        {"Signs.tga", MakeSignsPicture},
        {"tiles_0_0.tga", MakeTilesFarDayPicture},
        {"tiles_1_0.tga", MakeTilesFarNightPicture},
        {"tiles_0_1.tga", MakeTilesMainPicture},
        {"tiles_0_2.tga", MakeTilesFrontPicture},
        {"Numbers.tga", MakeNumbersPicture},
        {"Numbers2.tga", MakeNumbers2Picture},
        {"Numbers3.tga", MakeNumbers3Picture},
        {"text.tga", MakeTextPicture},
        {"checkpoint.tga", MakeCheckpointPicture},
        {"menu_bg_1.tga", MakeMenuBgLeftPicture},
        {"menu_bg_2.tga", MakeMenuBgRightPicture},
        {"menu_1.tga", MakeMenuSelectPicture},
        {"menu_2.tga", MakeMenuControlsPicture},
        {"menu_3.tga", MakeMenuAboutPicture},
        {"menu_options.tga", MakeMenuOptionsPicture},
        {"menu_level.tga", MakeMenuLevelPicture},
        {"background1.tga", MakeBackgroundDayPicture},
        {"background2.tga", MakeBackgroundNightPicture},
        {"VictoryScreen.tga", MakeVictoryPicture},
    };
    const auto it = makers.find(member);
    return it == makers.end() ? nullptr : it->second;
}
