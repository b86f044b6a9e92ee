// The shipped page templates against what the game looks up in them, the files they name
// against the generated tree, and every named picture and sound through the game's loaders.
#include "engine/canvas/canvas.h"
#include "engine/layout/layout_scale.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "platform/host/host.h"
#include "platform/image/bitmap.h"
#include "platform/image/image_loader.h"
#include "platform/properties/properties.h"
#include "platform/resource/resource_file.h"
#include "platform/sound/wave_sound.h"
#include "platform/window/window.h"
#include "tests/tools/tools_test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unistd.h>

namespace qn {
namespace {

using testing::widen;

// The GUI folder as the game names it: '\' separators and a trailing '\'.
std::wstring guiFolder() {
    // Callers append a file name directly to the result, which is why it ends in a separator. The
    // archive is registered under this same string, so paths built from it agree with the
    // archive's folder.
    std::wstring folder = widen(testing::builtGuiFolder());
    for (wchar_t& c : folder)
        if (c == L'/')
            c = L'\\';
    return folder + L"\\";
}

// The type picks the check: a checkbox group is recognised by its "GUIType" entry, an empty type
// means the entry must have no "type" at all, and anything else must equal the entry's "type".
struct Named {
    const wchar_t* name;
    const wchar_t* type; // the entry's "type", or L"checkboxGroup", or L"" for a plain value
};

// One template, given relative to the GUI folder, with the names that must be found in it.
struct Page {
    const wchar_t* file;
    std::vector<Named> names;
};

// Built once and shared by the tests below, which all walk this list. A page added here is
// therefore also checked for its files, masks, containers and checkbox groups, and is loaded by
// the engine.
const std::vector<Page>& pages() {
    // Numbered entries are listed by samples, such as picture0 and picture11 or split0 and split9,
    // not one by one.
    static const std::vector<Page> all = {
        {L"cover.properties", {{L"smartstylus", L"Sprite"}, {L"btnEnterIntro", L"Sprite"}}},
        {L"intro.properties",
         {{L"sceneGUI2D", L"Scene2D"},
          {L"slide", L"Group2D"},
          {L"slideBKG", L"Group2D"},
          {L"introSound", L"WaveSound"},
          {L"cmdEnterGameWhitewater", L"Sprite"},
          {L"cmdEnterGameArcade", L"Sprite"},
          {L"cmdGSetting", L"Sprite"},
          {L"cmdManual", L"Sprite"},
          {L"cmdScores", L"Sprite"},
          {L"cmdQuitGame", L"Sprite"}}},
        {L"MainMenu.properties",
         {{L"txtTrackName", L"Sprite"},
          {L"sptTrackPreview", L"Sprite"},
          {L"cmdLastTrack", L"Sprite"},
          {L"cmdNextTrack", L"Sprite"},
          {L"sceneVehicle", L"Scene3D"},
          {L"txtLoading", L"Sprite"},
          {L"txtPaintingName", L"Sprite"},
          {L"cmdLastVehicle", L"Sprite"},
          {L"cmdNextVehicle", L"Sprite"},
          {L"playerSex", L"checkboxGroup"},
          {L"txtPlayerName", L"Sprite"},
          {L"cmdChangeName", L"Sprite"},
          {L"cmdEditNameOK", L"Sprite"},
          {L"edtPlayerName", L"AWTComponent"},
          {L"musicSwitch", L"checkboxGroup"},
          {L"btnToPlaying", L"Sprite"},
          {L"btnEnterIntroFromMenu", L"Sprite"},
          {L"QN_sceneSelected", L""},
          {L"QN_vehicleSelected", L""}}},
        {L"PlayingMenu.properties",
         {{L"sptScoreTable", L"Sprite"},
          {L"cmdRace", L"Sprite"},
          {L"cmdRace_cmdExercise", L"Sprite"},
          {L"cmdBackToMainMenu", L"Sprite"}}},
        {L"gsetting.properties",
         {{L"soundEffect", L"checkboxGroup"},
          {L"orientation", L"checkboxGroup"},
          {L"windowSize", L"checkboxGroup"},
          {L"chkGAPIVideo", L"Sprite"},
          {L"chkGAPIButton", L"Sprite"},
          {L"chkGhost", L"Sprite"},
          {L"btnEnterIntroFromSettings", L"Sprite"}}},
        {L"manual\\index.properties", {{L"btnQuitManual", L"Sprite"}}},
        {L"manual\\controls.properties", {{L"btnQuitManual", L"Sprite"}}},
        {L"manual\\photos.properties", {{L"btnQuitManual", L"Sprite"}}},
        {L"manual\\race.properties", {{L"btnQuitManual", L"Sprite"}}},
        {L"manual\\setup.properties", {{L"btnQuitManual", L"Sprite"}}},
        {L"back.properties",
         {{L"rectPrompt", L"Group2D"},
          {L"cmdExit", L"Sprite"},
          {L"cmdRestartGame", L"Sprite"},
          {L"introSound", L"WaveSound"}}},
        {L"scoreboard.properties",
         {{L"scoreboardScene", L"SceneSprite"},
          {L"track", L"Sprite"},
          {L"txtFPS", L"Sprite"},
          {L"racer-1", L"Sprite"},
          {L"score-1", L"Sprite"},
          {L"date-1", L"Sprite"},
          {L"time-1", L"Sprite"},
          {L"racer0", L"Sprite"},
          {L"score0", L"Sprite"},
          {L"time0", L"Sprite"},
          {L"date0", L"Sprite"},
          {L"racer4", L"Sprite"},
          {L"score4", L"Sprite"},
          {L"time4", L"Sprite"},
          {L"date4", L"Sprite"},
          {L"picture0", L"Sprite"},
          {L"picture11", L"Sprite"},
          {L"split0", L"Sprite"},
          {L"split9", L"Sprite"},
          {L"scoreboard", L"WaveSound"},
          {L"btnEnterIntroFromScores", L"Sprite"},
          {L"cmdRaceAgain", L"Sprite"}}},
        {L"scores.properties",
         {{L"course", L"Sprite"},
          {L"cmdPrevBoard", L"Sprite"},
          {L"cmdNextBoard", L"Sprite"},
          {L"wwracer0", L"Sprite"},
          {L"wwscore4", L"Sprite"},
          {L"wwtime4", L"Sprite"},
          {L"ardate4", L"Sprite"},
          {L"btnEnterIntroFromBoard", L"Sprite"}}},
        {L"QNCanvas.properties",
         {{L"mainScene", L"Scene3D"},
          {L"sceneGUI2D", L"Scene2D"},
          {L"txtWrongway", L"Group2D"},
          {L"grpPitcure", L"Group2D"},
          {L"sceneGUI", L"SceneSprite"},
          {L"btnCamera", L"Sprite"},
          {L"btnExitRacing", L"Sprite"},
          {L"fpsButton", L"Sprite"},
          {L"sceneMessage", L"SceneSprite"},
          {L"sptMessage", L"Sprite"},
          {L"click", L"WaveSound"},
          {L"bonus", L"WaveSound"},
          {L"camera", L"WaveSound"},
          {L"filmwind", L"WaveSound"},
          {L"bell", L"WaveSound"},
          {L"paddle", L"WaveSound"},
          {L"bump", L"WaveSound"},
          {L"chime", L"WaveSound"},
          {L"fanfare", L"WaveSound"}}},
    };
    return all;
}

// The manual pages live only in the archive standing for the GUI folder.
class ShippedTemplates : public ::testing::Test {
protected:
    // Each test process extracts into a folder of its own: processes running side by side
    // must not overwrite or delete each other's extracted copies.
    static void SetUpTestSuite() {
        // Runs once before the suite's first test. The extraction folder is chosen before the
        // archive is added, so that what is unpacked later lands in this process's own folder.
        setExtractionFolder(widen((std::filesystem::temp_directory_path() /
                                   ("qn_tools_extract_" + std::to_string(::getpid())))
                                      .string()));
        // Mounted at the GUI folder, the archive lets names such as manual\index.properties load
        // through the same call as the loose templates.
        addArchive(L"manual.zip", guiFolder());
    }
    static void TearDownTestSuite() { closeArchives(); }

    // Reads the raw property table without a window or canvas. Returns null when the file cannot
    // be loaded, so callers test the result before using it.
    static std::unique_ptr<Properties> load(const std::wstring& file) {
        auto table = std::make_unique<Properties>();
        if (!table->load(guiFolder(), file))
            return nullptr;
        return table;
    }
    // A missing key and an entry without a type both give an empty string, so a caller who needs
    // to tell them apart checks first that the key exists.
    static std::wstring typeOf(Properties& table, const std::wstring& key) {
        ItemMap items(table.getProperty(key).value_or(L""));
        return items.get(L"type").value_or(L"");
    }
};

TEST_F(ShippedTemplates, EveryNameTheGameLooksUpIsThereWithItsType) {
    for (const Page& page : pages()) {
        auto table = load(page.file);
        ASSERT_TRUE(table) << "cannot load "
                           << std::string(page.file, page.file + wcslen(page.file));
        for (const Named& n : page.names) {
            const std::wstring key = n.name;
            auto value = table->getProperty(key);
            // Has to stop the test here, because the value is dereferenced below and typeOf would
            // report a missing key as a plain value.
            ASSERT_TRUE(value.has_value()) << std::string(key.begin(), key.end());
            std::wstring want = n.type;
            // A group is not marked by "type", so it is checked through "GUIType". It must also
            // name its selected member; whether that index is in range is checked in
            // CheckboxGroupsStartConsistent.
            if (want == L"checkboxGroup") {
                EXPECT_EQ(ItemMap(*value).get(L"GUIType").value_or(L""), L"checkboxGroup");
                EXPECT_TRUE(ItemMap(*value).get(L"selected").has_value());
            } else {
                EXPECT_EQ(typeOf(*table, key), want) << std::string(key.begin(), key.end());
            }
        }
    }
}

// Every file an entry names, read the way the engine reads it: pictures through the image
// loader (GIFs through the frame loader), sounds through the wave loader, links as templates.
TEST_F(ShippedTemplates, EveryNamedFileExistsAndDecodes) {
    // The item keys whose value is a picture file; "src" and "href" are handled separately below,
    // and other keys are passed over.
    const std::set<std::wstring> pictureKeys = {L"texture", L"bright", L"mask", L"bkgTexture",
                                                L"bitmap"};
    for (const Page& page : pages()) {
        auto table = load(page.file);
        ASSERT_TRUE(table);
        // Walks the whole table, not just the names listed in pages(), so an entry the list leaves
        // out still has its files checked.
        for (const std::wstring& key : table->keys()) {
            ItemMap items(table->getProperty(key).value_or(L""));
            for (const std::wstring& sub : items.subKeys()) {
                const std::wstring file = items.get(sub).value_or(L"");
                const std::string label = std::string(key.begin(), key.end()) + "." +
                                          std::string(sub.begin(), sub.end()) + " = " +
                                          std::string(file.begin(), file.end());
                const std::wstring path = guiFolder() + file;
                if (pictureKeys.count(sub)) {
                    // GIFs take the frame loader, and at least two frames are required, so a GIF
                    // with a single still frame fails.
                    if (file.find(L".gif") != std::wstring::npos) {
                        auto frames = loadGifFramesOfDepth(path, 32);
                        EXPECT_GE(frames.size(), 2u) << label; // the hint is animated
                    } else {
                        auto bitmap = loadImageOfDepth(path, 32);
                        EXPECT_FALSE(bitmap->empty()) << label;
                    }
                } else if (sub == L"src") {
                    WaveSound sound;
                    // The format and size checks that follow need a loaded sound, hence the
                    // ASSERT.
                    ASSERT_TRUE(sound.loadWave(path)) << label;
                    EXPECT_EQ(sound.format().samplesPerSecond, 22050u) << label;
                    EXPECT_EQ(sound.format().bitsPerSample, 16) << label;
                    EXPECT_GT(sound.dataSize(), 0u) << label;
                } else if (sub == L"href") {
                    // Checks only that the linked template loads. The files named inside it are
                    // checked when that page is itself in pages().
                    EXPECT_TRUE(load(file)) << label;
                }
            }
        }
    }
}

// Sprites draw a mask with AND and their picture with XOR: the mask must be pure black or
// white and each picture black wherever the mask is white, or the background shows tinted.
TEST_F(ShippedTemplates, SpriteMasksCutTheirPicturesCleanly) {
    for (const Page& page : pages()) {
        auto table = load(page.file);
        ASSERT_TRUE(table);
        for (const std::wstring& key : table->keys()) {
            ItemMap items(table->getProperty(key).value_or(L""));
            // Sprites without a mask are skipped, as are entries of other types.
            if (items.get(L"type").value_or(L"") != L"Sprite" || !items.get(L"mask"))
                continue;
            auto mask = loadImageOfDepth(guiFolder() + *items.get(L"mask"), 32);
            // An empty mask would give the pixel loops nothing to visit and let the sprite pass
            // unchecked.
            ASSERT_FALSE(mask->empty());
            for (const wchar_t* pictureKey : {L"texture", L"bright"}) {
                auto name = items.get(pictureKey);
                // Either picture may be left out; those present are both held against the same
                // mask.
                if (!name)
                    continue;
                auto picture = loadImageOfDepth(guiFolder() + *name, 32);
                // The loops below run over the mask's size and read the picture at the same
                // coordinates, so the sizes must agree first.
                ASSERT_EQ(picture->width, mask->width) << std::string(key.begin(), key.end());
                ASSERT_EQ(picture->height, mask->height) << std::string(key.begin(), key.end());
                for (int y = 0; y < mask->height; ++y)
                    for (int x = 0; x < mask->width; ++x) {
                        uint32_t m = mask->getPixel(x, y);
                        // A grey such as 0x808080 would let some bits of the background through
                        // the AND and mix them with the picture.
                        ASSERT_TRUE(m == 0 || m == 0xFFFFFF);
                        // Where the mask is white, the AND keeps the background and the XOR with 0
                        // leaves it unchanged; a picture pixel of 0x000010 would flip one blue bit
                        // there. Where the mask is black, the AND clears the background and the
                        // XOR puts down the picture's own colour.
                        if (m == 0xFFFFFF) {
                            ASSERT_EQ(picture->getPixel(x, y), 0u)
                                << std::string(key.begin(), key.end()) << " " << x << "," << y;
                        }
                    }
            }
        }
    }
}

// Only the topmost visible sprite scene is hit-tested, so every GUI sprite of a page must be
// there; and containers must be defined before the entries placed in them.
TEST_F(ShippedTemplates, GuiSpritesSitInTheTopSpriteSceneAndContainersComeFirst) {
    for (const Page& page : pages()) {
        auto table = load(page.file);
        ASSERT_TRUE(table);
        // Filled during the second pass, so at any moment it holds just the entries that came
        // earlier in the table.
        std::set<std::wstring> defined;
        std::wstring topScene;
        // A pass of its own, since the top scene is known only after the whole table has been
        // seen. Each visible sprite scene replaces the one before, so the last one counts as
        // topmost; a scene that does not mention "visible" counts as visible.
        for (const std::wstring& key : table->keys()) {
            ItemMap items(table->getProperty(key).value_or(L""));
            if (items.get(L"type").value_or(L"") == L"SceneSprite" &&
                items.getBool(L"visible", true))
                topScene = key;
        }
        for (const std::wstring& key : table->keys()) {
            ItemMap items(table->getProperty(key).value_or(L""));
            const std::string label = std::string(key.begin(), key.end());
            if (auto container = items.get(L"container")) {
                // The entry's own key is inserted after this check, so an entry naming itself as
                // its container fails too.
                EXPECT_TRUE(defined.count(*container)) << label;
            }
            defined.insert(key);
            // Only sprites with a "GUIType" are bound to the top scene; purely decorative ones may
            // sit in other containers.
            if (items.get(L"type").value_or(L"") == L"Sprite" && items.get(L"GUIType")) {
                EXPECT_EQ(items.get(L"container").value_or(L""), topScene) << label;
            }
        }
    }
}

// Each checkbox group starts with exactly its selected member checked.
TEST_F(ShippedTemplates, CheckboxGroupsStartConsistent) {
    for (const Page& page : pages()) {
        auto table = load(page.file);
        ASSERT_TRUE(table);
        // Statuses are collected in table order, because a group's "selected" value is an index
        // into its members in that order.
        std::map<std::wstring, std::vector<int>> statusByGroup;
        for (const std::wstring& key : table->keys()) {
            ItemMap items(table->getProperty(key).value_or(L""));
            if (auto group = items.get(L"group"))
                statusByGroup[*group].push_back(items.getInt(L"status", 0));
        }
        for (const auto& [group, statuses] : statusByGroup) {
            const std::string label(group.begin(), group.end());
            // The default of -1 makes a group without a "selected" entry fail the next check
            // instead of passing as member 0.
            const int selected = table->getInt(group, L"selected", -1);
            ASSERT_GE(selected, 0) << label;
            // Guards against an index past the last member, for which the loop below would only
            // report a missing check. With three members and selected 1, the statuses must be 0,
            // 1, 0.
            ASSERT_LT(selected, static_cast<int>(statuses.size())) << label;
            for (size_t i = 0; i < statuses.size(); ++i)
                EXPECT_EQ(statuses[i], static_cast<int>(i) == selected ? 1 : 0) << label << i;
        }
    }
}

// The engine itself loads every page: the names come out as scenes and nodes of their kind.
TEST_F(ShippedTemplates, TheEngineBuildsEveryPage) {
    // The host belongs to the whole process, so it is started only if nothing has started it yet;
    // these options have no effect otherwise.
    if (!hostStarted()) {
        HostOptions options;
        options.headless = true;
        options.screenWidth = 240;
        options.screenHeight = 320;
        startHost(options);
    }
    Window app(L"Quarnet");
    app.setSkipInstanceTest(true);
    ASSERT_TRUE(app.create(0, 0, 240, 320));
    // Translate a template's type name into the kind the engine gives the built object. A name
    // found in neither map is a sound, a checkbox group or a plain value.
    const std::map<std::wstring, int> sceneKinds = {{L"SceneSprite", SCENE_SPRITE},
                                                    {L"Scene2D", SCENE_2D},
                                                    {L"Scene3D", SCENE_3D},
                                                    {L"SceneAWT", SCENE_AWT}};
    const std::map<std::wstring, int> nodeKinds = {
        {L"Sprite", NODE_SPRITE}, {L"Group2D", NODE_GROUP2D}, {L"AWTComponent", NODE_CONTROL}};
    for (const Page& page : pages()) {
        const std::string label(page.file, page.file + wcslen(page.file));
        // The race page is laid out 320 wide, so in this 240 wide window its scale is 240 / 320 =
        // 0.75; the other pages are 240 wide and keep 1. The scale is set before the template is
        // loaded.
        setLayoutScale(std::wstring(page.file) == L"QNCanvas.properties" ? 0.75f : 1.0f);
        // A fresh canvas for each page keeps a name left over from one page from satisfying the
        // lookup of another.
        Canvas canvas(L"gamePage");
        app.addChild(canvas, 0, 0, 240, 320);
        ASSERT_TRUE(canvas.loadTemplate(guiFolder(), page.file, true)) << label;
        for (const Named& n : page.names) {
            const std::wstring type = n.type;
            const std::string name = label + ": " + std::string(n.name, n.name + wcslen(n.name));
            // Scenes, nodes and sounds are looked up through different calls. Checkbox groups and
            // plain values match no branch here; the property table test above covers them.
            if (auto s = sceneKinds.find(type); s != sceneKinds.end()) {
                Scene* scene = canvas.findScene(n.name);
                ASSERT_NE(scene, nullptr) << name;
                EXPECT_EQ(scene->kind, s->second) << name;
            } else if (auto k = nodeKinds.find(type); k != nodeKinds.end()) {
                Node* node = canvas.findNode(n.name);
                ASSERT_NE(node, nullptr) << name;
                EXPECT_EQ(node->kind, k->second) << name;
            } else if (type == L"WaveSound") {
                EXPECT_NE(canvas.getSound(n.name), nullptr) << name;
            }
        }
        // The window is destroyed and the canvas detached before it goes out of scope, so the
        // parent is not left with a child that no longer exists.
        canvas.destroyWindow();
        app.removeChild(canvas);
    }
}

} // namespace
} // namespace qn
