// Entry point of the game executable.
#include "game/Brumfeld.h"
#include "game/LargeBlocks.h"
#include "hud/Menu.h"

int main(int argc, char** argv)
{
    KeepLargeBlocksApart();
    CMySDLApplication app(argc, argv);
    if (!app.Create())
        return 1;
    LoadStoredData();
    // The first update step copies the stored level set into the menu.
    Menua::Instance()->SetCheckpointLevels(0);
    return app.Run();
}
