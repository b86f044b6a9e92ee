// Per-user files: a read-only resources folder sends the game's writes to the per-user data
// folder under the same relative path, and reads look there first; a writable one keeps them.
#include "platform/properties/properties.h"
#include "platform/resource/resource_file.h"
#include "platform/resource/user_files.h"
#include "tests/platform/resource_test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <optional>

namespace qn {
namespace {

using test::readFile;
using test::readStream;
using test::ScratchFolder;
using test::writeFile;

// Sets or clears an environment variable for one test.
class ScopedEnv {
public:
    // The old value is copied before the change, because setenv may invalidate the pointer getenv
    // returned.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // A variable that was unset before is unset again, not left as an empty string. Nested objects
    // for one name unwind in reverse order, each restoring what it found.
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers here pass
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Success includes the close, since buffered text may reach the disk only then and a write error
// would show up there.
bool writeText(const std::wstring& path, const std::string& text) {
    std::FILE* stream = openResource(path, "w");
    if (stream == nullptr) {
        return false;
    }
    std::fputs(text.c_str(), stream);
    return closeResource(stream) == 0;
}

// The marker tells a file that cannot be opened from one that is empty.
std::string readText(const std::wstring& path) {
    std::FILE* stream = openResource(path, "r");
    if (stream == nullptr) {
        return "<none>";
    }
    std::string text = readStream(stream);
    closeResource(stream);
    return text;
}

// An installed layout: <root>/games beside <root>/share/quarnet/resources with a GUI folder.
class UserFilesTest : public ::testing::Test {
protected:
    // The installed file is made while its folders are still writable; tests lock them afterwards.
    void SetUp() override {
        writeFile(scratch.host("share/quarnet/resources/GUI/gsetting.properties"), "sound=1\n");
        std::filesystem::create_directories(scratch.host("games"));
    }
    void TearDown() override {
        // Unlocking comes first: routing then finds a writable folder and switches itself off for
        // later tests, and the scratch folder can be removed.
        makeWritable();
        routeUserFiles(scratch.system("share\\quarnet\\resources")); // routes nothing again
    }
    // Mode 0555 keeps reading and searching, so installed files still open, but nothing can be
    // created or renamed in these two folders. Tests that want routing call this before
    // routeUserFiles.
    void makeReadOnly() {
        ::chmod(scratch.host("share/quarnet/resources/GUI").c_str(), 0555);
        ::chmod(scratch.host("share/quarnet/resources").c_str(), 0555);
    }
    void makeWritable() {
        ::chmod(scratch.host("share/quarnet/resources").c_str(), 0755);
        ::chmod(scratch.host("share/quarnet/resources/GUI").c_str(), 0755);
    }
    // The settings file, named with a detour through its folder's parent.
    std::wstring settingsPath() const {
        // The detour makes the tests depend on the path being resolved: the per-user copy is
        // expected at GUI/gsetting.properties, with no ".." left in it.
        return scratch.system("share\\quarnet\\resources\\GUI\\..\\GUI\\gsetting.properties");
    }
    // Reads the disk directly, past the routing, to show whether the installed file was touched.
    std::string installed() const {
        return readFile(scratch.host("share/quarnet/resources/GUI/gsetting.properties"));
    }

    // Declared first because the two variables below take their values from it. They replace the
    // real data and home folders, so no test writes to the user's own.
    ScratchFolder scratch;
    ScopedEnv data{"XDG_DATA_HOME", scratch.host("data").string()};
    ScopedEnv home{"HOME", scratch.host("home").string()};
};

TEST_F(UserFilesTest, WritableResourcesKeepTheirFiles) {
    routeUserFiles(scratch.system("share\\quarnet\\resources"));
    // An empty folder name means that nothing is routed.
    EXPECT_EQ(userFilesFolder(), "");
    ASSERT_TRUE(writeText(settingsPath(), "sound=0\n"));
    EXPECT_EQ(installed(), "sound=0\n");
    EXPECT_FALSE(std::filesystem::exists(scratch.host("data/quarnet")));
}

TEST_F(UserFilesTest, ReadOnlyResourcesSendWritesToThePerUserFolder) {
    makeReadOnly();
    routeUserFiles(scratch.system("share\\quarnet\\resources"));
    EXPECT_EQ(userFilesFolder(), scratch.host("data/quarnet/").string());
    // Before any write the installed file is read.
    EXPECT_EQ(readText(settingsPath()), "sound=1\n");
    ASSERT_TRUE(writeText(settingsPath(), "sound=0\n"));
    EXPECT_EQ(readFile(scratch.host("data/quarnet/GUI/gsetting.properties")), "sound=0\n");
    EXPECT_EQ(installed(), "sound=1\n");
    // Later reads take the player's copy; a new file goes there too, folders and all.
    EXPECT_EQ(readText(settingsPath()), "sound=0\n");
    ASSERT_TRUE(
        writeText(scratch.system("share\\quarnet\\resources\\scenes\\Canyon_best.txt"), "1\n"));
    EXPECT_EQ(readFile(scratch.host("data/quarnet/scenes/Canyon_best.txt")), "1\n");
    // The missing folder is made on the per-user side only.
    EXPECT_FALSE(std::filesystem::exists(scratch.host("share/quarnet/resources/scenes")));
    // Files outside the resources folder are not routed, however long their paths.
    const std::string outside = "games/notes_kept_beside_the_game_itself/note.txt";
    std::filesystem::create_directories(scratch.host(outside).parent_path());
    ASSERT_TRUE(writeText(scratch.system(outside), "x"));
    EXPECT_EQ(readFile(scratch.host(outside)), "x");
}

// "a" has to find the installed text to add to, giving "one" and then "two". "r+" overwrites from
// the start, so writing X over "one" gives "Xne". In both modes the installed file keeps its text.
TEST_F(UserFilesTest, AppendingOrUpdatingStartsThePlayersCopyFromTheInstalledFile) {
    const struct {
        const char* mode;
        const char* name;
        const char* written;
        const char* expected;
    } cases[] = {{"a", "GUI/log.txt", "two\n", "one\ntwo\n"},
                 {"r+", "GUI/table.txt", "X", "Xne\n"}};
    for (const auto& c : cases) {
        // Both files have to be in place before the folders are locked.
        writeFile(scratch.host(std::string("share/quarnet/resources/") + c.name), "one\n");
    }
    makeReadOnly();
    routeUserFiles(scratch.system("share\\quarnet\\resources"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string installedFile = std::string("share/quarnet/resources/") + c.name;
        std::FILE* stream = openResource(scratch.system(installedFile), c.mode);
        ASSERT_NE(stream, nullptr);
        std::fputs(c.written, stream);
        EXPECT_EQ(closeResource(stream), 0);
        EXPECT_EQ(readFile(scratch.host(std::string("data/quarnet/") + c.name)), c.expected);
        EXPECT_EQ(readFile(scratch.host(installedFile)), "one\n");
    }
}

TEST_F(UserFilesTest, PropertiesSavedOnAReadOnlyInstallSurviveAReload) {
    makeReadOnly();
    routeUserFiles(scratch.system("share\\quarnet\\resources"));
    const std::wstring gui = scratch.system("share\\quarnet\\resources\\GUI\\");
    Properties settings;
    ASSERT_TRUE(settings.load(gui, L"gsetting.properties"));
    settings.setProperty(L"sound", L"0");
    ASSERT_TRUE(settings.save());
    // A second object proves that the value came from the file, not from the memory of the first.
    Properties again;
    ASSERT_TRUE(again.load(gui, L"gsetting.properties"));
    EXPECT_EQ(again.getProperty(L"sound").value_or(L""), L"0");
    EXPECT_EQ(installed(), "sound=1\n");
}

TEST_F(UserFilesTest, ADamagedPlayersCopyGivesWayToTheInstalledFile) {
    makeReadOnly();
    routeUserFiles(scratch.system("share\\quarnet\\resources"));
    ASSERT_TRUE(writeText(settingsPath(), "\x01garbage"));
    ASSERT_EQ(readText(settingsPath()), "\x01garbage");
    // The damaged copy is kept under the added suffix ".bad", which leaves its old name free, so
    // the next read falls through to the installed file.
    EXPECT_TRUE(setAsideForShippedCopy(settingsPath()));
    EXPECT_EQ(readFile(scratch.host("data/quarnet/GUI/gsetting.properties.bad")), "\x01garbage");
    EXPECT_EQ(readText(settingsPath()), "sound=1\n");
    EXPECT_EQ(installed(), "sound=1\n");
    // The installed file itself has nothing to give way to.
    EXPECT_FALSE(setAsideForShippedCopy(settingsPath()));
    EXPECT_EQ(installed(), "sound=1\n");
}

TEST_F(UserFilesTest, PerUserFolderFallsBackToHomeWhenDataHomeIsUnsetOrRelative) {
    makeReadOnly();
    for (const std::optional<std::string>& value :
         {std::optional<std::string>(), std::optional<std::string>("relative/data")}) {
        // This hides the fixture's own value for one pass and restores it at the end of the pass.
        // Routing is called after the change, so that it meets the value under test.
        ScopedEnv unset("XDG_DATA_HOME", value);
        routeUserFiles(scratch.system("share\\quarnet\\resources"));
        EXPECT_EQ(userFilesFolder(), scratch.host("home/.local/share/quarnet/").string());
    }
    // The loop has put the fixture's absolute path back, so the variable must be cleared once more
    // before the write is tried.
    ScopedEnv unset("XDG_DATA_HOME", std::nullopt);
    routeUserFiles(scratch.system("share\\quarnet\\resources"));
    ASSERT_TRUE(writeText(settingsPath(), "sound=0\n"));
    // The folders below home did not exist before; the write has to create the whole chain.
    EXPECT_EQ(readFile(scratch.host("home/.local/share/quarnet/GUI/gsetting.properties")),
              "sound=0\n");
}

} // namespace
} // namespace qn
