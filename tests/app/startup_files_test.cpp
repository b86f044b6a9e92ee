// What an instance's start does to files: its extraction folder is its own and private, a link
// planted in its place is refused with everything behind it left alone, and an instance turned
// away by the one-instance test touches nothing.
#include "app/startup/app_window.h"
#include "platform/host/host.h"
#include "platform/system/system.h"
#include "platform/window/window.h"
#include "tests/platform/test_host_options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace qn {
namespace {

namespace fs = std::filesystem;

// Gives each test its own directory tree, cache variable and running host, and undoes all three
// afterwards, so that no test sees another's files.
class StartupFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The hash of the build directory and the test's name keep runs of different builds or
        // tests apart when they share one temporary directory.
        root_ = fs::temp_directory_path() /
                ("qn_app_files_" + std::to_string(std::hash<std::string>{}(QN_BUILD_DIR)) + "_" +
                 info->name());
        // A run that died before TearDown() may have left its tree here.
        fs::remove_all(root_);
        fs::create_directories(root_ / "cache");
        fs::create_directories(root_ / "resources" / "GUI");
        if (const char* old = std::getenv("XDG_CACHE_HOME")) {
            savedCache_ = old;
        }
        // parentFolder() and instanceFolder() look for the app's files under this directory, so it
        // has to be set before any window is created.
        setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
        HostOptions options = testHostOptions();
        // The second-instance test needs this: create() has to return false while another window
        // holds the instance.
        options.instanceTest = true;
        const std::string data = (root_ / "resources").string();
        options.dataDir = std::wstring(data.begin(), data.end());
        startHost(options);
    }
    void TearDown() override {
        resetWindowSystem();
        stopHost(0);
        // An unset variable is not the same as an empty one, so the two cases are restored
        // differently.
        if (savedCache_) {
            setenv("XDG_CACHE_HOME", savedCache_->c_str(), 1);
        } else {
            unsetenv("XDG_CACHE_HOME");
        }
        fs::remove_all(root_);
    }

    fs::path parentFolder() const { return root_ / "cache" / "Tesmar.tmp"; }
    fs::path instanceFolder() const {
        const std::wstring name = instanceName();
        return parentFolder() / std::string(name.begin(), name.end());
    }
    static void put(const fs::path& file) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "keep me";
    }

    fs::path root_;
    std::optional<std::string> savedCache_;
};

TEST_F(StartupFiles, TheExtractionFolderIsPrivateToTheInstanceAndGoesWithIt) {
    {
        AppWindow app;
        ASSERT_TRUE(app.create(0, 0, 240, 320));
        struct stat info {};
        // lstat() does not follow links, so a link to a directory would fail the next check, where
        // stat() would let it pass.
        ASSERT_EQ(::lstat(instanceFolder().c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // The mask keeps the group and other bits: 0700 leaves 0, while 0755 would leave 055.
        EXPECT_EQ(info.st_mode & 077, 0u);
    }
    EXPECT_FALSE(fs::exists(instanceFolder()));
}

TEST_F(StartupFiles, ASecondInstanceLeavesTheRunningOnesFilesAlone) {
    AppWindow first;
    ASSERT_TRUE(first.create(0, 0, 240, 320));
    put(instanceFolder() / "in_use.bmp");
    put(parentFolder() / "beside.bmp");
    AppWindow second;
    EXPECT_FALSE(second.create(0, 0, 240, 320));
    EXPECT_TRUE(fs::exists(instanceFolder() / "in_use.bmp"));
    EXPECT_TRUE(fs::exists(parentFolder() / "beside.bmp"));
}

TEST_F(StartupFiles, ALinkInPlaceOfTheExtractionFolderIsRefusedAndItsFilesSurvive) {
    // Someone put a link where the folder of extracted files would be, to a folder of files.
    const fs::path precious = root_ / "precious";
    put(precious / "thesis.txt");
    put(precious / "photo.jpg");
    // The first round puts the link at the parent folder, the second at the instance's own folder
    // inside a real parent. remove_all() deletes a link and not its target, so clearing the first
    // link leaves the precious files whole.
    for (const fs::path& link : {parentFolder(), instanceFolder()}) {
        SCOPED_TRACE(link.string());
        fs::remove_all(parentFolder());
        fs::create_directories(link.parent_path());
        fs::create_directory_symlink(precious, link);
        ::testing::internal::CaptureStderr();
        {
            // The window is also destroyed in this scope, so the checks below cover its cleanup as
            // well as its start.
            AppWindow app;
            ASSERT_TRUE(app.create(0, 0, 240, 320));
        }
        const std::string shown = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(shown.find("Warning: Can not use the folder"), std::string::npos) << shown;
        EXPECT_TRUE(fs::exists(precious / "thesis.txt"));
        EXPECT_TRUE(fs::exists(precious / "photo.jpg"));
        EXPECT_TRUE(fs::is_symlink(link));
    }
}

} // namespace
} // namespace qn
