// The menu commands the GUI sprites send by their names, and the player-name field.
#include "app/menu_pages/game_page.h"

#include <algorithm>

#include "app/startup/app_window.h"
#include "app/startup/race_launch.h"
#include "app/startup/relaunch.h"
#include "engine/gui/control_node.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture.h"
#include "platform/core/letter_case.h"
#include "platform/core/wide_string.h"
#include "platform/resource/resource_file.h"
#include "platform/sound/wave_sound.h"

namespace qn {

// Turns a left click on a GUI sprite into a menu action. The pressed sprite's name goes from mouse
// through runCommand to the first matching row of COMMANDS, whose handler gets the name too, so
// that one handler can serve several buttons. The choices of vehicle, track, mode and music gather
// in race_, and raceLaunchText turns them into the text that relaunchWith passes on to start a
// race. Handlers that change pages stop the page with setRunning(false) before they load the next
// one. Opening the name field also stops the page, and takeEditedName sets it running again.
void GamePage::mouse(Window& window, unsigned message, unsigned buttonState, std::uint16_t x,
                     std::uint16_t y) {
    (void)window, (void)buttonState, (void)x, (void)y;
    // Commands fire on the release of the left button; a press, a move or any other message does
    // nothing here.
    if (message != WM_LBUTTONUP) {
        return;
    }
    if (Sprite* pressed = getPressedComponent()) {
        // A copy: the command may load a template, which destroys the sprite.
        std::wstring name = pressed->name;
        // The click comes before the lookup, so a pressed sprite whose name matches no command
        // still clicks.
        playClick();
        runCommand(name);
    }
}

void GamePage::playClick() {
    // The sound object is made on first use and kept even when the file is missing, so the file is
    // looked for only once.
    if (!click_) {
        click_ = std::make_unique<WaveSound>();
        // A game without the click file stays silent rather than asking about it.
        std::wstring path = guiFolder() + L"menu_click.wav";
        if (std::FILE* probe = openResource(path, "rb")) {
            closeResource(probe);
            click_->loadWave(path);
        }
    }
    // The data size serves as the "loaded" flag: without the click file there is nothing to play.
    if (click_->dataSize() > 0) {
        click_->playOnce(this);
    }
}

void GamePage::stepBoard(int delta) {
    const int courses = static_cast<int>(trackNames_.size());
    // The inner max keeps the upper bound at 0 when there are no courses, since std::clamp must
    // not get a high bound below its low one. With 3 courses, a step of +1 from 2 gives 3, is
    // clamped back to 2, and nothing is redrawn.
    const int next = std::clamp(boardCourse_ + delta, 0, std::max(0, courses - 1));
    if (next != boardCourse_) {
        boardCourse_ = next;
        showBestTables();
        redraw(false, nullptr);
    }
}

void GamePage::command(Window& window, int notificationCode, int controlId, WindowHandle control) {
    (void)window, (void)control;
    // Leaving the edit field by any route takes the name just as the cmdEditNameOK button does.
    if (controlId == NAME_FIELD_ID && notificationCode == EN_KILLFOCUS) {
        takeEditedName();
    }
}

void GamePage::startRaceLaunch() {
    // The race takes the screen: this page stops, lets its scenes go and hides.
    setRunning(false);
    removeAllScenes();
    if (handle() != 0) {
        show(false);
    }
    launchRace(owner_, vehicleNames_, trackNames_);
}

std::wstring GamePage::raceLaunchText(bool exercise) const {
    // The exercise flag is set in a copy, so asking for an exercise run does not stick in race_.
    RaceLaunch race = race_;
    race.exerciseRun = exercise;
    return buildRaceLaunchText(race);
}

void GamePage::stepSelection(bool track, int delta) {
    if (track ? noTrack_ : noVehicle_) {
        return;
    }
    // A reference into race_, so the assignment further down changes the stored selection itself.
    int& index = track ? race_.trackIndex : race_.vehicleIndex;
    int count = static_cast<int>(track ? trackNames_.size() : vehicleNames_.size());
    // Steps stop at the ends of the list instead of wrapping: with 5 vehicles, index 4 and delta 1
    // give 5, clamped to 4. The early return then spares the page a needless stop and reload.
    int next = std::clamp(index + delta, 0, std::max(0, count - 1));
    if (next == index) {
        return;
    }
    index = next;
    setRunning(false);
    if (track) {
        showTrack(index);
    } else {
        applyPaint(index);
    }
    // The page is about to run again, so the name field and its OK button, which belong to the
    // stopped state, must go first.
    showNameField(false);
    setNodeVisible(L"cmdEditNameOK", false);
    setRunning(true);
}

// Picks the first vehicle whose name starts with the letter, and keeps the current one when none
// does. Only the argument is lowered: 'K' finds names starting with 'K' or 'k', while 'k' finds
// only those with 'k'.
void GamePage::selectVehicleByLetter(wchar_t letter) {
    for (size_t i = 0; i < vehicleNames_.size(); ++i) {
        const std::wstring& name = vehicleNames_[i];
        if (!name.empty() && (name.front() == letter || name.front() == asciiLower(letter))) {
            race_.vehicleIndex = static_cast<int>(i);
            showVehicleModel(race_.vehicleIndex);
            return;
        }
    }
}

namespace {

// Only blanks and forbidden characters make no name, though the blanks come out as '_'.
bool typedAName(const std::wstring& typed) {
    // One character that is neither blank nor forbidden is enough; an empty text has none and
    // gives false.
    return std::any_of(typed.begin(), typed.end(), [](wchar_t c) {
        return c != L' ' && FORBIDDEN_NAME_CHARS.find(c) == std::wstring_view::npos;
    });
}

} // namespace

// Reached both from the OK button and from the field losing focus. An unusable entry leaves the
// player's name as it was.
void GamePage::takeEditedName() {
    showNameField(false);
    setNodeVisible(L"cmdEditNameOK", false);
    if (ControlNode* field = nameField(); field && field->window()) {
        // The field hands out at most 31 characters, blanks as '_', no forbidden characters.
        std::wstring text = field->window()->getText(MAX_PLAYER_NAME);
        // Both texts are needed: three typed blanks come out of getText as "___", which looks like
        // a name, and only the typed text shows that it is not one.
        if (!text.empty() && typedAName(field->window()->typedText())) {
            showPlayerName(text);
        }
    }
    // Runs whether or not a name was taken, because changeNameCommand stopped the page.
    setRunning(true);
}

void GamePage::restartOnIntro() {
    setRunning(false);
    fadeOut();
    relaunch(owner_.handle(), std::wstring(INTRO_PAGE_TEXT));
}

// The sounds are stopped before their bank is cleared, and textures and sounds are let go before
// the relaunch starts.
void GamePage::relaunchWith(const std::wstring& text) {
    setRunning(false);
    getSoundBank().stopAll();
    getTextureCache().clear();
    getSoundBank().clear();
    relaunch(owner_.handle(), text);
}

// The first row whose text the sprite's name holds runs. The order matters where one text
// holds another ("cmdRaceAgain" holds "cmdRace", "btnEnterIntroFromSettings" is "btnEnterIntro")
// or a name holds two: "cmdRace_cmdExercise" is the race command asking for an exercise run,
// and a name with a list step and a vehicle letter steps.
const NameRule<GamePage::Command> GamePage::COMMANDS[] = {
    {L"cmdLastTrack", L"cmdNextTrack", &GamePage::stepTrackCommand},
    {L"cmdLastVehicle", L"cmdNextVehicle", &GamePage::stepVehicleCommand},
    {L"cmdVehicle", &GamePage::vehicleLetterCommand},
    {L"rdoMusic", &GamePage::musicCommand},
    {L"cmdChangeName", &GamePage::changeNameCommand},
    {L"cmdEditNameOK", &GamePage::editNameOkCommand},
    {L"rdoSound", &GamePage::soundCommand},
    {L"cmdRaceAgain", &GamePage::raceAgainCommand},
    {L"cmdScores", &GamePage::scoresCommand},
    {L"cmdPrevBoard", L"cmdNextBoard", &GamePage::stepBoardCommand},
    {L"cmdRace", &GamePage::raceCommand},
    {L"btnQuitManual", &GamePage::restartCommand},
    {L"btnEnterIntro", &GamePage::enterIntroCommand},
    {L"cmdQuitGame", &GamePage::quitGameCommand},
    {L"btnToPlaying", &GamePage::toPlayingCommand},
    {L"cmdGSetting", &GamePage::settingsCommand},
    {L"cmdManual", &GamePage::manualCommand},
    {L"cmdEnterGame", &GamePage::enterGameCommand},
    {L"cmdBackToMainMenu", &GamePage::backToMainMenuCommand},
    {L"cmdRestartGame", &GamePage::restartCommand},
    {L"cmdExit", &GamePage::exitCommand},
};

// A name that no row matches does nothing. "cmdNextTrack" matches the first row through its second
// text and reaches stepTrackCommand, which steps by +1.
void GamePage::runCommand(const std::wstring& name) {
    if (const NameRule<Command>* rule = firstRule(COMMANDS, name)) {
        (this->*rule->action)(name);
    }
}

// Gives the table's own text for a name, so "cmdRace_cmdExercise" gives "cmdRace"; empty when no
// row matches. The view points at a literal in COMMANDS, not into the argument, and stays valid
// after the name is gone.
std::wstring_view GamePage::commandFor(std::wstring_view name) {
    const NameRule<Command>* rule = firstRule(COMMANDS, name);
    return rule ? rule->matchedText(name) : std::wstring_view{};
}

void GamePage::stepTrackCommand(const std::wstring& name) {
    // The backward text is tested first, so a name that holds both texts steps back.
    stepSelection(true, containsText(name, L"cmdLastTrack") ? -1 : 1);
}

void GamePage::stepVehicleCommand(const std::wstring& name) {
    stepSelection(false, containsText(name, L"cmdLastVehicle") ? -1 : 1);
}

void GamePage::vehicleLetterCommand(const std::wstring& name) {
    // The vehicle's letter is the last character of the sprite's name: "cmdVehicleK" selects by
    // 'K'.
    if (!noVehicle_ && !name.empty()) {
        selectVehicleByLetter(name.back());
    }
}

void GamePage::musicCommand(const std::wstring& /*name*/) {
    // The first choice of the switch means on; any other index means off.
    race_.musicOn = getSelectedIndex(L"musicSwitch") == 0;
}

void GamePage::changeNameCommand(const std::wstring& /*name*/) {
    if (ControlNode* field = nameField(); field && field->window()) {
        // A new name replaces the old one: the field starts empty every time.
        field->window()->setText(L"");
        // The same limit that takeEditedName passes when it reads the field back.
        field->window()->setTextLimit(MAX_PLAYER_NAME);
        field->setVisible(true);
        field->window()->focus();
    }
    setNodeVisible(L"cmdEditNameOK", true);
    // The page stands still while a name is typed, so the field and button just shown need the
    // explicit redraw below.
    setRunning(false);
    redrawNow();
}

void GamePage::editNameOkCommand(const std::wstring& /*name*/) {
    takeEditedName();
}

void GamePage::soundCommand(const std::wstring& /*name*/) {
    soundSwitch = getSelectedIndex(L"soundEffect") == 0;
}

void GamePage::raceAgainCommand(const std::wstring& /*name*/) {
    // The results of a race run it again as it was; without one, the race set-up.
    if (page_.raceAgain) {
        relaunchWith(raceLaunchText(false));
        return;
    }
    setRunning(false);
    getSoundBank().stopAll();
    fadeOut();
    loadPage(L"MainMenu.properties");
}

void GamePage::scoresCommand(const std::wstring& /*name*/) {
    showNameField(false);
    setRunning(false);
    getSoundBank().stopAll();
    // Each visit opens on the first course, wherever stepBoard left the board last time.
    boardCourse_ = 0;
    loadPage(L"scores.properties");
    redraw(false, nullptr);
}

void GamePage::stepBoardCommand(const std::wstring& name) {
    stepBoard(containsText(name, L"cmdPrevBoard") ? -1 : 1);
}

void GamePage::raceCommand(const std::wstring& name) {
    // "cmdRace" alone starts a normal race and "cmdRace_cmdExercise" an exercise run;
    // "cmdExercise" alone matches no row and never gets here.
    relaunchWith(raceLaunchText(containsText(name, L"cmdExercise")));
}

void GamePage::enterIntroCommand(const std::wstring& /*name*/) {
    showNameField(false);
    setRunning(false);
    getSoundBank().stopAll();
    slideClock_ = 0.0f;
    loadPage(L"intro.properties");
}

void GamePage::quitGameCommand(const std::wstring& /*name*/) {
    showNameField(false);
    setRunning(false);
    fadeOut();
    getSoundBank().stopAll();
    slideClock_ = 0.0f;
    loadPage(L"back.properties");
    playLooping(L"introSound");
    // The fade-in waits until the new page is loaded and its music started, and the page runs only
    // after that.
    fadeIn();
    setRunning(true);
}

void GamePage::toPlayingCommand(const std::wstring& /*name*/) {
    showNameField(false);
    // Without a track there is no name to index below, so the button only closes the name field.
    if (noTrack_ || noVehicle_) {
        return;
    }
    setRunning(false);
    std::wstring track = trackNames_[static_cast<size_t>(race_.trackIndex)];
    loadPage(L"PlayingMenu.properties");
    // Adds the track's own animals on top of the page just loaded: a track named "River" takes
    // ..\scenes\Animals_River.txt.
    loadTemplate(guiFolder(), formatWide(L"..\\scenes\\Animals_%ls.txt", track.c_str()), false);
    redraw(false, nullptr);
}

void GamePage::settingsCommand(const std::wstring& /*name*/) {
    setRunning(false);
    getSoundBank().stopAll();
    loadPage(L"gsetting.properties");
    redraw(false, nullptr);
}

void GamePage::manualCommand(const std::wstring& /*name*/) {
    setRunning(false);
    getSoundBank().stopAll();
    loadPage(L"manual\\index.properties");
    redraw(false, nullptr);
}

void GamePage::enterGameCommand(const std::wstring& name) {
    setRunning(false);
    getSoundBank().stopAll();
    fadeOut();
    // Arcade enters the same race set-up as Whitewater; only the mode differs.
    bool whitewater = containsText(name, L"Whitewater");
    if (whitewater || containsText(name, L"Arcade")) {
        // Mode 0 is Whitewater and 1 is Arcade; a name that holds both counts as Whitewater.
        race_.raceMode = whitewater ? 0 : 1;
        loadPage(L"MainMenu.properties");
    }
}

void GamePage::backToMainMenuCommand(const std::wstring& /*name*/) {
    setRunning(false);
    getSoundBank().stopAll();
    fadeOut();
    loadPage(L"MainMenu.properties");
}

// Serves two rows of COMMANDS, btnQuitManual and cmdRestartGame.
void GamePage::restartCommand(const std::wstring& /*name*/) {
    restartOnIntro();
}

void GamePage::exitCommand(const std::wstring& /*name*/) {
    setRunning(false);
    fadeOut();
    getSoundBank().stopAll();
    closeArchives();
    // The window goes last, since the fade and the other steps before it still work on a live
    // page.
    owner_.destroyWindow();
}

} // namespace qn
