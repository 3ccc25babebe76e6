// Globals shared by every subsystem: the sound chunks, the low-resolution flag and the level-end flag.
#pragma once

#include "SDL_mixer.h"

// Loaded once by the game application, played by the world, the HUD, the enemies and the game.
// The game application owns them; a null chunk plays nothing.
extern Mix_Chunk* sndJump;
extern Mix_Chunk* sndEnemy;
extern Mix_Chunk* sndCannon;
extern Mix_Chunk* sndWater;
extern Mix_Chunk* sndHit;
extern Mix_Chunk* sndCoin;
extern Mix_Chunk* sndCheck;
extern Mix_Chunk* sndLC;
extern Mix_Chunk* sndSelect;
extern Mix_Chunk* sndBack;
extern Mix_Chunk* sndLevelCompleted;
extern Mix_Chunk* sndGameOver;
extern Mix_Chunk* sndGameWon;

// Set from the command line ("-l"); read by every texture loader but the menu's.
extern bool bLowRes;

// Set by the exit sign's contact rule, consumed by the step of play in the same step.
extern bool bChangeLevel;

// Plays a chunk once on the first free mixer channel, with no time limit; returns the channel or -1.
int PlaySound(Mix_Chunk* chunk);

// Test seam: when set, called with every chunk handed to PlaySound (null chunks included).
extern void (*pPlaySoundObserver)(Mix_Chunk* chunk);
