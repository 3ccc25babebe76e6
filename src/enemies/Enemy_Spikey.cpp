// The spike: never moves and always hurts.
#include "enemies/Enemy_Spikey.h"

// No gravity: it stays where it was placed, also with nothing beneath it.
void Enemy_Spikey::Update() {}

void Enemy_Spikey::Animation()
{
    // The right half of its sheet below a margin, 64 units high.
    BuildSprite(fX, fX + 32.0f, fY, fY + 64.0f, 0.5f, 1.0f, 0.02f, 1.0f, 0xFFFFFFFFu, false);
}
