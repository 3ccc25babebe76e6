// The player character: one step of control and physics, its sprite and its two sprite sheets.
#include "world/Player.h"

#include "frame/Log.h"
#include "frame/PackManager.h"
#include "frame/sdlgl.h"
#include "shared/Globals.h"
#include "world/WorldMap.h"

Player Player::I;
bool lastRunRight = false;

namespace {

constexpr float kJumpSpeed = -9.1f;
constexpr float kSuperJumpSpeed = -13.1f;
constexpr int kJumpHold = 10;
constexpr int kFlashSteps = 64;
constexpr int kDuckSteps = 8;

// Standing frame for each group of four walk frames once no direction is given; -1 keeps the frame.
const int kStandFrame[9] = {4, -1, 4, 20, 20, -1, 20, 4, -1};
static_assert(sizeof(kStandFrame) / sizeof(kStandFrame[0]) == 9, "walk frames 0 to 35 in groups of four");

} // namespace

Player::Player() = default;

Player::~Player() = default;

void Player::PlayerAction(int action)
{
    iActions += action;
}

bool Player::Given(int action) const
{
    return (iActions & action) != 0;
}

void Player::Update()
{
    CountDownTimers();
    float dx = 0.0f;
    // A ducking step has no horizontal input and cannot start a jump.
    if (!Duck()) {
        RunBoost(dx);
        Walk(dx);
        StartJump();
    }
    EndHeldJump();
    ApplyGravity();
    MoveX(dx);
    const bool wasInWater = bInWater;
    const int r = MoveY(-fVSpeed);
    if (bInWater != wasInWater)
        PlaySound(sndWater);
    SetVerticalState(r);
    iActions = 0;
    iState = iVState;
}

void Player::CountDownTimers()
{
    if (iFlashTimer > 0)
        --iFlashTimer;
    if (iSuperJump > 0)
        --iSuperJump;
    bFlashing = iFlashTimer > 0;
}

bool Player::Duck()
{
    if (!(Given(ACTION_DUCK) && bStanding)) {
        bDucking = false;
        iDuckTimer = 0;
        SetAABB(10, 45, 22, 45, 10, 0, 22, 0);
        return false;
    }
    bDucking = true;
    if (iDuckTimer == 0)
        iDuckTimer = kDuckSteps;
    else if (iDuckTimer > 1)
        --iDuckTimer;
    // The low box comes only once the duck animation is nearly down.
    if (iDuckTimer <= 2)
        SetAABB(10, 30, 22, 30, 10, 0, 22, 0);
    return true;
}

void Player::RunBoost(float& dx)
{
    if (Given(ACTION_RUN) && (Given(ACTION_RIGHT) || Given(ACTION_LEFT))) {
        fRunBoost = static_cast<float>(static_cast<double>(fRunBoost) + 0.05);
        if (fRunBoost > 2.0f)
            fRunBoost = 2.0f;
        lastRunRight = Given(ACTION_RIGHT);
        return;
    }
    fRunBoost = static_cast<float>(static_cast<double>(fRunBoost) - 0.1);
    if (fRunBoost < 0.0f)
        fRunBoost = 0.0f;
    // The slide keeps the direction of the last run, whatever the player walks now.
    if (fRunBoost > 0.0f)
        dx += lastRunRight ? fRunBoost : -fRunBoost;
}

void Player::Walk(float& dx)
{
    const bool run = Given(ACTION_RUN);
    const float speed = (run ? fRunBoost + 4.0f : 4.0f) - (bInWater ? 4.0f : 0.0f);
    const bool right = Given(ACTION_RIGHT);
    const bool left = Given(ACTION_LEFT);
    if (right) {
        dx += speed;
        AdvanceWalkFrame(run);
    }
    if (left) {
        dx -= speed;
        AdvanceWalkFrame(run);
    }
    if (right || left)
        return;
    if (iWalkFrame >= 0 && iWalkFrame < 36 && kStandFrame[iWalkFrame / 4] >= 0)
        iWalkFrame = kStandFrame[iWalkFrame / 4];
    bWalking = 0;
}

void Player::AdvanceWalkFrame(bool run)
{
    iWalkFrame = (iWalkFrame + 1 + (run ? 1 : 0)) % 32;
    // The first walking step jumps ahead into the stride; not wrapped, so 32 to 35 last one step.
    if (bWalking == 0)
        iWalkFrame += 4;
    bWalking = 1;
}

void Player::StartJump()
{
    const bool start = Given(ACTION_JUMP) && fVSpeed == 0.0f && bJumpReady;
    if (!start && !(bJumping && iJumpHold > 0))
        return;
    // Only a jump from the ground sounds; a held jump or a bounce goes on silently.
    if (!bJumping)
        PlaySound(sndJump);
    fVSpeed = iSuperJump > 0 ? kSuperJumpSpeed : kJumpSpeed;
    bJumping = true;
    bJumpReady = false;
    --iJumpHold;
}

void Player::EndHeldJump()
{
    if (iJumpHold == 0 || !Given(ACTION_JUMP)) {
        bJumping = false;
        iJumpHold = kJumpHold;
    }
}

void Player::ApplyGravity()
{
    fVSpeed += bInWater ? 0.3f : 1.0f;
    if (fVSpeed >= 32.0f)
        fVSpeed = 31.0f;
    if (bInWater && fVSpeed >= 2.0f)
        fVSpeed = 1.9f;
}

void Player::SetVerticalState(int r)
{
    iVState = 0;
    if (r == -1 && fVSpeed > 0.0f)
        iVState = 1;
    else if (r == -1 && fVSpeed < 0.0f)
        iVState = 2;
    bStanding = false;
    if (r == 0 || r == 1) {
        // Head bump: the jump is over at once and the player counts as falling for this step.
        fVSpeed = 0.0f;
        bJumping = false;
        bJumpReady = false;
        iJumpHold = kJumpHold;
        iVState = 1;
    } else if (r == 2 || r == 3) {
        // A new jump needs the key released for a step on the ground.
        fVSpeed = 0.0f;
        bJumpReady = !Given(ACTION_JUMP);
        bStanding = true;
    }
}

int Player::MoveX(float dx)
{
    // Two mid-height probes catch walls whose solid tiles lie between the feet and the head.
    const int mid = (aabb[0].y + aabb[2].y) / 2;
    const ProbePoint probes[6] = {aabb[0], aabb[1], aabb[2], aabb[3], {aabb[0].x, mid}, {aabb[1].x, mid}};
    return MoveXProbes(dx, probes, 6);
}

void Player::Animation()
{
    const uint32_t colour = FlashColour();
    int column = (iWalkFrame / 4) % 4;
    int row = iWalkFrame > 15 ? 1 : 0;
    if (iVState == 1) {
        column = 3;
        row = 1;
    }
    if (iVState == 2) {
        column = 0;
        row = 0;
    }
    if (bDucking) {
        // The ducking sheet: its top row, one cell per three steps of the duck timer.
        column = 2 - iDuckTimer / 3;
        row = 0;
    }
    const float uL = column * 0.25f;
    const float vT = row * 0.5f;
    const float yB = fY - 3.0f;
    BuildSprite(fX, fX + 32.0f, yB, yB + 64.0f, uL, uL + 0.25f, vT, vT + 0.5f, colour, !bFacingRight);
}

uint32_t Player::FlashColour()
{
    if (iFlashTimer == 0)
        return 0xFFFFFFFFu;
    iFlashPhase += (iFlashTimer % 8 > 3) ? 2 : -2;
    // The low three bits of the phase become the alpha's top three bits, inverted.
    return ~(static_cast<uint32_t>(iFlashPhase) << 29);
}

int Player::Render()
{
    DrawQuad(bDucking ? texSprite2 : texSprite);
    return 1;
}

void Player::Flash()
{
    PlaySound(sndHit);
    bFlashing = true;
    iFlashTimer = kFlashSteps;
    iFlashPhase = 0;
}

void Player::ForceJump()
{
    iSuperJump = 4;
    fVSpeed = kSuperJumpSpeed;
    fY -= 2.0f;
    bJumping = true;
    iJumpHold = 12;
}

void Player::Reset()
{
    bInWater = false;
    bFacingRight = true;
}

void Player::SetXY_CXCY(float x, float y)
{
    fCX = x;
    fCY = y;
    SetXY(x, y);
}

void Player::LoadTextures()
{
    const int size = bLowRes ? 256 : 0;
    PackManager* pack = PackManager::Instance();
    pack->OpenPackFile("Data/Data6.pak");
    texSprite = loadTextureFromPack("player.tga", size);
    texSprite2 = loadTextureFromPack("player2.tga", size);
    pack->ClosePackFile();
    if (texSprite && texSprite2)
        LOG("DEBUG: Player's Textures Loaded\n");
    else
        LOG("DEBUG: ERROR! Player's Textures Not Loaded\n");
}

void Player::ReleaseTextures()
{
    releaseTexture(texSprite);
    releaseTexture(texSprite2);
}
