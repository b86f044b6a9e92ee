// The platform's command-line options.
#include "platform/host/host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace qn {
namespace {

// For arguments that must be accepted. A refusal is reported with the parser's own message, but
// the test goes on with whatever options were filled in.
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
    // 0 stands for the real clock and cannot be asked for by hand, since --fixed-step takes values
    // from 1 to 10000.
    EXPECT_EQ(options.fixedStepMs, 0);
    EXPECT_TRUE(options.vsync);
    EXPECT_FALSE(options.fullscreen);
    EXPECT_FALSE(options.headless);
    EXPECT_TRUE(options.commandLine.empty());
}

TEST(HostOptionsTest, EveryOptionIsReadAndKeptForTheRelaunch) {
    // Every word but the last is an option or its value; the last is no option, so the command
    // line starts there.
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
    // What is kept for the relaunch is each option and value, in order and spelled as given, but
    // without the command line, which is held separately.
    args.pop_back();
    EXPECT_EQ(options.platformArgs, args);
}

TEST(HostOptionsTest, TheCommandLineStartsAtTheFirstWordThatIsNoOption) {
    // Words from the first non-option onwards are joined with single blanks.
    EXPECT_EQ(parsed({L"--headless", L"some", L"text", L"ARG:MainMenu"}).commandLine,
              L"some text ARG:MainMenu");
    // A bare "--" ends the options and is itself dropped, so what follows is text even if it looks
    // like an option.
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
    // Besides unknown names and absent values, the cases cover zero, negative and oversized
    // numbers, a leading blank and trailing text, so a value must match as a whole. Where a value
    // is refused, the message quotes it unchanged, except for the empty path, where there is
    // nothing to quote.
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

// Each option of the table is listed by --help, read by the parser as its kind says, and skipped
// with its value when --help or --version is looked for: one table for all three.
TEST(HostOptionsTest, EveryOptionOfTheTableIsListedParsedAndSkippedAlike) {
    std::vector<std::string> usage = hostUsageLines();
    ASSERT_FALSE(usage.empty());
    EXPECT_EQ(usage[0].rfind("usage: quarnet", 0), 0u);
    size_t line = 1;
    for (const HostOptionInfo& option : hostOptionTable()) {
        std::wstring name(option.name, option.name + std::strlen(option.name));
        // Relaunch options are left out of the help and so use up no line.
        if (option.kind != HostOptionKind::Relaunch) {
            ASSERT_LT(line, usage.size()) << option.name;
            std::string head = std::string("  ") + option.name;
            if (*option.value != '\0') {
                head += std::string(" ") + option.value;
            }
            // Finding the text at position 0 means that the line starts with it. The blank added
            // at the end keeps an option from matching a longer name that begins the same way.
            EXPECT_EQ(usage[line].rfind(head + ' ', 0), 0u) << usage[line];
            // The help texts line up at column 22, counted from 0, so a name and its value must
            // fit in front of that.
            EXPECT_EQ(usage[line].find(option.help), 22u) << usage[line];
            ++line;
        }
        HostOptions options;
        std::wstring error;
        bool read = parseHostOptions({name}, options, error);
        // Whether --help is seen depends on the option before it: one that takes a value swallows
        // it, so "--screen --help" asks for nothing, while after a switch it counts as a request.
        const char* help[] = {"quarnet", option.name, "--help"};
        InformationOption asked = informationOption(3, const_cast<char**>(help));
        switch (option.kind) {
        case HostOptionKind::Switch:
            EXPECT_TRUE(read) << option.name;
            EXPECT_EQ(options.platformArgs, std::vector<std::wstring>{name});
            EXPECT_EQ(asked, InformationOption::Help) << option.name;
            break;
        case HostOptionKind::Value:
            EXPECT_FALSE(read) << option.name;
            EXPECT_EQ(error, name + L" needs a value");
            EXPECT_EQ(asked, InformationOption::None) << option.name << " takes --help as value";
            break;
        case HostOptionKind::Information:
            EXPECT_FALSE(read) << option.name << " is answered before any host starts";
            EXPECT_NE(asked, InformationOption::None) << option.name;
            break;
        case HostOptionKind::Relaunch:
            EXPECT_TRUE(read) << option.name;
            EXPECT_TRUE(options.platformArgs.empty()) << "the relaunch adds it itself";
            EXPECT_EQ(asked, InformationOption::Help) << option.name;
            break;
        }
    }
    EXPECT_EQ(line, usage.size()) << "a --help line without its option in the table";
}

TEST(HostOptionsTest, InformationOptionsAreLookedForAmongThePlatformOptionsOnly) {
    struct Case {
        std::vector<const char*> args;
        InformationOption expected;
    };
    // The first request wins, so --version before --help gives the version. Unknown options are
    // passed over, so help is still available next to a mistyped one, and the search stops at "--"
    // or at the first word that is no option.
    const Case cases[] = {
        {{"quarnet", "--help"}, InformationOption::Help},
        {{"quarnet", "--headless", "--version"}, InformationOption::Version},
        {{"quarnet", "--version", "--help"}, InformationOption::Version},
        {{"quarnet", "--bogus", "--help"}, InformationOption::Help},
        {{"quarnet", "--screen", "--help"}, InformationOption::None},
        {{"quarnet", "--", "--help"}, InformationOption::None},
        {{"quarnet", "ARG:MainMenu", "--help"}, InformationOption::None},
        {{"quarnet"}, InformationOption::None},
    };
    for (const Case& c : cases) {
        // No null pointer is added at the end, so the search has to go by the count alone.
        std::vector<char*> argv;
        for (const char* arg : c.args) {
            argv.push_back(const_cast<char*>(arg));
        }
        EXPECT_EQ(informationOption(static_cast<int>(argv.size()), argv.data()), c.expected)
            << c.args.back();
    }
}

TEST(HostOptionsTest, StartingWithBadOptionsExitsWithTwo) {
    // A null in the third place marks a case with two words and is left out of the count. The last
    // case names a directory that does not exist and has to end with the same code as a badly
    // written option.
    const char* bad[][3] = {
        {"quarnet", "--bogus", nullptr},
        {"quarnet", "--screen", "wide"},
        {"quarnet", "--data-dir", "/nonexistent/resources"},
    };
    for (auto& args : bad) {
        int count = args[2] == nullptr ? 2 : 3;
        ::testing::internal::CaptureStderr();
        int code = startHost(count, const_cast<char**>(args));
        // This also ends the capture, which has to happen before the next round since only one
        // capture of stderr can be active.
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, HOST_USAGE_ERROR) << args[1];
        EXPECT_EQ(said.rfind("quarnet: ", 0), 0u) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    // All three starts must fail before a host exists, so nothing is left running for later tests.
    EXPECT_FALSE(hostStarted());
}

} // namespace
} // namespace qn
