// The exit sign and the checkpoint sign, told apart by the kind id.
#include "enemies/Signs.h"

#include "shared/ActorKinds.h"

Signs::Signs() = default;

// A sign never moves; the contact rules set the checkpoint's state.
void Signs::Update() {}

void Signs::Animation()
{
    // Exit: top left. Checkpoint: bottom left until touched (state 2), then bottom right.
    const bool exitSign = iType == KIND_EXIT_SIGN;
    const float uL = (exitSign || iState == 0) ? 0.0f : 0.5f;
    const float vT = exitSign ? 0.0f : 0.5f;
    // Drawn 4 units below its position.
    const float yB = fY - 4.0f;
    BuildSprite(fX, fX + 64.0f, yB, yB + 64.0f, uL, uL + 0.5f, vT, vT + 0.5f, 0xFFFFFFFFu, false);
}
