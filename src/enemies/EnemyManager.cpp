// Owner of every actor of a level but the player: creation, emitters, per-step update, contact and drawing.
#include "enemies/EnemyManager.h"

#include <cmath>
#include "enemies/Coin.h"
#include "enemies/Enemy_Bill.h"
#include "enemies/Enemy_Blob.h"
#include "enemies/Enemy_Blob_2.h"
#include "enemies/Enemy_Blob_Dumb.h"
#include "enemies/Enemy_Cocoa.h"
#include "enemies/Enemy_Figaro.h"
#include "enemies/Enemy_Parrot.h"
#include "enemies/Enemy_Sheppy.h"
#include "enemies/Enemy_Spikey.h"
#include "enemies/Signs.h"
#include "frame/Log.h"
#include "frame/PackManager.h"
#include "frame/sdlgl.h"
#include "hud/NumberDraw.h"
#include "shared/ActorKinds.h"
#include "shared/Globals.h"
#include "shared/LevelFormat.h"
#include "world/Actor.h"

EnemyManager EnemyManager::I;

// Codes 7 and 8 are the only ones a level holds: Dumb Blobs and Bills.
const int iRealType[9] = {0, 0, 0, 0, 0, 0, 0, 55, 58};

namespace {

const int iEmitterPeriod = 100;      // steps between shots
const float fEmitterReach = 1000.0f; // emitters farther from the reference x keep their timers
const float fRemovalY = -256.0f;

// The class an object is made as: how to make one, and its size in bytes.
struct ObjectClass {
    Actor* (*create)();
    size_t bytes;
};

template <class T> Actor* Create()
{
    return new T;
}

template <class T> constexpr ObjectClass ClassOf()
{
    return {Create<T>, sizeof(T)};
}

// One row per kind of object: its codes (kind ids follow the codes), texture slot, probe points in the
// order top-left, top-right, bottom-left, bottom-right, the creation log line and its class.
struct ObjectRow {
    int firstCode;
    int lastCode;
    int firstKind;
    int textureSlot;
    ProbePoint probes[4];
    const char* logText;
    ObjectClass objectClass;
};

// clang-format off
const ObjectRow objectRows[] = {
    // Coin, the four values
    {40, 43, KIND_COIN_1, 2, {{4, 28}, {28, 28}, {4, 4}, {28, 4}},
     "Enemy: Coin added(Not hostile)!\n", ClassOf<Coin>()},
    // Signs, exit
    {44, 44, KIND_EXIT_SIGN, 3, {{8, 48}, {56, 48}, {8, 0}, {56, 0}},
     "Enemy: Exiit sign added(Not hostile)!\n", ClassOf<Signs>()},
    // Signs, checkpoint
    {45, 45, KIND_CHECKPOINT_SIGN, 3, {{8, 48}, {56, 48}, {8, 0}, {56, 0}},
     "Enemy: Check Point Sign added(Not hostile)!\n", ClassOf<Signs>()},
    // Enemy_Parrot: its fourth point lies 4 units right of its second
    {54, 54, KIND_PARROT, 4, {{4, 24}, {24, 24}, {4, 12}, {28, 12}},
     "Enemy: Parrot added!\n", ClassOf<Enemy_Parrot>()},
    // Enemy_Blob_Dumb
    {55, 55, KIND_BLOB_DUMB, 0, {{6, 20}, {26, 20}, {6, 0}, {26, 0}},
     "Enemy: Dumb Blob added!\n", ClassOf<Enemy_Blob_Dumb>()},
    // Enemy_Blob
    {56, 56, KIND_BLOB, 0, {{6, 20}, {26, 20}, {6, 0}, {26, 0}},
     "Enemy: Blob added!\n", ClassOf<Enemy_Blob>()},
    // Enemy_Sheppy
    {57, 57, KIND_SHEPPY, 0, {{4, 28}, {34, 28}, {4, 0}, {34, 0}},
     "Enemy: Sheppy added!\n", ClassOf<Enemy_Sheppy>()},
    // Enemy_Bill
    {58, 58, KIND_BILL, 1, {{4, 22}, {28, 22}, {4, 10}, {28, 10}},
     "Enemy: Bill added!\n", ClassOf<Enemy_Bill>()},
    // Enemy_Figaro
    {59, 59, KIND_FIGARO, 0, {{6, 25}, {24, 25}, {6, 2}, {24, 2}},
     "Enemy: Figaro added!\n", ClassOf<Enemy_Figaro>()},
    // Enemy_Blob_2
    {60, 60, KIND_BLOB_2, 0, {{6, 20}, {26, 20}, {6, 0}, {26, 0}},
     "Enemy: Blob2 added!\n", ClassOf<Enemy_Blob_2>()},
    // Enemy_Cocoa
    {61, 61, KIND_COCOA, 0, {{13, 19}, {19, 19}, {13, 13}, {19, 13}},
     "Enemy: Cocoa added!\n", ClassOf<Enemy_Cocoa>()},
    // Enemy_Spikey: all four points in one row, halfway up its sprite
    {62, 62, KIND_SPIKEY, 1, {{8, 32}, {16, 32}, {24, 32}, {32, 32}},
     "Enemy: Spikey added!\n", ClassOf<Enemy_Spikey>()},
};
// clang-format on
static_assert(sizeof(objectRows) / sizeof(objectRows[0]) == 12, "one row per kind of object");

const ObjectRow* RowOfCode(int code)
{
    for (const ObjectRow& row : objectRows)
        if (code >= row.firstCode && code <= row.lastCode)
            return &row;
    return nullptr;
}

const ObjectRow* RowOfKind(int kind)
{
    for (const ObjectRow& row : objectRows)
        if (kind >= row.firstKind && kind <= row.firstKind + (row.lastCode - row.firstCode))
            return &row;
    return nullptr;
}

// The five sprite sheets of "Data/Data4.pak", in loading order, with their sizes for low resolution.
struct SheetRow {
    const char* member;
    int slot;
    int lowResSize;
};

// clang-format off
const SheetRow sheetRows[] = {
    {"Enemy1.tga", 0, 256},
    {"Enemy2.tga", 1, 64},
    {"Enemy3.tga", 4, 64},
    {"Coins.tga", 2, 64},
    {"Signs.tga", 3, 128},
};
// clang-format on
static_assert(sizeof(sheetRows) / sizeof(sheetRows[0]) == 5, "five sprite sheets");

void UpdateActors(std::list<Actor*>& actors, float refX)
{
    // Every actor moves every step, near or far; activity only gates animation, drawing and contact.
    for (Actor* actor : actors) {
        actor->CheckIfActive(refX);
        actor->Update();
    }
}

void FireEmitters(EnemyManager& manager, float refX)
{
    for (EnemyEmitter& emitter : manager.emitters) {
        if (!emitter.bActive || !(fabsf(emitter.fX - refX) < fEmitterReach))
            continue;
        --emitter.iTimer;
        if (emitter.iTimer > 0)
            continue;
        emitter.iTimer = emitter.iPeriod;
        // Appended after this step's updates: it starts inactive and shows from the next step on.
        manager.Add(emitter.fX, emitter.fY, emitter.iType);
        LOG("DEBUG: Fire away! %f, %f type: %i\n", emitter.fX, emitter.fY, emitter.iType);
    }
}

void RemoveFallen(std::list<Actor*>& actors)
{
    // Removing one actor changes no other, so one pass in list order removes the same ones, in the same
    // order, as restarting from the front after each removal.
    for (auto it = actors.begin(); it != actors.end();) {
        if ((*it)->fY < fRemovalY) {
            LOG("DEBUG: Killing off an enemy\n");
            delete *it;
            it = actors.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

size_t ActorSizeOfKind(int kind)
{
    const ObjectRow* row = RowOfKind(kind);
    return row ? row->objectClass.bytes : 0;
}

EnemyManager::EnemyManager() = default;

// The actors still listed at exit are freed too, so that a leak check of the game sees only real leaks.
EnemyManager::~EnemyManager()
{
    for (Actor* actor : actors)
        delete actor;
}

void EnemyManager::Setup()
{
    for (EnemyEmitter& emitter : emitters)
        emitter.bActive = false;
}

void EnemyManager::Add(float x, float y, int code)
{
    const ObjectRow* row = RowOfCode(code);
    if (!row)
        return;
    // Every Bill is announced, from the level or from an emitter, before it exists.
    if (code == 58)
        PlaySound(sndCannon);
    Actor* actor = row->objectClass.create();
    actor->SetTexture(texActors[row->textureSlot]);
    const ProbePoint* p = row->probes;
    actor->SetAABB(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
    actor->iType = row->firstKind + (code - row->firstCode);
    LOG("%s", row->logText);
    // One tile below the code's cell top.
    actor->SetXY(x, y - 32.0f);
    actors.push_back(actor);
}

void EnemyManager::AddEmitter(float x, float y, int type)
{
    // Beyond the nine codes that iRealType knows there is nothing to release.
    if (type < 0 || type >= static_cast<int>(sizeof(iRealType) / sizeof(iRealType[0])))
        return;
    for (EnemyEmitter& emitter : emitters) {
        if (emitter.bActive)
            continue;
        LOG("DEBUG: Added enemy emitter (%i, %i) type: %i\n", TruncToInt(x), TruncToInt(y), type);
        emitter.fX = x;
        emitter.fY = y;
        emitter.iPeriod = iEmitterPeriod;
        emitter.iTimer = emitter.iPeriod;
        emitter.iType = iRealType[type];
        emitter.bActive = true;
        return;
    }
}

void EnemyManager::UpdateEnemies(float refX)
{
    UpdateActors(actors, refX);
    FireEmitters(*this, refX);
    RemoveFallen(actors);
}

void EnemyManager::AnimateEnemies()
{
    for (Actor* actor : actors)
        if (actor->bActive)
            actor->Animation();
}

void EnemyManager::RenderEnemies()
{
    for (Actor* actor : actors)
        if (actor->bActive)
            actor->Render();
}

void EnemyManager::CleanUp()
{
    for (Actor* actor : actors)
        delete actor;
    actors.clear();
    LOG("DEBUG: Cleaning up Enemy Manager\n");
}

void EnemyManager::LoadTextures()
{
    PackManager* pack = PackManager::Instance();
    pack->OpenPackFile("Data/Data4.pak");
    for (const SheetRow& sheet : sheetRows)
        texActors[sheet.slot] = loadTextureFromPack(sheet.member, bLowRes ? sheet.lowResSize : 0);
    pack->ClosePackFile();
    if (texActors[0] != 0)
        LOG("DEBUG: Enemy Manager has loaded the Enemies' texture\n");
    else
        LOG("DEBUG: ERROR! Enemy Manager has not loaded the Enemies' texture\n");
    // Actors made before this load still hold the old handles.
    for (Actor* actor : actors) {
        const ObjectRow* row = RowOfKind(actor->iType);
        actor->SetTexture(row ? texActors[row->textureSlot] : 0);
    }
}

// Deleted before any load or twice in a row does no harm.
void EnemyManager::ReleaseTextures()
{
    for (unsigned int& texture : texActors)
        releaseTexture(texture);
    LOG("DEBUG: Enemy Manager has released the Enemies' texture\n");
}

namespace {

// One row per hostile kind: its damage (a health change) and the points of a stomp (0: cannot be stomped).
struct HostileRow {
    int kind;
    int damage;
    int stompPoints;
};

const HostileRow hostileRows[] = {
    {KIND_PARROT, -50, 50},    // Enemy_Parrot
    {KIND_BLOB, -25, 10},      // Enemy_Blob
    {KIND_BLOB_DUMB, -25, 10}, // Enemy_Blob_Dumb
    {KIND_BLOB_2, -35, 20},    // Enemy_Blob_2
    {KIND_BILL, -30, 15},      // Enemy_Bill
    {KIND_SHEPPY, -40, 30},    // Enemy_Sheppy
    {KIND_FIGARO, -20, 40},    // Enemy_Figaro
    {KIND_COCOA, -30, 0},      // Enemy_Cocoa
    {KIND_SPIKEY, -100, 0},    // Enemy_Spikey
};
static_assert(sizeof(hostileRows) / sizeof(hostileRows[0]) == 9, "one row per hostile kind");

const HostileRow* RowOfHostile(int kind)
{
    for (const HostileRow& row : hostileRows)
        if (row.kind == kind)
            return &row;
    return nullptr;
}

// Health each coin kind gives.
struct CoinRow {
    int kind;
    int health;
};

const CoinRow coinRows[] = {
    {KIND_COIN_1, 5},   // Coin, code 40
    {KIND_COIN_2, 10},  // Coin, code 41
    {KIND_COIN_3, 50},  // Coin, code 42
    {KIND_COIN_4, 100}, // Coin, code 43
};
static_assert(sizeof(coinRows) / sizeof(coinRows[0]) == 4, "one row per coin kind");

// A box from an actor's own probes: left and top from probe 0, right from probe 1, bottom from probe 2.
// Every test is strict: a point on an edge is outside.
struct Box {
    float left;
    float right;
    float bottom;
    float top;

    bool Contains(float px, float py) const { return left < px && px < right && bottom < py && py < top; }
};

Box BoxOf(const Actor& actor)
{
    return {actor.fX + actor.aabb[0].x, actor.fX + actor.aabb[1].x, actor.fY + actor.aabb[2].y,
            actor.fY + actor.aabb[0].y};
}

// Integer part, as the comparisons take it.
float Trunc(float value)
{
    return static_cast<float>(TruncToInt(value));
}

// The player's mid level, between its feet and its top.
float MidLevel(const Actor& player)
{
    const int m = (player.aabb[2].y + player.aabb[0].y) / 2;
    return player.fY + static_cast<float>(m) - 4.0f;
}

const int iNoContact = -1;

int Stomp(Actor& actor, Actor& player)
{
    const HostileRow* row = RowOfHostile(actor.iType);
    const int points = row ? row->stompPoints : 0;
    PlaySound(sndEnemy);
    actor.bDead = true;
    actor.fY -= 24.0f;
    player.MoveY(8.0f);
    player.iScore += points;
    NumberDraw::Instance()->AddFadeNumber(points, false);
    return CONTACT_STOMP;
}

// Body before feet: a player falling into an enemy's middle is hurt, not bouncing.
int ContactHostile(EnemyManager& manager, Actor& actor, Actor& player)
{
    const Box box = BoxOf(actor);
    const ProbePoint* p = player.aabb;
    const float top = Trunc(player.fY + p[0].y);
    const float mid = Trunc(MidLevel(player));
    const float body[4][2] = {{player.fX + p[0].x, top},
                              {player.fX + p[1].x, top},
                              {player.fX + p[2].x, mid},
                              {player.fX + p[3].x, mid}};
    for (const auto& probe : body)
        if (box.Contains(probe[0], probe[1]))
            return manager.HitEnemy(actor.iType, &player);
    for (int i = 2; i < 4; ++i) {
        if (!box.Contains(player.fX + p[i].x, Trunc(player.fY + p[i].y)))
            continue;
        // Only a falling player stomps.
        if (player.iState != 1)
            return manager.HitEnemy(actor.iType, &player);
        return Stomp(actor, player);
    }
    return iNoContact;
}

void Collect(Actor& actor, Actor& player)
{
    for (const CoinRow& coin : coinRows) {
        if (coin.kind != actor.iType)
            continue;
        player.iHealth += coin.health;
        NumberDraw::Instance()->AddFadeNumber(coin.health, true);
        PlaySound(sndCoin);
        actor.bDead = true;
    }
    if (actor.iType == KIND_EXIT_SIGN) {
        // Never made dead: it answers every touch alike.
        PlaySound(sndLC);
        NumberDraw::Instance()->AddFadeNumber(200, false);
        bChangeLevel = true;
    } else if (actor.iType == KIND_CHECKPOINT_SIGN && actor.iState != 2) {
        // The floating numbers of both signs leave the score as it is.
        NumberDraw::Instance()->AddFadeNumber(100, false);
        player.fCX = player.fX;
        PlaySound(sndCheck);
        actor.iState = 2;
    }
    // Health beyond 100 goes to the score.
    if (player.iHealth > 100) {
        player.iScore += player.iHealth - 100;
        player.iHealth = 100;
    }
}

int ContactPickup(Actor& actor, Actor& player)
{
    const Box box = BoxOf(actor);
    const ProbePoint* p = player.aabb;
    const float mid = Trunc(MidLevel(player));
    const float probes[6][2] = {{Trunc(player.fX + p[0].x), Trunc(player.fY + p[0].y)},
                                {Trunc(player.fX + p[1].x), Trunc(player.fY + p[1].y)},
                                {Trunc(player.fX + p[2].x), Trunc(player.fY + p[2].y)},
                                {Trunc(player.fX + p[3].x), Trunc(player.fY + p[3].y)},
                                {Trunc(player.fX + p[0].x), mid},
                                {Trunc(player.fX + p[1].x), mid}};
    for (const auto& probe : probes) {
        if (box.Contains(probe[0], probe[1])) {
            Collect(actor, player);
            return CONTACT_NONE;
        }
    }
    return iNoContact;
}

// Here the hazard's own points are tested against the player's box, untruncated.
int ContactHazard(EnemyManager& manager, Actor& actor, Actor& player)
{
    const Box box = BoxOf(player);
    for (const ProbePoint& q : actor.aabb) {
        if (!box.Contains(actor.fX + q.x, actor.fY + q.y))
            continue;
        // A hanging or parked Cocoa is harmless, yet its touch still ends the scan.
        if (actor.iType == KIND_COCOA && actor.iState == 0)
            return CONTACT_NONE;
        return manager.HitEnemy(actor.iType, &player);
    }
    return iNoContact;
}

int Contact(EnemyManager& manager, Actor& actor, Actor& player)
{
    const int kind = actor.iType;
    if (kind >= KIND_PARROT && kind <= KIND_FIGARO && !actor.bDead)
        return ContactHostile(manager, actor, player);
    if (kind >= KIND_COIN_1 && kind <= KIND_CHECKPOINT_SIGN && !actor.bDead)
        return ContactPickup(actor, player);
    if (kind == KIND_COCOA || kind == KIND_SPIKEY)
        return ContactHazard(manager, actor, player);
    return iNoContact;
}

} // namespace

int EnemyManager::CheckCollision(Actor* player)
{
    // The first probe found inside decides, for this actor and for the whole step.
    for (Actor* actor : actors) {
        if (!actor->bActive)
            continue;
        const int result = Contact(*this, *actor, *player);
        if (result != iNoContact)
            return result;
    }
    return CONTACT_NONE;
}

int EnemyManager::HitEnemy(int kind, Actor* player)
{
    // Flashing protects from everything but the spike.
    if (player->bFlashing && kind != KIND_SPIKEY)
        return CONTACT_NONE;
    const HostileRow* row = RowOfHostile(kind);
    if (!row)
        return CONTACT_NONE;
    NumberDraw::Instance()->AddFadeNumber(row->damage, true);
    player->iHealth += row->damage;
    return CONTACT_HURT;
}
