// The platform's command-line options.
#include "platform/host/host.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qn {
namespace {

HostOptions parsed(std::vector<std::wstring> args) {
    HostOptions options;
    std::wstring error;
    EXPECT_TRUE(parseHostOptions(args, options, error)) << std::string(error.begin(), error.end());
    return options;
}

TEST(HostOptionsTest, DefaultsAreAPortraitVgaScreenInSixteenBitsOnTheRealClock) {
    HostOptions options = parsed({});
    EXPECT_EQ(options.screenWidth, 480);
    EXPECT_EQ(options.screenHeight, 640);
    EXPECT_EQ(options.depth, 16);
    EXPECT_EQ(options.fixedStepMs, 0);
    EXPECT_TRUE(options.vsync);
    EXPECT_FALSE(options.fullscreen);
    EXPECT_FALSE(options.headless);
    EXPECT_TRUE(options.commandLine.empty());
}

TEST(HostOptionsTest, EveryOptionIsReadAndKeptForTheRelaunch) {
    std::vector<std::wstring> args{L"--headless",
                                   L"--screen",
                                   L"240x320",
                                   L"--depth",
                                   L"32",
                                   L"--scale",
                                   L"3",
                                   L"--no-vsync",
                                   L"--fullscreen",
                                   L"--fixed-step",
                                   L"40",
                                   L"--seed",
                                   L"1234",
                                   L"--script",
                                   L"run.txt",
                                   L"--capture-dir",
                                   L"out",
                                   L"--data-dir",
                                   L"/d/resources",
                                   L"ARG:goNow/1,2,0,1,0,Paddler"};
    HostOptions options = parsed(args);
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.screenWidth, 240);
    EXPECT_EQ(options.screenHeight, 320);
    EXPECT_EQ(options.depth, 32);
    EXPECT_EQ(options.scale, 3);
    EXPECT_FALSE(options.vsync);
    EXPECT_TRUE(options.fullscreen);
    EXPECT_EQ(options.fixedStepMs, 40);
    EXPECT_TRUE(options.seedGiven);
    EXPECT_EQ(options.seed, 1234u);
    EXPECT_EQ(options.scriptFile, L"run.txt");
    EXPECT_EQ(options.captureDir, L"out");
    EXPECT_EQ(options.dataDir, L"/d/resources");
    EXPECT_EQ(options.commandLine, L"ARG:goNow/1,2,0,1,0,Paddler");
    args.pop_back();
    EXPECT_EQ(options.platformArgs, args);
}

TEST(HostOptionsTest, TheCommandLineStartsAtTheFirstWordThatIsNoOption) {
    EXPECT_EQ(parsed({L"--headless", L"some", L"text", L"ARG:MainMenu"}).commandLine,
              L"some text ARG:MainMenu");
    EXPECT_EQ(parsed({L"--", L"--headless"}).commandLine, L"--headless");
    EXPECT_FALSE(parsed({L"--", L"--headless"}).headless);
    // A landscape screen is the game's to refuse, not the options'.
    HostOptions landscape = parsed({L"--screen", L"320x240"});
    EXPECT_EQ(landscape.screenWidth, 320);
    EXPECT_TRUE(parsed({L"--continue-script"}).continueScript);
    EXPECT_TRUE(parsed({L"--continue-script"}).platformArgs.empty());
}

struct BadCase {
    std::vector<std::wstring> args;
    const wchar_t* expected;
};

TEST(HostOptionsTest, BadOptionsGiveAOneLineError) {
    const BadCase cases[] = {
        {{L"--full-screen"}, L"unknown option '--full-screen'"},
        {{L"--screen"}, L"--screen needs a value"},
        {{L"--screen", L"240"}, L"--screen wants WIDTHxHEIGHT (e.g. 240x320), not '240'"},
        {{L"--screen", L"0x320"}, L"--screen wants WIDTHxHEIGHT (e.g. 240x320), not '0x320'"},
        {{L"--screen", L"240x-3"}, L"--screen wants WIDTHxHEIGHT (e.g. 240x320), not '240x-3'"},
        {{L"--screen", L"240x320x2"},
         L"--screen wants WIDTHxHEIGHT (e.g. 240x320), not '240x320x2'"},
        {{L"--screen", L" 240x320"}, L"--screen wants WIDTHxHEIGHT (e.g. 240x320), not ' 240x320'"},
        {{L"--screen", L"99999x320"},
         L"--screen wants WIDTHxHEIGHT (e.g. 240x320), not '99999x320'"},
        {{L"--depth", L"24"}, L"--depth wants 16 or 32, not '24'"},
        {{L"--scale", L"0"}, L"--scale wants a whole number from 1 to 16, not '0'"},
        {{L"--fixed-step", L"abc"}, L"--fixed-step wants milliseconds from 1 to 10000, not 'abc'"},
        {{L"--seed", L"-1"}, L"--seed wants a whole number, not '-1'"},
        {{L"--script", L""}, L"--script wants a non-empty path"},
    };
    for (const BadCase& c : cases) {
        HostOptions options;
        std::wstring error;
        EXPECT_FALSE(parseHostOptions(c.args, options, error));
        EXPECT_EQ(error, c.expected);
        EXPECT_EQ(error.find(L'\n'), std::wstring::npos);
    }
}

TEST(HostOptionsTest, StartingWithBadOptionsExitsWithTwo) {
    const char* bad[][3] = {
        {"quarnet", "--bogus", nullptr},
        {"quarnet", "--screen", "wide"},
        {"quarnet", "--data-dir", "/nonexistent/resources"},
    };
    for (auto& args : bad) {
        int count = args[2] == nullptr ? 2 : 3;
        ::testing::internal::CaptureStderr();
        int code = startHost(count, const_cast<char**>(args));
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, HOST_USAGE_ERROR) << args[1];
        EXPECT_EQ(said.rfind("quarnet: ", 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    EXPECT_FALSE(hostStarted());
}

} // namespace
} // namespace qn
