// Pack archives: the writer's exact bytes and report, and a reader that stays inside whatever the file holds.
#include "FrameTestUtil.h"

#include <climits>
#include <sys/stat.h>

#include "frame/PackManager.h"

namespace {

// Checks the pack archive class both ways, writing archives from loose files and reading archives
// whose bytes the tests lay out by hand. Writing goes CreateNewPackFile, AddFile for each source,
// then ProcessPackFile, which goes back to the sources by their recorded names. Reading goes
// OpenPackFile, then lookups by name or index, until ClosePackFile or another open. Both
// directions share one directory and one FILE inside the object, so a test that writes and then
// reads sees the same fields change hands. Damaged archives are made by cutting or misstating the
// bytes PackBytes returns, and a lookup must then answer absent.
class PackManagerTest : public TempDirTest {
  protected:
    // The pack is closed before the base fixture tears down, so its FILE is no longer open at that
    // point.
    void TearDown() override
    {
        pack.ClosePackFile();
        TempDirTest::TearDown();
    }

    // Absent means that three lookups agree: size -1, no FILE and no data. Size 0 does not count
    // as absent, because an empty member answers 0 with a non-null data pointer.
    void ExpectAbsent(const char* name)
    {
        EXPECT_EQ(pack.GetSizeByName(name), -1) << name;
        EXPECT_EQ(pack.GetFPByName(name, true), nullptr) << name;
        EXPECT_EQ(pack.GetDataByName(name), nullptr) << name;
    }

    // Takes the length from the directory and not from a NUL, so a wrong size shows up as a wrong
    // string. The marker text keeps a missing member distinct from an empty one, which gives "".
    std::string Member(const char* name)
    {
        const int size = pack.GetSizeByName(name);
        const char* data = pack.GetDataByName(name);
        return size < 0 || !data ? std::string("<absent>") : std::string(data, static_cast<size_t>(size));
    }

    PackManager pack;
};

const std::vector<RawEntry> kThree = {{"a.bin", 10, 0}, {"b.bin", 0, 10}, {"c.bin", 5, 10}};
const Bytes kThreeData = ToBytes("0123456789abcde");

TEST_F(PackManagerTest, BuildsThreeFilesIntoExactBytesAndReadsThemBack)
{
    WriteFile("a.bin", ToBytes("0123456789"));
    WriteFile("b.bin", {});
    WriteFile("c.bin", ToBytes("abcde"));
    pack.CreateNewPackFile();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(pack.AddFile("a.bin"));
    ASSERT_TRUE(pack.AddFile("b.bin"));
    ASSERT_TRUE(pack.AddFile("c.bin"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n----- Add File Info -----\nIndex: 0\nFile Name: a.bin\nFile Size: 10\nFile Location: 0\n"
              "\n----- Add File Info -----\nIndex: 1\nFile Name: b.bin\nFile Size: 0\nFile Location: 10\n"
              "\n----- Add File Info -----\nIndex: 2\nFile Name: c.bin\nFile Size: 5\nFile Location: 10\n");
    // The sources must still exist here, since their contents go into the pack at this step and
    // not in AddFile.
    ASSERT_TRUE(pack.ProcessPackFile("three.pak"));
    EXPECT_EQ(pack.fpPack, nullptr);
    EXPECT_EQ(pack.GetFileAmount(), 3) << "the directory stays after writing";

    const Bytes written = ReadFile("three.pak");
    // A 4-byte count, three entries of 44 bytes and 15 bytes of data: 4 + 132 + 15 = 151.
    EXPECT_EQ(written.size(), 151u);
    EXPECT_EQ(written, PackBytes(3, kThree, kThreeData));

    ASSERT_TRUE(pack.OpenPackFile("three.pak"));
    EXPECT_EQ(pack.GetFileAmount(), 3);
    EXPECT_STREQ(pack.GetNameByIndex(2), "c.bin");
    EXPECT_EQ(Member("a.bin"), "0123456789");
    EXPECT_EQ(Member("c.bin"), "abcde");
    EXPECT_EQ(pack.GetSizeByName("b.bin"), 0);
    EXPECT_NE(pack.GetDataByName("b.bin"), nullptr) << "an empty member is present";

    // The shared FILE is the pack's own, already moved to the member's first byte, so it must not
    // be closed by the caller.
    FILE* fp = pack.GetFPByName("c.bin", true);
    ASSERT_EQ(fp, pack.fpPack);
    char bytes[5] = {};
    ASSERT_EQ(std::fread(bytes, 1, 5, fp), 5u);
    EXPECT_EQ(std::string(bytes, 5), "abcde");
}

TEST_F(PackManagerTest, UnsharedFileIsTheCallersAndLeavesThePackFileAlone)
{
    WriteFile("three.pak", PackBytes(3, kThree, kThreeData));
    ASSERT_TRUE(pack.OpenPackFile("three.pak"));
    FILE* shared = pack.GetFPByName("c.bin", true);
    // For c.bin this is 136 + 10 = 146; taking a second FILE and reading from it must leave the
    // position there.
    const long sharedAt = std::ftell(shared);
    FILE* own = pack.GetFPByName("a.bin", false);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    // The directory ends at 4 + 132 = 136, and a.bin has location 0, so its first byte is right
    // there.
    EXPECT_EQ(std::ftell(own), 4 + 3 * 44);
    EXPECT_EQ(std::fgetc(own), '0');
    std::fclose(own);
    EXPECT_EQ(std::ftell(shared), sharedAt);
}

TEST_F(PackManagerTest, CountZeroAnswersAbsent)
{
    // Bytes follow the zero count, so a reader that looked past the count would have something to
    // find.
    WriteFile("empty.pak", PackBytes(0, {}, ToBytes("stray")));
    ASSERT_TRUE(pack.OpenPackFile("empty.pak"));
    EXPECT_EQ(pack.GetFileAmount(), 0);
    ExpectAbsent("stray");
    ExpectAbsent("");
    EXPECT_EQ(pack.GetFPByIndex(0, true), nullptr);
    testing::internal::CaptureStdout();
    // This search reports a miss on standard output besides returning -1, hence the capture around
    // it.
    EXPECT_EQ(pack.GetIndexByName("stray"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GetIndexByName could not find file\n");
}

TEST_F(PackManagerTest, NegativeCountReadsNoEntries)
{
    // The count is read as a signed int, so 0xffffffff becomes -1. A valid entry for a.bin follows
    // it, and must still not be found.
    WriteFile("negative.pak", PackBytes(0xffffffffu, {{"a.bin", 1, 0}}, ToBytes("x")));
    ASSERT_TRUE(pack.OpenPackFile("negative.pak"));
    ExpectAbsent("a.bin");
    // Index 0 would be the entry that is really in the file, and -1 equals the stored count;
    // neither may pass the range check.
    for (int i : {-1, 0, 1}) {
        EXPECT_EQ(pack.GetSizeByIndex(i), -1);
        EXPECT_EQ(pack.GetFPByIndex(i, false), nullptr);
        EXPECT_EQ(pack.GetDataByIndex(i), nullptr);
    }
    EXPECT_EQ(pack.GetFileAmount(), -1) << "the count is kept as read";
}

TEST_F(PackManagerTest, CountAboveCapacityIsRefusedAndSixtyFourIsRead)
{
    std::vector<RawEntry> entries;
    Bytes data;
    for (int i = 0; i < 65; ++i) {
        // One byte per member, so member i lies at location i and holds the letter 'A' + i % 26.
        entries.push_back({"m" + std::to_string(i), 1, static_cast<uint32_t>(i)});
        data.push_back(static_cast<unsigned char>('A' + i % 26));
    }
    WriteFile("many.pak", PackBytes(65, entries, data));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(pack.OpenPackFile("many.pak"));
    // The refusal prints nothing; it is told by the return value and by the closed state checked
    // next.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(pack.bOpen);
    EXPECT_EQ(pack.fpPack, nullptr);
    ExpectAbsent("m0");

    // A count far beyond the file, with no entries behind it, is refused the same way.
    WriteFile("huge.pak", PackBytes(0x7fffffffu, {}, {}));
    EXPECT_FALSE(pack.OpenPackFile("huge.pak"));

    // Dropping the last entry and its byte leaves 64 members, the most the directory holds.
    entries.pop_back();
    data.pop_back();
    WriteFile("full.pak", PackBytes(64, entries, data));
    ASSERT_TRUE(pack.OpenPackFile("full.pak"));
    EXPECT_EQ(pack.GetFileAmount(), 64);
    // 63 % 26 is 11, so the last member holds 'L'.
    EXPECT_EQ(Member("m63"), std::string(1, static_cast<char>('A' + 63 % 26)));
    EXPECT_EQ(pack.GetNameByIndex(64), nullptr);
    EXPECT_EQ(pack.GetNameByIndex(-1), nullptr);
}

TEST_F(PackManagerTest, FirstOfDuplicatesWinsAndCaseMatters)
{
    // The two same.tga entries differ in size and bytes, "ab" against "123", so the result tells
    // which entry was taken.
    WriteFile("dup.pak",
              PackBytes(3, {{"same.tga", 2, 0}, {"same.tga", 3, 2}, {"Other.tga", 1, 5}}, ToBytes("ab123z")));
    ASSERT_TRUE(pack.OpenPackFile("dup.pak"));
    EXPECT_EQ(Member("same.tga"), "ab");
    EXPECT_EQ(pack.GetIndexByName("same.tga"), 0);
    EXPECT_EQ(Member("Other.tga"), "z");
    ExpectAbsent("other.tga");
    ExpectAbsent("SAME.TGA");
    // One character less and one more: the whole name has to match, not a common beginning.
    ExpectAbsent("same.tg");
    ExpectAbsent("same.tgaa");
}

TEST_F(PackManagerTest, NameFieldWithoutNulIsComparedWithinItsThirtyTwoBytes)
{
    // 32 characters fill the name field to its last byte, leaving no room for a NUL; the size
    // field comes right after it.
    const std::string full(32, 'N');
    WriteFile("nonul.pak", PackBytes(2, {{full, 3, 0}, {"next", 1, 3}}, ToBytes("xyzq")));
    ASSERT_TRUE(pack.OpenPackFile("nonul.pak"));
    EXPECT_EQ(Member(full.c_str()), "xyz");
    // With 33 characters the first 32 agree with the field, and with 31 the field goes on after
    // the name ends; both must miss.
    ExpectAbsent((full + "N").c_str());
    ExpectAbsent(full.substr(0, 31).c_str());
    EXPECT_EQ(Member("next"), "q");
    // The returned pointer leads to a field without a terminator, so the string is built with an
    // explicit length.
    EXPECT_EQ(std::string(pack.GetNameByIndex(0), 32), full);
}

TEST_F(PackManagerTest, CutShortPacksNeverYieldBytesBeyondTheFile)
{
    const Bytes whole = PackBytes(3, kThree, kThreeData);
    // The directory cut inside its second entry, and inside the count itself.
    WriteFile("dir.pak", Bytes(whole.begin(), whole.begin() + 4 + 44 + 20));
    // 68 bytes hold the count of 3, one whole entry and 20 bytes of the next. The open fails as a
    // whole, so even the complete a.bin is not offered.
    EXPECT_FALSE(pack.OpenPackFile("dir.pak"));
    ExpectAbsent("a.bin");
    WriteFile("count.pak", Bytes(whole.begin(), whole.begin() + 2));
    EXPECT_FALSE(pack.OpenPackFile("count.pak"));
    WriteFile("nothing.pak", {});
    EXPECT_FALSE(pack.OpenPackFile("nothing.pak"));

    // The data cut inside the last member: that member is absent, the others stay readable.
    WriteFile("data.pak", Bytes(whole.begin(), whole.end() - 2));
    // 149 bytes remain and c.bin would need 146 to 151. The directory is whole, so the open
    // succeeds and the check falls on each member by itself.
    ASSERT_TRUE(pack.OpenPackFile("data.pak"));
    EXPECT_EQ(Member("a.bin"), "0123456789");
    EXPECT_EQ(pack.GetSizeByName("b.bin"), 0);
    ExpectAbsent("c.bin");
    EXPECT_EQ(pack.GetFPByName("c.bin", false), nullptr);
}

TEST_F(PackManagerTest, HugeSizesAndLocationsAreAbsentWithoutAllocating)
{
    // Each bad entry breaks a different sum: "big" is far longer than the data, "far" has a
    // location that wraps to 0 in 32 bits when its size 4 is added, and "intmax" has a size one
    // above what an int can hold. The good entry comes last to show that the others do not spoil
    // the directory.
    WriteFile("wild.pak", PackBytes(4,
                                    {{"big", 0xfffffff0u, 0},
                                     {"far", 4, 0xfffffffcu},
                                     {"intmax", static_cast<uint32_t>(INT_MAX) + 1u, 0},
                                     {"ok", 4, 0}},
                                    ToBytes("good")));
    ASSERT_TRUE(pack.OpenPackFile("wild.pak"));
    ExpectAbsent("big");
    ExpectAbsent("far");
    ExpectAbsent("intmax");
    EXPECT_EQ(Member("ok"), "good");
}

TEST_F(PackManagerTest, ClosedOrUnopenablePackAnswersAbsent)
{
    WriteFile("three.pak", PackBytes(3, kThree, kThreeData));
    ASSERT_TRUE(pack.OpenPackFile("three.pak"));
    ASSERT_NE(pack.GetDataByName("a.bin"), nullptr);
    pack.ClosePackFile();
    EXPECT_FALSE(pack.bOpen);
    EXPECT_EQ(pack.pData, nullptr);
    EXPECT_EQ(pack.fpPack, nullptr);
    ExpectAbsent("a.bin");
    EXPECT_EQ(pack.GetFileAmount(), 3) << "the directory stays as last read";
    EXPECT_EQ(pack.GetIndexByName("a.bin"), 0) << "the index search does not look at the open flag";

    EXPECT_FALSE(pack.OpenPackFile("missing.pak"));
    // The path is stored even though the open failed.
    EXPECT_STREQ(pack.szPath, "missing.pak");
    ExpectAbsent("a.bin");
    // Closing with nothing open has to be possible, twice in a row too; TearDown does it once
    // more.
    pack.ClosePackFile();
    pack.ClosePackFile();
}

TEST_F(PackManagerTest, SecondOpenReplacesTheFirstPack)
{
    WriteFile("one.pak", PackBytes(1, {{"x", 1, 0}}, ToBytes("1")));
    WriteFile("two.pak", PackBytes(1, {{"y", 1, 0}}, ToBytes("2")));
    ASSERT_TRUE(pack.OpenPackFile("one.pak"));
    // No close in between: the open itself has to drop the first pack. Both members have size 1
    // and location 0, so just the name and the byte tell them apart.
    ASSERT_TRUE(pack.OpenPackFile("two.pak"));
    ExpectAbsent("x");
    EXPECT_EQ(Member("y"), "2");
}

TEST_F(PackManagerTest, PathMustFitItsBuffer)
{
    // A relative path of exactly 127 characters opens; one of 128 is refused, not cut.
    std::string path;
    for (int i = 0; i < 3; ++i) {
        // Each pass adds 30 letters and a slash inside the directory made before, 93 characters
        // after three passes.
        path += std::string(30, 'd' + i) + "/";
        ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    }
    // 93 + 34 = 127 characters. The longer path drops one 'p' and adds two 'q', which makes 128.
    const std::string fits = path + std::string(127 - path.size(), 'p');
    const std::string tooLong = fits.substr(0, fits.size() - 1) + "qq";
    ASSERT_EQ(fits.size(), 127u);
    WriteFile(fits, PackBytes(1, {{"x", 1, 0}}, ToBytes("!")));
    // The longer path names a real, valid pack, so its refusal can come just from the length.
    WriteFile(tooLong, PackBytes(1, {{"x", 1, 0}}, ToBytes("!")));
    ASSERT_TRUE(pack.OpenPackFile(fits.c_str()));
    EXPECT_EQ(Member("x"), "!");
    FILE* own = pack.GetFPByName("x", false);
    ASSERT_NE(own, nullptr);
    std::fclose(own);
    EXPECT_FALSE(pack.OpenPackFile(tooLong.c_str()));
    ExpectAbsent("x");
}

TEST_F(PackManagerTest, AddFileRefusesMissingSourcesAndAFullDirectory)
{
    pack.CreateNewPackFile();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(pack.AddFile("missing.bin"));
    // A refused source leaves no report and no entry.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(pack.GetFileAmount(), 0);

    WriteFile("one.bin", ToBytes("1"));
    testing::internal::CaptureStdout();
    for (int i = 0; i < 64; ++i)
        ASSERT_TRUE(pack.AddFile("one.bin"));
    // The directory takes the same source 64 times, as AddFile does not look for duplicates; the
    // 65th is refused for want of room.
    EXPECT_FALSE(pack.AddFile("one.bin"));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(pack.GetFileAmount(), 64);
    // Locations add up the sizes before them: 63 members of one byte put the last at 63.
    EXPECT_EQ(pack.files[63].iLocation, 63u);

    pack.CreateNewPackFile();
    EXPECT_EQ(pack.GetFileAmount(), 0);
}

TEST_F(PackManagerTest, LongSourcePathKeepsThirtyOneCharactersAndCannotBeWritten)
{
    const std::string path = "sub/" + std::string(40, 'L') + ".tga";
    ASSERT_EQ(mkdir("sub", 0700), 0);
    WriteFile(path, ToBytes("img"));
    pack.CreateNewPackFile();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(pack.AddFile(path.c_str()));
    const std::string report = testing::internal::GetCapturedStdout();
    // "sub/" and 27 of the 40 letters make 31 characters, and the NUL takes the last byte of the
    // field. AddFile still measures the file under its full path.
    EXPECT_EQ(std::string(pack.files[0].szName), path.substr(0, 31));
    EXPECT_NE(report.find("File Name: " + path.substr(0, 31) + "\n"), std::string::npos);

    // The cut name no longer opens the source, so no pack is left behind.
    EXPECT_FALSE(pack.ProcessPackFile("cut.pak"));
    EXPECT_TRUE(ReadFile("cut.pak").empty());
    // An empty result from ReadFile could also mean an empty file, so the absence is asked for
    // separately.
    EXPECT_NE(access("cut.pak", F_OK), 0);
    EXPECT_EQ(pack.fpPack, nullptr);
}

TEST_F(PackManagerTest, ProcessPackFileRefusesWhatItCannotWriteWhole)
{
    WriteFile("a.bin", ToBytes("0123456789"));
    pack.CreateNewPackFile();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(pack.AddFile("a.bin"));
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(pack.ProcessPackFile("no/such/dir/out.pak"));

    // The source shrank or grew after AddFile measured it.
    WriteFile("a.bin", ToBytes("01234"));
    // The entry says 10 bytes, while the source now has 5 and later 11. Either would put the data
    // out of step with the directory, so the output is removed.
    EXPECT_FALSE(pack.ProcessPackFile("out.pak"));
    EXPECT_NE(access("out.pak", F_OK), 0);
    WriteFile("a.bin", ToBytes("0123456789+"));
    EXPECT_FALSE(pack.ProcessPackFile("out.pak"));
    EXPECT_NE(access("out.pak", F_OK), 0);

    WriteFile("a.bin", ToBytes("0123456789"));
    // The entries outlive the refusals: with the source back at 10 bytes the same directory can be
    // written without another AddFile.
    ASSERT_TRUE(pack.ProcessPackFile("out.pak"));
    ASSERT_TRUE(pack.OpenPackFile("out.pak"));
    EXPECT_FALSE(pack.ProcessPackFile("other.pak")) << "the writer shares the open pack's FILE";
    // The refused write must leave the open pack readable.
    EXPECT_EQ(Member("a.bin"), "0123456789");
}

} // namespace
