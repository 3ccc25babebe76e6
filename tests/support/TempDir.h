// A private working directory for each test, since tests run in parallel from the build directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <unistd.h>

#include "support/ProgramStart.h"

// Makes a fresh directory below /tmp and makes it the working directory; with `withData` it gets an empty
// Data/ folder, where the game looks for its packs. Empty (and a failure recorded) when it cannot be made.
inline std::string EnterNewTempDir(bool withData)
{
    std::string pattern = "/tmp/pelmo_test_XXXXXX";
    if (!mkdtemp(&pattern[0])) {
        ADD_FAILURE() << "mkdtemp failed for " << pattern;
        return std::string();
    }
    if (chdir(pattern.c_str()) != 0) {
        ADD_FAILURE() << "cannot enter " << pattern;
        return std::string();
    }
    if (withData)
        std::filesystem::create_directory("Data");
    return pattern;
}

// The names in a directory but "Data", where a test's packs lie: what else a run left there.
inline std::set<std::string> NamesBesideData(const std::string& directory)
{
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error))
        if (entry.path().filename() != "Data")
            names.insert(entry.path().filename().string());
    return names;
}

// Starts from the program's start in a directory of its own, which it leaves and removes at the end.
class TempDirTest : public ProgramStartTest {
  protected:
    explicit TempDirTest(bool withData = false) : makeData(withData) {}

    void SetUp() override
    {
        std::error_code error;
        oldDir = std::filesystem::current_path(error);
        dir = EnterNewTempDir(makeData);
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override
    {
        if (dir.empty())
            return;
        std::error_code error;
        std::filesystem::current_path(oldDir.empty() ? std::filesystem::path("/") : oldDir, error);
        EXPECT_FALSE(error) << "cannot leave " << dir;
        std::filesystem::remove_all(dir, error);
    }

    std::string dir;

  private:
    const bool makeData;
    std::filesystem::path oldDir;
};
