// The menu page canvas on the headless host over a small resource tree of its own: selections
// read from and written back to the main menu template, the list commands, the name field and
// the scoreboard display.
#include "app/menu_pages/game_page.h"
#include "app/records/race_log.h"
#include "app/records/race_record.h"
#include "app/startup/app_window.h"
#include "engine/gui/control_node.h"
#include "engine/layout/layout_scale.h"
#include "engine/scene/group2d.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture.h"
#include "platform/core/utf8.h"
#include "platform/host/host.h"
#include "platform/image/bitmap.h"
#include "platform/window/window.h"
#include "race/results/split_text.h"
#include "tests/platform/resource_test_support.h"
#include "tests/platform/test_host_options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace qn {
namespace {

namespace fs = std::filesystem;

// The stored selections 7 and -3 lie outside both lists, so opening this page exercises the
// bounding. nameField() finds the edit by NAME_FIELD_ID, so the id of edtPlayerName has to agree
// with that constant. One test searches for text:PADDLER to replace it and another appends a line,
// so that text and the final line break have to stay.
constexpr const char* MAIN_MENU = R"(sceneMenu=type:SceneSprite
sptTrackPreview=type:Sprite, container:sceneMenu, x:44, y:22, width:152, height:76, color:(0;0;0)
txtTrackName=type:Sprite, container:sceneMenu, x:20, y:102, width:200, height:16
txtLoading=type:Sprite, container:sceneMenu, x:44, y:163, width:152, height:16, text:LOADING, visible:0
txtPaintingName=type:Sprite, container:sceneMenu, x:20, y:204, width:200, height:16
playerSex=GUIType:checkboxGroup, selected:0
chkWoman=type:Sprite, container:sceneMenu, x:8, y:229, width:20, height:20, color:(9;9;9), GUIType:checkbox, group:playerSex, status:1
chkMan=type:Sprite, container:sceneMenu, x:62, y:229, width:20, height:20, color:(9;9;9), GUIType:checkbox, group:playerSex, status:0
txtPlayerName=type:Sprite, container:sceneMenu, x:122, y:232, width:80, height:18, text:PADDLER
cmdEditNameOK=type:Sprite, container:sceneMenu, x:207, y:229, width:20, height:20, color:(9;9;9), GUIType:button, visible:0
sceneNameField=type:SceneAWT
edtPlayerName=type:AWTComponent, container:sceneNameField, AWTType:EDIT, id:1000, x:120, y:230, width:84, height:20, visible:0
QN_sceneSelected=7
QN_vehicleSelected=-3
)";

// The rows ending in -1 take the race just run, and those ending in 0 and 1 take the ranking.
// There is one picture row more than the three pictures the results test logs, which lets it check
// that a row without data stays empty.
constexpr const char* SCOREBOARD = R"(scoreboardScene=type:SceneSprite
track=type:Sprite, container:scoreboardScene, x:0, y:0, width:100, height:16
txtFPS=type:Sprite, container:scoreboardScene, x:0, y:20, width:100, height:16
racer-1=type:Sprite, container:scoreboardScene, x:0, y:40, width:100, height:16
score-1=type:Sprite, container:scoreboardScene, x:0, y:60, width:100, height:16
date-1=type:Sprite, container:scoreboardScene, x:0, y:80, width:100, height:16
racer0=type:Sprite, container:scoreboardScene, x:0, y:100, width:100, height:16
score0=type:Sprite, container:scoreboardScene, x:0, y:120, width:100, height:16
date0=type:Sprite, container:scoreboardScene, x:0, y:140, width:100, height:16
racer1=type:Sprite, container:scoreboardScene, x:0, y:160, width:100, height:16
score1=type:Sprite, container:scoreboardScene, x:0, y:180, width:100, height:16
date1=type:Sprite, container:scoreboardScene, x:0, y:200, width:100, height:16
time-1=type:Sprite, container:scoreboardScene, x:100, y:40, width:100, height:16
time0=type:Sprite, container:scoreboardScene, x:100, y:100, width:100, height:16
picture0=type:Sprite, container:scoreboardScene, x:100, y:0, width:100, height:9
picture1=type:Sprite, container:scoreboardScene, x:100, y:9, width:100, height:9
picture2=type:Sprite, container:scoreboardScene, x:100, y:18, width:100, height:9
picture3=type:Sprite, container:scoreboardScene, x:100, y:27, width:100, height:9
split0=type:Sprite, container:scoreboardScene, x:100, y:200, width:100, height:9
split1=type:Sprite, container:scoreboardScene, x:100, y:209, width:100, height:9
split2=type:Sprite, container:scoreboardScene, x:100, y:218, width:100, height:9
)";

// The ww rows take the Whitewater records of the shown course and the ar rows its Arcade records.
constexpr const char* SCORES = R"(scoresScene=type:SceneSprite
course=type:Sprite, container:scoresScene, x:0, y:0, width:100, height:16
wwracer0=type:Sprite, container:scoresScene, x:0, y:20, width:100, height:16
wwtime0=type:Sprite, container:scoresScene, x:100, y:20, width:100, height:16
wwracer1=type:Sprite, container:scoresScene, x:0, y:40, width:100, height:16
arracer0=type:Sprite, container:scoresScene, x:0, y:60, width:100, height:16
arscore0=type:Sprite, container:scoresScene, x:100, y:60, width:100, height:16
)";

// Gives each test its own resource tree, a started host and, through open(), one window with one
// page in it. The templates are read when a page opens, so a test can rewrite or remove files
// after SetUp as long as it does so before open().
class MenuPage : public ::testing::Test {
protected:
    // The files are written first, then the host is started on them. Layout scale and forbidden
    // name characters are set outside the fixture object and would otherwise carry over from one
    // test to the next.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The hash of the build directory keeps two builds apart, and the test name keeps tests of
        // one build apart, so parallel runs do not delete each other's files.
        root_ = fs::temp_directory_path() /
                ("qn_app_menu_" + std::to_string(std::hash<std::string>{}(QN_BUILD_DIR)) + "_" +
                 info->name());
        // A run that was killed never reached TearDown, so its leftovers are cleared here; a
        // folder that does not exist is no error.
        fs::remove_all(root_);
        fs::create_directories(root_ / "cache");
        fs::create_directories(root_ / "resources" / "GUI");
        fs::create_directories(root_ / "resources" / "scenes");
        fs::create_directories(root_ / "resources" / "vehicle");
        // The extraction folder of this test alone.
        setenv("XDG_CACHE_HOME", (root_ / "cache").c_str(), 1);
        write("GUI/MainMenu.properties", MAIN_MENU);
        write("GUI/scoreboard.properties", SCOREBOARD);
        write("GUI/scores.properties", SCORES);
        write("GUI/intro.properties", "sceneIntro=type:SceneSprite\n");
        // Written out of alphabetical order, while the page is expected to list Canyon, Delta,
        // Forest, Glacier. Index 3 is therefore Glacier and index 2 Forest throughout the tests.
        for (const char* track : {"Glacier", "Canyon", "Forest", "Delta"}) {
            write(std::string("scenes/") + track + ".properties", "x=1\n");
        }
        // Only the file names matter to the checks, which expect them without their extension and
        // with red as index 0 and blue as index 1, so this list is not in alphabetical order.
        for (const char* paint : {"kayak_red.jpg", "kayak_blue.jpg"}) {
            write(std::string("vehicle/") + paint, "x");
        }
        HostOptions options = testHostOptions();
        std::string data = (root_ / "resources").string();
        // Widens byte by byte, which gives the right path only while the temporary folder's path
        // is plain ASCII.
        options.dataDir = std::wstring(data.begin(), data.end());
        startHost(options);
        // IntroSlideSitsAtTheSamePlaceOnEveryScreen leaves the scale at 2, so every test starts by
        // putting it back to 1.
        setLayoutScale(1.0f);
        setForbiddenNameCharacters(std::wstring(FORBIDDEN_NAME_CHARS));
    }

    // Takes things down in the reverse order of their making: the page was built on a reference to
    // the window, so it goes first, and the folder goes last, once the host that was given it as
    // data folder has stopped.
    void TearDown() override {
        page_.reset();
        app_.reset();
        resetWindowSystem();
        stopHost(0);
        setForbiddenNameCharacters(L"");
        fs::remove_all(root_);
    }

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next line runs. Binary mode and the string's own length keep zero bytes and line ends as
    // given.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(root_ / "resources" / name, std::ios::binary) << text;
    }
    // A file that is missing reads as an empty string, so a search in it simply finds nothing.
    std::string read(const std::string& name) {
        std::ifstream in(root_ / "resources" / name, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Builds a window and a page on it, then runs the page. A test that opens a second page must
    // reset page_ and then app_ first, because assigning app_ here would destroy the window under
    // a page still alive. The returned reference ends with page_. The checks are EXPECT since
    // ASSERT cannot be used in a function that returns a value.
    GamePage& open(std::optional<std::wstring> pageText) {
        app_ = std::make_unique<AppWindow>();
        app_->setSkipInstanceTest(true);
        EXPECT_TRUE(app_->create(0, 0, 240, 320));
        page_ = std::make_unique<GamePage>(*app_, std::move(pageText));
        EXPECT_TRUE(app_->addChild(*page_, 0, 0, 240, 320));
        page_->run();
        return *page_;
    }

    std::wstring text(const wchar_t* node) {
        auto* sprite = static_cast<Sprite*>(page_->findNode(node));
        return sprite ? sprite->getText() : L"<none>";
    }

    // Null when the open page has no such field, which is why the name test asserts it before use.
    Window* nameField() { return page_->findChild(NAME_FIELD_ID); }

    // The score file and race log functions get the folder in this form, with the separator at the
    // end.
    std::wstring guiFolder() const {
        std::string folder = (root_ / "resources" / "GUI").string() + "/";
        return std::wstring(folder.begin(), folder.end());
    }
    // The mode name, Whitewater or Arcade, goes into the vehicle field; the scoreboard picks the
    // records of its mode by it.
    static RaceRecord record(const wchar_t* track, const wchar_t* racer, const wchar_t* mode,
                             int speed, float time = 61.5f) {
        RaceRecord r;
        r.track = track;
        r.racer = racer;
        r.vehicle = mode;
        r.date = L"2026/12/18";
        r.time = time;
        r.speed = speed;
        return r;
    }
    // Returns -1 for a missing node, so that a colour check fails instead of reading through null.
    int textColour(const wchar_t* node) {
        auto* sprite = static_cast<Sprite*>(page_->findNode(node));
        return sprite ? sprite->textColor : -1;
    }

    fs::path root_;
    // Declared before page_ because members are destroyed in reverse order, which lets the page go
    // before the window it refers to.
    std::unique_ptr<AppWindow> app_;
    std::unique_ptr<GamePage> page_;
};

TEST_F(MenuPage, MainMenuBoundsTheStoredSelections) {
    GamePage& page = open(L"MainMenu");
    // Fatal, since the indexes checked below mean nothing if the list itself is different.
    ASSERT_EQ(page.trackNames(),
              (std::vector<std::wstring>{L"Canyon", L"Delta", L"Forest", L"Glacier"}));
    ASSERT_EQ(page.vehicleNames(), (std::vector<std::wstring>{L"kayak_red", L"kayak_blue"}));
    // 7 is above the four tracks: the last one; -3 is below: the first paint.
    EXPECT_EQ(page.trackIndex(), 3);
    EXPECT_EQ(page.vehicleIndex(), 0);
    EXPECT_FALSE(page.noTrack());
    EXPECT_FALSE(page.noVehicle());
    EXPECT_EQ(text(L"txtTrackName"), L"Glacier");
    EXPECT_TRUE(page.isRunning());
    // The template has no musicSwitch group, and music is then expected to be on.
    EXPECT_TRUE(app_->launch.musicOn);
    EXPECT_FALSE(app_->launch.playerSex);
}

TEST_F(MenuPage, ListCommandsStopAtTheEnds) {
    GamePage& page = open(L"MainMenu");
    // On the last track the next-track command does nothing and the page keeps running.
    page.runCommand(L"cmdNextTrack");
    // The stored 7 was bounded to 3, the last of four, so there is no track to step on to and the
    // index must not wrap to 0.
    EXPECT_EQ(page.trackIndex(), 3);
    EXPECT_TRUE(page.isRunning());
    page.runCommand(L"cmdLastTrack");
    EXPECT_EQ(page.trackIndex(), 2);
    EXPECT_EQ(text(L"txtTrackName"), L"Forest");
    EXPECT_TRUE(page.isRunning());
    page.runCommand(L"cmdLastVehicle");
    // The stored -3 was bounded to 0, so a step back from the first paint has nowhere to go.
    EXPECT_EQ(page.vehicleIndex(), 0);
    page.runCommand(L"cmdNextVehicle");
    EXPECT_EQ(page.vehicleIndex(), 1);
    page.runCommand(L"cmdNextVehicle");
    // With two paints index 1 is the end, and the second step leaves it there.
    EXPECT_EQ(page.vehicleIndex(), 1);
}

// Checks the rule in two rounds: first which command text a name resolves to, without running
// anything, then the visible effect of the names that do not start another process.
TEST_F(MenuPage, TheFirstCommandTextANameHoldsDecides) {
    // Where one command text holds another or a name holds two, the earlier one runs.
    const struct {
        const wchar_t* name;
        const wchar_t* runs;
    } rules[] = {
        {L"cmdNextVehicle_cmdVehicleK", L"cmdNextVehicle"}, // not the pick by the letter K
        {L"cmdLastVehicle", L"cmdLastVehicle"},
        {L"cmdVehicleK", L"cmdVehicle"},
        {L"cmdChangeName", L"cmdChangeName"},
        {L"cmdEditNameOK", L"cmdEditNameOK"},
        {L"cmdRaceAgain", L"cmdRaceAgain"}, // not a race launch
        {L"cmdRace_cmdExercise", L"cmdRace"},
        {L"cmdRace", L"cmdRace"},
        {L"cmdScores", L"cmdScores"},
        {L"btnEnterIntroFromSettings", L"btnEnterIntro"},
        {L"cmdEnterGameArcade", L"cmdEnterGame"},
        {L"cmdExit", L"cmdExit"},
        {L"cmdExercise", L""}, // alone it is no command
        {L"btnPlain", L""},
    };
    // An empty result stands for a name that holds no command, such as btnPlain.
    for (const auto& rule : rules) {
        // Fatal: a race command run below by mistake would start another process.
        ASSERT_EQ(std::wstring(GamePage::commandFor(rule.name)), rule.runs) << toUtf8(rule.name);
    }

    // What the player sees of the cases that stay on this instance.
    const struct {
        const wchar_t* pageText;
        // The order counts: in the second row the step moves from paint 0 to 1 and the pick by the
        // letter K then brings it back to 0, while the first row's single name only steps and ends
        // on 1.
        std::vector<const wchar_t*> names; // pressed in this order
        const wchar_t* templateName;       // shown afterwards
        int vehicle;                       // selected afterwards
        // The race mode left in the window's launch settings: 0 for Whitewater, 1 for Arcade.
        int mode;
    } pressed[] = {
        // A step, where the pick by the letter K would choose the first paint.
        {L"MainMenu", {L"cmdNextVehicle_cmdVehicleK"}, L"MainMenu.properties", 1, 0},
        {L"MainMenu", {L"cmdNextVehicle", L"cmdVehicleK"}, L"MainMenu.properties", 0, 0},
        // Without a race to run again, the race set-up instead of a relaunch.
        {L"scoreboard/-1.00,1,Canyon", {L"cmdRaceAgain"}, L"MainMenu.properties", 0, 1},
        {L"intro", {L"cmdEnterGameArcade"}, L"MainMenu.properties", 0, 1},
        {L"MainMenu", {L"cmdExercise"}, L"MainMenu.properties", 0, 0},
        {L"MainMenu", {L"btnEnterIntroFromMenu"}, L"intro.properties", 0, 0},
    };
    // Each row gets a window and page of its own, so the launch mode one row leaves behind does
    // not reach the next.
    for (const auto& c : pressed) {
        GamePage& page = open(c.pageText);
        std::string names;
        for (const wchar_t* name : c.names) {
            page.runCommand(name);
            names += toUtf8(name) + " ";
        }
        EXPECT_EQ(page.getTemplateName(), c.templateName) << names;
        EXPECT_EQ(page.vehicleIndex(), c.vehicle) << names;
        EXPECT_EQ(app_->launch.raceMode, c.mode) << names;
        // The page goes before the window, and both before the next open(), which would otherwise
        // replace the window under a live page.
        page_.reset();
        app_.reset();
    }
}

TEST_F(MenuPage, NameFieldKeepsTheOldNameForNothingUsable) {
    GamePage& page = open(L"MainMenu");
    ASSERT_NE(nameField(), nullptr);
    page.runCommand(L"cmdChangeName");
    EXPECT_TRUE(nameField()->isVisible());
    // The page stops running while the name is edited and runs again once the edit ends, whether
    // or not a new name came of it.
    EXPECT_FALSE(page.isRunning());
    EXPECT_TRUE(page.findNode(L"cmdEditNameOK")->visible);

    // Only blanks and forbidden characters: no name.
    nameField()->setText(L"  `~!@#$%^& *=\\|,/?:;'\" ");
    page.runCommand(L"cmdEditNameOK");
    EXPECT_EQ(text(L"txtPlayerName"), L"PADDLER");
    EXPECT_FALSE(nameField()->isVisible());
    EXPECT_FALSE(page.findNode(L"cmdEditNameOK")->visible);
    EXPECT_TRUE(page.isRunning());

    // A blank between two words is handed on as an underscore.
    page.runCommand(L"cmdChangeName");
    nameField()->setText(L"Ann Lee");
    // Losing the focus ends the edit just as the OK button does, so the typed name is taken
    // without any button being pressed.
    page.command(*page_, EN_KILLFOCUS, NAME_FIELD_ID, nameField()->handle());
    EXPECT_EQ(text(L"txtPlayerName"), L"Ann_Lee");
    // Forbidden characters inside a name just go.
    page.runCommand(L"cmdChangeName");
    nameField()->setText(L"Bo#b!");
    page.runCommand(L"cmdEditNameOK");
    EXPECT_EQ(text(L"txtPlayerName"), L"Bob");
}

// One page runs through the cases in order, and each starts from the name the one before left. The
// rows for "{}" and for two blanks expect 0 only because "{0}" was taken just before them, so
// reordering the table changes what they must show. " _ " gives three underscores: the typed one
// makes it a name, and each blank beside it becomes another.
TEST_F(MenuPage, NameFieldTakesEveryNameTheRuleLeavesSomethingOf) {
    GamePage& page = open(L"MainMenu");
    const struct {
        const wchar_t* typed;
        const wchar_t* name;
    } cases[] = {
        {L"___", L"___"}, // underscores typed are a name
        {L" _ ", L"___"}, // ... with blanks around them too
        {L"{0}", L"0"},   // braces go like the other forbidden characters
        {L"{}", L"0"},    // nothing left: the previous name stays
        {L"  ", L"0"},    // only blanks: no name
        {L"Ann Lee", L"Ann_Lee"},
    };
    for (const auto& c : cases) {
        page.runCommand(L"cmdChangeName");
        // Every edit starts from an empty field, so the new name replaces the old one.
        EXPECT_EQ(nameField()->typedText(), L"") << c.typed;
        nameField()->setText(c.typed);
        page.runCommand(L"cmdEditNameOK");
        EXPECT_EQ(text(L"txtPlayerName"), c.name) << c.typed;
    }
}

// Bright pixels of the page's picture, drawn afresh, right of x in rows [top, bottom).
int brightRightOf(GamePage& page, int x, int top, int bottom) {
    // The page must already have its back buffer, and the rows passed in must lie within it; only
    // the right edge is taken from the bitmap.
    Bitmap& back = *page.backBufferBitmap();
    drawRect(back, 0, 0, 0, back.width, back.height, true); // nothing left of earlier frames
    // A running page redraws only its buffered scenes outside its frames.
    const bool running = page.isRunning();
    // Stopped for this one draw so that the whole page is painted, then set back, so that counting
    // does not change the state of the page under test.
    page.setRunning(false);
    page.draw(true);
    page.setRunning(running);
    int bright = 0;
    for (int y = top; y < bottom; ++y) {
        for (int i = x; i < back.width; ++i) {
            // A pixel counts when the top two bits of all three colour bytes are set, that is when
            // each is at least 192. White text passes, and its faint edge pixels do not.
            bright += (back.getPixel(i, y) & 0xC0C0C0) == 0xC0C0C0;
        }
    }
    return bright;
}

TEST_F(MenuPage, ALongNameStaysOnItsPlateAndIsKeptWhole) {
    GamePage& page = open(L"MainMenu");
    auto* plate = static_cast<Sprite*>(page.findNode(L"txtPlayerName"));
    ASSERT_NE(plate, nullptr);
    // White, so that brightRightOf counts the letters.
    plate->textColor = 0xFFFFFF;
    plate->textFormatted = false; // one line, as the shipped menu draws it
    // Far narrower than a name of this length needs, so text that was not held back would reach
    // past the plate.
    plate->width = 40;
    const std::wstring longName = L"Wolfgang_Maximilian_Wetherby_III"; // 32, cut to 31
    page.runCommand(L"cmdChangeName");
    nameField()->setText(longName);
    page.runCommand(L"cmdEditNameOK");
    EXPECT_EQ(brightRightOf(page, plate->x + plate->width, plate->y, plate->y + plate->height), 0);
    // Without this check the zero above would also hold if the name had not been drawn at all.
    EXPECT_GT(brightRightOf(page, plate->x, plate->y, plate->y + plate->height), 5);
    page.runCommand(L"btnEnterIntro");
    EXPECT_EQ(page.playerName(), longName.substr(0, 31));
    EXPECT_NE(read("GUI/MainMenu.properties")
                  .find("text:" + std::string(longName.begin(), longName.end() - 1)),
              std::string::npos);
}

TEST_F(MenuPage, ALongRacerNameStaysInItsColumn) {
    std::string folder = (root_ / "resources" / "GUI").string() + "/";
    RaceRecord r;
    r.track = L"Canyon";
    r.racer = L"Wolfgang_Maximilian_Wetherby_II";
    r.vehicle = L"Whitewater";
    r.speed = 40;
    // The record has to be in the score file before the page opens, since the scoreboard fills its
    // rows from it.
    ASSERT_TRUE(addRecord(std::wstring(folder.begin(), folder.end()), r));
    GamePage& page = open(L"scoreboard/-1.00,0,Canyon");
    auto* column = static_cast<Sprite*>(page.findNode(L"racer-1"));
    ASSERT_NE(column, nullptr);
    column->textColor = 0xFFFFFF;
    column->textFormatted = false;
    EXPECT_EQ(brightRightOf(page, column->x + column->width, column->y, column->y + column->height),
              0);
    // Counts up to the page's right edge, but the check above found nothing beyond the column, so
    // all of these pixels lie inside it.
    EXPECT_GT(brightRightOf(page, column->x, column->y, column->y + column->height), 20);
}

TEST_F(MenuPage, ASavedNameWithBracesLosesThem) {
    std::string menu = MAIN_MENU;
    const std::string plain = "text:PADDLER";
    // The braces have to be in the template before open(), as this is about a name read from the
    // file, not one typed.
    menu.replace(menu.find(plain), plain.size(), "text:{0}x");
    write("GUI/MainMenu.properties", menu);
    GamePage& page = open(L"MainMenu");
    // Only the braces go: {0}x keeps its 0 and its x.
    EXPECT_EQ(text(L"txtPlayerName"), L"0x");
    page.runCommand(L"btnEnterIntro");
    EXPECT_EQ(page.playerName(), L"0x");
    // The cleaned name is also what gets written back, so the braces do not return at the next
    // start.
    EXPECT_NE(read("GUI/MainMenu.properties").find("text:0x"), std::string::npos);
}

// The switch counts the other way round from what one might expect: selected 1 is music off and
// selected 0 is music on.
TEST_F(MenuPage, MusicFollowsItsSwitchAfterEveryReload) {
    for (const char* selected : {"1", "0"}) {
        write("GUI/MainMenu.properties",
              std::string(MAIN_MENU) + "musicSwitch=GUIType:checkboxGroup, selected:" + selected +
                  "\n");
        GamePage& page = open(L"MainMenu");
        EXPECT_EQ(app_->launch.musicOn, selected[0] == '0') << selected;
        // The race launch hands the same state on.
        EXPECT_EQ(page.raceLaunchText(false),
                  std::wstring(L"ARG:goNow/0,0,3,") + (selected[0] == '0' ? L"1" : L"0") + L",0,")
            << selected;
        page_.reset();
        app_.reset();
    }
}

TEST_F(MenuPage, UnknownPageShowsItsErrorThenTheMainMenu) {
    ::testing::internal::CaptureStderr();
    // The headless host puts the message on the error stream, so the capture has to be running
    // before the page opens and looks for its template.
    GamePage& page = open(L"Nowhere");
    const std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("Can not find the template file: "), std::string::npos) << messages;
    EXPECT_NE(messages.find("Nowhere.properties"), std::string::npos) << messages;
    EXPECT_EQ(page.getTemplateName(), L"MainMenu.properties");
    EXPECT_TRUE(page.isRunning());
}

// One step back takes track 3 to 2 and one step on takes paint 0 to 1; these must replace the
// stored 7 and -3 in the file when another page is entered.
TEST_F(MenuPage, LeavingTheMainMenuWritesSelectionsAndNameBack) {
    GamePage& page = open(L"MainMenu");
    page.runCommand(L"cmdLastTrack");
    page.runCommand(L"cmdNextVehicle");
    page.runCommand(L"cmdChangeName");
    nameField()->setText(L"Ann Lee");
    page.runCommand(L"cmdEditNameOK");
    // The longer name works because it holds btnEnterIntro; what follows in it plays no part in
    // choosing the command.
    page.runCommand(L"btnEnterIntroFromMenu");
    EXPECT_EQ(page.getTemplateName(), L"intro.properties");
    EXPECT_EQ(page.playerName(), L"Ann_Lee");
    std::string saved = read("GUI/MainMenu.properties");
    EXPECT_NE(saved.find("QN_sceneSelected=2"), std::string::npos) << saved;
    EXPECT_NE(saved.find("QN_vehicleSelected=1"), std::string::npos) << saved;
    EXPECT_NE(saved.find("text:Ann_Lee"), std::string::npos) << saved;
    // The race launch text carries them.
    EXPECT_EQ(page.raceLaunchText(false), L"ARG:goNow/0,1,2,1,0,Ann_Lee");
    EXPECT_EQ(page.raceLaunchText(true), L"ARG:exerciseNow/0,1,2,1,0,Ann_Lee");
}

TEST_F(MenuPage, NoTracksLeaveTheListCommandsIdle) {
    for (const char* track : {"Glacier", "Canyon", "Forest", "Delta"}) {
        // The host is already running here, but the track list is made when the page opens, so
        // removing the files now is early enough.
        fs::remove(root_ / "resources" / "scenes" / (std::string(track) + ".properties"));
    }
    GamePage& page = open(L"MainMenu");
    EXPECT_TRUE(page.noTrack());
    // With an empty list the stored 7 has no last track to fall back to; the index becomes 0, and
    // noTrack() is what tells this 0 from a real first track.
    EXPECT_EQ(page.trackIndex(), 0);
    EXPECT_EQ(text(L"txtTrackName"), L"");
    page.runCommand(L"cmdNextTrack");
    EXPECT_EQ(page.trackIndex(), 0);
    // The way on to the playing menu stays shut.
    page.runCommand(L"btnToPlaying");
    EXPECT_EQ(page.getTemplateName(), L"MainMenu.properties");
}

TEST_F(MenuPage, ArcadeEntersTheRaceSetUpInArcadeMode) {
    GamePage& page = open(L"intro");
    page.runCommand(L"cmdEnterGameArcade");
    EXPECT_EQ(page.getTemplateName(), L"MainMenu.properties");
    EXPECT_EQ(app_->launch.raceMode, 1);
    // Goes back to the intro and enters again by the other button, which shows that the mode is
    // set on each entry and that Arcade does not stick.
    page.runCommand(L"btnEnterIntro");
    page.runCommand(L"cmdEnterGameWhitewater");
    EXPECT_EQ(app_->launch.raceMode, 0);
    EXPECT_TRUE(page.isRunning());
}

struct NodeText {
    const wchar_t* node;
    const wchar_t* text;
};

struct ScoreboardCase {
    const char* what;
    // The order matters, as the last record of the page's track and mode is shown as the race just
    // run, whatever its points.
    std::vector<RaceRecord> records; // added to the score file in this order
    const wchar_t* pageText;
    std::vector<NodeText> shown;
};

// In the second case Ann_Lee's 5 points were added last and so fill the -1 row, while Bo's 300
// lead the ranking. Cy's 900 on Forest and Di's 800 in Arcade are higher but belong to another
// track or mode and stay out. Points below ten get a leading zero, 5 as 05, except for a plain 0.
TEST_F(MenuPage, ScoreboardShowsTheRaceAndTheBestOfItsTrackAndMode) {
    // The page text carries the frame rate, the mode and the track, where -1.00 means no frame
    // rate. After "unsaved:" come the racer, date, time and points of a race that is not in the
    // file.
    const ScoreboardCase cases[] = {
        {"an empty score file shows the template only",
         {},
         L"scoreboard/-1.00,0,Canyon",
         {{L"track", L""}, {L"racer-1", L""}, {L"racer0", L""}}},
        {"the race, then the best of its track and mode",
         {record(L"Canyon", L"Bo", L"Whitewater", 300),
          record(L"Forest", L"Cy", L"Whitewater", 900), record(L"Canyon", L"Di", L"Arcade", 800),
          record(L"Canyon", L"Ann_Lee", L"Whitewater", 5)},
         L"scoreboard/12.50,0,Canyon",
         {{L"track", L"Canyon"},
          {L"txtFPS", L"Average FPS:12.5"},
          {L"racer-1", L"Ann_Lee"},
          {L"score-1", L"05"},
          {L"date-1", L"2026/12/18"},
          {L"racer0", L"Bo"},
          {L"score0", L"300"},
          {L"racer1", L"Ann_Lee"}}},
        {"no points show as a plain zero",
         {record(L"Canyon", L"Bo", L"Whitewater", 0), record(L"Canyon", L"Cy", L"Whitewater", 7)},
         L"scoreboard/-1.00,0,Canyon",
         {{L"score-1", L"07"}, {L"racer1", L"Bo"}, {L"score1", L"0"}}},
        {"no frame rate leaves its line empty",
         {record(L"Canyon", L"Bo", L"Whitewater", 40)},
         L"scoreboard/-1.00,0,Canyon",
         {{L"racer-1", L"Bo"}, {L"txtFPS", L""}}},
        // The file holds an older race of the track; the one just run came only in the page
        // text.
        {"a race the score file could not keep",
         {record(L"Canyon", L"Bo", L"Arcade", 40)},
         L"scoreboard/-1.00,1,Canyon unsaved:Ann_Lee,2026/12/03,83.250,420",
         {{L"racer-1", L"Ann_Lee"},
          {L"score-1", L"420"},
          {L"date-1", L"2026/12/03"},
          {L"racer0", L"Bo"}}},
        {"a race the score file could not keep, without any score file",
         {},
         L"scoreboard/-1.00,1,Canyon unsaved:Cy,2026/12/04,70.000,9",
         {{L"racer-1", L"Cy"}, {L"score-1", L"09"}}},
    };
    for (const ScoreboardCase& c : cases) {
        // Each case starts without a score file; removing one that is not there is no error.
        fs::remove(root_ / "resources" / "GUI" / "racescore.properties");
        for (const RaceRecord& r : c.records) {
            ASSERT_TRUE(addRecord(guiFolder(), r)) << c.what;
        }
        GamePage& page = open(c.pageText);
        EXPECT_EQ(page.getTemplateName(), L"scoreboard.properties") << c.what;
        for (const NodeText& shown : c.shown) {
            EXPECT_EQ(text(shown.node), shown.text) << c.what << ": " << toUtf8(shown.node);
        }
        page_.reset();
        app_.reset();
    }
}

// The run with 100 seconds is logged first so that the second, at 83.25, has a best to be compared
// with. The splits then differ by 38.5 - 40 = -1.5 and 81 - 80 = +1.0.
TEST_F(MenuPage, ResultsShowTimePicturesAndSplitsAgainstTheBest) {
    const std::wstring gui = guiFolder();
    RunSheet best;
    best.splits = {40.0f, 80.0f};
    ASSERT_TRUE(logFinishedRun(gui, L"Canyon", 1, 100.0f, 10, best));
    ASSERT_TRUE(addRecord(gui, record(L"Canyon", L"Bo", L"Arcade", 10, 100.0f)));
    RunSheet race;
    race.splits = {38.5f, 81.0f, 95.0f};
    race.checkpoints = {L"km 0.6", L"km 1.2", L"km 1.8"};
    // Each picture holds its name, full points, a share and the points earned: 250 at 0.8 gives
    // 200, 100 at 0.5 gives 50 and 100 at 1.0 gives 100. They add up to the 350 points logged for
    // the run.
    race.pictures = {
        {L"Eagle", 250, 0.8f, 200}, {L"Otter", 100, 0.5f, 50}, {L"Heron", 100, 1.0f, 100}};
    ASSERT_TRUE(logFinishedRun(gui, L"Canyon", 1, 83.25f, 350, race));
    ASSERT_TRUE(addRecord(gui, record(L"Canyon", L"Ann", L"Arcade", 350, 83.25f)));

    // The first four characters are dropped because open() wants the text from the page name on.
    open(buildResultsText(-1.0f, L"Canyon", RaceLaunch{1, 1, 2, true, true, L"Ann"}).substr(4));
    EXPECT_EQ(text(L"racer-1"), L"Ann");
    EXPECT_EQ(text(L"score-1"), L"350");
    // 83.25 seconds is one minute and 23.25; the half tenth is rounded up to 23.3.
    EXPECT_EQ(text(L"time-1"), L"01:23.3");
    EXPECT_EQ(text(L"racer0"), L"Ann"); // ranked by points, with its time beside them
    EXPECT_EQ(text(L"time0"), L"01:23.3");
    EXPECT_EQ(text(L"picture0"), L"Eagle 250 80% 200");
    EXPECT_EQ(text(L"picture1"), L"Otter 100 50% 50");
    EXPECT_EQ(text(L"picture2"), L"Heron 100 100% 100");
    EXPECT_EQ(text(L"picture3"), L"");
    EXPECT_EQ(text(L"split0"), L"km 0.6  00:38.5  -1.5");
    EXPECT_EQ(textColour(L"split0"), static_cast<int>(SPLIT_FASTER_COLOUR));
    EXPECT_EQ(text(L"split1"), L"km 1.2  01:21.0  +1.0");
    EXPECT_EQ(textColour(L"split1"), static_cast<int>(SPLIT_SLOWER_COLOUR));
    EXPECT_EQ(text(L"split2"), L"km 1.8  01:35.0"); // the best run had no third checkpoint
}

TEST_F(MenuPage, RaceAgainRunsTheSameRaceInItsMode) {
    GamePage& page =
        open(buildResultsText(7.5f, L"Canyon", RaceLaunch{1, 1, 2, true, true, L"Ann"}).substr(4));
    EXPECT_EQ(app_->launch.raceMode, 1); // an Arcade race stays one
    EXPECT_TRUE(page.pageText().raceAgain);
    // Every value comes from the RaceLaunch carried in the results text: mode 1, paint 1, track 2,
    // music on, sex 1 and Ann. The main menu's stored selections have no part in it.
    EXPECT_EQ(page.raceLaunchText(false), L"ARG:goNow/1,1,2,1,1,Ann");
    // A scoreboard text without the race (an older one): the race set-up instead.
    page_.reset();
    app_.reset();
    GamePage& old = open(L"scoreboard/-1.00,1,Canyon");
    // The older text still names the mode, so the race set-up opens in Arcade although the race
    // itself cannot be repeated.
    EXPECT_EQ(app_->launch.raceMode, 1);
    ASSERT_EQ(GamePage::commandFor(L"cmdRaceAgain"), L"cmdRaceAgain"); // no relaunch from a test
    old.runCommand(L"cmdRaceAgain");
    EXPECT_EQ(old.getTemplateName(), L"MainMenu.properties");
}

// Canyon has a record in each mode and Delta only one in Whitewater, so stepping between them
// shows both a full and a partly empty board.
TEST_F(MenuPage, ScoresPageShowsEachCoursesBestInBothModes) {
    const std::wstring gui = guiFolder();
    ASSERT_TRUE(addRecord(gui, record(L"Canyon", L"Bo", L"Whitewater", 300, 75.0f)));
    ASSERT_TRUE(addRecord(gui, record(L"Canyon", L"Di", L"Arcade", 800)));
    ASSERT_TRUE(addRecord(gui, record(L"Delta", L"Cy", L"Whitewater", 900)));
    GamePage& page = open(L"intro");
    page.runCommand(L"cmdScores");
    EXPECT_EQ(page.getTemplateName(), L"scores.properties");
    EXPECT_EQ(text(L"course"), L"Canyon");
    EXPECT_EQ(text(L"wwracer0"), L"Bo");
    EXPECT_EQ(text(L"wwtime0"), L"01:15.0");
    // One Whitewater record fills the first row only; Di's 800 points must not turn up here as a
    // second place.
    EXPECT_EQ(text(L"wwracer1"), L"");
    EXPECT_EQ(text(L"arracer0"), L"Di");
    EXPECT_EQ(text(L"arscore0"), L"800");
    page.runCommand(L"cmdPrevBoard"); // the first course: stays
    EXPECT_EQ(text(L"course"), L"Canyon");
    page.runCommand(L"cmdNextBoard");
    EXPECT_EQ(text(L"course"), L"Delta");
    EXPECT_EQ(text(L"wwracer0"), L"Cy");
    // Delta has no Arcade record, so the row that showed Di for Canyon has to be cleared by the
    // step, not left as it was.
    EXPECT_EQ(text(L"arracer0"), L"");
}

TEST_F(MenuPage, DamagedSettingsPageGivesWayToTheShippedOneWithOneWarning) {
    const std::string shipped =
        "sceneSettings=type:SceneSprite\n"
        "sceneSettingsControls=type:SceneSprite\n"
        "soundEffect=GUIType:checkboxGroup, selected:0\n"
        "rdoSoundOn=type:Sprite, container:sceneSettingsControls, x:12, y:56, width:20, "
        "height:20, GUIType:checkbox, group:soundEffect, persistent:1, status:1\n"
        "rdoSoundOff=type:Sprite, container:sceneSettingsControls, x:124, y:56, width:20, "
        "height:20, GUIType:checkbox, group:soundEffect, persistent:1, status:0\n"
        "btnEnterIntroFromSettings=type:Sprite, container:sceneSettingsControls, x:66, y:286, "
        "width:100, height:20, GUIType:button\n";
    // The explicit length is needed because of the zero byte in the fourth place, where a string
    // built from the bare literal would end.
    const std::string garbage = std::string("\x1f\x8b\x08\0binary=where a page was\n", 27);
    // The zip beside the pages holds the good copy that is to take the place of the unreadable
    // file.
    test::writeZip(root_ / "resources" / "GUI" / "defaults.zip",
                   {{"gsetting.properties", shipped}});
    write("GUI/gsetting.properties", garbage);
    ::testing::internal::CaptureStderr();
    GamePage& page = open(L"gsetting");
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(page.findNode(L"btnEnterIntroFromSettings"), nullptr);
    EXPECT_NE(page.findNode(L"rdoSoundOff"), nullptr);
    // The damaged file is kept byte for byte under a new name, so nothing the player had is lost
    // when the shipped page takes over.
    EXPECT_EQ(read("GUI/gsetting.properties.bad"), garbage);
    size_t warnings = 0;
    // Goes on from one character after each hit, so every warning is counted once and the loop
    // ends when no more are found.
    for (size_t at = shown.find("Warning:"); at != std::string::npos;
         at = shown.find("Warning:", at + 1)) {
        ++warnings;
    }
    EXPECT_EQ(warnings, 1u) << shown;
    // The choice is saved as a new file; the next start reads that one without a word.
    EXPECT_TRUE(page.saveTemplate());
    page_.reset();
    app_.reset();
    ::testing::internal::CaptureStderr();
    open(L"gsetting");
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("Warning:"), std::string::npos);
    // Goes through page_ because the reference from the first start no longer refers to a live
    // page.
    EXPECT_NE(page_->findNode(L"btnEnterIntroFromSettings"), nullptr);
}

TEST_F(MenuPage, IntroSlidesKeepTheirRowsInThePowerOfTwoTexture) {
    // Five 100-row bands (red, green, blue, white, black): each slide is 100 of the 512 rows,
    // so the picture must be padded to 512, not stretched (which would shift slide k by 2.4 k
    // rows and show the slide before it along the top).
    fs::copy_file(fs::path(QN_TEST_DATA) / "app" / "slide.jpg",
                  root_ / "resources" / "GUI" / "slide.jpg");
    GamePage& page = open(L"intro");
    Texture* slides = page.getTextureCache().find(L"slide.jpg");
    ASSERT_NE(slides, nullptr);
    ASSERT_NE(slides->bitmap(), nullptr);
    EXPECT_EQ(slides->height, 512);
    // Reads green from bits 8 to 15 and red from bits 16 to 23, with wide limits because JPEG does
    // not keep colours exactly. Asking for little red also rules out the white band.
    auto green = [](uint32_t pixel) {
        return ((pixel >> 8) & 0xFF) > 0xC0 && ((pixel >> 16) & 0xFF) < 0x40;
    };
    // The first and last rows of the second slide are green.
    EXPECT_TRUE(green(slides->bitmap()->getPixel(1, 100)));
    EXPECT_TRUE(green(slides->bitmap()->getPixel(1, 199)));
}

// The matrix entry is kept in unscaled units: 8% of 320 is 25.6 pixels, so it must be 25.6 at
// scale 1 and 12.8 at scale 2, where the painter doubles it.
TEST_F(MenuPage, IntroSlideSitsAtTheSamePlaceOnEveryScreen) {
    fs::copy_file(fs::path(QN_TEST_DATA) / "app" / "slide.jpg",
                  root_ / "resources" / "GUI" / "slide.jpg");
    write("GUI/intro.properties",
          "sceneGUI2D=type:Scene2D\n"
          "slide=type:Group2D, container:sceneGUI2D, texture:slide.jpg\n"
          "slideBKG=type:Group2D, container:sceneGUI2D, texture:slide.jpg\n");
    for (float scale : {1.0f, 2.0f}) {
        // Set before the page opens, so that the slides are placed with the scale under test.
        setLayoutScale(scale);
        GamePage& page = open(L"intro");
        for (const wchar_t* name : {L"slide", L"slideBKG"}) {
            auto* node = dynamic_cast<Group2D*>(page.findNode(name));
            ASSERT_NE(node, nullptr);
            // 8% of the page height down, in pixels once the painter has scaled it.
            EXPECT_FLOAT_EQ(node->matrix.m[5] * scale, 0.08f * 320.0f) << scale;
        }
        page_.reset();
        app_.reset();
    }
}

TEST_F(MenuPage, CoverPageShowsWithoutPageText) {
    // SetUp writes no cover template, so this test brings its own. The node starts with visible:0,
    // which means the check below can pass only if the page itself shows it.
    write("GUI/cover.properties",
          "sceneCover=type:SceneSprite\nsmartstylus=type:Sprite, container:sceneCover, x:0, "
          "y:0, width:10, height:10, visible:0\n");
    // No page text at all, unlike an unknown page name, leads to the cover and not to the main
    // menu.
    GamePage& page = open(std::nullopt);
    EXPECT_EQ(page.getTemplateName(), L"cover.properties");
    EXPECT_TRUE(page.findNode(L"smartstylus")->visible);
}

} // namespace
} // namespace qn
