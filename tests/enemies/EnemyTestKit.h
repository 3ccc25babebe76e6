// Small levels, sound recording and sprite read-back shared by the enemy tests.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>
#include "SDL_mixer.h"
#include "enemies/EnemyManager.h"
#include "hud/NumberDraw.h"
#include "shared/Globals.h"
#include "support/Levels.h"
#include "support/ProgramStart.h"
#include "world/Actor.h"
#include "world/WorldMap.h"

// A main layer of the given width, all empty; the world map reads it until the level goes out of scope.
class ScopedMainLayer {
  public:
    explicit ScopedMainLayer(int width) : layers(width)
    {
        WorldMap::I.iWidth = width;
        WorldMap::I.pLayer[1] = layers.main.data();
    }
    ~ScopedMainLayer() { WorldMap::I.pLayer[1] = nullptr; }
    ScopedMainLayer(const ScopedMainLayer&) = delete;
    ScopedMainLayer& operator=(const ScopedMainLayer&) = delete;

    // Row r counts from the bottom; its tile has its top at y = 32r.
    void Set(int column, int row, int code) { layers.Main(column, row) = code; }
    void Fill(int firstColumn, int lastColumn, int row, int code)
    {
        for (int c = firstColumn; c <= lastColumn; ++c)
            Set(c, row, code);
    }

  private:
    LevelLayers layers; // only the main layer is handed to the map
};

// Points every sound chunk at a distinct zeroed chunk and records what PlaySound is handed.
class SoundLog {
  public:
    SoundLog()
    {
        Mix_Chunk** slots[] = {&sndEnemy, &sndCannon, &sndCoin, &sndCheck, &sndLC, &sndHit, &sndJump};
        for (size_t i = 0; i < sizeof(slots) / sizeof(slots[0]); ++i)
            *slots[i] = &chunks[i];
        played().clear();
        pPlaySoundObserver = [](Mix_Chunk* chunk) { played().push_back(chunk); };
    }
    ~SoundLog() { pPlaySoundObserver = nullptr; }
    SoundLog(const SoundLog&) = delete;
    SoundLog& operator=(const SoundLog&) = delete;

    static std::vector<Mix_Chunk*>& played()
    {
        static std::vector<Mix_Chunk*> chunksPlayed;
        return chunksPlayed;
    }
    int Count(const Mix_Chunk* chunk) const
    {
        int n = 0;
        for (Mix_Chunk* c : played())
            n += (c == chunk);
        return n;
    }

  private:
    Mix_Chunk chunks[7] = {};
};

// The active floating numbers, as (value, percent) pairs.
inline std::vector<std::pair<int, bool>> FadeNumbers()
{
    std::vector<std::pair<int, bool>> numbers;
    for (const FadeNumber& n : NumberDraw::I.fadeNumbers)
        if (n.bActive)
            numbers.push_back({n.iValue, n.bPercent});
    return numbers;
}

// Adds one object through the manager and hands back the actor it made.
inline Actor* Spawn(int code, float x, float y)
{
    EnemyManager::I.Add(x, y + 32.0f, code);
    return EnemyManager::I.actors.back();
}

// World position of a sprite vertex, undoing the wheel: angle x * pi / 2560, radius y + 772.
struct WorldPoint {
    float x;
    float y;
};

inline WorldPoint Unwheel(const QuadVertex& v)
{
    const double radius = std::sqrt(double(v.x) * v.x + double(v.y) * v.y);
    const double angle = std::atan2(double(v.x), -double(v.y));
    return {static_cast<float>(angle * 2560.0 / M_PI), static_cast<float>(radius - 772.0)};
}

// The sprite's rectangle and texture cell as read back from its vertices (0: bottom-left unmirrored,
// 4: top-right unmirrored; mirrored swaps the two x edges only).
struct SpriteRect {
    float xL, xR, yB, yT, uL, uR, vT, vB;
};

inline SpriteRect ReadSprite(const Actor& actor)
{
    const WorldPoint p0 = Unwheel(actor.vertices[0]);
    const WorldPoint p4 = Unwheel(actor.vertices[4]);
    return {p0.x,
            p4.x,
            p0.y,
            p4.y,
            actor.vertices[0].u,
            actor.vertices[4].u,
            actor.vertices[4].v,
            actor.vertices[0].v};
}

// Empties the manager and the floating numbers; no actor outlives a test.
class ManagerScope {
  public:
    ManagerScope()
    {
        NumberDraw::I.Clear();
        EnemyManager::I.CleanUp();
        EnemyManager::I.Setup();
        for (unsigned int& t : EnemyManager::I.texActors)
            t = 0;
    }
    ~ManagerScope() { EnemyManager::I.CleanUp(); }
    ManagerScope(const ManagerScope&) = delete;
    ManagerScope& operator=(const ManagerScope&) = delete;
};
