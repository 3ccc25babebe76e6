// The stored-data file: round trip, format, hand-made files and safe saving.
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include "TestFiles.h"
#include "game/Brumfeld.h"

namespace {

using StoredDataFile = GameTest;

// No file may grow beyond `bytes` while it lives, as on a full disk; a write past it fails instead of
// killing the process.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old = {};
    void (*oldHandler)(int) = SIG_DFL;
};

mode_t ModeOf(const char* path)
{
    struct stat st = {};
    stat(path, &st);
    return st.st_mode & 07777;
}

// A file of sixteen words with the given ones set and the rest filler.
Bytes StoredFile(const std::vector<std::pair<int, int32_t>>& words)
{
    int32_t w[16];
    for (int i = 0; i < 16; ++i)
        w[i] = 1000 + 37 * i;
    for (const auto& word : words)
        w[word.first] = word.second;
    Bytes out;
    for (int32_t v : w)
        PutLE32(out, static_cast<uint32_t>(v));
    return out;
}

} // namespace

TEST_F(StoredDataFile, RoundTripAndFormat)
{
    for (int run = 0; run < 50; ++run) {
        iHiScore = 1234;
        iCheckPoint = 2;
        SaveStoredData();
        const Bytes file = ReadFile("Data.qsv");
        ASSERT_EQ(file.size(), 64u);
        // The file is StoredData in little-endian order; no word shows the values in the clear.
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(WordAt(file, i), StoredData[i]) << "word " << i;
        EXPECT_GT(StoredData[5], 0);
        EXPECT_GT(StoredData[6], 0);
        EXPECT_GT(StoredData[11], 0);
        EXPECT_GT(StoredData[12], 0);
        EXPECT_EQ(StoredData[9], StoredData[4] + StoredData[0]);
        EXPECT_EQ(StoredData[10], StoredData[3] + StoredData[0]);
        iHiScore = 0;
        iCheckPoint = 0;
        LoadStoredData();
        EXPECT_EQ(iHiScore, 1234);
        EXPECT_EQ(iCheckPoint, 2);
    }
}

TEST_F(StoredDataFile, EverySaveDrawsNewWords)
{
    SaveStoredData();
    const Bytes first = ReadFile("Data.qsv");
    SaveStoredData();
    EXPECT_NE(ReadFile("Data.qsv"), first);
}

TEST_F(StoredDataFile, LargestScoresStayExactOrClamped)
{
    // The scrambled product must never overflow: scores up to the limit come back exactly, larger ones are
    // stored as the limit instead of wrapping.
    const int32_t limit = INT32_MAX / 10 - 100;
    const struct {
        int32_t score;
        int32_t expected;
    } cases[] = {{0, 0}, {limit, limit}, {limit + 1, limit}, {INT32_MAX, limit}, {-5, -5}};
    for (const auto& c : cases) {
        for (int run = 0; run < 30; ++run) {
            iHiScore = c.score;
            SaveStoredData();
            iHiScore = 77;
            LoadStoredData();
            ASSERT_EQ(iHiScore, c.expected) << "score " << c.score;
        }
    }
}

TEST_F(StoredDataFile, MissingOrShortFileChangesNothing)
{
    iHiScore = 0;
    iCheckPoint = 0;
    LoadStoredData();
    EXPECT_EQ(iHiScore, 0);
    EXPECT_EQ(iCheckPoint, 0);

    // A good file cut short is a broken save, not a file of zeros.
    Bytes file = StoredFile({{5, 1}, {6, 1}, {8, 3}, {11, 2}, {12, 3}, {14, 3 * (2 + 500)}});
    iHiScore = 9;
    iCheckPoint = 1;
    for (size_t size : {0, 1, 60, 63}) {
        WriteFile("Data.qsv", Bytes(file.begin(), file.begin() + size));
        LoadStoredData();
        EXPECT_EQ(iHiScore, 9) << size;
        EXPECT_EQ(iCheckPoint, 1) << size;
    }
    WriteFile("Data.qsv", file);
    LoadStoredData();
    EXPECT_EQ(iHiScore, 500);
    EXPECT_EQ(iCheckPoint, 2);
}

TEST_F(StoredDataFile, HandMadeFiles)
{
    const struct {
        const char* what;
        std::vector<std::pair<int, int32_t>> words;
        int32_t hiScore, checkPoint;
    } cases[] = {
        {"level set 3", {{5, 1}, {6, 1}, {8, 4}, {11, 1}, {12, 1}, {14, 11}}, 10, 3},
        {"level set 6 is not taken", {{5, 1}, {6, 1}, {8, 7}, {11, 1}, {12, 1}, {14, 11}}, 10, 1},
        {"negative level set is not taken", {{5, 5}, {6, 1}, {8, 4}, {11, 1}, {12, 1}, {14, 11}}, 10, 1},
        {"multiplier 12 of 0 keeps the score", {{5, 1}, {6, 2}, {8, 6}, {11, 1}, {12, 0}, {14, 11}}, 77, 2},
        {"multiplier 6 of 0 keeps the level set",
         {{5, 1}, {6, 0}, {8, 6}, {11, 1}, {12, 1}, {14, 11}},
         10,
         1},
        {"division rounds toward zero", {{5, 1}, {6, 1}, {8, 1}, {11, 3}, {12, 4}, {14, -9}}, -5, 0},
        {"a score taken as computed", {{5, 1}, {6, 1}, {8, 1}, {11, 10}, {12, 3}, {14, 3}}, -9, 0},
        {"quotient beyond 32 bits is not taken",
         {{5, 1}, {6, 1}, {8, 1}, {11, -10}, {12, 1}, {14, INT32_MAX}},
         77,
         0},
        {"minimum over minus one is not taken",
         {{5, 1}, {6, 1}, {8, 1}, {11, 0}, {12, -1}, {14, INT32_MIN}},
         77,
         0},
    };
    for (const auto& c : cases) {
        WriteFile("Data.qsv", StoredFile(c.words));
        iHiScore = 77;
        iCheckPoint = 1;
        LoadStoredData();
        EXPECT_EQ(iHiScore, c.hiScore) << c.what;
        EXPECT_EQ(iCheckPoint, c.checkPoint) << c.what;
    }
}

TEST_F(StoredDataFile, FillerIsIgnored)
{
    EXPECT_TRUE(SavedAndLoaded(4321, 3, [](Bytes& file) {
        for (int word : {0, 1, 2, 3, 4, 7, 9, 10, 13, 15})
            for (int b = 0; b < 4; ++b)
                file[4 * word + b] ^= 0xA5;
    }));
}

TEST_F(StoredDataFile, FailedSaveKeepsTheOldFileAndLeavesNothingBehind)
{
    iHiScore = 1234;
    iCheckPoint = 2;
    SaveStoredData();
    const Bytes old = ReadFile("Data.qsv");
    // Twice, so that a first failure leaves nothing that changes the second.
    for (int round = 0; round < 2; ++round) {
        FileSizeLimit full(0); // the temporary opens, but no byte reaches it
        iHiScore = 99999;
        iCheckPoint = 3;
        SaveStoredData();
        EXPECT_EQ(ReadFile("Data.qsv"), old) << round;
        EXPECT_EQ(NamesBesideData("."), std::set<std::string>{"Data.qsv"}) << round;
    }
    iHiScore = 0;
    iCheckPoint = 0;
    LoadStoredData();
    EXPECT_EQ(iHiScore, 1234);
    EXPECT_EQ(iCheckPoint, 2);
    // Once there is room again, saving works again.
    iHiScore = 99999;
    SaveStoredData();
    LoadStoredData();
    EXPECT_EQ(iHiScore, 99999);
    EXPECT_EQ(NamesBesideData("."), std::set<std::string>{"Data.qsv"});
}

TEST_F(StoredDataFile, ModeOfTheOldFileStaysAndANewFileTakesTheUmask)
{
    const mode_t oldMask = umask(022);
    SaveStoredData();
    EXPECT_EQ(ModeOf("Data.qsv"), 0644u) << "as fopen would have made it";
    EXPECT_EQ(chmod("Data.qsv", 0640), 0);
    SaveStoredData();
    EXPECT_EQ(ModeOf("Data.qsv"), 0640u);
    umask(oldMask);
}
