// Stored data in a hostile working directory: "Data.qsv" that is a directory, or longer than a save.
#include "frame/FrameTestUtil.h"

#include <sys/stat.h>

#include "game/Brumfeld.h"

namespace {

using HostileStoredFile = TempDirTest;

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
    EXPECT_NE(access("Data.qsv.tmp", F_OK), 0) << "the failed save leaves no temporary file";
}

TEST_F(HostileStoredFile, LongerFileIsReadByItsFirstSixteenWords)
{
    iHiScore = 4321;
    iCheckPoint = 3;
    SaveStoredData();
    Bytes file = ReadFile("Data.qsv");
    ASSERT_EQ(file.size(), 64u);
    file.resize(64 * 1024, 0xee);
    WriteFile("Data.qsv", file);
    iHiScore = 0;
    iCheckPoint = 0;
    LoadStoredData();
    EXPECT_EQ(iHiScore, 4321);
    EXPECT_EQ(iCheckPoint, 3);
    // The next save writes a save of its own size again.
    SaveStoredData();
    EXPECT_EQ(ReadFile("Data.qsv").size(), 64u);
}

} // namespace
