// Owner of every actor of a level but the player: creation, emitters, per-step update, contact and drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>

class Actor;

struct EnemyEmitter {
    bool bActive = false;
    float fX = 0.0f;
    float fY = 0.0f;
    int32_t iType = 0;   // object code handed to Add at each shot
    int32_t iPeriod = 0; // steps between shots
    int32_t iTimer = 0;  // steps to the next shot
};

// Emitter code of the level to the object code it releases.
extern const int iRealType[9];

// Bytes of the object made for an actor kind id, 0 for a kind never made; for tools that keep a copy of an
// actor byte for byte.
size_t ActorSizeOfKind(int kind);

// What CheckCollision and HitEnemy answer. CONTACT_NONE also covers a harmless touch: a pickup, a sign, a
// resting Cocoa, or a hostile one while the player flashes. On CONTACT_HURT the damage is already taken.
enum ContactResult { CONTACT_NONE = 0, CONTACT_STOMP = 5, CONTACT_HURT = 10 };

class EnemyManager {
  public:
    static EnemyManager I;
    static EnemyManager* Instance() { return &I; }

    EnemyManager();
    ~EnemyManager();
    EnemyManager(const EnemyManager&) = delete;
    EnemyManager& operator=(const EnemyManager&) = delete;

    void Setup();
    void Add(float x, float y, int code);
    void AddEmitter(float x, float y, int type);
    void UpdateEnemies(float refX);
    void AnimateEnemies();
    void RenderEnemies();
    void CleanUp();
    void LoadTextures();
    void ReleaseTextures();
    int CheckCollision(Actor* player);     // a ContactResult
    int HitEnemy(int kind, Actor* player); // CONTACT_HURT or CONTACT_NONE

    std::list<Actor*> actors;       // owned, in creation order
    unsigned int texActors[8] = {}; // owned
    EnemyEmitter emitters[32];
};
