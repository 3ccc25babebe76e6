// pelmo_level: compiles level sources into level files and checks level files.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "LevelCheck.h"
#include "LevelSource.h"

namespace {

// Picks one of three jobs from the first argument; the jobs share the helpers that load a level
// file and print findings. Compiling goes from text to a Level, checks it unless told not to, and
// only then encodes and writes it. The other two jobs start by decoding a level file. Errors go to
// standard error, and the exit status is 2 for wrong usage, 1 for a failed job and 0 for success.
const char* const kUsage = "usage: pelmo_level compile [--no-check] SOURCE.lvl OUTPUT.qlv\n"
                           "       pelmo_level check LEVEL.qlv...\n"
                           "       pelmo_level info LEVEL.qlv\n";

bool ReadText(const std::string& path, std::string& text)
{
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes))
        return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}

// True only when CheckLevel returns no findings. The name put before each finding is the caller's
// choice: the source path when compiling, the level file's path when checking.
bool ReportFindings(const std::string& name, const Level& level)
{
    const std::vector<std::string> findings = CheckLevel(level);
    for (const std::string& finding : findings)
        std::fprintf(stderr, "%s: error: %s\n", name.c_str(), finding.c_str());
    return findings.empty();
}

bool LoadLevelFile(const std::string& path, Level& level)
{
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(path, bytes)) {
        std::fprintf(stderr, "%s: error: cannot read the file\n", path.c_str());
        return false;
    }
    std::string error;
    if (!DecodeLevel(bytes, level, error)) {
        std::fprintf(stderr, "%s: error: %s\n", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

int Compile(int argc, char** argv)
{
    int at = 2;
    bool check = true;
    if (at < argc && std::strcmp(argv[at], "--no-check") == 0) {
        check = false;
        ++at;
    }
    // Exactly two paths must remain: with --no-check argc is 5 and at is 3, without it they are 4
    // and 2. The option is recognised only directly after the command.
    if (argc - at != 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string source = argv[at];
    const std::string output = argv[at + 1];
    std::string text;
    if (!ReadText(source, text)) {
        std::fprintf(stderr, "%s: error: cannot read the file\n", source.c_str());
        return 1;
    }
    Level level;
    std::vector<std::string> errors;
    if (!CompileLevelSource(source, text, level, errors)) {
        for (const std::string& error : errors)
            std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Findings end the job before WriteFileBytes is reached, so a level that fails the check
    // leaves an existing output file as it was.
    if (check && !ReportFindings(source, level))
        return 1;
    if (!WriteFileBytes(output, EncodeLevel(level))) {
        std::fprintf(stderr, "%s: error: cannot write the file\n", output.c_str());
        return 1;
    }
    return 0;
}

int Check(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    bool sound = true;
    for (int i = 2; i < argc; ++i) {
        Level level;
        // The old value of sound stands last so that the short circuit can't skip a file: after
        // one failure the later files are still loaded and reported. A file that fails to load
        // doesn't reach ReportFindings.
        sound = LoadLevelFile(argv[i], level) && ReportFindings(argv[i], level) && sound;
    }
    return sound ? 0 : 1;
}

int Info(int argc, char** argv)
{
    Level level;
    if (argc != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!LoadLevelFile(argv[2], level))
        return 1;
    const LevelSummary summary = SummarizeLevel(level);
    std::printf("width %d\nwater tiles %d\nplatform tiles %d\nexit column %d\ncheckpoints", summary.width,
                summary.waterTiles, summary.platformTiles, summary.exitColumn);
    for (int c : summary.checkpointColumns)
        std::printf(" %d", c);
    std::printf("\n");
    // The bound is inclusive, so summary.objects needs an entry at index kCodeLastAtlasCell.
    for (int code = 1; code <= kCodeLastAtlasCell; ++code)
        if (summary.objects[code] > 0 &&
            (IsObjectCode(code) || code == kCodeBlobSpawner || code == kCodeCannon))
            std::printf("code %d: %d\n", code, summary.objects[code]);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "compile") == 0)
        return Compile(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "check") == 0)
        return Check(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "info") == 0)
        return Info(argc, argv);
    std::fputs(kUsage, stderr);
    return 2;
}
