/*
 * Runs openResource and closeResource against real files in a scratch folder. A path is looked for
 * on disk first and then in the added zip archives; reading an archived entry extracts it to a
 * flat copy in the extraction folder, and closing the stream deletes that copy. Writing normally
 * goes to a temporary file that replaces the old one on close. Added archives and the extraction
 * folder persist between calls, so the fixture sets the folder before a test and closes the
 * archives after it. scratch.host gives paths for direct checks, scratch.system the backslash form
 * the tested functions take.
 */
#include "platform/resource/resource_file.h"

#include "tests/platform/resource_test_support.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include <string>
#include <vector>

namespace qn {
namespace {

using test::folderNames;
using test::readFile;
using test::readStream;
using test::ScratchFolder;
using test::writeFile;
using test::writeZip;
using test::ZipItem;

// res/scenes/ stands for scenes.zip; extracted copies go to tmp/.
class ResourceFileTest : public ::testing::Test {
protected:
    // Tests that need another extraction folder call setExtractionFolder again, which overrides
    // the one chosen here.
    void SetUp() override {
        std::filesystem::create_directories(scratch.host("res/GUI"));
        std::filesystem::create_directories(scratch.host("res/scenes"));
        setExtractionFolder(scratch.system("tmp\\"));
    }
    // Without this, archives added by one test would still be searched in the next. It runs before
    // the scratch member is destroyed, so the files are still there to be cleaned up.
    void TearDown() override { closeArchives(); }

    // The archive lies in the very folder it stands for, so its entry a.txt answers to
    // res\scenes\a.txt. A failing ASSERT leaves only this helper, and the calling test goes on.
    void addScenes(const std::vector<ZipItem>& items) {
        writeZip(scratch.host("res/scenes/scenes.zip"), items);
        ASSERT_TRUE(addArchive(L"scenes.zip", scratch.system("res\\scenes\\")));
    }

    // Opens, reads and closes a resource; "<none>" when it cannot be opened.
    std::string contentOf(const std::wstring& path) {
        // An empty file gives an empty string, so the marker is needed to tell it from a resource
        // that was not found.
        std::FILE* stream = openResource(path, "rb");
        if (stream == nullptr) {
            return "<none>";
        }
        std::string bytes = readStream(stream);
        EXPECT_EQ(closeResource(stream), 0);
        return bytes;
    }

    ScratchFolder scratch;
};

TEST_F(ResourceFileTest, ArchivedPathsMapToEntriesAndFlatCopies) {
    addScenes({{"track1.properties", "track"},
               {"animals/deer.jpg", "animal deer"},
               {"deer.jpg", "plain deer"}});
    struct Case {
        std::wstring path;
        std::string content;    // "<none>": not found
        std::string copiedName; // the copy in the extraction folder while the stream is open
    };
    // The cases in turn: GUI\.. cancels out before the lookup; the subfolder becomes part of the
    // flat name, so animals\deer.jpg is copied to animals_deer.jpg; entry names match without
    // regard to case and the copy takes the caller's spelling; the archive's folder must match in
    // case, so Scenes finds nothing; and elk.jpg has no entry.
    const std::vector<Case> cases = {
        {scratch.system("res\\GUI\\..\\scenes\\track1.properties"), "track", "track1.properties"},
        {scratch.system("res\\scenes\\animals\\deer.jpg"), "animal deer", "animals_deer.jpg"},
        {scratch.system("res\\scenes\\Deer.JPG"), "plain deer", "Deer.JPG"},
        {scratch.system("res\\Scenes\\deer.jpg"), "<none>", ""},
        {scratch.system("res\\scenes\\elk.jpg"), "<none>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        std::FILE* stream = openResource(c.path, "rb");
        if (c.content == "<none>") {
            EXPECT_EQ(stream, nullptr);
            EXPECT_TRUE(folderNames(scratch.host("tmp")).empty());
            continue;
        }
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(folderNames(scratch.host("tmp")), std::vector<std::string>{c.copiedName});
        EXPECT_EQ(readStream(stream), c.content);
        EXPECT_EQ(closeResource(stream), 0);
        EXPECT_TRUE(folderNames(scratch.host("tmp")).empty()) << "the copy is deleted on close";
    }
}

TEST_F(ResourceFileTest, FileOnDiskIsOpenedDirectlyAndKeptOnClose) {
    // The same name exists in the archive and on disk with different contents, so the text read
    // shows which one was taken.
    addScenes({{"track1.properties", "archived"}});
    writeFile(scratch.host("res/scenes/track1.properties"), "on disk");
    EXPECT_EQ(contentOf(scratch.system("res\\scenes\\track1.properties")), "on disk");
    EXPECT_TRUE(folderNames(scratch.host("tmp")).empty()); // nothing was extracted
    // closeResource has to tell an extracted copy from a real file; deleting after every read
    // would destroy the user's data.
    EXPECT_EQ(readFile(scratch.host("res/scenes/track1.properties")), "on disk");
}

TEST_F(ResourceFileTest, DiskNamesAreFoundWithoutRegardToCase) {
    // Both the folder and the file name differ in case from the request. On disk this is accepted
    // for folders too, unlike the folder an archive stands for.
    writeFile(scratch.host("res/scenes/Kayak_Woman.3DS"), "model");
    EXPECT_EQ(contentOf(scratch.system("res\\SCENES\\kayak_woman.3ds")), "model");
}

TEST_F(ResourceFileTest, DoubledBackslashesAreCollapsedInTheCallersPath) {
    addScenes({{"a.txt", "A"}});
    // The path is a plain variable because openResource may rewrite it: each doubled backslash
    // becomes a single one when the archive is searched.
    std::wstring path = scratch.system("res\\\\scenes\\\\a.txt");
    std::FILE* stream = openResource(path, "rb");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(readStream(stream), "A");
    EXPECT_EQ(closeResource(stream), 0);
    EXPECT_EQ(path, scratch.system("res\\scenes\\a.txt"));

    // A file found on disk leaves the caller's text alone.
    writeFile(scratch.host("res/scenes/b.txt"), "B");
    std::wstring diskPath = scratch.system("res\\\\scenes\\b.txt");
    // A copy is needed for the comparison, since openResource could change diskPath itself.
    const std::wstring asked = diskPath;
    stream = openResource(diskPath, "rb");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(closeResource(stream), 0);
    EXPECT_EQ(diskPath, asked);
}

TEST_F(ResourceFileTest, StoredDeflatedAndLargeEntriesAreExtractedWhole) {
    std::string large;
    // The pattern holds byte values from 0 to 250, zero bytes and line feeds among them, so text
    // handling or a stop at a zero byte would show. It starts 0, 138, 25 and repeats every 251
    // bytes, which gives deflate something to shrink. The largest product, 49999 * 7919, still
    // fits a 32-bit int.
    for (int i = 0; i < 50000; ++i) {
        large += static_cast<char>((i * 7919) % 251);
    }
    // The third field chooses between storing an entry as it is and deflating it, so both ways of
    // unpacking run over the same bytes.
    addScenes({{"stored.bin", large, false}, {"deflated.bin", large, true}, {"empty.txt", ""}});
    EXPECT_EQ(contentOf(scratch.system("res\\scenes\\stored.bin")), large);
    EXPECT_EQ(contentOf(scratch.system("res\\scenes\\deflated.bin")), large);
    EXPECT_EQ(contentOf(scratch.system("res\\scenes\\empty.txt")), "");
}

TEST_F(ResourceFileTest, LaterArchiveOfANestedFolderIsTriedFirst) {
    // Both archives can answer for res\scenes\x.txt: the outer one through its entry scenes/x.txt,
    // the inner one through x.txt. The differing texts show which was asked first.
    writeZip(scratch.host("res/res.zip"), {{"scenes/x.txt", "outer"}, {"scenes/y.txt", "outer y"}});
    writeZip(scratch.host("res/scenes/scenes.zip"), {{"x.txt", "inner"}});
    ASSERT_TRUE(addArchive(L"res.zip", scratch.system("res")));
    ASSERT_TRUE(addArchive(L"scenes.zip", scratch.system("res\\scenes")));
    EXPECT_EQ(contentOf(scratch.system("res\\scenes\\x.txt")), "inner");
    // Not in the inner archive: the outer one is tried next.
    EXPECT_EQ(contentOf(scratch.system("res\\scenes\\y.txt")), "outer y");
}

TEST_F(ResourceFileTest, ArchivesThatCannotBeOpenedAreNotAdded) {
    writeFile(scratch.host("res/scenes/broken.zip"), "this is not a zip archive");
    EXPECT_FALSE(addArchive(L"broken.zip", scratch.system("res\\scenes\\")));
    EXPECT_FALSE(addArchive(L"missing.zip", scratch.system("res\\scenes\\")));
    // A refused archive must leave nothing behind that a later lookup would stumble over.
    EXPECT_EQ(contentOf(scratch.system("res\\scenes\\anything.txt")), "<none>");
}

TEST_F(ResourceFileTest, WritingAnArchivedFileCreatesARealFileThatLaterReadsTake) {
    addScenes({{"gsetting.properties", "archived"}});
    const std::wstring path = scratch.system("res\\scenes\\gsetting.properties");
    // Opening for writing does not change the archive: a real file appears in the folder the
    // archive stands for. Since the disk is searched first, that file hides the archived entry
    // from then on.
    std::FILE* out = openResource(path, "w");
    ASSERT_NE(out, nullptr);
    std::fputs("written", out);
    EXPECT_EQ(closeResource(out), 0);
    EXPECT_EQ(readFile(scratch.host("res/scenes/gsetting.properties")), "written");
    EXPECT_EQ(contentOf(path), "written");
    // Checked again because the read just before ended with a close, which must not delete the
    // saved file.
    EXPECT_EQ(readFile(scratch.host("res/scenes/gsetting.properties")), "written");
}

TEST_F(ResourceFileTest, WritingWhereNoDiskFileCanBeMadeWritesTheExtractedCopy) {
    addScenes({{"a.properties", "archived"}});
    // The open archive stays readable after its folder is gone; no disk file can be made there.
    std::filesystem::remove_all(scratch.host("res/scenes"));
    // With the folder gone the write falls back to a copy in the extraction folder. Unlike a copy
    // made for reading, it outlives closeResource, or the written text would be lost.
    std::FILE* out = openResource(scratch.system("res\\scenes\\a.properties"), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("changed", out);
    EXPECT_EQ(closeResource(out), 0);
    EXPECT_FALSE(std::filesystem::exists(scratch.host("res/scenes/a.properties")));
    EXPECT_EQ(readFile(scratch.host("tmp/a.properties")), "changed") << "kept after closing";
}

TEST_F(ResourceFileTest, WithoutExtractionFolderCopiesGoBesideTheArchive) {
    // An empty name switches the extraction folder off, replacing the choice made in SetUp. The
    // copy then lands next to scenes.zip under its flat name and is still deleted on close.
    setExtractionFolder(L"");
    addScenes({{"animals/deer.jpg", "deer"}});
    std::FILE* stream = openResource(scratch.system("res\\scenes\\animals\\deer.jpg"), "rb");
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(std::filesystem::exists(scratch.host("res/scenes/animals_deer.jpg")));
    EXPECT_EQ(closeResource(stream), 0);
    EXPECT_FALSE(std::filesystem::exists(scratch.host("res/scenes/animals_deer.jpg")));
}

// The first call lets setExtractionFolder make the folder itself. That matters, because a folder
// it did not make is never emptied, as a later test shows.
TEST_F(ResourceFileTest, SettingTheExtractionFolderDeletesOnlyFilesDirectlyInIt) {
    // Files left in a folder of the game's own by an earlier run that ended without cleaning up.
    ASSERT_TRUE(setExtractionFolder(scratch.system("old")));
    writeFile(scratch.host("old/left.txt"), "x");
    writeFile(scratch.host("old/sub/kept.txt"), "y");
    // Choosing the folder again clears leftovers, but only files lying directly in it; the
    // subfolder and its contents stay.
    setExtractionFolder(scratch.system("old"));
    EXPECT_FALSE(std::filesystem::exists(scratch.host("old/left.txt")));
    EXPECT_TRUE(std::filesystem::exists(scratch.host("old/sub/kept.txt")));
    // A folder that does not exist yet is made on the first extraction.
    setExtractionFolder(scratch.system("later\\deeper"));
    addScenes({{"a.txt", "A"}});
    std::FILE* stream = openResource(scratch.system("res\\scenes\\a.txt"), "rb");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(folderNames(scratch.host("later/deeper")), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(closeResource(stream), 0);
}

TEST_F(ResourceFileTest, EveryOpeningExtractsAgain) {
    addScenes({{"a.txt", "fresh"}});
    std::FILE* first = openResource(scratch.system("res\\scenes\\a.txt"), "rb");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(closeResource(first), 0);
    // The first copy was deleted on close, so this plants a different file under the same name.
    // Taking it as a ready copy would return the stale text.
    writeFile(scratch.host("tmp/a.txt"), "stale copy");
    EXPECT_EQ(contentOf(scratch.system("res\\scenes\\a.txt")), "fresh");
}

TEST_F(ResourceFileTest, CloseArchivesDeletesCopiesStillOpenAndTheFolder) {
    addScenes({{"a.txt", "A"}, {"b.txt", "B"}});
    std::FILE* a = openResource(scratch.system("res\\scenes\\a.txt"), "rb");
    std::FILE* b = openResource(scratch.system("res\\scenes\\b.txt"), "rb");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(folderNames(scratch.host("tmp")), (std::vector<std::string>{"a.txt", "b.txt"}));
    // Both copies are deleted while their streams are open. POSIX keeps the data of a deleted file
    // until its last descriptor is closed, which is why a can still be read below.
    closeArchives();
    EXPECT_FALSE(std::filesystem::exists(scratch.host("tmp")));
    // The streams stay open and readable; closing them now deletes nothing more.
    EXPECT_EQ(readStream(a), "A");
    EXPECT_EQ(closeResource(a), 0);
    EXPECT_EQ(closeResource(b), 0);
    EXPECT_EQ(contentOf(scratch.system("res\\scenes\\a.txt")), "<none>") << "archives closed";
}

TEST_F(ResourceFileTest, BadStreamsAndModesAreRefused) {
    EXPECT_EQ(closeResource(nullptr), EOF);
    writeFile(scratch.host("res/GUI/a.txt"), "A");
    // Wide modes are accepted only if they can be expressed as a plain mode; the accented letter
    // makes this one invalid, while the wide r below works.
    EXPECT_EQ(openResource(scratch.system("res\\GUI\\a.txt"), L"r\u00e9"), nullptr);
    std::FILE* wide = openResource(scratch.system("res\\GUI\\a.txt"), L"r");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(closeResource(wide), 0);
    // A folder is not a file.
    EXPECT_EQ(openResource(scratch.system("res\\GUI"), "r"), nullptr);
    // On Linux fopen opens a folder for reading without an error and refuses it only for writing,
    // so the read case above needs a check of its own.
    EXPECT_EQ(openResource(scratch.system("res\\GUI"), "w"), nullptr);
}

TEST_F(ResourceFileTest, DamagedEntryLeavesNoCopyBehind) {
    // The fourth field damages the entry in the archive. Its extraction must fail as a whole,
    // remove what it had already written and leave the archive usable for good.txt.
    addScenes({{"bad.txt", "payload", false, true}, {"good.txt", "fine"}});
    EXPECT_EQ(contentOf(scratch.system("res\\scenes\\bad.txt")), "<none>");
    EXPECT_FALSE(std::filesystem::exists(scratch.host("tmp/bad.txt")));
    EXPECT_EQ(contentOf(scratch.system("res\\scenes\\good.txt")), "fine");
}

// Whatever an entry or a path holds, extraction writes only into the extraction folder and
// closing deletes only copies in it.
TEST_F(ResourceFileTest, ExtractionNeverLandsOutsideTheExtractionFolder) {
    writeFile(scratch.host("tmp/keep/marker.txt"), "marker"); // a folder that must survive
    // With sub present on disk, a path that climbs out through it is one the file system itself
    // could follow.
    std::filesystem::create_directories(scratch.host("res/scenes/sub"));
    // These entry names would leave the folder if joined to it unchanged: tmp/../evil.txt, for
    // example, is evil.txt in the scratch root. The last name is one character over the usual
    // limit of 255 for a file name on Linux.
    addScenes({{"..", "dots"},
               {".", "dot"},
               {"../evil.txt", "evil"},
               {"../../evil.txt", "evil"},
               {"sub/../../../evil.txt", "evil"},
               {"/abs.txt", "absolute"},
               {"back\\..\\..\\evil.txt", "evil"},
               {std::string(256, 'n'), "long"}});
    struct Case {
        std::wstring path;
        std::string content;
    };
    // An entry that climbs can still be read, since its copy gets a flat name. The entries .. and
    // . are refused, because as copy names they would mean folders.
    const std::vector<Case> cases = {
        {scratch.system("res\\scenes\\.."), "<none>"},
        {scratch.system("res\\scenes\\."), "<none>"},
        {scratch.system("res\\scenes\\sub/../../../evil.txt"), "evil"},
        {scratch.system("res\\scenes\\../evil.txt"), "evil"},
        {scratch.system("res\\scenes\\\\/abs.txt"), "absolute"},
        {scratch.system("res\\scenes\\" + std::string(256, 'n')), "<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        std::FILE* stream = openResource(c.path, "rb");
        if (c.content == "<none>") {
            EXPECT_EQ(stream, nullptr);
        } else {
            ASSERT_NE(stream, nullptr);
            EXPECT_EQ(readStream(stream), c.content);
            for (const std::string& name : folderNames(scratch.host("tmp"))) {
                EXPECT_EQ(name.find('/'), std::string::npos);
            }
            EXPECT_EQ(closeResource(stream), 0);
        }
        // The checks run after every case, and also after the close, so they catch a stray write
        // as well as a deletion in the wrong place. They cover the scratch root, res, res/scenes
        // and the root of the file system.
        EXPECT_FALSE(std::filesystem::exists(scratch.host("evil.txt")));
        EXPECT_FALSE(std::filesystem::exists(scratch.host("res/evil.txt")));
        EXPECT_FALSE(std::filesystem::exists(scratch.host("res/scenes/evil.txt")));
        EXPECT_FALSE(std::filesystem::exists("/abs.txt"));
        EXPECT_EQ(readFile(scratch.host("tmp/keep/marker.txt")), "marker");
        EXPECT_TRUE(std::filesystem::is_directory(scratch.host("res/scenes")));
        // Only the folder placed there by the test remains, so the copy itself was deleted.
        EXPECT_EQ(folderNames(scratch.host("tmp")), std::vector<std::string>{"keep"});
    }
}

TEST_F(ResourceFileTest, ALinkPlantedInTheExtractionFolderIsNotFollowed) {
    writeFile(scratch.host("outside.txt"), "outside");
    std::filesystem::create_directories(scratch.host("tmp"));
    // The link has the name the copy will get. Opening that name for writing in the ordinary way
    // would follow it and overwrite outside.txt.
    std::filesystem::create_symlink(scratch.host("outside.txt"), scratch.host("tmp/a.txt"));
    addScenes({{"a.txt", "archived"}});
    EXPECT_EQ(contentOf(scratch.system("res\\scenes\\a.txt")), "archived");
    EXPECT_EQ(readFile(scratch.host("outside.txt")), "outside");
}

TEST_F(ResourceFileTest, AnExtractionFolderThatIsALinkIsRefusedAndNothingGoesThroughIt) {
    writeFile(scratch.host("precious/thesis.txt"), "years of work");
    // Named like the archive's entry: a copy made through the link would overwrite this file, and
    // closing the stream would then delete it.
    writeFile(scratch.host("precious/a.txt"), "mine");
    // A link can be the last part of the path or a folder above it, and both must be noticed. The
    // requested names end in a separator, with which even lstat looks at a link's target instead
    // of the link.
    const struct Case {
        const char* what;
        const char* link;   // made a link to precious/
        const char* folder; // the extraction folder asked for
    } cases[] = {
        {"the folder itself", "linked", "linked\\"},
        {"the folder holding it", "holder", "holder\\instance\\"},
    };
    addScenes({{"a.txt", "archived"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::create_directory_symlink(scratch.host("precious"), scratch.host(c.link));
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(setExtractionFolder(scratch.system(c.folder)));
        const std::string shown = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(shown.find("Warning: Can not use the folder"), std::string::npos) << shown;
        EXPECT_EQ(readFile(scratch.host("precious/thesis.txt")), "years of work");
        // The archive still works, with its copies beside it, never in the link's target.
        EXPECT_EQ(contentOf(scratch.system("res\\scenes\\a.txt")), "archived");
        EXPECT_EQ(readFile(scratch.host("precious/a.txt")), "mine");
        EXPECT_EQ(folderNames(scratch.host("precious")),
                  (std::vector<std::string>{"a.txt", "thesis.txt"}));
        // Cleaning up deletes files too, so the linked folder is compared once more after it.
        closeArchives();
        EXPECT_EQ(folderNames(scratch.host("precious")),
                  (std::vector<std::string>{"a.txt", "thesis.txt"}));
        // closeArchives dropped the archive, and the next case needs it again.
        addScenes({{"a.txt", "archived"}});
    }
}

TEST_F(ResourceFileTest, TheExtractionFolderIsMadePrivate) {
    EXPECT_TRUE(setExtractionFolder(scratch.system("fresh\\copies\\")));
    struct stat info {};
    // lstat reports on the name itself, so a link standing there would not pass for the folder.
    ASSERT_EQ(::lstat(scratch.host("fresh/copies").c_str(), &info), 0);
    // The mask 077 covers all group and other bits; 0700 & 077 is 0, while 0755 & 077 would leave
    // 055.
    EXPECT_EQ(info.st_mode & 077, 0u);
    // A folder others may write in is refused.
    writeFile(scratch.host("shared/theirs.txt"), "theirs");
    ::chmod(scratch.host("shared").c_str(), 0777);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(setExtractionFolder(scratch.system("shared")));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Warning"), std::string::npos);
    // The refusal has to come before any clearing, or the other files in the shared folder would
    // be gone by now.
    EXPECT_EQ(readFile(scratch.host("shared/theirs.txt")), "theirs");
}

TEST_F(ResourceFileTest, AFolderTheGameDidNotMakeIsUsedButNeverEmptied) {
    // A folder name gone wrong: the user's own folder of files.
    writeFile(scratch.host("mine/notes.txt"), "mine");
    addScenes({{"a.txt", "archived"}});
    EXPECT_TRUE(setExtractionFolder(scratch.system("mine")));
    EXPECT_EQ(contentOf(scratch.system("res\\scenes\\a.txt")), "archived");
    closeArchives();
    // The copy is gone but the folder stays, whereas closeArchives removes an extraction folder
    // made by the game, as tested above.
    EXPECT_EQ(folderNames(scratch.host("mine")), std::vector<std::string>{"notes.txt"});
}

TEST_F(ResourceFileTest, AnotherUsersExtractionFolderIsRefused) {
    // chown to another user needs root. Root may also write into that folder whatever its owner,
    // so the refusal tested here cannot come from a denied write.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a folder to another user";
    }
    writeFile(scratch.host("theirs/keep.txt"), "theirs");
    ASSERT_EQ(::chown(scratch.host("theirs").c_str(), 65534, 65534), 0);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(setExtractionFolder(scratch.system("theirs")));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(readFile(scratch.host("theirs/keep.txt")), "theirs");
}

// Saving: the new contents replace the file in one step when the stream is closed.
class ResourceSaveTest : public ResourceFileTest {};

TEST_F(ResourceSaveTest, SavedFileReplacesTheOldOneAndLeavesNoTemporaryFile) {
    writeFile(scratch.host("res/GUI/score.properties"), "old contents");
    ::chmod(scratch.host("res/GUI/score.properties").c_str(), 0640);
    std::FILE* out = openResource(scratch.system("res\\GUI\\score.properties"), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("new", out);
    // Text written so far goes to a temporary file beside the target. An interrupted save
    // therefore never leaves a half-written score.properties.
    EXPECT_EQ(readFile(scratch.host("res/GUI/score.properties")), "old contents")
        << "the old file stays whole until the stream is closed";
    EXPECT_EQ(closeResource(out), 0);
    EXPECT_EQ(readFile(scratch.host("res/GUI/score.properties")), "new");
    EXPECT_EQ(folderNames(scratch.host("res/GUI")), std::vector<std::string>{"score.properties"});
    struct stat info {};
    ASSERT_EQ(::stat(scratch.host("res/GUI/score.properties").c_str(), &info), 0);
    // The name now belongs to a newly made file, so the permission bits 0640 have to be carried
    // over from the old one.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST_F(ResourceSaveTest, ASuccessfulSaveRemovesTheTemporariesOfInterruptedOnes) {
    writeFile(scratch.host("res/GUI/score.properties"), "old");
    // Left by saves that were killed, and one of another file.
    for (const char* stale : {".score.properties.a1B2c3", ".score.properties.zzzzzz"}) {
        writeFile(scratch.host(std::string("res/GUI/") + stale), "partial");
    }
    // Its name begins with another file's name, so saving score.properties must leave it alone.
    writeFile(scratch.host("res/GUI/.other.properties.a1B2c3"), "partial");
    // A save of the same file still under way keeps its temporary.
    std::FILE* running = openResource(scratch.system("res\\GUI\\score.properties"), "w");
    ASSERT_NE(running, nullptr);
    std::FILE* out = openResource(scratch.system("res\\GUI\\score.properties"), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("new", out);
    EXPECT_EQ(closeResource(out), 0);
    std::vector<std::string> names = folderNames(scratch.host("res/GUI"));
    // Left are score.properties, the other file's temporary and the one still being written by
    // running.
    EXPECT_EQ(names.size(), 3u);
    EXPECT_NE(std::find(names.begin(), names.end(), ".other.properties.a1B2c3"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), ".score.properties.a1B2c3"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), ".score.properties.zzzzzz"), names.end());
    std::fputs("newer", running);
    // Whichever save closes last decides the contents, so newer replaces new.
    EXPECT_EQ(closeResource(running), 0);
    EXPECT_EQ(readFile(scratch.host("res/GUI/score.properties")), "newer");
    EXPECT_EQ(folderNames(scratch.host("res/GUI")),
              (std::vector<std::string>{".other.properties.a1B2c3", "score.properties"}));
}

TEST_F(ResourceSaveTest, SavingANewFileCreatesIt) {
    std::FILE* out = openResource(scratch.system("res\\GUI\\new.properties"), "wb");
    ASSERT_NE(out, nullptr);
    std::fputs("fresh", out);
    EXPECT_EQ(closeResource(out), 0);
    EXPECT_EQ(readFile(scratch.host("res/GUI/new.properties")), "fresh");
    EXPECT_EQ(folderNames(scratch.host("res/GUI")), std::vector<std::string>{"new.properties"});
}

TEST_F(ResourceSaveTest, WriteFailingHalfWayKeepsThePreviousFile) {
    const std::string old(10000, 'o');
    writeFile(scratch.host("res/GUI/score.properties"), old);
    // The stream is opened before the limit is lowered, so that only the writing of the data can
    // fail.
    std::FILE* out = openResource(scratch.system("res\\GUI\\score.properties"), "w");
    ASSERT_NE(out, nullptr);
    // The file-size limit makes the disk refuse the write part of the way through.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an ordinary error instead.
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; a process may raise it back up to the hard limit without
    // special rights.
    struct rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::string replacement(100000, 'n');
    // The result of fwrite is not looked at: the failure has to be reported by closeResource,
    // which is where a caller learns whether the save worked.
    std::fwrite(replacement.data(), 1, replacement.size(), out);
    // The result is kept and checked only after limit and signal handler are restored, so that the
    // test's own output is not held to 4096 bytes.
    const int closed = closeResource(out);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(closed, EOF);
    // Comparing inside EXPECT_TRUE keeps a failure from printing thousands of characters.
    EXPECT_TRUE(readFile(scratch.host("res/GUI/score.properties")) == old);
    EXPECT_EQ(folderNames(scratch.host("res/GUI")), std::vector<std::string>{"score.properties"});
}

TEST_F(ResourceSaveTest, FailedReplaceIsReportedAndLeavesNoTemporaryFile) {
    std::FILE* out = openResource(scratch.system("res\\GUI\\taken.properties"), "w");
    ASSERT_NE(out, nullptr);
    std::fputs("data", out);
    // Something else took the name meanwhile: a folder cannot be replaced by the file.
    std::filesystem::create_directories(scratch.host("res/GUI/taken.properties/inside"));
    // Opening succeeded because the name was free then. The conflict shows only at the final
    // replacement, so close has to report it and remove the temporary.
    EXPECT_EQ(closeResource(out), EOF);
    EXPECT_TRUE(std::filesystem::is_directory(scratch.host("res/GUI/taken.properties/inside")));
    EXPECT_EQ(folderNames(scratch.host("res/GUI")), std::vector<std::string>{"taken.properties"});
}

TEST_F(ResourceSaveTest, SavingIntoAMissingFolderFails) {
    // Saving never makes folders, unlike extraction, which creates a missing extraction folder.
    EXPECT_EQ(openResource(scratch.system("res\\nothing\\a.properties"), "w"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(scratch.host("res/nothing")));
}

TEST_F(ResourceSaveTest, ReadOnlyFileIsNotReplaced) {
    writeFile(scratch.host("res/GUI/locked.properties"), "old");
    ::chmod(scratch.host("res/GUI/locked.properties").c_str(), 0444);
    if (::geteuid() == 0) {
        GTEST_SKIP() << "file permissions do not bind this user";
    }
    // Replacing a file by renaming needs write permission on its folder, not on the file. The
    // read-only bit therefore has to be checked separately, when the file is opened.
    EXPECT_EQ(openResource(scratch.system("res\\GUI\\locked.properties"), "w"), nullptr);
    EXPECT_EQ(readFile(scratch.host("res/GUI/locked.properties")), "old");
}

// Also as root: no permission bit stops root, but a path through a regular file fails for
// everyone. Neither the save nor its close leaves anything behind, and the file in the way
// keeps its contents.
TEST_F(ResourceSaveTest, PathThroughAFileCannotBeSavedEvenByRoot) {
    writeFile(scratch.host("res/GUI/locked"), "a file where a folder should be");
    // Both modes must already fail here, at opening, because no temporary can be made below a
    // regular file.
    EXPECT_EQ(openResource(scratch.system("res\\GUI\\locked\\score.properties"), "w"), nullptr);
    EXPECT_EQ(openResource(scratch.system("res\\GUI\\locked\\score.properties"), "wb"), nullptr);
    EXPECT_EQ(readFile(scratch.host("res/GUI/locked")), "a file where a folder should be");
    EXPECT_EQ(folderNames(scratch.host("res/GUI")), std::vector<std::string>{"locked"});
}

} // namespace
} // namespace qn
