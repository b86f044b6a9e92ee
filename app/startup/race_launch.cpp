// From the menu side to the race and back: the race launch and the race end.
#include "app/startup/race_launch.h"

#include "app/records/race_log.h"
#include "app/records/race_record.h"
#include "app/startup/app_window.h"
#include "app/startup/relaunch.h"
#include "engine/canvas/fade_transition.h"
#include "engine/scene/node.h"
#include "platform/properties/properties.h"
#include "platform/system/message_box.h"
#include "platform/system/system.h"
#include "race/canvas/game_canvas.h"
#include "race/kayak/racer.h"

namespace qn {

namespace {

// The course's best run in this mode: its splits to race against, and its ghost unless the
// settings turn it off.
void raceAgainstBest(const AppWindow& app, GameCanvas& race, const std::wstring& course) {
    RaceLog log = readRaceLog(app.guiFolder(), course);
    // Picks the slot as modeName does: 1 is the second, any other mode the first. The reference
    // points into the local log, which is why its parts can be moved out below.
    std::optional<BestRun>& best = log.best[app.launch.raceMode == 1 ? 1 : 0];
    if (!best) {
        return;
    }
    Properties settings;
    settings.load(app.guiFolder(), L"gsetting.properties");
    // A missing setting counts as on. With the ghost off the splits are still handed over, next to
    // an empty path.
    const bool ghostOn = settings.getInt(L"chkGhost", L"status", 1) != 0;
    race.setBestRun(ghostOn ? std::move(best->ghost) : GhostPath{}, std::move(best->splits));
}

} // namespace

std::wstring scoreSaveFailedText(const std::wstring& guiFolder) {
    // The file name is appended directly, so guiFolder has to end in a separator.
    return L"Can not update the score file: " + guiFolder + std::wstring(SCORE_FILE) +
           L".\nThe file is read-only or the storage media is not available. The result of "
           L"this race is not kept.";
}

void launchRace(AppWindow& app, const std::vector<std::wstring>& vehicleNames,
                const std::vector<std::wstring>& trackNames) {
    const RaceLaunch& launch = app.launch;
    // The kayak's speed bound is KAYAK_MAX_SPEED (8.0), which every new race starts with.
    app.race = std::make_unique<GameCanvas>(app);
    GameCanvas& race = *app.race;
    app.addChild(race, app.contentOriginX, app.contentOriginY, 16, 16);
    const int trackIndex = launch.trackIndex;
    // The index comes from the page text and may lie outside the list: with three tracks, 3 or -1
    // gets no best run. The size is cast to int so that a negative index is compared as such.
    if (!launch.exerciseRun && trackIndex >= 0 &&
        trackIndex < static_cast<int>(trackNames.size())) {
        raceAgainstBest(app, race, trackNames[static_cast<std::size_t>(trackIndex)]);
    }
    RaceSetUpResult result =
        race.setUp(vehicleNames, trackNames, launch.vehicleIndex, trackIndex, launch.playerSex);
    // Without a ready race the program goes back to the main menu, and the return keeps the clock
    // and the run from starting.
    if (result != RaceSetUpResult::Ready) {
        relaunch(app.handle(), std::wstring(MAIN_MENU_PAGE_TEXT));
        return;
    }
    race.enableStylusPad(1, 8, 8);
    app.setRaceSeconds(0.0f);
    race.setRunning(true);
}

std::wstring recordRaceEnd(const RaceOutcome& outcome, const std::wstring& guiFolder) {
    if (outcome.endKind != RACE_END_FINISHED) {
        return std::wstring(MAIN_MENU_PAGE_TEXT);
    }
    RaceRecord record;
    record.track = outcome.trackName;
    record.racer = outcome.race.playerName;
    record.vehicle = modeName(outcome.race.raceMode);
    record.date = recordDate(outcome.year, outcome.month, outcome.day);
    record.time = outcome.raceSeconds;
    record.speed = outcome.raceScore;
    // addRecord takes its own copy, so record is still whole when the results text needs it below.
    const bool saved = addRecord(guiFolder, record);
    if (!saved) {
        // The race is not lost without a word: the player hears of it, and the results show it
        // from the page text.
        messageBox(scoreSaveFailedText(guiFolder), L"Warning", MB_OK | MB_ICONEXCLAMATION);
    }
    // Runs whether or not the score file was saved, so a failure there does not cost the run its
    // log entry.
    logFinishedRun(guiFolder, outcome.trackName, outcome.race.raceMode, outcome.raceSeconds,
                   outcome.raceScore, outcome.run);
    // The pointer to the local record is used only during the call, which formats its values into
    // the returned string.
    return buildResultsText(outcome.averageFrameRate, outcome.trackName, outcome.race,
                            saved ? nullptr : &record);
}

void endRace(AppWindow& app, int endKind) {
    GameCanvas* race = app.race.get();
    // There may be no race canvas. The outcome then keeps its default track name, frame rate and
    // run sheet, while the time and points still come from the window.
    if (race) {
        race->hideKayak();
    }
    app.redraw(false, nullptr);
    RaceOutcome outcome;
    outcome.endKind = endKind;
    outcome.race = app.launch;
    if (race) {
        // The run, the stylus pad and the sounds are stopped before the fade plays, and the
        // figures are read from the canvas after it.
        race->setRunning(false);
        race->disableStylusPad();
        race->getSoundBank().stopAll();
        FadeTransition fade(2.0f, 10, 0x000000);
        race->playTransition(fade, false, false);
        outcome.trackName = race->course();
        outcome.averageFrameRate = race->averageFrameRate();
        outcome.run = race->runSheet();
    }
    outcome.raceSeconds = app.raceSeconds();
    outcome.raceScore = app.raceScore();
    LocalTime today = getLocalTime();
    outcome.year = today.year;
    outcome.month = today.month;
    outcome.day = today.day;
    // The argument is evaluated before the call, so the record and the log are written, and any
    // warning shown, before the relaunch begins.
    relaunch(app.handle(), recordRaceEnd(outcome, app.guiFolder()));
}

} // namespace qn
