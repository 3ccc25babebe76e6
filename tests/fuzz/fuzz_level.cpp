// Fuzzes the level loader with both scans, the tile lookup and the geometry build.
#include "FuzzFiles.h"
#include "world/WorldMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    EnterScratchDirectory();
    WriteSingleMemberPack("Data/Levels.pak", "L0.qlv", data, size);
    WorldMap* map = WorldMap::Instance();
    map->LoadMap("L0.qlv");
    MAP_ENEMY enemy{};
    for (map->PollEnemy(true, enemy); enemy.type != -1; map->PollEnemy(false, enemy)) {
    }
    MAP_ENEMY_EMITTER emitter{};
    for (map->PollEnemyEmitter(true, emitter); emitter.type != -1; map->PollEnemyEmitter(false, emitter)) {
    }
    for (int c = -2; c <= map->iWidth + 1 && c < 4096; ++c)
        for (int r = -2; r <= 13; ++r)
            map->GetTile(c, r);
    // No tile atlases in the scratch directory, so no texture is made and no GL call is reached.
    map->Setup3DStuff(size % 2 == 0);
    map->Release3DStuff();
    map->CleanUp();
    return 0;
}
