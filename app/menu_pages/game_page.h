// app/menu_pages/game_page.h - public: app
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/menu_pages/name_rules.h"
#include "app/startup/page_text.h"
#include "engine/canvas/canvas.h"

namespace qn {

class AppWindow;
class ControlNode;
class FadeTransition;
class Group2D;
class Texture;
class WaveSound;
struct RaceRecord;

// Rows of the results page.
inline constexpr std::size_t RESULT_PICTURE_ROWS = 12;
inline constexpr std::size_t RESULT_SPLIT_ROWS = 10;

// The identifier of the player-name field of the main menu.
inline constexpr int NAME_FIELD_ID = 1000;

// The menu side's page canvas: shows one template at a time (cover, main menu, playing menu,
// settings, manual, intro, quit screen, scoreboard), sets each page up after it is loaded and
// acts on the commands its GUI sprites send by their names.
class GamePage : public Canvas, public MouseListener, public CommandListener {
public:
    GamePage(AppWindow& owner, std::optional<std::wstring> pageText);
    ~GamePage() override;

    // Runs the page the page text asks for (once, from the start-up sequence).
    void run();

    // Window and canvas hooks.
    void onCreate() override;
    void onDestroy() override;
    void update(float seconds) override;
    void onTemplateLoaded() override;
    void onTemplateReplacing() override;

    // The menu command listener: a stylus release on a GUI sprite runs its command.
    void mouse(Window& window, unsigned message, unsigned buttonState, std::uint16_t x,
               std::uint16_t y) override;
    // The name-field listener: the field losing the focus takes the name.
    void command(Window& window, int notificationCode, int controlId,
                 WindowHandle control) override;

    // Runs the command of a sprite name: the first row of the command table whose text the
    // name contains.
    void runCommand(const std::wstring& name);
    // The command text that decides what name runs: the text of the first row it contains
    // ("" for none, which does nothing).
    static std::wstring_view commandFor(std::wstring_view name);

    // Builds the track and vehicle lists from the resource folders on disk.
    void buildLists();

    const std::vector<std::wstring>& trackNames() const { return trackNames_; }
    const std::vector<std::wstring>& vehicleNames() const { return vehicleNames_; }
    int trackIndex() const { return race_.trackIndex; }
    int vehicleIndex() const { return race_.vehicleIndex; }
    bool noTrack() const { return noTrack_; }
    bool noVehicle() const { return noVehicle_; }
    const std::wstring& playerName() const { return race_.playerName; }
    // The page text as parsed; its race has gone to the application window's launch.
    const PageText& pageText() const { return page_; }

    // The race launch text the race commands build ("ARG:goNow/..." or "ARG:exerciseNow/...").
    std::wstring raceLaunchText(bool exercise) const;

private:
    using Command = void (GamePage::*)(const std::wstring& name);
    using Hook = void (GamePage::*)();
    using FrameStep = void (GamePage::*)(float seconds);
    static const NameRule<Command> COMMANDS[];

    // The commands of the table, each given the pressed sprite's name.
    void stepTrackCommand(const std::wstring& name);
    void stepVehicleCommand(const std::wstring& name);
    void vehicleLetterCommand(const std::wstring& name);
    void musicCommand(const std::wstring& name);
    void changeNameCommand(const std::wstring& name);
    void editNameOkCommand(const std::wstring& name);
    void soundCommand(const std::wstring& name);
    void raceAgainCommand(const std::wstring& name);
    void scoresCommand(const std::wstring& name);
    void stepBoardCommand(const std::wstring& name);
    void raceCommand(const std::wstring& name);
    void enterIntroCommand(const std::wstring& name);
    void quitGameCommand(const std::wstring& name);
    void toPlayingCommand(const std::wstring& name);
    void settingsCommand(const std::wstring& name);
    void manualCommand(const std::wstring& name);
    void enterGameCommand(const std::wstring& name);
    void backToMainMenuCommand(const std::wstring& name);
    void restartCommand(const std::wstring& name);
    void exitCommand(const std::wstring& name);

    // What a frame does on the pages that move.
    void turnVehicleFrame(float seconds);
    void promptFrame(float seconds);
    void slideFrame(float seconds);

    bool isTemplate(const wchar_t* part) const;
    bool loadPage(const std::wstring& fileName);
    void setUpMainMenu();
    void setUpIntro();
    void setUpPlayingMenu();
    void showScoreboard();
    void showRaceDetails(const RaceRecord& lastRace);
    void showRecordRow(const std::wstring& prefix, int n, const RaceRecord& record);
    void showBestTables();
    void stepBoard(int delta);
    void playClick();
    void showTrack(int k);
    void showVehicleModel(int k);
    void applyPaint(int k);
    void takeEditedName();
    void showNameField(bool shown);
    // Leaves the page for another instance with text: nothing is drawn again before the window
    // goes with the relaunch.
    void relaunchWith(const std::wstring& text);
    void fadeOut();
    void fadeIn();
    void stepSelection(bool track, int delta);
    void selectVehicleByLetter(wchar_t letter);
    void setSpriteText(const wchar_t* nodeName, const std::wstring& text);
    // A one-line label that must stay inside its sprite: smaller, or cut with "..".
    void setFittedText(const wchar_t* nodeName, const std::wstring& text);
    // The name plate shows the name fitted; the whole name is kept for the template.
    void showPlayerName(const std::wstring& name);
    void setNodeVisible(const wchar_t* nodeName, bool visible);
    void showSlidePicture(Group2D& node, int k);
    void releasePaint();
    void removeVehicleNode();
    void scrollPrompt();
    ControlNode* nameField() const;
    void playLooping(const wchar_t* entryName);
    // Templates, the score file and the menu pictures' paths start from the GUI folder.
    const std::wstring& guiFolder() const;
    void startRaceLaunch();
    // The game starts over on the hub in a new instance (leaving the manual, playing again).
    void restartOnIntro();

    AppWindow& owner_;
    PageText page_;
    RaceLaunch& race_; // the owner's launch: the selections, the mode and the name
    std::wstring vehicleFolder_;
    std::vector<std::wstring> trackNames_;
    std::vector<std::wstring> vehicleNames_;
    bool noTrack_ = true;
    bool noVehicle_ = true;
    std::wstring shownName_; // the whole name on the plate, the launch's once the menu is left
    std::unique_ptr<FadeTransition> pageFade_;
    float slideClock_ = 0.0f;
    Texture* slideTexture_ = nullptr;  // "slide.jpg" of the intro
    Texture* paintTexture_ = nullptr;  // the paint on the preview kayak, from the texture cache
    std::vector<int> promptV_;         // the prompt quad's own v coordinates (16.16)
    int boardCourse_ = 0;              // the course the scores page shows
    std::unique_ptr<WaveSound> click_; // every menu button's click, whatever the page
};

} // namespace qn
