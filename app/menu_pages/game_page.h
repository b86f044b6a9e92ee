// app/menu_pages/game_page.h - public: app
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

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

    // Runs the command of a sprite name (the first test of the command table it contains).
    void runCommand(const std::wstring& name);

    // Builds the track and vehicle lists from the resource folders on disk.
    void buildLists();

    const std::vector<std::wstring>& trackNames() const { return trackNames_; }
    const std::vector<std::wstring>& vehicleNames() const { return vehicleNames_; }
    int trackIndex() const { return trackIndex_; }
    int vehicleIndex() const { return vehicleIndex_; }
    bool noTrack() const { return noTrack_; }
    bool noVehicle() const { return noVehicle_; }
    const std::wstring& playerName() const { return playerName_; }
    const PageText& pageText() const { return page_; }

    // The race launch text the race commands build ("ARG:goNow/..." or "ARG:exerciseNow/...").
    std::wstring raceLaunchText(bool exercise) const;

private:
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
    std::wstring vehicleFolder_;
    std::vector<std::wstring> trackNames_;
    std::vector<std::wstring> vehicleNames_;
    int trackIndex_ = 0;
    int vehicleIndex_ = 0;
    bool noTrack_ = true;
    bool noVehicle_ = true;
    std::wstring playerName_;
    std::wstring shownName_; // the whole name on the plate
    std::unique_ptr<FadeTransition> pageFade_;
    float slideClock_ = 0.0f;
    Texture* slideTexture_ = nullptr;  // "slide.jpg" of the intro
    Texture* paintTexture_ = nullptr;  // the paint on the preview kayak, from the texture cache
    std::vector<int> promptV_;         // the prompt quad's own v coordinates (16.16)
    int boardCourse_ = 0;              // the course the scores page shows
    std::unique_ptr<WaveSound> click_; // every menu button's click, whatever the page
};

} // namespace qn
