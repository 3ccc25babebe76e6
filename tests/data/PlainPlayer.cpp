// The first level as a new user plays it: right held, no run, and a full jump at every pit, wall or enemy
// ahead. Such a player must finish it without losing a life.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GamePlayTest.h"
#include "enemies/EnemyManager.h"
#include "game/Brumfeld.h"
#include "game/GameDriver.h"
#include "shared/ActorKinds.h"
#include "shared/LevelFormat.h"
#include "world/Player.h"
#include "world/WorldMap.h"

namespace {

const int kFullJumpSteps = 12;  // a full jump needs up held for 10 steps or more
const float kLookAhead = 64.0f; // two tiles
const float kWalk = 4.0f;       // units per step
// The standing player's box (probe offsets): feet from x + 10 to x + 22, head at y + 45.
const float kFront = 22.0f;
const float kHead = 45.0f;

bool IsGround(int code)
{
    return IsSolidTile(code) || IsPlatformTile(code);
}

// Judges, each step, what a player sees: the tiles in front of its feet and body, and the enemies there.
class PlainPlayer {
  public:
    unsigned Keys()
    {
        if (held_ > 0 && held_ < kFullJumpSteps) {
            ++held_;
            return KEY_RIGHT | KEY_UP;
        }
        held_ = 0;
        if (Player::I.bStanding && (GroundEnds() || WallAhead() || EnemyAhead())) {
            held_ = 1;
            return KEY_RIGHT | KEY_UP;
        }
        return KEY_RIGHT;
    }

  private:
    // Nothing to stand on, at any depth, somewhere in the two tiles in front of the feet.
    static bool GroundEnds()
    {
        const Player& p = Player::I;
        for (float d = 0.0f; d <= kLookAhead; d += 8.0f)
            if (!GroundBelow(TileColumn(p.fX + kFront + d), TileRow(p.fY - 1.0f)))
                return true;
        return false;
    }

    static bool GroundBelow(int column, int row)
    {
        for (int r = row; r >= 0; --r)
            if (IsGround(WorldMap::I.GetTile(column, r)))
                return true;
        return false;
    }

    // A solid tile at the height of the body, less than two tiles in front of it.
    static bool WallAhead()
    {
        const Player& p = Player::I;
        for (float d = 0.0f; d <= kLookAhead; d += 8.0f)
            for (int r = TileRow(p.fY + 1.0f); r <= TileRow(p.fY + kHead - 1.0f); ++r)
                if (IsSolidTile(WorldMap::I.GetTile(TileColumn(p.fX + kFront + d), r)))
                    return true;
        return false;
    }

    // A live enemy whose box reaches into the two tiles in front of the body, at its height.
    static bool EnemyAhead()
    {
        const Player& p = Player::I;
        const float front = p.fX + kFront;
        for (const Actor* a : EnemyManager::I.actors) {
            if (a->iType < KIND_PARROT || a->iType > KIND_SPIKEY || !a->bActive || a->bDead)
                continue;
            float left = a->aabb[0].x, right = left, bottom = a->aabb[0].y, top = bottom;
            for (const ProbePoint& q : a->aabb) {
                left = std::min(left, static_cast<float>(q.x));
                right = std::max(right, static_cast<float>(q.x));
                bottom = std::min(bottom, static_cast<float>(q.y));
                top = std::max(top, static_cast<float>(q.y));
            }
            if (a->fX + right > front && a->fX + left < front + kLookAhead && a->fY + bottom < p.fY + kHead &&
                a->fY + top > p.fY)
                return true;
        }
        return false;
    }

    int held_ = 0; // steps of the current jump with up held
};

using FirstLevel = GamePlayTest;

TEST_F(FirstLevel, PlainPlayerFinishesWithoutLosingALife)
{
    GameDriver game;
    game.Step();
    game.StartLevel(0, true);
    ASSERT_EQ(iGameState, STATE_PLAY);
    const int lives = Player::I.iLives;
    // Walking the level's whole width three times over is more than any honest way through takes.
    const int maxSteps = 3 * 32 * WorldMap::I.iWidth / static_cast<int>(kWalk);
    PlainPlayer player;
    std::string deaths; // where each life was lost, to show what went wrong
    int step = 0;
    for (; step < maxSteps && iGameState == STATE_PLAY; ++step) {
        const int livesBefore = Player::I.iLives;
        const float x = Player::I.fX;
        game.Step(player.Keys());
        if (Player::I.iLives < livesBefore)
            deaths += " x " + std::to_string(static_cast<int>(x)) + " at step " + std::to_string(step) + ";";
        if (iNextState == NEXT_LEVEL_COMPLETED)
            break;
    }
    EXPECT_EQ(iNextState, NEXT_LEVEL_COMPLETED)
        << "after " << step << " steps the player is at (" << Player::I.fX << ", " << Player::I.fY << ") of "
        << 32 * WorldMap::I.iWidth;
    EXPECT_EQ(Player::I.iLives, lives) << "lives lost at" << deaths;
}

} // namespace
