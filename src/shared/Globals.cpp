// Definitions of the shared globals.
#include "shared/Globals.h"

Mix_Chunk* sndJump = nullptr;
Mix_Chunk* sndEnemy = nullptr;
Mix_Chunk* sndCannon = nullptr;
Mix_Chunk* sndWater = nullptr;
Mix_Chunk* sndHit = nullptr;
Mix_Chunk* sndCoin = nullptr;
Mix_Chunk* sndCheck = nullptr;
Mix_Chunk* sndLC = nullptr;
Mix_Chunk* sndSelect = nullptr;
Mix_Chunk* sndBack = nullptr;
Mix_Chunk* sndLevelCompleted = nullptr;
Mix_Chunk* sndGameOver = nullptr;
Mix_Chunk* sndGameWon = nullptr;

bool bLowRes = false;
bool bChangeLevel = false;

void (*pPlaySoundObserver)(Mix_Chunk* chunk) = nullptr;

int PlaySound(Mix_Chunk* chunk)
{
    if (pPlaySoundObserver)
        pPlaySoundObserver(chunk);
    // The mixer divides by its channel count when handed a chunk, which is 0 while audio is closed.
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (!chunk || Mix_QuerySpec(&frequency, &format, &channels) == 0)
        return -1;
    return Mix_PlayChannelTimed(-1, chunk, 0, -1);
}
