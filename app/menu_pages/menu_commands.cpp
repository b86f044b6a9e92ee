// The menu commands the GUI sprites send by their names, and the player-name field.
#include "app/menu_pages/game_page.h"

#include <algorithm>

#include "app/startup/app_window.h"
#include "app/startup/race_launch.h"
#include "app/startup/relaunch.h"
#include "engine/gui/control_node.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture.h"
#include "platform/core/wide_string.h"
#include "platform/resource/resource_file.h"
#include "platform/sound/wave_sound.h"

namespace qn {

void GamePage::mouse(Window& window, unsigned message, unsigned buttonState, std::uint16_t x,
                     std::uint16_t y) {
    (void)window, (void)buttonState, (void)x, (void)y;
    if (message != WM_LBUTTONUP) {
        return;
    }
    if (Sprite* pressed = getPressedComponent()) {
        // A copy: the command may load a template, which destroys the sprite.
        std::wstring name = pressed->name;
        playClick();
        runCommand(name);
    }
}

void GamePage::playClick() {
    if (!click_) {
        click_ = std::make_unique<WaveSound>();
        // A game without the click file stays silent rather than asking about it.
        std::wstring path = guiFolder() + L"menu_click.wav";
        if (std::FILE* probe = openResource(path, "rb")) {
            closeResource(probe);
            click_->loadWave(path);
        }
    }
    if (click_->dataSize() > 0) {
        click_->playOnce(this);
    }
}

void GamePage::stepBoard(int delta) {
    const int courses = static_cast<int>(trackNames_.size());
    const int next = std::clamp(boardCourse_ + delta, 0, std::max(0, courses - 1));
    if (next != boardCourse_) {
        boardCourse_ = next;
        showBestTables();
        redraw(false, nullptr);
    }
}

void GamePage::command(Window& window, int notificationCode, int controlId, WindowHandle control) {
    (void)window, (void)control;
    if (controlId == NAME_FIELD_ID && notificationCode == EN_KILLFOCUS) {
        takeEditedName();
    }
}

void GamePage::startRaceLaunch() {
    launchRace(owner_, *this);
}

std::wstring GamePage::raceLaunchText(bool exercise) const {
    return buildRaceLaunchText(exercise, owner_.raceMode(), vehicleIndex_, trackIndex_,
                               owner_.musicOn, owner_.playerSex, playerName_);
}

void GamePage::stepSelection(bool track, int delta) {
    if (track ? noTrack_ : noVehicle_) {
        return;
    }
    int& index = track ? trackIndex_ : vehicleIndex_;
    int count = static_cast<int>(track ? trackNames_.size() : vehicleNames_.size());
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
    showNameField(false);
    setNodeVisible(L"cmdEditNameOK", false);
    setRunning(true);
}

void GamePage::selectVehicleByLetter(wchar_t letter) {
    for (size_t i = 0; i < vehicleNames_.size(); ++i) {
        const std::wstring& name = vehicleNames_[i];
        if (!name.empty() && (name.front() == letter || name.front() == letter + 32)) {
            vehicleIndex_ = static_cast<int>(i);
            showVehicleModel(vehicleIndex_);
            return;
        }
    }
}

namespace {

// Only blanks and forbidden characters make no name, though the blanks come out as '_'.
bool typedAName(const std::wstring& typed) {
    return std::any_of(typed.begin(), typed.end(), [](wchar_t c) {
        return c != L' ' && FORBIDDEN_NAME_CHARS.find(c) == std::wstring_view::npos;
    });
}

} // namespace

void GamePage::takeEditedName() {
    showNameField(false);
    setNodeVisible(L"cmdEditNameOK", false);
    if (ControlNode* field = nameField(); field && field->window()) {
        // The field hands out at most 31 characters, blanks as '_', no forbidden characters.
        std::wstring text = field->window()->getText(MAX_PLAYER_NAME);
        if (!text.empty() && typedAName(field->window()->typedText())) {
            showPlayerName(text);
        }
    }
    setRunning(true);
}

void GamePage::restartOnIntro() {
    setRunning(false);
    fadeOut();
    relaunch(owner_.handle(), std::wstring(INTRO_PAGE_TEXT));
}

void GamePage::runCommand(const std::wstring& name) {
    if (containsText(name, L"cmdLastTrack") || containsText(name, L"cmdNextTrack")) {
        stepSelection(true, containsText(name, L"cmdLastTrack") ? -1 : 1);
    } else if (containsText(name, L"cmdLastVehicle") || containsText(name, L"cmdNextVehicle")) {
        stepSelection(false, containsText(name, L"cmdLastVehicle") ? -1 : 1);
    } else if (containsText(name, L"cmdVehicle")) {
        if (!noVehicle_ && !name.empty()) {
            selectVehicleByLetter(name.back());
        }
    } else if (containsText(name, L"rdoMusic")) {
        owner_.musicOn = getSelectedIndex(L"musicSwitch") == 0;
    } else if (containsText(name, L"cmdChangeName")) {
        if (ControlNode* field = nameField(); field && field->window()) {
            // A new name replaces the old one: the field starts empty every time.
            field->window()->setText(L"");
            field->window()->setTextLimit(MAX_PLAYER_NAME);
            field->setVisible(true);
            field->window()->focus();
        }
        setNodeVisible(L"cmdEditNameOK", true);
        setRunning(false);
        redrawNow();
    } else if (containsText(name, L"cmdEditNameOK")) {
        takeEditedName();
    } else if (containsText(name, L"rdoSound")) {
        soundSwitch = getSelectedIndex(L"soundEffect") == 0;
    } else if (containsText(name, L"cmdRaceAgain")) {
        // The results of a race run it again as it was; without one, the race set-up.
        setRunning(false);
        getSoundBank().stopAll();
        if (page_.raceAgain) {
            std::wstring text = raceLaunchText(false);
            getTextureCache().clear();
            getSoundBank().clear();
            relaunch(owner_.handle(), text);
        } else {
            fadeOut();
            loadPage(L"MainMenu.properties");
        }
    } else if (containsText(name, L"cmdScores")) {
        showNameField(false);
        setRunning(false);
        getSoundBank().stopAll();
        boardCourse_ = 0;
        loadPage(L"scores.properties");
        redraw(false, nullptr);
    } else if (containsText(name, L"cmdPrevBoard") || containsText(name, L"cmdNextBoard")) {
        stepBoard(containsText(name, L"cmdPrevBoard") ? -1 : 1);
    } else if (containsText(name, L"cmdRace")) {
        std::wstring text = raceLaunchText(containsText(name, L"cmdExercise"));
        setRunning(false);
        getSoundBank().stopAll();
        // Nothing is drawn again before the window goes with the relaunch below.
        getTextureCache().clear();
        getSoundBank().clear();
        relaunch(owner_.handle(), text);
    } else if (containsText(name, L"btnQuitManual")) {
        restartOnIntro();
    } else if (containsText(name, L"btnEnterIntro")) {
        showNameField(false);
        setRunning(false);
        getSoundBank().stopAll();
        slideClock_ = 0.0f;
        loadPage(L"intro.properties");
    } else if (containsText(name, L"cmdQuitGame")) {
        showNameField(false);
        setRunning(false);
        fadeOut();
        getSoundBank().stopAll();
        slideClock_ = 0.0f;
        loadPage(L"back.properties");
        playLooping(L"introSound");
        fadeIn();
        setRunning(true);
    } else if (containsText(name, L"btnToPlaying")) {
        showNameField(false);
        if (!noTrack_ && !noVehicle_) {
            setRunning(false);
            std::wstring track = trackNames_[static_cast<size_t>(trackIndex_)];
            loadPage(L"PlayingMenu.properties");
            loadTemplate(guiFolder(), formatWide(L"..\\scenes\\Animals_%ls.txt", track.c_str()),
                         false);
            redraw(false, nullptr);
        }
    } else if (containsText(name, L"cmdGSetting")) {
        setRunning(false);
        getSoundBank().stopAll();
        loadPage(L"gsetting.properties");
        redraw(false, nullptr);
    } else if (containsText(name, L"cmdManual")) {
        setRunning(false);
        getSoundBank().stopAll();
        loadPage(L"manual\\index.properties");
        redraw(false, nullptr);
    } else if (containsText(name, L"cmdEnterGame")) {
        setRunning(false);
        getSoundBank().stopAll();
        fadeOut();
        // Arcade enters the same race set-up as Whitewater; only the mode differs.
        bool whitewater = containsText(name, L"Whitewater");
        if (whitewater || containsText(name, L"Arcade")) {
            owner_.setRaceMode(whitewater ? 0 : 1);
            loadPage(L"MainMenu.properties");
        }
    } else if (containsText(name, L"cmdBackToMainMenu")) {
        setRunning(false);
        getSoundBank().stopAll();
        fadeOut();
        loadPage(L"MainMenu.properties");
    } else if (containsText(name, L"cmdRestartGame")) {
        restartOnIntro();
    } else if (containsText(name, L"cmdExit")) {
        setRunning(false);
        fadeOut();
        getSoundBank().stopAll();
        closeArchives();
        owner_.destroyWindow();
    }
}

} // namespace qn
