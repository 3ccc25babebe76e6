// The enemy manager's sprite sheets in a real OpenGL context: loading, low-resolution sizes, rebinding
// and release.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include "EnemyTestKit.h"
#include "SDL.h"
#include "frame/PackManager.h"

namespace {

const char* const sheets[5] = {"Enemy1.tga", "Enemy2.tga", "Enemy3.tga", "Coins.tga", "Signs.tga"};

// An uncompressed 32-bit TGA of one colour.
void WriteTga(const char* name, int side, unsigned char shade)
{
    unsigned char header[18] = {0, 0, 2};
    header[12] = static_cast<unsigned char>(side);
    header[14] = static_cast<unsigned char>(side);
    header[16] = 32;
    header[17] = 8;
    FILE* f = fopen(name, "wb");
    ASSERT_NE(f, nullptr);
    fwrite(header, 1, sizeof(header), f);
    for (int i = 0; i < side * side; ++i) {
        const unsigned char pixel[4] = {shade, shade, shade, 255};
        fwrite(pixel, 1, sizeof(pixel), f);
    }
    fclose(f);
}

GLint WidthOf(unsigned int texture)
{
    GLint width = 0;
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    return width;
}

class EnemyTextures : public testing::Test {
  protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/pelmo_enemies_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(chdir(pattern), 0);
        std::filesystem::create_directory("Data");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_NE(SDL_SetVideoMode(64, 64, 0, SDL_OPENGL), nullptr) << SDL_GetError();
    }
    void TearDown() override
    {
        EnemyManager::I.ReleaseTextures();
        EnemyManager::I.CleanUp();
        SDL_Quit();
        bLowRes = false;
        if (chdir("/") == 0)
            std::filesystem::remove_all(dir);
    }

    // Every sheet but the skipped one, 32 x 32.
    static void MakePack(const char* skipped)
    {
        PackManager& pack = PackManager::I;
        pack.CreateNewPackFile();
        for (int i = 0; i < 5; ++i) {
            if (skipped && std::string(sheets[i]) == skipped)
                continue;
            WriteTga(sheets[i], 32, static_cast<unsigned char>(40 * i));
            ASSERT_TRUE(pack.AddFile(sheets[i]));
        }
        ASSERT_TRUE(pack.ProcessPackFile("Data/Data4.pak"));
    }

    std::string dir;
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
    for (const Case& c : cases)
        EnemyManager::I.Add(0.0f, 0.0f, c.code);
    Actor* stranger = new Actor; // a kind no row knows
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
    EXPECT_EQ(WidthOf(tex[0]), 256);
    EXPECT_EQ(WidthOf(tex[1]), 64);
    EXPECT_EQ(WidthOf(tex[4]), 64);
    EXPECT_EQ(WidthOf(tex[2]), 64);
    EXPECT_EQ(WidthOf(tex[3]), 128);
}

TEST_F(EnemyTextures, AMissingSheetLeavesOnlyItsSlotEmpty)
{
    MakePack("Enemy1.tga");
    EnemyManager::I.LoadTextures();
    EXPECT_EQ(EnemyManager::I.texActors[0], 0u);
    for (int slot = 1; slot < 5; ++slot)
        EXPECT_NE(EnemyManager::I.texActors[slot], 0u) << "slot " << slot;
}

TEST_F(EnemyTextures, AMissingPackLeavesEverySlotEmpty)
{
    EnemyManager::I.LoadTextures();
    for (unsigned int t : EnemyManager::I.texActors)
        EXPECT_EQ(t, 0u);
}
