// Track and vehicle lists, selection bounds, and the intro slide show's arithmetic.
#include "app/menu_pages/file_list.h"
#include "app/menu_pages/slide_show.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qn {
namespace {

namespace fs = std::filesystem;

using Names = std::vector<std::wstring>;

// Names compare by raw character value, so case matters in both directions. In the descending case
// the letters after the shared "kayak_" decide: 'r' (114), then 'g' (103), then 'B' (66).
TEST(MenuLists, ExchangeSortOrdersByCodeUnits) {
    struct Case {
        Names in;
        bool descending;
        Names out;
    };
    const Case cases[] = {
        {{L"b", L"a", L"c"}, false, {L"a", L"b", L"c"}},
        // Capitals come before small letters, '_' (95) between them.
        {{L"alpine", L"Forest", L"Canyon", L"_x"}, false, {L"Canyon", L"Forest", L"_x", L"alpine"}},
        {{L"kayak_Blue", L"kayak_red", L"kayak_green"},
         true,
         {L"kayak_red", L"kayak_green", L"kayak_Blue"}},
        // A prefix is smaller than the longer name.
        {{L"ab", L"a"}, false, {L"a", L"ab"}},
        {{}, false, {}},
    };
    for (const Case& c : cases) {
        // exchangeSort works in place and the case table is const, so each case sorts a copy.
        Names names = c.in;
        exchangeSort(names, c.descending);
        EXPECT_EQ(names, c.out);
    }
}

TEST(MenuLists, SelectionBounds) {
    struct Case {
        int index, count, expected;
    };
    // An index past the end becomes the last entry (7 of 3 gives 2) and a negative one becomes 0.
    // An empty list also gives 0, never -1, so a result of 0 does not prove that an entry exists.
    const Case cases[] = {{7, 3, 2}, {-3, 3, 0}, {1, 3, 1}, {0, 0, 0}, {5, 0, 0}, {-1, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(boundSelection(c.index, c.count), c.expected) << c.index << " of " << c.count;
    }
}

// Only the first underscore splits the name; later ones stay in the paint's name. A name without
// an underscore comes back whole.
TEST(MenuLists, PaintNameIsThePartAfterTheFirstUnderscore) {
    EXPECT_EQ(paintName(L"kayak_red"), L"red");
    EXPECT_EQ(paintName(L"kayak_deep_blue"), L"deep_blue");
    EXPECT_EQ(paintName(L"plain"), L"plain");
}

// Lays out a program folder "bin" beside "resources". The tests hand over only the bin folder, and
// the list functions find the scenes and vehicle folders next to it.
class FolderLists : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The build folder's hash and the test's name go into the path, so tests of different
        // build trees can run at once without sharing files.
        root_ = fs::temp_directory_path() /
                ("qn_app_lists_" + std::to_string(std::hash<std::string>{}(QN_BUILD_DIR)) + "_" +
                 info->name());
        // Clears what an interrupted run left behind, since stray files would turn up in the
        // lists.
        fs::remove_all(root_);
        fs::create_directories(root_ / "bin");
        fs::create_directories(root_ / "resources" / "scenes");
        fs::create_directories(root_ / "resources" / "vehicle");
    }
    void TearDown() override { fs::remove_all(root_); }
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // list function looks for it.
    void touch(const fs::path& path) { std::ofstream(path) << "x"; }
    // The program folder in system form.
    std::wstring programFolder() const {
        // Ends in a separator, and every '/' then becomes a backslash, so the list functions have
        // to turn the path back into one the host can open.
        std::wstring folder = (root_ / "bin").wstring() + L"/";
        for (wchar_t& c : folder) {
            if (c == L'/') {
                c = L'\\';
            }
        }
        return folder;
    }
    fs::path root_;
};

// A track's name ends at the first dot: "Bayou.course.properties" gives "Bayou". Other extensions
// are left out, and "alpine" comes last because small letters sort after capitals.
TEST_F(FolderLists, TracksAreCourseFilesAscending) {
    fs::path scenes = root_ / "resources" / "scenes";
    for (const char* name : {"Forest.properties", "Canyon.properties", "alpine.properties",
                             "Bayou.course.properties", "Canyon_scrshot.jpg", "notes.txt"}) {
        touch(scenes / name);
    }
    fs::create_directories(scenes / "Zeta.properties"); // a folder is no course
    EXPECT_EQ(listTracks(programFolder()), (Names{L"Bayou", L"Canyon", L"Forest", L"alpine"}));
}

// The extension matches in either case, so "kayak_green.JPG" counts. The .3ds and .bmp files drop
// out despite their "kayak_" prefix, and refmap.jpg drops out although it is a jpg.
TEST_F(FolderLists, VehiclesArePaintPicturesDescending) {
    fs::path vehicle = root_ / "resources" / "vehicle";
    for (const char* name : {"kayak_red.jpg", "kayak_Blue.jpg", "kayak_green.JPG",
                             "kayak_man_sml.3ds", "refmap.jpg", "kayak_red_mask.bmp"}) {
        touch(vehicle / name);
    }
    Names vehicles = listVehicles(programFolder());
    EXPECT_EQ(vehicles, (Names{L"kayak_red", L"kayak_green", L"kayak_Blue"}));
    EXPECT_EQ(paintName(vehicles.front()), L"red");
}

// A folder that does not exist must read as an empty list and not raise a file system error.
TEST_F(FolderLists, MissingFoldersGiveEmptyLists) {
    fs::remove_all(root_ / "resources");
    EXPECT_TRUE(listTracks(programFolder()).empty());
    EXPECT_TRUE(listVehicles(programFolder()).empty());
}

// Texture coordinates are 16.16 fixed point, so 65536 is the full width. Corners run top left, top
// right, bottom right, bottom left. Each picture is 12800 high (100 of 512 rows): picture 6 wraps
// to 1 and spans 12800 to 25600, and picture 4 ends at 64000, short of the texture's end.
TEST(SlideShow, CornersPageThroughFiveStackedPictures) {
    std::array<SlideTexel, 4> first = slideCorners(0);
    EXPECT_EQ(first[0].u, 0);
    EXPECT_EQ(first[1].u, 65536);
    EXPECT_EQ(first[2].u, 65536);
    EXPECT_EQ(first[3].u, 0);
    EXPECT_EQ(first[0].v, 0);
    EXPECT_EQ(first[2].v, 12800);                       // 0.1953125 of the texture
    std::array<SlideTexel, 4> second = slideCorners(6); // 6 mod 5
    EXPECT_EQ(second[0].v, 12800);
    EXPECT_EQ(second[3].v, 25600);
    EXPECT_EQ(slideCorners(4)[2].v, 64000);
}

TEST(SlideShow, ANewPictureEveryTwoAndAHalfSeconds) {
    // Entering 5.0 on the clock starts picture 1 over picture 0.
    SlideStep step = stepSlideShow(4.9f, 0.1f, 0);
    EXPECT_TRUE(step.newPicture);
    EXPECT_TRUE(step.showBackground);
    EXPECT_EQ(step.backgroundPicture, 0);
    EXPECT_EQ(step.picture, 1);
    EXPECT_EQ(step.transparency, 155);
    // Between multiples of 5 the slide only fades, never below 0.
    step = stepSlideShow(6.0f, 0.1f, 155);
    EXPECT_FALSE(step.newPicture);
    EXPECT_EQ(step.transparency, 55);
    EXPECT_EQ(stepSlideShow(6.0f, 0.1f, 55).transparency, 0);
    // At the start there is no picture behind the first.
    step = stepSlideShow(0.0f, 0.1f, 255);
    EXPECT_TRUE(step.newPicture);
    EXPECT_FALSE(step.showBackground);
    EXPECT_EQ(step.picture, 0);
    // The clock wraps above 99.99.
    EXPECT_EQ(stepSlideShow(99.95f, 0.1f, 0).clock, 0.0f);
}

// A step of 1.0 adds 0.03. From 0.99 that would make 1.02, and the clock then restarts at exactly
// 0 and does not keep the 0.02.
TEST(SlideShow, PromptClockWrapsAboveOne) {
    EXPECT_FLOAT_EQ(stepPromptClock(0.5f, 1.0f), 0.53f);
    EXPECT_EQ(stepPromptClock(0.99f, 1.0f), 0.0f);
}

} // namespace
} // namespace qn
