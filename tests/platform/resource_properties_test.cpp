/*
 * Loads and saves Properties against plain files and a zip archive in a scratch folder. The
 * fixture registers the archive before each test and closes it afterwards. One test follows a
 * value from the archive through a save to a plain file and back; the other makes a save fail part
 * way and expects the old file unchanged.
 */
#include "platform/properties/properties.h"
#include "platform/resource/resource_file.h"

#include "tests/platform/resource_test_support.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

namespace qn {
namespace {

using test::readFile;
using test::ScratchFolder;
using test::writeFile;
using test::writeZip;

class ResourcePropertiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeZip(scratch.host("res/GUI/manual.zip"),
                 {{"gsetting.properties", "# settings\nsound=1\n"}});
        setExtractionFolder(scratch.system("tmp"));
        // Entries are then found as if they lay in this folder, which is why the first test loads
        // from res\GUI.
        ASSERT_TRUE(addArchive(L"manual.zip", scratch.system("res\\GUI")));
    }
    void TearDown() override { closeArchives(); }

    ScratchFolder scratch;
};

TEST_F(ResourcePropertiesTest, SettingsFromAnArchiveAreSavedToDiskAndReadBackFromThere) {
    Properties settings;
    ASSERT_TRUE(settings.load(scratch.system("res\\GUI"), L"gsetting.properties"));
    EXPECT_EQ(settings.getProperty(L"sound").value_or(L""), L"1");
    EXPECT_TRUE(test::folderNames(scratch.host("tmp")).empty());
    settings.setProperty(L"sound", L"0");
    ASSERT_TRUE(settings.save());
    EXPECT_EQ(readFile(scratch.host("res/GUI/gsetting.properties")), "# settings\nsound=0\n");
    // Both the archive entry (1) and the saved file (0) now answer to this name, so reading 0
    // shows that the file on disk comes first.
    Properties again;
    ASSERT_TRUE(again.load(scratch.system("res\\GUI\\"), L"gsetting.properties"));
    EXPECT_EQ(again.getProperty(L"sound").value_or(L""), L"0");
}

TEST_F(ResourcePropertiesTest, SaveThatFailsHalfWayReturnsFalseAndKeepsTheFile) {
    std::string old = "# scores\n";
    for (int i = 0; i < 200; ++i) {
        old += "record" + std::to_string(i) + "=" + std::string(40, 'x') + "\n";
    }
    writeFile(scratch.host("res/GUI/racescore.properties"), old);
    Properties scores;
    ASSERT_TRUE(scores.load(scratch.system("res\\GUI"), L"racescore.properties"));
    // Pushes the new content past 20000 bytes, so it cannot fit under the 8192-byte limit set
    // below.
    scores.setProperty(L"record0", std::wstring(20000, L'y'));

    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. With the signal
    // ignored the write fails with an error that save can report.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = 8192; // the disk fills up part of the way through the file
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Checked only after the limit and the handler are restored, since both apply to the whole
    // process.
    const bool savedOk = scores.save();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(savedOk);
    EXPECT_TRUE(readFile(scratch.host("res/GUI/racescore.properties")) == old);
    // A partly written helper file left in the folder would show up here as a third name.
    EXPECT_EQ(test::folderNames(scratch.host("res/GUI")),
              (std::vector<std::string>{"manual.zip", "racescore.properties"}));
}

} // namespace
} // namespace qn
