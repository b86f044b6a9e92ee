// From the menu side to the race and back: the race launch and the race end.
#include "app/startup/race_launch.h"

#include "app/menu_pages/game_page.h"
#include "app/records/race_record.h"
#include "app/startup/app_window.h"
#include "app/startup/page_text.h"
#include "app/startup/relaunch.h"
#include "engine/canvas/fade_transition.h"
#include "engine/scene/node.h"
#include "platform/system/system.h"
#include "race/canvas/game_canvas.h"
#include "race/kayak/racer.h"

namespace qn {

void launchRace(AppWindow& app, GamePage& page) {
    app.setExerciseRun(page.pageText().exerciseRun);
    app.setRaceMode(page.pageText().raceMode);
    page.setRunning(false);
    page.removeAllScenes();
    if (page.handle() != 0) {
        page.show(false);
    }
    // The kayak's speed bound is KAYAK_MAX_SPEED (8.0), which every new race starts with.
    app.race = std::make_unique<GameCanvas>(app);
    GameCanvas& race = *app.race;
    if (race.resourcesFolder.empty()) {
        race.resourcesFolder = resourceFolder(app.programFolder(), L"");
    }
    app.addChild(race, app.contentOriginX, app.contentOriginY, 16, 16);
    const auto& vehicles = page.vehicleNames();
    RaceSetUpResult result = race.setUp(vehicles, page.trackNames(), page.vehicleIndex(),
                                        static_cast<int>(vehicles.size()), page.trackIndex(),
                                        page.playerName(), app.playerSex);
    if (result != RaceSetUpResult::Ready) {
        relaunch(app.handle(), std::wstring(MAIN_MENU_PAGE_TEXT));
        return;
    }
    race.enableStylusPad(1, 8, 8);
    app.setRaceSeconds(0.0f);
    race.setRunning(true);
}

std::wstring pageTextAfterRace(bool completed, float averageFrameRate, int raceMode,
                               const std::wstring& trackName) {
    if (!completed) {
        return std::wstring(MAIN_MENU_PAGE_TEXT);
    }
    return buildScoreboardText(averageFrameRate, raceMode, trackName);
}

void endRace(AppWindow& app, const std::wstring& racerName, int endKind) {
    GameCanvas* race = app.race.get();
    if (race && race->racer && race->racer->node) {
        race->racer->node->visible = false;
    }
    app.redraw(false, nullptr);
    bool completed = endKind == RACE_END_FINISHED;
    std::wstring trackName;
    float frameRate = -1.0f;
    std::wstring player = racerName;
    if (race) {
        race->setRunning(false);
        race->disableStylusPad();
        race->getSoundBank().stopAll();
        FadeTransition fade(2.0f, 10, 0x000000);
        race->playTransition(fade, false, false);
        trackName = race->courseName;
        frameRate = race->averageFrameRate();
        player = race->playerName;
    }
    if (completed) {
        LocalTime today = getLocalTime();
        RaceRecord record;
        record.track = trackName;
        record.racer = player;
        record.vehicle = modeName(app.raceMode());
        record.date = recordDate(today.year, today.month, today.day);
        record.time = app.raceSeconds();
        record.speed = app.raceScore();
        addRecord(app.guiFolder(), std::move(record));
    }
    relaunch(app.handle(), pageTextAfterRace(completed, frameRate, app.raceMode(), trackName));
}

} // namespace qn
