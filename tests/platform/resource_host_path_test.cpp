#include "platform/resource/host_path.h"

#include "tests/platform/resource_test_support.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

using test::ScratchFolder;
using test::writeFile;

TEST(HostPathTest, SeparatorsAndLetterCaseAreMappedToTheHost) {
    ScratchFolder scratch;
    writeFile(scratch.host("Res/Scenes/Track.TXT"), "x");
    writeFile(scratch.host("Res/Scenes/exact.txt"), "x");
    writeFile(scratch.host("Res/Scenes/EXACT.txt"), "x");
    const std::string root = scratch.host().string();
    struct Case {
        std::string asked; // inside the scratch folder, '\' separators
        std::string host;  // expected, inside the scratch folder
    };
    const std::vector<Case> cases = {
        {"\\res\\scenes\\track.txt", "/Res/Scenes/Track.TXT"},
        {"\\RES\\SCENES\\TRACK.TXT", "/Res/Scenes/Track.TXT"},
        {"/Res/Scenes/Track.TXT", "/Res/Scenes/Track.TXT"},
        {"\\res\\scenes\\EXACT.txt", "/Res/Scenes/EXACT.txt"}, // the exact spelling wins
        {"\\res\\scenes\\exact.txt", "/Res/Scenes/exact.txt"},
        {"\\res\\scenes\\", "/Res/Scenes/"},
        {"\\res\\missing\\Deeper\\File.txt", "/Res/missing/Deeper/File.txt"},
        {"\\res\\\\scenes\\track.txt", "/Res/Scenes/Track.TXT"},
        // Written as on the host, separators doubled: one each.
        {"//Res//Scenes\\\\Track.TXT", "/Res/Scenes/Track.TXT"},
        // Only the last name differs in case, or is missing, or is looked up below "..".
        {"/Res/Scenes/track.txt", "/Res/Scenes/Track.TXT"},
        {"/Res/Scenes/New.txt", "/Res/Scenes/New.txt"},
        {"/Res/Scenes/../SCENES/track.txt", "/Res/Scenes/../Scenes/Track.TXT"},
        {"/Res/Scenes/..", "/Res/Scenes/.."},
        // A file is no folder: what follows it is kept as written.
        {"/res/scenes/track.txt/Inner", "/Res/Scenes/Track.TXT/Inner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        std::wstring asked = scratch.system() + std::wstring(c.asked.begin(), c.asked.end());
        EXPECT_EQ(hostPath(asked), root + c.host);
    }
}

TEST(HostPathTest, NonAsciiNamesRoundTrip) {
    ScratchFolder scratch;
    // The bytes C3 A9 are UTF-8 for U+00E9, while the request has the capital U+00C9, so case
    // matching must reach beyond ASCII.
    writeFile(scratch.host("caf\xc3\xa9.txt"), "x");
    EXPECT_EQ(hostPath(scratch.system() + L"\\CAF\u00c9.TXT"),
              scratch.host().string() + "/caf\xc3\xa9.txt");
}

TEST(HostPathTest, RelativePathsStayRelative) {
    EXPECT_EQ(hostPath(L"no_such_folder_here\\file.txt"), "no_such_folder_here/file.txt");
    EXPECT_EQ(hostPath(L""), "");
}

} // namespace
} // namespace qn
