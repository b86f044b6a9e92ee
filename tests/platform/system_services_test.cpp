// System services: screen metrics, memory, folders, version, time.
#include "platform/core/path.h"
#include "platform/host/host.h"
#include "platform/system/system.h"
#include "tests/platform/window_test_support.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace qn {
namespace {

// Checks what the system services report, from screen size and memory to folders, command line and
// clock, mostly against values read independently from the process, the environment or the C
// library. Each test starts a host before it asks anything, either through start(), which forces
// headless whatever the options say, or with --headless in an argument list. TearDown stops the
// host after each test, so the next one can start with options of its own. Environment variables
// changed here belong to the whole process and so reach the tests that run later.
class SystemTest : public ::testing::Test {
protected:
    void start(HostOptions options) {
        options.headless = true;
        startHost(options);
    }
    void TearDown() override { stopHost(0); }
};

TEST_F(SystemTest, ScreenMetricsAreTheVirtualScreensSize) {
    HostOptions options;
    options.screenWidth = 240;
    options.screenHeight = 320;
    start(options);
    EXPECT_EQ(getSystemMetrics(SM_SCREEN_WIDTH), 240);
    EXPECT_EQ(getSystemMetrics(SM_SCREEN_HEIGHT), 320);
    EXPECT_EQ(screenWidth(), 240);
    EXPECT_EQ(screenHeight(), 320);
    // An index the platform does not serve gives 0 instead of an error.
    EXPECT_EQ(getSystemMetrics(42), 0);
    VirtualScreen screen = hostScreen();
    EXPECT_EQ(screen.width, 240);
    EXPECT_EQ(screen.depth, 16);
    // The stride is in bytes: 240 pixels of 16 bits make 240 * 2 = 480.
    EXPECT_EQ(screen.stride, 480);
}

TEST_F(SystemTest, ThirtyTwoBitScreensAreAsked) {
    HostOptions options;
    options.depth = 32;
    start(options);
    VirtualScreen screen = hostScreen();
    // Only the depth was set, so this is the default size; the stride grows to 4 bytes a pixel.
    EXPECT_EQ(screen.width, 480);
    EXPECT_EQ(screen.height, 640);
    EXPECT_EQ(screen.depth, 32);
    EXPECT_EQ(screen.stride, 480 * 4);
}

TEST_F(SystemTest, AvailableMemoryIsMemAvailableInBytes) {
    start({});
    std::uint64_t bytes = availablePhysicalMemory();
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    std::uint64_t total = 0;
    // Takes the first word of each line and skips the rest, until the stream stands just before
    // the MemTotal figure. Were that name never found, total would stay 0 and the upper bound
    // below would fail.
    while (meminfo >> name && name != "MemTotal:") {
        meminfo.ignore(1 << 10, '\n');
    }
    meminfo >> total;
    EXPECT_GT(bytes, 1u << 20);
    // The kernel lists these figures in units of 1024 bytes, so a byte count made from one divides
    // evenly. total is still in those units, hence the scaling in the next check.
    EXPECT_EQ(bytes % 1024u, 0u);
    EXPECT_LE(bytes, total * 1024u);
}

TEST_F(SystemTest, TheProgramFolderIsTheExecutablesFolderInSystemForm) {
    start({});
    std::wstring module = moduleFileName();
    std::wstring folder = programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), L'\\');
    EXPECT_EQ(folder.find(L'/'), std::wstring::npos);
    // rfind with start 0 can match only at the very beginning, so this is a prefix test. The next
    // check then shows that nothing but the executable's name follows the folder.
    EXPECT_EQ(module.rfind(folder, 0), 0u);
    EXPECT_EQ(folder + executableName(), module);
    EXPECT_EQ(executableName(), L"qn_tests_platform");
}

TEST_F(SystemTest, ADataFolderStandsWhereTheResourcesBesideTheProgramWouldBe) {
    std::string pattern = testing::makeTempFolder("qn-data").string();
    std::string data = pattern + "/Resources";
    ASSERT_TRUE(std::filesystem::create_directory(data));
    std::string program = "quarnet";
    const char* args[] = {program.c_str(), "--headless", "--data-dir", data.c_str()};
    ASSERT_EQ(startHost(4, const_cast<char**>(args)), 0);
    // Resources are reached one level up from the program folder, so with --data-dir that folder
    // must be reported as a neighbour of the data folder. The folder on disk is named Resources:
    // the option accepts the capital, and the normalized path has the name in lower case.
    std::wstring resources = programFolder() + L"..\\resources\\";
    normalizePath(resources);
    std::wstring expected(pattern.begin(), pattern.end());
    for (wchar_t& c : expected) {
        c = c == L'/' ? L'\\' : c;
    }
    EXPECT_EQ(resources, expected + L"\\resources\\");
    EXPECT_EQ(executableName(), L"qn_tests_platform"); // the module itself stays as it is
    stopHost(0);
    // A data folder of another name cannot stand for the resources folder.
    std::string other = pattern + "/mydata";
    ASSERT_TRUE(std::filesystem::create_directory(other));
    const char* wrong[] = {program.c_str(), "--headless", "--data-dir", other.c_str()};
    ::testing::internal::CaptureStderr();
    // A refused start returns the usage code instead of 0 and explains itself on standard error,
    // which is captured so that the text can be searched.
    EXPECT_EQ(startHost(4, const_cast<char**>(wrong)), HOST_USAGE_ERROR);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("must be named 'resources'"),
              std::string::npos);
    std::filesystem::remove_all(pattern);
}

TEST_F(SystemTest, ThePersonalFolderIsTheUsersCacheFolder) {
    start({});
    std::string pattern = testing::makeTempFolder("qn-cache").string();
    std::string cache = pattern + "/deep/cache";
    const char* oldCache = std::getenv("XDG_CACHE_HOME");
    std::string saved = oldCache != nullptr ? oldCache : "";
    // The variable is changed while the host runs, so the lookup has to read it at the call and
    // not at start. Both deep and cache are missing at this point, so the parent has to be made
    // too.
    setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    std::wstring folder = specialFolderPath(FOLDER_PERSONAL);
    std::wstring expected(cache.begin(), cache.end());
    for (wchar_t& c : expected) {
        c = c == L'/' ? L'\\' : c;
    }
    EXPECT_EQ(folder, expected);
    EXPECT_TRUE(std::filesystem::is_directory(cache)); // made when missing
    // Without the variable: ~/.cache.
    unsetenv("XDG_CACHE_HOME");
    std::string home = pattern + "/home";
    const char* oldHome = std::getenv("HOME");
    std::string savedHome = oldHome != nullptr ? oldHome : "";
    setenv("HOME", home.c_str(), 1);
    std::wstring fallback = specialFolderPath(FOLDER_PERSONAL);
    // The tail compared is \home\.cache, 1 + 4 + 1 + 6 = 12 characters; the temporary folder
    // before it varies from run to run.
    EXPECT_EQ(fallback.substr(fallback.size() - 12), L"\\home\\.cache");
    // Without either: the account's own home, never a folder shared with other users.
    unsetenv("HOME");
    // With HOME unset the account database is the remaining source for the home folder, and the
    // expected path is built from the same entry.
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    std::string own = std::string(account->pw_dir) + "/.cache";
    std::wstring accountFolder = specialFolderPath(FOLDER_PERSONAL);
    std::wstring expectedOwn(own.begin(), own.end());
    for (wchar_t& c : expectedOwn) {
        c = c == L'/' ? L'\\' : c;
    }
    EXPECT_EQ(accountFolder, expectedOwn);
    setenv("HOME", savedHome.c_str(), 1);
    if (oldCache != nullptr) {
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    }
    // A folder number that is not served gives an empty path.
    EXPECT_TRUE(specialFolderPath(2).empty());
    std::filesystem::remove_all(pattern);
}

TEST_F(SystemTest, TheOemTextAndVersionAreTheEmulatorsOwn) {
    start({});
    std::wstring oem = oemInfo();
    EXPECT_EQ(oem.find(L"iPAQ"), std::wstring::npos);
    EXPECT_NE(oem.find(L"headless"), std::wstring::npos);
    EXPECT_GE(getOsVersion().major, 3);
}

TEST_F(SystemTest, LocalTimeIsToday) {
    start({});
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalTime time = getLocalTime();
    // The C library counts years from 1900 and months from 0, while LocalTime holds the calendar
    // year and months 1 to 12.
    EXPECT_EQ(time.year, local.tm_year + 1900);
    EXPECT_EQ(time.month, local.tm_mon + 1);
    EXPECT_GE(time.milliseconds, 0);
    EXPECT_LT(time.milliseconds, 1000);
}

// Every field is the local clock's, in time zones far enough apart that the date differs
// between them (the score table records the local date).
TEST_F(SystemTest, LocalTimeFieldsFollowTheTimeZone) {
    start({});
    const char* saved = std::getenv("TZ");
    const std::string savedZone = saved != nullptr ? saved : "";
    // In TZ strings the sign is the time to add to reach UTC, so EAST-14 is 14 hours ahead and
    // WEST+12 is 12 hours behind. They lie 26 hours apart, so their dates differ at every moment.
    // HALF-5:30 covers an offset that is not a whole hour.
    for (const char* zone : {"UTC0", "EAST-14", "WEST+12", "HALF-5:30"}) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        // localtime_r need not look at TZ again by itself, so the C library is told to reread it
        // after each change.
        tzset();
        LocalTime time;
        std::tm local{};
        // Read the clock within one second, so that both readings name the same second. The
        // same clock as the platform's: time() may read a coarser one that lags a tick behind.
        const auto now = [] {
            timespec t{};
            clock_gettime(CLOCK_REALTIME, &t);
            return t.tv_sec;
        };
        // A reading counts only if the second is the same before and after it. If the second
        // turned, the pair is thrown away and read again. Should all five attempts fail, local
        // stays zeroed and the checks below fail.
        for (int attempt = 0; attempt < 5; ++attempt) {
            const std::time_t before = now();
            time = getLocalTime();
            if (now() == before) {
                localtime_r(&before, &local);
                break;
            }
        }
        EXPECT_EQ(time.year, local.tm_year + 1900);
        EXPECT_EQ(time.month, local.tm_mon + 1);
        EXPECT_EQ(time.day, local.tm_mday);
        EXPECT_EQ(time.dayOfWeek, local.tm_wday);
        EXPECT_EQ(time.hour, local.tm_hour);
        EXPECT_EQ(time.minute, local.tm_min);
        EXPECT_EQ(time.second, local.tm_sec);
    }
    // An empty TZ is not the same as none, so a variable that was absent is removed again instead
    // of being set to an empty text.
    if (saved != nullptr)
        setenv("TZ", savedZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(SystemTest, TheRealClockMovesWithSleep) {
    start({});
    std::uint32_t before = getTickCount();
    sleepFor(20);
    std::uint32_t after = getTickCount();
    // The unsigned difference stays right even if the tick count wraps between the two readings.
    EXPECT_GE(after - before, 20u);
}

// A new instance of this very program starts with the command line given, and the start is
// reported as a success. The program here is the test executable: the command line asks it for
// a report file, and GTEST_FILTER (inherited) keeps it from running any test itself.
TEST_F(SystemTest, ANewInstanceStartsWithTheCommandLineGiven) {
    start(HostOptions{});
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qn_instance_" + std::to_string(getpid()));
    // A report left by an earlier run with the same process number would end the wait below at
    // once, so the folder starts empty.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path report = folder / "child.xml";
    const char* oldFilter = std::getenv("GTEST_FILTER");
    const std::string saved = oldFilter ? oldFilter : "";
    // The new process takes its environment from this one, so the filter must be in place before
    // the start and can be put back right after it.
    setenv("GTEST_FILTER", "NoTestHasThisName", 1);
    const std::string line = "--gtest_output=xml:" + report.string();
    const bool started = startNewInstance(std::wstring(line.begin(), line.end()));
    if (oldFilter) {
        setenv("GTEST_FILTER", saved.c_str(), 1);
    } else {
        unsetenv("GTEST_FILTER");
    }
    EXPECT_TRUE(started);
    bool written = false;
    // The new instance runs on its own, so its report is the sign that it came up with the given
    // command line. Each round waits 50 ms.
    for (int i = 0; i < 200 && !written; ++i) { // at most 10 s
        written = std::filesystem::exists(report);
        if (!written) {
            usleep(50000);
        }
    }
    EXPECT_TRUE(written) << report;
    std::filesystem::remove_all(folder);
}

TEST_F(SystemTest, TheCommandLineIsWhatFollowsThePlatformOptions) {
    std::string program = "quarnet";
    const char* args[] = {program.c_str(), "--headless", "--seed", "5", "ARG:MainMenu"};
    ASSERT_EQ(startHost(5, const_cast<char**>(args)), 0);
    EXPECT_EQ(getCommandLine(), L"ARG:MainMenu");
    // This must be the first draw after the start: seeding again with 5 restarts the sequence, and
    // its first number has to match the one drawn here.
    int first = std::rand();
    std::srand(5);
    EXPECT_EQ(std::rand(), first); // --seed seeded the random numbers
}

} // namespace
} // namespace qn
