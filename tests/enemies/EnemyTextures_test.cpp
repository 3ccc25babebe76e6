// The enemy manager's sprite sheets in a real OpenGL context: loading, low-resolution sizes, rebinding
// and release.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <cstdint>
#include <string>
#include "EnemyTestKit.h"
#include "support/GlWindow.h"
#include "support/Packs.h"
#include "support/Tga.h"

namespace {

// This is not the slot order: coin actors use slot 2 and sign actors slot 3, while their sheets
// are entries 3 and 4 here.
const char* const sheets[5] = {"Enemy1.tga", "Enemy2.tga", "Enemy3.tga", "Coins.tga", "Signs.tga"};

// Asks the driver for the width of the base level, so it sees the size that was uploaded, not the
// one in the file. It needs a current context and leaves the texture bound.
GLint WidthOf(unsigned int texture)
{
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    return width;
}

class EnemyTextures : public GlWindowTest {
  protected:
    EnemyTextures() : GlWindowTest(64, 64, true) {}

    void TearDown() override
    {
        // Deleting textures needs a current context, so this comes before the base class tears
        // down. A test that has already released them is unaffected, as a second release does
        // nothing.
        EnemyManager::I.ReleaseTextures();
        GlWindowTest::TearDown();
    }

    // Every sheet but the skipped one, 32 x 32, each of its own grey.
    static void MakePack(const char* skipped)
    {
        PackMembers members;
        for (int i = 0; i < 5; ++i) {
            // A null argument skips nothing; testing it first keeps it out of the string
            // comparison.
            if (skipped && std::string(sheets[i]) == skipped)
                continue;
            const uint32_t shade = 40u * static_cast<uint32_t>(i);
            // The multiplication copies the shade into three colour bytes under a full alpha byte:
            // sheet 1 has shade 40, hex 28, and becomes FF282828. The largest shade is 160, so no
            // byte carries into the next.
            members.push_back(
                {sheets[i], MakeTga32(32, 32, [=](int, int) { return 0xFF000000u | shade * 0x010101u; })});
        }
        WritePackWithWriter("Data/Data4.pak", members);
    }
};

} // namespace

TEST_F(EnemyTextures, LoadingRebindsEveryListedActor)
{
    MakePack(nullptr);
    ManagerScope scope;
    struct Case {
        int code;
        int slot;
    };
    const Case cases[] = {{40, 2}, {43, 2}, {44, 3}, {45, 3}, {54, 4}, {55, 0}, {56, 0},
                          {57, 0}, {58, 1}, {59, 0}, {60, 0}, {61, 0}, {62, 1}};
    // The actors are made while all slots are still zero, so a correct handle afterwards can only
    // come from the rebinding in LoadTextures.
    for (const Case& c : cases)
        EnemyManager::I.Add(0.0f, 0.0f, c.code);
    Actor* stranger = new Actor; // a kind no row knows
    // An impossible handle shows that an unknown kind is reset to 0 and not merely left alone.
    stranger->texSprite = 999;
    EnemyManager::I.actors.push_back(stranger);

    EnemyManager::I.LoadTextures();
    const unsigned int* tex = EnemyManager::I.texActors;
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_NE(tex[slot], 0u) << "slot " << slot;
        EXPECT_EQ(WidthOf(tex[slot]), 32) << "own size without low resolution";
        for (int other = 0; other < slot; ++other)
            EXPECT_NE(tex[slot], tex[other]);
    }
    for (int slot = 5; slot < 8; ++slot)
        EXPECT_EQ(tex[slot], 0u);
    // The list keeps creation order, so it can be walked in step with cases; the stranger comes
    // last.
    auto it = EnemyManager::I.actors.begin();
    for (const Case& c : cases) {
        EXPECT_EQ((*it)->texSprite, tex[c.slot]) << "code " << c.code;
        ++it;
    }
    EXPECT_EQ(stranger->texSprite, 0u);

    // Released: the slots are zero, the actors keep their handles until the next load; twice is harmless.
    const unsigned int oldCoin = tex[2];
    EnemyManager::I.ReleaseTextures();
    EnemyManager::I.ReleaseTextures();
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ(tex[slot], 0u);
    EXPECT_EQ(glIsTexture(oldCoin), GL_FALSE);
    EXPECT_EQ(EnemyManager::I.actors.front()->texSprite, oldCoin);
    EnemyManager::I.Add(0.0f, 0.0f, 41);
    EXPECT_EQ(EnemyManager::I.actors.back()->texSprite, 0u) << "Add takes the current slot";
    EnemyManager::I.LoadTextures();
    EXPECT_EQ(EnemyManager::I.actors.front()->texSprite, tex[2]);
    EXPECT_EQ(EnemyManager::I.actors.back()->texSprite, tex[2]);
}

TEST_F(EnemyTextures, LowResolutionSizesPerSheet)
{
    MakePack(nullptr);
    bLowRes = true;
    EnemyManager::I.LoadTextures();
    const unsigned int* tex = EnemyManager::I.texActors;
    // The sheets in the pack are 32 wide, so these widths are fixed per sheet and may enlarge the
    // source.
    EXPECT_EQ(WidthOf(tex[0]), 256);
    EXPECT_EQ(WidthOf(tex[1]), 64);
    EXPECT_EQ(WidthOf(tex[4]), 64);
    EXPECT_EQ(WidthOf(tex[2]), 64);
    EXPECT_EQ(WidthOf(tex[3]), 128);
}

TEST_F(EnemyTextures, AMissingSheetLeavesOnlyItsSlotEmpty)
{
    // The failing sheet belongs to slot 0, and the other slots show that loading carries on after
    // it.
    MakePack("Enemy1.tga");
    EnemyManager::I.LoadTextures();
    EXPECT_EQ(EnemyManager::I.texActors[0], 0u);
    for (int slot = 1; slot < 5; ++slot)
        EXPECT_NE(EnemyManager::I.texActors[slot], 0u) << "slot " << slot;
}

TEST_F(EnemyTextures, AMissingPackLeavesEverySlotEmpty)
{
    // No MakePack call comes first, so there is no pack to open.
    EnemyManager::I.LoadTextures();
    for (unsigned int t : EnemyManager::I.texActors)
        EXPECT_EQ(t, 0u);
}
