// The contact rules, on the standing player at (100, 64): top level 109, mid level 82, feet level 64.
#include <gtest/gtest.h>

#include <string>
#include "EnemyTestKit.h"

namespace {

using HitEnemy = ProgramStartTest;

// Start values for one actor, which Place writes over whatever the constructor chose. code is an
// object code as Add takes it, not the kind number that ends up in iType.
struct Placed {
    int code;
    float x;
    float y;
    int state;
    bool dead;
};

// One row of TableOfCases: the scene, the player's condition and what a single CheckCollision call
// must leave behind. The order of actors matters, because a touch can end the scan before later
// actors are tested. In playerState 0 stands, 1 falls and 2 rises; result is 5 for a stomp, 10 for
// a hurt and 0 otherwise. expectDead needs an entry for each actor, since the check indexes it by
// the actor's position.
struct ContactCase {
    const char* name;
    std::vector<Placed> actors;
    int playerState;
    bool flashing;
    int health;
    int result;
    int expectHealth;
    int expectScore;
    std::vector<bool> expectDead; // per actor after the call
};

const int blob = 56;
const int blob2 = 60;
const int bill = 58;
const int coin5 = 40;
const int coin10 = 41;
const int cocoa = 61;
const int spike = 62;

class Contact : public ProgramStartTest {
  protected:
    void SetUp() override
    {
        player.SetXY(100.0f, 64.0f);
        // The offsets put the probes at x 110 and 122, at heights 109 and 64. The body is also
        // probed at 82, which is 18 above the feet and not half the height.
        player.SetAABB(10, 45, 22, 45, 10, 0, 22, 0);
        player.iScore = 1000;
        bChangeLevel = false;
    }

    // Actors are placed by their own position (the manager's y less the tile it adds).
    std::vector<Actor*> Place(const std::vector<Placed>& placed)
    {
        std::vector<Actor*> made;
        for (const Placed& p : placed) {
            // Spawn adds 32 to y and Add takes the same 32 off again, so the actor stands exactly
            // at p.y. The manager's list keeps the actor; the returned pointers must not be used
            // after the next CleanUp.
            Actor* a = Spawn(p.code, p.x, p.y);
            a->iState = p.state;
            a->bDead = p.dead;
            // New actors start inactive and CheckCollision skips inactive ones. No UpdateEnemies
            // call runs here to activate them, so it is done by hand.
            a->bActive = true;
            made.push_back(a);
        }
        return made;
    }

    // Declared first, so it is built before the other members and destroyed after them: the
    // manager is empty before the level is installed and is emptied again last.
    ManagerScope scope;
    ScopedMainLayer level{20};
    SoundLog sounds;
    Actor player;
};

} // namespace

// Edges do not count as touching. A Blob's box starts 6 right of its position and is 20 by 20, so
// at (100, 50) it spans x 106 to 126 and y 50 to 70: the feet probes at 64 are inside, those at 82
// are not. At y 44 its top is exactly 64 and nothing touches. Spikes and Cocoa work the other way
// round: their own four points are tested against the player's box, x 110 to 122 and y 64 to 109.
TEST_F(Contact, TableOfCases)
{
    // name; actors (code, x, y, state, dead); player state, flashing, health;
    // result, health and score after, dead flag of each actor after
    // clang-format off
    const ContactCase cases[] = {
        {"feet in a Blob while falling: stomp",
         {{blob, 100, 50, 0, false}}, 1, false, 100, 5, 100, 1010, {true}},
        {"feet in a Blob while standing: hurt",
         {{blob, 100, 50, 0, false}}, 0, false, 100, 10, 75, 1000, {false}},
        {"feet in a Blob while rising: hurt",
         {{blob, 100, 50, 0, false}}, 2, false, 100, 10, 75, 1000, {false}},
        {"hurt is void while flashing",
         {{blob, 100, 50, 0, false}}, 0, true, 100, 0, 100, 1000, {false}},
        {"a stomp works while flashing",
         {{blob, 100, 50, 0, false}}, 1, true, 100, 5, 100, 1010, {true}},
        {"body before feet: mid level in a Blob while falling",
         {{blob, 100, 70, 0, false}}, 1, false, 100, 10, 75, 1000, {false}},
        {"Blob2 stomp points",
         {{blob2, 100, 50, 0, false}}, 1, false, 100, 5, 100, 1020, {true}},
        {"Bill damage",
         {{bill, 100, 50, 0, false}}, 0, false, 100, 10, 70, 1000, {false}},
        {"a dead Blob is not tested",
         {{blob, 100, 50, 0, true}}, 1, false, 100, 0, 100, 1000, {true}},
        {"feet on the Blob's top edge",
         {{blob, 100, 44, 0, false}}, 1, false, 100, 0, 100, 1000, {false}},
        {"top probes on the Blob's bottom edge",
         {{blob, 100, 109, 0, false}}, 0, false, 100, 0, 100, 1000, {false}},
        {"top probes just inside the Blob's bottom",
         {{blob, 100, 108.5f, 0, false}}, 0, false, 100, 10, 75, 1000, {false}},
        {"mid level at 82, not 86: Blob from 64 to 84",
         {{blob, 100, 64, 0, false}}, 1, false, 100, 10, 75, 1000, {false}},
        {"spike points on the player's bottom edge",
         {{spike, 100, 32, 0, false}}, 0, false, 100, 0, 100, 1000, {false}},
        {"spike points just above the player's bottom",
         {{spike, 100, 32.5f, 0, false}}, 0, false, 100, 10, 0, 1000, {false}},
        {"left feet probe on the Blob's right edge",
         {{blob, 84, 50, 0, false}}, 1, false, 100, 0, 100, 1000, {false}},
        {"right feet probe on the Blob's left edge",
         {{blob, 116, 50, 0, false}}, 1, false, 100, 0, 100, 1000, {false}},
        {"coin found by the mid-level probe",
         {{coin10, 100, 64, 0, false}}, 0, false, 50, 0, 60, 1000, {true}},
        {"coin overflow goes to the score",
         {{coin10, 100, 64, 0, false}}, 0, false, 98, 0, 100, 1008, {true}},
        {"a collected coin is not tested",
         {{coin10, 100, 64, 0, true}}, 0, false, 50, 0, 50, 1000, {true}},
        {"spike hurts while flashing",
         {{spike, 90, 40, 0, false}}, 0, true, 100, 10, 0, 1000, {false}},
        {"resting Cocoa ends the scan",
         {{cocoa, 100, 60, 0, false}, {blob, 100, 50, 0, false}}, 0, false, 100, 0, 100, 1000, {false, false}},
        {"dropping Cocoa hurts",
         {{cocoa, 100, 60, 1, false}}, 0, false, 100, 10, 70, 1000, {false}},
        {"dropping Cocoa is void while flashing",
         {{cocoa, 100, 60, 1, false}}, 0, true, 100, 0, 100, 1000, {false}},
        {"list order: a coin first is taken, the Blob not tested",
         {{coin5, 100, 64, 0, false}, {blob, 100, 50, 0, false}}, 1, false, 100, 0, 100, 1005, {true, false}},
        {"list order: the Blob first is stomped, the coin not tested",
         {{blob, 100, 50, 0, false}, {coin5, 100, 64, 0, false}}, 1, false, 100, 5, 100, 1010, {true, false}},
        {"out of reach",
         {{blob, 200, 50, 0, false}, {coin5, 0, 64, 0, false}}, 1, false, 100, 0, 100, 1000, {false, false}},
    };
    // clang-format on
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's ManagerScope spans the whole table, so without this the actors of earlier
        // rows would still be in the list and be scanned first.
        EnemyManager::I.CleanUp();
        std::vector<Actor*> actors = Place(c.actors);
        // A stomp lifts the player and the score carries over, so position and score are set again
        // for each row.
        player.SetXY(100.0f, 64.0f);
        player.iState = c.playerState;
        player.bFlashing = c.flashing;
        player.iHealth = c.health;
        player.iScore = 1000;
        EXPECT_EQ(EnemyManager::I.CheckCollision(&player), c.result);
        EXPECT_EQ(player.iHealth, c.expectHealth);
        // For the overflow row, 98 health plus a coin of 10 makes 108: health stops at 100 and the
        // remaining 8 turn the score into 1008.
        EXPECT_EQ(player.iScore, c.expectScore);
        for (size_t i = 0; i < actors.size(); ++i)
            EXPECT_EQ(actors[i]->bDead, c.expectDead[i]) << "actor " << i;
    }
}

TEST_F(Contact, StompDropsTheBlobLiftsThePlayerAndFloatsThePoints)
{
    Actor* b = Place({{blob, 100, 50, 0, false}})[0];
    player.iState = 1;
    EXPECT_EQ(EnemyManager::I.CheckCollision(&player), 5);
    // The stomped Blob is pushed down 24 units, from 50 to 26, and the player is raised 8, from 64
    // to 72.
    EXPECT_EQ(b->fY, 26.0f);
    EXPECT_EQ(player.fY, 72.0f);
    EXPECT_EQ(sounds.Count(sndEnemy), 1);
    EXPECT_EQ(FadeNumbers(), (std::vector<std::pair<int, bool>>{{10, false}}));
    EXPECT_EQ(EnemyManager::I.CheckCollision(&player), 0) << "not stomped twice";
}

TEST_F(Contact, HurtFloatsTheDamageWithAPercentSign)
{
    Place({{blob2, 100, 50, 0, false}});
    EXPECT_EQ(EnemyManager::I.CheckCollision(&player), 10);
    EXPECT_EQ(player.iHealth, 65);
    EXPECT_EQ(FadeNumbers(), (std::vector<std::pair<int, bool>>{{-35, true}}));
    EXPECT_TRUE(SoundLog::played().empty());
}

TEST_F(Contact, CoinHealsWithSoundAndPercentNumber)
{
    player.iHealth = 40;
    // Code 42 is the coin worth 50, so 40 health becomes 90 and nothing overflows into the score.
    // Its number carries the percent sign because it counts health, not points.
    Place({{coin5 + 2, 100, 64, 0, false}});
    EXPECT_EQ(EnemyManager::I.CheckCollision(&player), 0);
    EXPECT_EQ(player.iHealth, 90);
    EXPECT_EQ(sounds.Count(sndCoin), 1);
    EXPECT_EQ(FadeNumbers(), (std::vector<std::pair<int, bool>>{{50, true}}));
}

TEST_F(Contact, CheckpointMovesTheRespawnOnce)
{
    // The sign's box reaches from 8 to 56 right of its position, so x 98 to 146 here, and still
    // holds the player's probes after the later move to x 110.
    Actor* sign = Place({{45, 90, 64, 0, false}})[0];
    player.fCX = 820.0f;
    EXPECT_EQ(EnemyManager::I.CheckCollision(&player), 0);
    EXPECT_EQ(player.fCX, 100.0f);
    EXPECT_EQ(sign->iState, 2);
    EXPECT_EQ(sounds.Count(sndCheck), 1);
    EXPECT_EQ(FadeNumbers(), (std::vector<std::pair<int, bool>>{{100, false}}));
    // The floating 100 is for show: the score is not raised by it.
    EXPECT_EQ(player.iScore, 1000);

    // Touched again: no effect of its own, but the scan ends there and the overflow rule still runs.
    player.SetXY(110.0f, 64.0f);
    player.iHealth = 120;
    // The Blob would meet the feet, but it comes after the sign in the list and stays untested.
    // The 20 health above 100 still become 20 points.
    Place({{blob, 110, 50, 0, false}});
    EXPECT_EQ(EnemyManager::I.CheckCollision(&player), 0);
    EXPECT_EQ(player.fCX, 100.0f);
    EXPECT_EQ(sounds.Count(sndCheck), 1);
    EXPECT_EQ(player.iHealth, 100);
    EXPECT_EQ(player.iScore, 1020);
    EXPECT_FALSE(EnemyManager::I.actors.back()->bDead);
}

TEST_F(Contact, ExitSignEndsTheLevelAtEveryTouch)
{
    Actor* sign = Place({{44, 90, 64, 0, false}})[0];
    // Unlike the checkpoint, this sign keeps no used state: the flag, the sound and the number
    // come again at each touch. Nothing advances the floating numbers in between, so all three are
    // still active afterwards.
    for (int touch = 1; touch <= 3; ++touch) {
        bChangeLevel = false;
        EXPECT_EQ(EnemyManager::I.CheckCollision(&player), 0);
        EXPECT_TRUE(bChangeLevel);
        EXPECT_EQ(sounds.Count(sndLC), touch);
    }
    EXPECT_FALSE(sign->bDead);
    EXPECT_EQ(player.iScore, 1000);
    EXPECT_EQ(FadeNumbers().size(), 3u);
    EXPECT_EQ(FadeNumbers()[0], (std::pair<int, bool>{200, false}));
}

TEST_F(Contact, InactiveActorsAreSkipped)
{
    Actor* b = Place({{blob, 100, 50, 0, false}})[0];
    // The same placement costs a standing player 25 health when the Blob is active.
    b->bActive = false;
    EXPECT_EQ(EnemyManager::I.CheckCollision(&player), 0);
    EXPECT_EQ(player.iHealth, 100);
}

TEST_F(HitEnemy, DamageTableAndTheSpikeException)
{
    struct Case {
        int kind;
        int damage;
    };
    // Keyed by iType, not by object code: 20 is the Blob made by code 56. HitEnemy is called
    // directly, so no actor has to be placed.
    const Case cases[] = {{19, -50}, {20, -25}, {21, -25}, {22, -35}, {23, -30},
                          {24, -40}, {25, -20}, {26, -30}, {27, -100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Actor player;
        EXPECT_EQ(EnemyManager::I.HitEnemy(c.kind, &player), 10);
        EXPECT_EQ(player.iHealth, 100 + c.damage);
        player.bFlashing = true;
        // The second hit lands on a flashing player and is void except for kind 27. That one takes
        // another 100 and leaves health at -100, so HitEnemy does not stop at zero.
        EXPECT_EQ(EnemyManager::I.HitEnemy(c.kind, &player), c.kind == 27 ? 10 : 0);
        EXPECT_EQ(player.iHealth, 100 + (c.kind == 27 ? 2 : 1) * c.damage);
    }
    Actor player;
    // 51 is the kind of a coin.
    EXPECT_EQ(EnemyManager::I.HitEnemy(51, &player), 0) << "no damage row";
    EXPECT_EQ(player.iHealth, 100);
}

// Each stompable kind placed with the player's feet level (64) in the middle of its box.
TEST_F(Contact, StompPointsPerKind)
{
    struct Case {
        int code;
        int boxBottom;
        int boxTop;
        int points;
    };
    const Case cases[] = {{54, 12, 24, 50}, {55, 0, 20, 10}, {56, 0, 20, 10}, {57, 0, 28, 30},
                          {58, 10, 22, 15}, {59, 2, 25, 40}, {60, 0, 20, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EnemyManager::I.CleanUp();
        // FadeNumbers returns all active numbers, so those of the previous kind would break the
        // comparison at the end of the loop.
        NumberDraw::I.Clear();
        // Dividing as float keeps the half: for code 59, (2 + 25) / 2 is 13.5 and y is 50.5. The
        // tallest box, 28 units for code 57, then ends at 78, below the body probes at 82, which
        // would turn the stomp into a hurt.
        const float y = 64.0f - static_cast<float>(c.boxBottom + c.boxTop) / 2.0f;
        Actor* enemy = Place({{c.code, 100, y, 0, false}})[0];
        player.SetXY(100.0f, 64.0f);
        player.iState = 1;
        player.iScore = 0;
        EXPECT_EQ(EnemyManager::I.CheckCollision(&player), 5);
        EXPECT_EQ(player.iScore, c.points);
        EXPECT_TRUE(enemy->bDead);
        EXPECT_EQ(enemy->fY, y - 24.0f);
        EXPECT_EQ(FadeNumbers(), (std::vector<std::pair<int, bool>>{{c.points, false}}));
    }
}
