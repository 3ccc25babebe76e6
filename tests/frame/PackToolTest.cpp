// The pack tool: the packs it builds, its listing, and its refusals of anything that would make a bad pack.
#include "FrameTestUtil.h"

#include <sys/stat.h>
#include "support/RunProgram.h"

namespace {

// Runs the real pack tool as a separate program and judges it by exit status, both output streams
// and the files it leaves behind. Run keeps the output of the latest call in the fixture, so a
// test must look at it before the next call. Created packs are compared byte for byte with
// PackBytes, and a refused create must leave no pack at all. Listing is tested on packs the tool
// made and on packs the tests cut short.
class PackTool : public TempDirTest {
  protected:
    // The arguments are split into words, so a member name with a space cannot be passed this way.
    int Run(const std::string& args)
    {
        const ProgramRun run = RunProgram(PELMO_BINARY_DIR "/tools/pack/pelmo_pack", SplitWords(args));
        out = run.out;
        err = run.err;
        return run.status;
    }
    bool Exists(const char* path) { return access(path, F_OK) == 0; }

    std::string out, err;
};

TEST_F(PackTool, CreatesThePackAndListsItsMembers)
{
    WriteFile("a.bin", ToBytes("0123456789"));
    WriteFile("b.bin", {});
    WriteFile("c.bin", ToBytes("abcde"));
    ASSERT_EQ(Run("create three.pak a.bin b.bin c.bin"), 0) << err;
    EXPECT_EQ(ReadFile("three.pak"), PackBytes(3, {{"a.bin", 10, 0}, {"b.bin", 0, 10}, {"c.bin", 5, 10}},
                                               ToBytes("0123456789abcde")));
    EXPECT_EQ(Run("list three.pak"), 0) << err;
    EXPECT_EQ(out, "a.bin\t10\nb.bin\t0\nc.bin\t5\n");
    EXPECT_EQ(err, "");

    // 31 characters is the longest name that leaves room for a NUL in the 32-byte field; the
    // refusals below use 32.
    const std::string longest(31, 'n');
    WriteFile(longest, ToBytes("xy"));
    ASSERT_EQ(Run("create long.pak " + longest), 0) << err;
    EXPECT_EQ(Run("list long.pak"), 0);
    EXPECT_EQ(out, longest + "\t2\n");
}

// The build packs quietly: the same bytes, no report of each member, and its refusals still said.
TEST_F(PackTool, QuietCreateWritesTheSamePackWithoutTheReport)
{
    WriteFile("a.bin", ToBytes("0123456789"));
    WriteFile("c.bin", ToBytes("abcde"));
    ASSERT_EQ(Run("create loud.pak a.bin c.bin"), 0) << err;
    EXPECT_NE(out.find("File Name: c.bin"), std::string::npos);
    ASSERT_EQ(Run("create --quiet quiet.pak a.bin c.bin"), 0) << err;
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
    EXPECT_EQ(ReadFile("quiet.pak"), ReadFile("loud.pak"));

    // Quiet silences the report on standard output and not the error text, which must still name
    // the missing file.
    EXPECT_NE(Run("create --quiet out.pak a.bin missing.bin"), 0);
    EXPECT_FALSE(Exists("out.pak"));
    EXPECT_NE(err.find("missing.bin"), std::string::npos);
    EXPECT_EQ(out, "");
}

TEST_F(PackTool, RefusesMembersItCouldNotPackWhole)
{
    WriteFile("a.bin", ToBytes("0123456789"));
    ASSERT_EQ(mkdir("folder", 0700), 0);
    WriteFile(std::string(32, 'n'), ToBytes("x"));
    WriteFile("locked.bin", ToBytes("secret"));
    ASSERT_EQ(chmod("locked.bin", 0), 0);
    const bool canReadLocked = ReadFile("locked.bin").size() == 6; // root reads it anyway
    // In these lists the good a.bin comes first, so the refusal has to hold even after a valid
    // member. The tool also refuses a repeated name, which AddFile itself accepts; a lookup by
    // name would reach just the first.
    std::vector<std::string> bad = {"a.bin missing.bin", "a.bin folder", "a.bin " + std::string(32, 'n'),
                                    "a.bin a.bin"};
    if (!canReadLocked)
        bad.push_back("locked.bin a.bin");
    for (const std::string& members : bad) {
        SCOPED_TRACE(members);
        EXPECT_NE(Run("create out.pak " + members), 0);
        // Checked on each pass, so a pack left by one refusal is not mistaken for the work of a
        // later one.
        EXPECT_FALSE(Exists("out.pak"));
        EXPECT_NE(err, "");
    }
    std::string many;
    for (int i = 0; i < 65; ++i)
        many += " a.bin";
    EXPECT_NE(Run("create out.pak" + many), 0);
    EXPECT_FALSE(Exists("out.pak"));
    EXPECT_NE(Run("create no/such/dir/out.pak a.bin"), 0);
    EXPECT_NE(err, "");
}

TEST_F(PackTool, ListRefusesWhatIsNoWholePack)
{
    EXPECT_NE(Run("list missing.pak"), 0);
    EXPECT_NE(err, "");
    // A count of 3, lowest byte first, followed by a single byte of the first entry: the directory
    // is not whole.
    WriteFile("short.pak", {3, 0, 0, 0, 'a'});
    EXPECT_NE(Run("list short.pak"), 0);
    WriteFile("cut.pak", PackBytes(2, {{"whole", 2, 0}, {"cut", 9, 2}}, ToBytes("okpartial")));
    const Bytes cut = ReadFile("cut.pak");
    // Three bytes go from the end, leaving "okpart". The first member still has its 2 bytes, while
    // the second finds 4 of the 9 it claims.
    WriteFile("cut.pak", Bytes(cut.begin(), cut.end() - 3));
    EXPECT_NE(Run("list cut.pak"), 0);
    // The listing goes on to the end and marks the damaged member; the exit status carries the
    // failure.
    EXPECT_EQ(out, "whole\t2\ncut\tcut short\n");
}

TEST_F(PackTool, UsageOnAnythingElse)
{
    // No command, a command without its pack name, one name too many for list, and an unknown
    // command.
    for (const char* args : {"", "create", "create --quiet", "list", "list a.pak b.pak", "pack out.pak a"}) {
        SCOPED_TRACE(args);
        // Wrong usage has its own status, 2; the refusals elsewhere are just asked to be non-zero.
        EXPECT_EQ(Run(args), 2);
        EXPECT_NE(err.find("usage:"), std::string::npos);
        EXPECT_EQ(out, "");
    }
    // No members at all is a valid, empty pack.
    EXPECT_EQ(Run("create out.pak"), 0);
    // Such a pack is the count alone, four zero bytes.
    EXPECT_EQ(ReadFile("out.pak"), PackBytes(0, {}, {}));
}

} // namespace
