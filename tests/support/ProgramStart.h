// The game's singletons and globals back as a fresh process holds them: a test program runs many tests in
// one process, and each must start where the game starts, whatever ran before it.
#pragma once

#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "SDL.h"
#include "SDL_mixer.h"
#include "enemies/EnemyManager.h"
#include "frame/PackManager.h"
#include "game/Brumfeld.h"
#include "hud/Menu.h"
#include "hud/NumberDraw.h"
#include "shared/Globals.h"
#include "world/Player.h"
#include "world/WorldMap.h"

// Destroyed and built again in place: copying is deleted, and a new field needs no line here.
template <typename Singleton> void Renew(Singleton& singleton)
{
    singleton.~Singleton();
    new (&singleton) Singleton();
}

// Call with no GL window open: the textures still named belong to a closed window, and deleting them
// without a current context does nothing.
inline void RestoreProgramStart()
{
    // The mixer counts its openings and SDL_Quit leaves that count alone, so it is closed as often as opened.
    while (Mix_QuerySpec(nullptr, nullptr, nullptr) != 0)
        Mix_CloseAudio();
    SDL_Quit();
    ResetGameGlobals();
    WorldMap::I.Release3DStuff(); // the one thing its destructor keeps
    Renew(WorldMap::I);
    Renew(Player::I);
    Renew(EnemyManager::I);
    Renew(NumberDraw::I);
    Renew(Menua::I);
    Renew(PackManager::I);
    bLowRes = false;
    bChangeLevel = false;
    pPlaySoundObserver = nullptr;
    lastRunRight = false;
    // The game never seeds rand(), so it starts as seeded with 1.
    srand(1);
}

// A test that starts from the program's start and leaves the process so for the next one. Done in the
// constructor and destructor, so that a fixture's members set up after the restore and are gone before
// the last one.
class ProgramStartTest : public ::testing::Test {
  protected:
    ProgramStartTest() { RestoreProgramStart(); }
    ~ProgramStartTest() override { RestoreProgramStart(); }
};
