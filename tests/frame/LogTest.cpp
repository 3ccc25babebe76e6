// The diagnostic log writes nothing unless the build routes it to standard error.
#include <gtest/gtest.h>

#include "frame/Log.h"

TEST(Log, WritesNothingInAnOrdinaryBuild)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 1000; ++i)
        LOG("DEBUG: message %d of %s\n", i, "many");
    hLog.LogString("text\n");
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "");
#if PELMO_LOG_STDERR
    EXPECT_EQ(err.substr(0, 26), "DEBUG: message 0 of many\nD");
    EXPECT_EQ(err.substr(err.size() - 5), "text\n");
#else
    EXPECT_EQ(err, "");
#endif
}
