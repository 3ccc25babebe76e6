// The file-window stream: clamped seeks, reads and writes that stop at the window's end, and autoclose.
#include "FrameTestUtil.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>

#include "frame/rwops.h"

namespace {

// A 20-byte file; the window is the 10 bytes "56789ABCDE" starting at file position 5.
class Window : public TempDirTest {
  protected:
    // The window begins wherever the FILE stands when the stream is made, so the seek to 5 must
    // come first. The file is opened for update because one test writes through the window.
    void SetUp() override
    {
        TempDirTest::SetUp();
        WriteFile("f.bin", ToBytes("0123456789ABCDEFGHIJ"));
        fp = std::fopen("f.bin", "r+b");
        ASSERT_NE(fp, nullptr);
        ASSERT_EQ(std::fseek(fp, 5, SEEK_SET), 0);
        rw = rwFromSizedFP(fp, 10, false);
        ASSERT_NE(rw, nullptr);
    }
    // The stream goes first because it works on the FILE. Autoclose is off, so the FILE is closed
    // here; the null checks cover a SetUp that stopped early and a test that closed the stream
    // itself.
    void TearDown() override
    {
        if (rw)
            SDL_RWclose(rw);
        if (fp)
            std::fclose(fp);
        TempDirTest::TearDown();
    }
    // Checks the number of whole elements and returns that many bytes. The buffer has 64 bytes,
    // more than the window, so a read that ran too far would still land inside it.
    std::string Read(int size, int maxnum, int expected)
    {
        std::string buffer(64, '\0');
        EXPECT_EQ(SDL_RWread(rw, &buffer[0], size, maxnum), expected);
        return buffer.substr(0, static_cast<size_t>(expected * size));
    }

    FILE* fp = nullptr;
    SDL_RWops* rw = nullptr;
};

TEST_F(Window, SeeksAreClampedToTheWindow)
{
    struct Case {
        int offset, whence, result;
    };
    // The cases run in order, and SEEK_CUR starts from the previous result: 7 + 2 = 9, then 9 + 5
    // = 14 is cut to 10. The last two would overflow an int if added plainly, as 4 + INT_MAX or 10
    // + INT_MIN.
    const Case cases[] = {
        {-5, SEEK_SET, 0},       {110, SEEK_SET, 10},    {0, SEEK_END, 10},   {-3, SEEK_END, 7},
        {2, SEEK_CUR, 9},        {5, SEEK_CUR, 10},      {-100, SEEK_CUR, 0}, {4, SEEK_SET, 4},
        {INT_MAX, SEEK_CUR, 10}, {INT_MIN, SEEK_END, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SDL_RWseek(rw, c.offset, c.whence), c.result) << c.offset << " from " << c.whence;
        EXPECT_EQ(std::ftell(fp), 5 + c.result);
    }
    SDL_RWseek(rw, 3, SEEK_SET);
    EXPECT_EQ(rw_fp_seek(rw, 1, 3), -1);
    EXPECT_EQ(rw_fp_seek(rw, 1, -1), -1);
    EXPECT_EQ(SDL_RWtell(rw), 3) << "an unknown whence changes nothing";
}

TEST_F(Window, TellPutsTheSharedFileBackAtThePosition)
{
    Read(1, 3, 3);
    // The test moves the FILE behind the stream's back. The tell must answer 3 and also return the
    // FILE to 5 + 3 = 8, where the next read finds "8".
    std::fseek(fp, 0, SEEK_SET);
    EXPECT_EQ(SDL_RWtell(rw), 3);
    EXPECT_EQ(Read(1, 1, 1), "8");
}

TEST_F(Window, ReadsStopAtTheWindowsEnd)
{
    // 16 bytes are asked for and 10 are there, so two whole elements of 4 are read and the
    // position stops at 8.
    EXPECT_EQ(Read(4, 4, 2), "56789ABC");
    EXPECT_EQ(SDL_RWtell(rw), 8);
    // Two bytes remain, too few for an element of 4; nothing is read and they stay available.
    EXPECT_EQ(Read(4, 1, 0), "");
    EXPECT_EQ(SDL_RWtell(rw), 8);
    EXPECT_EQ(Read(1, 2, 2), "DE");
    EXPECT_EQ(Read(1, 5, 0), "");
    SDL_RWseek(rw, 0, SEEK_SET);
    EXPECT_EQ(Read(0, 5, 0), "");
    EXPECT_EQ(Read(3, -1, 0), "");
    EXPECT_EQ(Read(20, 1, 0), "") << "an element larger than the window";
    EXPECT_EQ(Read(10, 1, 1), "56789ABCDE");
}

TEST_F(Window, WritesAreClampedLikeReads)
{
    SDL_RWseek(rw, 4, SEEK_SET);
    // From position 4 there are 6 bytes left, room for one element of 4 and not three.
    EXPECT_EQ(SDL_RWwrite(rw, "abcdefghijkl", 4, 3), 1);
    EXPECT_EQ(SDL_RWtell(rw), 8);
    EXPECT_EQ(SDL_RWwrite(rw, "wxyz", 1, 4), 2);
    EXPECT_EQ(SDL_RWwrite(rw, "z", 1, 1), 0);
    EXPECT_EQ(SDL_RWwrite(rw, "z", 0, 1), 0);
    // Flushed so that the bytes still in the FILE's buffer are there when the file is read
    // separately.
    std::fflush(fp);
    // The writes begin at file position 5 + 4 = 9 and end before 15, so the F just behind the
    // window survives.
    EXPECT_EQ(ReadFile("f.bin"), ToBytes("012345678abcdwxFGHIJ"));
}

TEST_F(Window, ShortReadAtTheEndOfTheFileKeepsStreamAndFileInStep)
{
    // A member that claims more bytes than the file still holds: 5 remain from position 15.
    SDL_RWclose(rw);
    std::fseek(fp, 15, SEEK_SET);
    rw = rwFromSizedFP(fp, 10, false);
    ASSERT_NE(rw, nullptr);
    // The window would allow all 8 bytes but the file has 5, which makes two elements and one odd
    // byte. The position counts the elements alone, 4, and the FILE must go back to match it.
    EXPECT_EQ(Read(2, 4, 2), "FGHI");
    EXPECT_EQ(SDL_RWtell(rw), 4);
    EXPECT_EQ(Read(1, 1, 1), "J") << "the half element read must not be skipped";
    EXPECT_EQ(Read(1, 1, 0), "");
    EXPECT_EQ(SDL_RWtell(rw), 5);
}

TEST_F(Window, EmptyWindowReadsNothingAndSeeksToZero)
{
    SDL_RWclose(rw);
    rw = rwFromSizedFP(fp, 0, false);
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(Read(1, 1, 0), "");
    for (int whence : {SEEK_SET, SEEK_CUR, SEEK_END})
        EXPECT_EQ(SDL_RWseek(rw, 7, whence), 0);
}

TEST_F(Window, NoStreamWithoutFileOrWithNegativeSize)
{
    EXPECT_EQ(rwFromSizedFP(nullptr, 10, false), nullptr);
    EXPECT_EQ(rwFromSizedFP(fp, -1, false), nullptr);
}

TEST_F(Window, CloseLeavesTheFileOpenUnlessAskedToCloseIt)
{
    EXPECT_EQ(SDL_RWclose(rw), 0);
    // Cleared so that TearDown does not close the stream again.
    rw = nullptr;
    EXPECT_EQ(std::fseek(fp, 0, SEEK_SET), 0);
    EXPECT_EQ(std::fgetc(fp), '0');

    FILE* other = std::fopen("f.bin", "rb");
    ASSERT_NE(other, nullptr);
    // Taken while the FILE is open, since the FILE may not be touched after the stream closes it;
    // the bare descriptor can still be asked about.
    const int fd = fileno(other);
    SDL_RWops* owning = rwFromSizedFP(other, 4, true);
    ASSERT_NE(owning, nullptr);
    EXPECT_EQ(SDL_RWclose(owning), 0);
    // Reset so that a value left from an earlier call cannot pass for the expected EBADF.
    errno = 0;
    EXPECT_EQ(fcntl(fd, F_GETFD), -1);
    EXPECT_EQ(errno, EBADF) << "autoclose must close the FILE";
}

} // namespace
