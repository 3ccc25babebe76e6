// Stored data in a hostile working directory: "Data.qsv" that is a directory, a link or longer than a
// save, a leftover temporary, and a folder the player may not write.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "TestFiles.h"
#include "game/Brumfeld.h"

namespace {

using HostileStoredFile = GameTest;

const uid_t NOBODY = 65534;

TEST_F(HostileStoredFile, DirectoryInThePlaceOfTheFileIsNeitherReadNorReplaced)
{
    ASSERT_EQ(mkdir("Data.qsv", 0755), 0);
    WriteFile("Data.qsv/inside", ToBytes("kept"));
    iHiScore = 321;
    iCheckPoint = 2;
    LoadStoredData();
    EXPECT_EQ(iHiScore, 321);
    EXPECT_EQ(iCheckPoint, 2);
    SaveStoredData();
    struct stat st = {};
    ASSERT_EQ(stat("Data.qsv", &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(ReadFile("Data.qsv/inside"), ToBytes("kept"));
    EXPECT_EQ(NamesBesideData("."), std::set<std::string>{"Data.qsv"}) << "the failed save leaves nothing";
}

TEST_F(HostileStoredFile, LongerFileIsReadByItsFirstSixteenWords)
{
    EXPECT_TRUE(SavedAndLoaded(4321, 3, [](Bytes& file) {
        ASSERT_EQ(file.size(), 64u);
        file.resize(64 * 1024, 0xee);
    }));
    // The next save writes a save of its own size again.
    SaveStoredData();
    EXPECT_EQ(ReadFile("Data.qsv").size(), 64u);
}

TEST_F(HostileStoredFile, LeftoverTemporaryDirectoryNoLongerBlocksSaving)
{
    // What an earlier version's interrupted save, or anyone, may leave: each save takes a fresh name.
    ASSERT_EQ(mkdir("Data.qsv.tmp", 0755), 0);
    WriteFile("Data.qsv.tmp/keep", ToBytes("kept"));
    for (int32_t score : {1234, 5678})
        EXPECT_TRUE(SavedAndLoaded(score, 1)) << score;
    EXPECT_EQ(ReadFile("Data.qsv.tmp/keep"), ToBytes("kept"));
    EXPECT_EQ(NamesBesideData("."), (std::set<std::string>{"Data.qsv", "Data.qsv.tmp"}));
}

TEST_F(HostileStoredFile, LinkStaysAndTheFileItPointsToTakesTheSave)
{
    const struct {
        const char* what;
        std::string link;   // what Data.qsv points to
        const char* target; // the file that takes the save
        bool before;        // the target holds an old save
    } cases[] = {
        {"relative", "saves/pelmo.qsv", "saves/pelmo.qsv", true},
        {"absolute", dir + "/saves/pelmo.qsv", "saves/pelmo.qsv", true},
        {"pointing at nothing yet", "saves/pelmo.qsv", "saves/pelmo.qsv", false},
        {"to a link", "saves/link.qsv", "saves/deeper/pelmo.qsv", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("saves");
        std::filesystem::remove("Data.qsv");
        std::filesystem::create_directories("saves/deeper");
        ASSERT_EQ(symlink("deeper/pelmo.qsv", "saves/link.qsv"), 0);
        ASSERT_EQ(symlink(c.link.c_str(), "Data.qsv"), 0);
        if (c.before)
            WriteFile(c.target, Bytes(64, 0));
        EXPECT_TRUE(SavedAndLoaded(2468, 2));
        EXPECT_EQ(ReadFile(c.target).size(), 64u);
        EXPECT_EQ(std::filesystem::read_symlink("Data.qsv").string(), c.link) << "the link is kept";
        EXPECT_EQ(NamesBesideData("."), (std::set<std::string>{"Data.qsv", "saves"}));
        EXPECT_EQ(NamesBesideData("saves/deeper").size(), c.target == std::string("saves/deeper/pelmo.qsv"))
            << "no temporary left beside the target";
    }
}

// A shared install: the folder is root's and closed to the player, the save in it is the player's own.
// The player is nobody, in a child process; its exit code is the verdict.
TEST_F(HostileStoredFile, FolderThePlayerCannotWriteTakesTheSaveInPlace)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to play another user";
    ASSERT_EQ(chmod(".", 0755), 0);
    // Longer than a save, so the save in place must also cut it to its own size.
    WriteFile("Data.qsv", Bytes(100, 0xee));
    ASSERT_EQ(chown("Data.qsv", NOBODY, NOBODY), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0)
            _exit(10);
        if (access(".", W_OK) == 0 || access("Data.qsv", W_OK) != 0)
            _exit(11);
        iHiScore = 4321;
        iCheckPoint = 3;
        SaveStoredData();
        _exit(0);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "10: cannot become nobody, 11: the folder is not as it should be";
    EXPECT_EQ(ReadFile("Data.qsv").size(), 64u);
    LoadStoredData();
    EXPECT_EQ(iHiScore, 4321);
    EXPECT_EQ(iCheckPoint, 3);
    struct stat st = {};
    ASSERT_EQ(stat("Data.qsv", &st), 0);
    EXPECT_EQ(st.st_uid, NOBODY) << "still the player's";
    EXPECT_EQ(NamesBesideData("."), std::set<std::string>{"Data.qsv"});
}

} // namespace
