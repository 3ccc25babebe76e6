// A table runner for the command-line parser: each case is an argument list and the options it must give.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/sdlapp.h"

// Puts a program name in front, as main would receive it, so an empty list gives a count of 1. The
// closing null is not counted.
inline CSDLApplication::CommandLine ParseArguments(std::vector<std::string> args)
{
    args.insert(args.begin(), "pelmo");
    std::vector<char*> argv;
    // The loop must run by reference, because the pointers lead into the strings of args, which
    // may not change afterwards.
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    return CSDLApplication::ParseCommandLine(static_cast<int>(args.size()), argv.data());
}

struct ParseCase {
    std::vector<std::string> args;
    bool windowed;
    int width, height, depth, samples;
    bool lowRes, help;
};

inline void ExpectParses(const std::vector<ParseCase>& cases)
{
    for (const ParseCase& c : cases) {
        std::string joined;
        // Quotes make an empty argument visible, and the cut at 24 characters keeps long ones
        // readable.
        for (const std::string& a : c.args)
            joined += "'" + a.substr(0, 24) + "' ";
        SCOPED_TRACE(joined);
        const CSDLApplication::CommandLine o = ParseArguments(c.args);
        EXPECT_EQ(o.bWindowed, c.windowed);
        EXPECT_EQ(o.iWidth, c.width);
        EXPECT_EQ(o.iHeight, c.height);
        EXPECT_EQ(o.iDepth, c.depth);
        EXPECT_EQ(o.iSamples, c.samples);
        EXPECT_EQ(o.bLowRes, c.lowRes);
        EXPECT_EQ(o.bHelp, c.help);
    }
}
