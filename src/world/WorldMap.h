// The loaded level: three tile layers, tile lookup, the spawn-code scans and the wheel-bent geometry.
#pragma once

#include <cstdint>
#include "shared/QuadVertex.h"

struct MAP_ENEMY {
    float x;
    float y;
    int32_t type; // -1 when no code is left
};

struct MAP_ENEMY_EMITTER {
    float x;
    float y;
    int32_t type; // -1 when no code is left
};

class WorldMap {
  public:
    static WorldMap I;
    static WorldMap* Instance() { return &I; }

    WorldMap();
    ~WorldMap();
    WorldMap(const WorldMap&) = delete;
    WorldMap& operator=(const WorldMap&) = delete;

    bool LoadMap(const char* name);
    void CleanUp();
    int GetTile(int column, int row);
    void PollEnemy(bool restart, MAP_ENEMY& out);
    void PollEnemyEmitter(bool restart, MAP_ENEMY_EMITTER& out);

    void Setup3DStuff(bool night);
    void Release3DStuff();
    int RenderWorld(float camX, int layer);

    // The vertices RenderWorld draws of a layer for a camera offset, clipped to the layer's buffer.
    struct DrawRange {
        int first;
        int count; // 0 when nothing is in view
    };
    DrawRange DrawWindow(float camX, int layer) const;

    int32_t* pLayer[3] = {nullptr, nullptr, nullptr}; // owned: background 3W, main 12W, front 12W codes
    QuadVertex* pBuildBuffer = nullptr;               // owned, only inside Setup3DStuff
    QuadVertex* pVertexBuffer[3] = {nullptr, nullptr, nullptr}; // owned
    unsigned int texLayer[3] = {0, 0, 0};                       // owned
    int32_t iWidth = 1;                                         // tile columns of the loaded level
};
