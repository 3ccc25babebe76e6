// The enemy manager: the object-code table, emitters, per-step update, activity and removal.
#include <gtest/gtest.h>

#include <typeinfo>
#include "EnemyTestKit.h"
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

namespace {

using EnemyManagerUpdate = ProgramStartTest;

// Texture slot i holds the handle 100 + i, so an actor's handle names its slot.
void MarkSlots()
{
    // The handles are plain markers that are compared and never drawn with. ManagerScope zeroes
    // the slots, so a test has to call this after creating its scope.
    for (int i = 0; i < 8; ++i)
        EnemyManager::I.texActors[i] = 100u + static_cast<unsigned>(i);
}

// What one object code must produce. kindId is the iType of the actor, numbered separately from
// the codes: 55 gives 21 while 56 gives 20. probes holds four x, y pairs relative to the actor's
// position, in the order of aabb. The type_info is held by reference because it cannot be copied.
struct CodeCase {
    int code;
    const std::type_info& kind;
    int kindId;
    int slot;
    int probes[8];
};

} // namespace

TEST_F(EnemyManagerUpdate, Code41GivesACoinOneTileLower)
{
    ManagerScope scope;
    MarkSlots();
    EnemyManager::I.Add(320.0f, 96.0f, 41);
    ASSERT_EQ(EnemyManager::I.actors.size(), 1u);
    Actor* coin = EnemyManager::I.actors.front();
    EXPECT_NE(dynamic_cast<Coin*>(coin), nullptr);
    // Coin kinds run parallel to their codes: 40 gives 51, so 41 gives 52.
    EXPECT_EQ(coin->iType, 52);
    EXPECT_EQ(coin->fX, 320.0f);
    EXPECT_EQ(coin->fY, 64.0f);
    EXPECT_EQ(coin->texSprite, 102u);
    const int expect[8] = {4, 28, 28, 28, 4, 4, 28, 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(coin->aabb[i].x, expect[2 * i]);
        EXPECT_EQ(coin->aabb[i].y, expect[2 * i + 1]);
    }
    EXPECT_FALSE(coin->bActive) << "starts inactive";
}

TEST_F(EnemyManagerUpdate, EveryObjectCodeMakesItsKind)
{
    const CodeCase cases[] = {
        {40, typeid(Coin), 51, 2, {4, 28, 28, 28, 4, 4, 28, 4}},
        {43, typeid(Coin), 54, 2, {4, 28, 28, 28, 4, 4, 28, 4}},
        {44, typeid(Signs), 55, 3, {8, 48, 56, 48, 8, 0, 56, 0}},
        {45, typeid(Signs), 56, 3, {8, 48, 56, 48, 8, 0, 56, 0}},
        {54, typeid(Enemy_Parrot), 19, 4, {4, 24, 24, 24, 4, 12, 28, 12}},
        {55, typeid(Enemy_Blob_Dumb), 21, 0, {6, 20, 26, 20, 6, 0, 26, 0}},
        {56, typeid(Enemy_Blob), 20, 0, {6, 20, 26, 20, 6, 0, 26, 0}},
        {57, typeid(Enemy_Sheppy), 24, 0, {4, 28, 34, 28, 4, 0, 34, 0}},
        {58, typeid(Enemy_Bill), 23, 1, {4, 22, 28, 22, 4, 10, 28, 10}},
        {59, typeid(Enemy_Figaro), 25, 0, {6, 25, 24, 25, 6, 2, 24, 2}},
        {60, typeid(Enemy_Blob_2), 22, 0, {6, 20, 26, 20, 6, 0, 26, 0}},
        {61, typeid(Enemy_Cocoa), 26, 0, {13, 19, 19, 19, 13, 13, 19, 13}},
        {62, typeid(Enemy_Spikey), 27, 1, {8, 32, 16, 32, 24, 32, 32, 32}},
    };
    // The scope, the sound log and the markers are made anew for each row, so front() is the actor
    // of this row and the cannon count starts at zero.
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.code);
        ManagerScope scope;
        SoundLog sounds;
        MarkSlots();
        EnemyManager::I.Add(64.0f, 128.0f, c.code);
        ASSERT_EQ(EnemyManager::I.actors.size(), 1u);
        Actor* actor = EnemyManager::I.actors.front();
        // typeid on the dereferenced pointer compares the exact dynamic type, where a dynamic_cast
        // would also accept a derived class.
        EXPECT_TRUE(typeid(*actor) == c.kind) << typeid(*actor).name();
        EXPECT_EQ(actor->iType, c.kindId);
        EXPECT_EQ(actor->texSprite, 100u + static_cast<unsigned>(c.slot));
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(actor->aabb[i].x, c.probes[2 * i]) << "probe " << i;
            EXPECT_EQ(actor->aabb[i].y, c.probes[2 * i + 1]) << "probe " << i;
        }
        EXPECT_EQ(actor->fY, 96.0f);
        EXPECT_EQ(sounds.Count(sndCannon), c.code == 58 ? 1 : 0) << "only a Bill is announced";
    }
}

TEST_F(EnemyManagerUpdate, CodesWithoutARowMakeNothing)
{
    ManagerScope scope;
    SoundLog sounds;
    // The list covers both ends of the range and the gaps between rows. Codes 7 and 8 have a
    // meaning for AddEmitter, which translates them to real object codes; handed straight to Add
    // they make nothing.
    for (int code : {-1, 0, 7, 8, 39, 46, 47, 48, 49, 50, 51, 52, 53, 63, 1000})
        EnemyManager::I.Add(64.0f, 128.0f, code);
    EXPECT_TRUE(EnemyManager::I.actors.empty());
    EXPECT_TRUE(SoundLog::played().empty());
}

TEST_F(EnemyManagerUpdate, KeepsCreationOrder)
{
    ManagerScope scope;
    // The order has consequences beyond this test: CheckCollision walks the same list, and an
    // early touch can hide a later actor.
    for (int code : {56, 40, 62, 44})
        EnemyManager::I.Add(0.0f, 0.0f, code);
    std::vector<int> kinds;
    for (Actor* a : EnemyManager::I.actors)
        kinds.push_back(a->iType);
    EXPECT_EQ(kinds, (std::vector<int>{20, 51, 27, 55}));
}

// Code 8 at x 2000: 976 units from 1024, it fires in its 100th step; at exactly 1000 units it waits.
TEST_F(EnemyManagerUpdate, EmitterFiresInItsHundredthStepWithinReach)
{
    ManagerScope scope;
    SoundLog sounds;
    ScopedMainLayer level(200);
    EnemyManager::I.AddEmitter(2000.0f, 160.0f, 8);
    EnemyManager::I.AddEmitter(4000.0f, 160.0f, 8);
    // An emitter stores the translated object code, 58 for type 8. The actor it makes reports kind
    // 23 instead.
    EXPECT_EQ(EnemyManager::I.emitters[0].iType, 58);
    EXPECT_EQ(EnemyManager::I.emitters[0].iTimer, 100);
    // Ninety-nine steps bring the timer close to zero without a spawn; the single call after the
    // loop is the hundredth, which fires and sets the timer back to 100.
    for (int step = 1; step < 100; ++step)
        EnemyManager::I.UpdateEnemies(1024.0f);
    EXPECT_TRUE(EnemyManager::I.actors.empty());
    EnemyManager::I.UpdateEnemies(1024.0f);
    ASSERT_EQ(EnemyManager::I.actors.size(), 1u);
    Actor* bill = EnemyManager::I.actors.front();
    EXPECT_EQ(bill->iType, 23);
    EXPECT_EQ(bill->fX, 2000.0f);
    EXPECT_EQ(bill->fY, 128.0f);
    EXPECT_EQ(sounds.Count(sndCannon), 1);
    EXPECT_EQ(EnemyManager::I.emitters[0].iTimer, 100);
    EXPECT_EQ(EnemyManager::I.emitters[1].iTimer, 100) << "3000 units away";

    // The spawn is neither updated nor active in the step that made it: not drawn in the next frame.
    EnemyManager::I.AnimateEnemies();
    EXPECT_FALSE(bill->bActive);
    EXPECT_EQ(bill->vertices[0].x, 0.0f);
    EXPECT_EQ(bill->vertices[0].y, 0.0f);
    EnemyManager::I.UpdateEnemies(1024.0f);
    EnemyManager::I.AnimateEnemies();
    EXPECT_TRUE(bill->bActive);
    // The first update of its own moves the Bill 6 units to the left.
    EXPECT_EQ(bill->fX, 1994.0f);
    EXPECT_NE(bill->vertices[0].y, 0.0f);

    // A second scope in the same test: its constructor empties the manager and frees the emitter
    // slots, so the emitter added next lands in slot 0. The pointer bill must not be used from
    // here on. Emitter and reference point are now exactly 1000 apart, which is already out of
    // reach.
    ManagerScope far;
    EnemyManager::I.AddEmitter(2000.0f, 160.0f, 8);
    for (int step = 0; step < 300; ++step)
        EnemyManager::I.UpdateEnemies(3000.0f);
    EXPECT_EQ(EnemyManager::I.emitters[0].iTimer, 100);
    EXPECT_TRUE(EnemyManager::I.actors.empty());
}

TEST_F(EnemyManagerUpdate, ThirtyTwoEmitterSlotsAndTheCodesThatRegister)
{
    ManagerScope scope;
    // Slots fill from the front, and the 33rd request finds none free and is dropped without
    // overwriting an earlier one.
    for (int i = 0; i < 33; ++i)
        EnemyManager::I.AddEmitter(static_cast<float>(i), 0.0f, 7);
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(EnemyManager::I.emitters[i].fX, static_cast<float>(i));
    EnemyManager::I.CleanUp();
    EXPECT_TRUE(EnemyManager::I.emitters[31].bActive) << "CleanUp frees no slot";
    // Freeing the slots is the job of Setup, which is why ManagerScope calls both functions.
    EnemyManager::I.Setup();
    for (const EnemyEmitter& e : EnemyManager::I.emitters)
        EXPECT_FALSE(e.bActive);

    // Beyond iRealType's nine entries nothing registers; codes 0 to 6 register shots of nothing.
    for (int type : {-1, 9, 1000, -100000})
        EnemyManager::I.AddEmitter(10.0f, 20.0f, type);
    EXPECT_FALSE(EnemyManager::I.emitters[0].bActive);
    EnemyManager::I.AddEmitter(10.0f, 20.0f, 3);
    EXPECT_TRUE(EnemyManager::I.emitters[0].bActive);
    // Type 3 translates to code 0. The emitter takes a slot like any other, but code 0 has no row
    // in Add, so its shots leave the list empty.
    EXPECT_EQ(EnemyManager::I.emitters[0].iType, 0);
    // Long enough for two full periods of 100 steps, with the emitter only 10 units away and so
    // within reach.
    for (int step = 0; step < 250; ++step)
        EnemyManager::I.UpdateEnemies(0.0f);
    EXPECT_TRUE(EnemyManager::I.actors.empty());
    EnemyManager::I.AddEmitter(10.0f, 20.0f, 7);
    // Type 7 goes to slot 1 because the emitter that makes nothing still holds slot 0.
    EXPECT_EQ(EnemyManager::I.emitters[1].iType, 55);
}

TEST_F(EnemyManagerUpdate, RemovesBelowMinus256InTheSameCall)
{
    ManagerScope scope;
    // The limit is strict: -256 stays and -256.5 goes. Code 62 suits this because an update leaves
    // its height alone; a falling kind would slip below the limit in the same call.
    Actor* stays = Spawn(62, 0.0f, -256.0f);
    // The result is dropped on purpose, since this actor is gone after the update. One doomed
    // actor sits between two survivors and another at the end of the list, so removal is tried in
    // both places.
    Spawn(62, 0.0f, -256.5f);
    Actor* middle = Spawn(62, 0.0f, 100.0f);
    Spawn(62, 0.0f, -1000.0f);
    EnemyManager::I.UpdateEnemies(0.0f);
    ASSERT_EQ(EnemyManager::I.actors.size(), 2u);
    EXPECT_EQ(EnemyManager::I.actors.front(), stays);
    EXPECT_EQ(EnemyManager::I.actors.back(), middle);
}

TEST_F(EnemyManagerUpdate, FarActorsStillUpdateButAreNotAnimated)
{
    ManagerScope scope;
    // 200 columns of 32 units reach to x 6400, so both Blobs stand inside the level.
    ScopedMainLayer level(200);
    Actor* nearBlob = Spawn(56, 1000.0f, 200.0f);
    Actor* farBlob = Spawn(56, 3000.0f, 200.0f);
    EnemyManager::I.UpdateEnemies(1000.0f);
    EnemyManager::I.AnimateEnemies();
    EXPECT_TRUE(nearBlob->bActive);
    EXPECT_FALSE(farBlob->bActive);
    // One step of falling takes 1 unit off the starting height of 200, although the Blob is 2000
    // units away and stays inactive.
    EXPECT_EQ(farBlob->fY, 199.0f) << "gravity runs far away too";
    EXPECT_NE(nearBlob->vertices[0].y, 0.0f);
    EXPECT_EQ(farBlob->vertices[0].y, 0.0f);
}
