// Bad command lines: every option with a missing, empty, huge or non-numeric value.
#include "frame/CommandLineCases.h"

namespace {

TEST(HostileCommandLine, BadValuesKeepWhatDidNotParse)
{
    const std::vector<ParseCase> cases = {
        // "-s": empty, partial, signed, spaced and huge values; scanning stops at the first mismatch.
        {{"-s", ""}, false, 1024, 768, 0, 0, false, false},
        {{"-s", "x480"}, false, 1024, 768, 0, 0, false, false},
        {{"-s", "640x"}, false, 640, 768, 0, 0, false, false},
        {{"-s", "640xabc"}, false, 640, 768, 0, 0, false, false},
        {{"-s", "640x480x"}, false, 640, 480, 0, 0, false, false},
        {{"-s", "640*480"}, false, 640, 768, 0, 0, false, false},
        {{"-s", " 640x480"}, false, 640, 480, 0, 0, false, false},
        {{"-s", "-640x-480x-8"}, false, -640, -480, -8, 0, false, false},
        {{"-s", "0x0x0"}, false, 0, 0, 0, 0, false, false},
        {{"-s", "99999x99999x99999"}, false, 99999, 99999, 99999, 0, false, false},
        {{"-s", "2147483647x2147483647"}, false, 2147483647, 2147483647, 0, 0, false, false},
        {{"-s", "", "-w"}, true, 1024, 768, 0, 0, false, false},
        {{"-w", "-l", "-s"}, true, 1024, 768, 0, 0, true, false},
        // "-m": empty, trailing text, signed, huge; a missing value is ignored.
        {{"-m", ""}, false, 1024, 768, 0, 0, false, false},
        {{"-m", "4x"}, false, 1024, 768, 0, 4, false, false},
        {{"-m", " 8"}, false, 1024, 768, 0, 8, false, false},
        {{"-m", "-4"}, false, 1024, 768, 0, -4, false, false},
        {{"-m", "99999"}, false, 1024, 768, 0, 99999, false, false},
        {{"-m", "2147483647"}, false, 1024, 768, 0, 2147483647, false, false},
        {{"-m", "4", "-m"}, false, 1024, 768, 0, 4, false, false},
        {{"-m", "", "-l"}, false, 1024, 768, 0, 0, true, false},
        // "-l", "-w" and "-h" take no value: one after them is an ignored argument.
        {{"-l", "5", "-w", "abc"}, true, 1024, 768, 0, 0, true, false},
        {{"-h", "-s"}, false, 1024, 768, 0, 0, false, true},
        {{"-h", ""}, false, 1024, 768, 0, 0, false, true},
        // An empty argument and options glued to their values are not options.
        {{"", "-s640x480", "-m4", "-w1"}, false, 1024, 768, 0, 0, false, false},
    };
    ExpectParses(cases);
}

TEST(HostileCommandLine, NumbersBeyondIntDisturbNoOtherOption)
{
    // What a number beyond int reads as is the C library's affair; the rest of the line must still count.
    const std::string huge(5000, '9');
    const CSDLApplication::CommandLine s =
        ParseArguments({"-s", huge + "x480x" + huge, "-w", "-m", huge, "-l"});
    EXPECT_TRUE(s.bWindowed);
    EXPECT_EQ(s.iHeight, 480);
    EXPECT_TRUE(s.bLowRes);
    EXPECT_FALSE(s.bHelp);
}

} // namespace
