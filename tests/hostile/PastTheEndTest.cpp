// Pack members whose directory entries reach past the end of the file, or that are too large to hold:
// absent to every reader and loader.
#include "HostileFiles.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "frame/sdlgl.h"
#include "game/GameDriver.h"

namespace {

const Bytes kPicture = MakeTga(4, 4, std::vector<Rgba>(16, Rgba{200, 100, 50, 255}), 32, true, false);

// The picture, then members that end one byte past it, start past it, or start far past it.
Bytes PastTheEndPack()
{
    const uint32_t size = static_cast<uint32_t>(kPicture.size());
    return PackBytes(4,
                     {{"exact.tga", size, 0},
                      {"over.tga", size + 1, 0},
                      {"beyond.tga", 18, size + 100},
                      {"last.tga", 1, size}},
                     kPicture);
}

using PastTheEnd = GLContextTest;

TEST_F(PastTheEnd, MembersReachingPastTheFileAreAbsentToEveryLoader)
{
    WriteFile("pics.pak", PastTheEndPack());
    PackManager pack;
    ASSERT_TRUE(pack.OpenPackFile("pics.pak"));
    // The control: a member that ends exactly at the end of the file is there and decodes.
    ASSERT_EQ(pack.GetSizeByName("exact.tga"), static_cast<int>(kPicture.size()));
    EXPECT_NE(loadTextureFromFP(pack.GetFPByName("exact.tga", true), pack.GetSizeByName("exact.tga"), 0, 0),
              0u);
    for (const char* name : {"over.tga", "beyond.tga", "last.tga"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(pack.GetSizeByName(name), -1);
        EXPECT_EQ(pack.GetFPByName(name, true), nullptr);
        EXPECT_EQ(pack.GetFPByName(name, false), nullptr);
        EXPECT_EQ(pack.GetDataByName(name), nullptr);
        const int index = pack.GetIndexByName(name);
        EXPECT_EQ(pack.GetDataByIndex(index), nullptr);
        EXPECT_EQ(pack.GetFPByIndex(index, false), nullptr);
        // As the game's loaders call it: the FILE and size from the pack, whatever they are.
        EXPECT_EQ(loadTextureFromFP(pack.GetFPByName(name, true), pack.GetSizeByName(name), 0, 0), 0u);
        EXPECT_EQ(loadTextureFromFP(pack.GetFPByName(name, true), pack.GetSizeByName(name), 256, 256), 0u);
    }
    pack.ClosePackFile();
}

// The game's own pictures: the one whole member loads, every one reaching past the end stays texture 0.
TEST(PastTheEndGame, PicturesPastTheEndLeaveTheirHandlesZero)
{
    char pattern[] = "/tmp/pelmo_hostile_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    ASSERT_EQ(chdir(pattern), 0);
    ASSERT_EQ(mkdir("Data", 0755), 0);
    const uint32_t size = static_cast<uint32_t>(kPicture.size());
    WriteFile("Data/Data5.pak", PackBytes(6,
                                          {{"life.tga", size, 0},
                                           {"text.tga", size + 1, 0},
                                           {"VictoryScreen.tga", size, 1},
                                           {"checkpoint.tga", size, size},
                                           {"background1.tga", 0x7fffffff, 0},
                                           {"background2.tga", size, 0xffffff00u}},
                                          kPicture));
    GameDriver game;
    EXPECT_NE(life, 0u);
    EXPECT_EQ(texText, 0u);
    EXPECT_EQ(texVictory, 0u);
    EXPECT_EQ(texCheck, 0u);
    EXPECT_EQ(bg, 0u);
    // The game goes on into play and draws with what it has.
    game.StartLevel(2, true);
    for (int i = 0; i < 50; ++i)
        game.Step(KEY_RIGHT, i % 10 == 0);
    EXPECT_EQ(bg, 0u) << "the night background";
    std::filesystem::remove_all(pattern);
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELMO_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PELMO_ADDRESS_SANITIZER 1
#endif

#ifndef PELMO_ADDRESS_SANITIZER
// Bytes of address space the process holds now.
long long AddressSpace()
{
    long long pages = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm && std::fscanf(statm, "%lld", &pages) != 1)
        pages = 0;
    if (statm)
        std::fclose(statm);
    return pages * sysconf(_SC_PAGESIZE);
}
#endif

TEST_F(PastTheEnd, MemberTooLargeToAllocateIsAbsentAndTheNextStillReads)
{
#ifdef PELMO_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    // A sparse file: the 512 MiB member is really there, only memory for it is not.
    const uint32_t big = 512u << 20;
    WriteFile("big.pak", PackBytes(2, {{"big.qlv", big, 0}, {"small.qlv", 2, big}}, {}));
    ASSERT_EQ(truncate("big.pak", 4 + 2 * 44 + static_cast<off_t>(big)), 0);
    FILE* fp = std::fopen("big.pak", "ab");
    ASSERT_NE(fp, nullptr);
    std::fputs("ok", fp);
    std::fclose(fp);

    // In a child, under an address-space limit of what it holds plus 256 MiB.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlim_t limit = static_cast<rlim_t>(AddressSpace() + (256ll << 20));
        const rlimit cap = {limit, limit};
        if (setrlimit(RLIMIT_AS, &cap) != 0)
            _exit(2);
        PackManager pack;
        if (!pack.OpenPackFile("big.pak"))
            _exit(3);
        if (pack.GetSizeByName("big.qlv") != static_cast<int>(big) ||
            pack.GetDataByName("big.qlv") != nullptr)
            _exit(4);
        const char* small = pack.GetDataByName("small.qlv");
        _exit(small && small[0] == 'o' && small[1] == 'k' ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "2: no limit, 3: no pack, 4: the big member was held, 5: no small one";
#endif
}

} // namespace
