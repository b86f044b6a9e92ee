// app/startup/app_window.h - public: app
#pragma once

#include <memory>
#include <string>

#include "app/startup/page_text.h"
#include "platform/window/window.h"
#include "race/canvas/race_host.h"

namespace qn {

class GameCanvas;
class GamePage;

inline constexpr const wchar_t* APP_TITLE = L"Quarnet";
// The folder under the user's documents that holds each instance's extraction folder.
inline constexpr const wchar_t* EXTRACTION_FOLDER_NAME = L"Tesmar.tmp";

// The top-level window of one instance and the state it carries between the menu side and the
// race side: the page canvas, the race canvas, the content origin, the race launch and the
// race's figures.
class AppWindow : public Window, public RaceHost {
public:
    // Takes the program folder; the files wait for the window (onCreate).
    explicit AppWindow(const std::wstring& title = APP_TITLE);
    ~AppWindow() override;

    // The window exists, so the one-instance test has passed: sets up this instance's
    // extraction folder and the archive list, and reads the sound switch from the settings.
    void onCreate() override;

    // The end of the window removes the extraction folder with everything extracted.
    void onDestroy() override;

    const std::wstring& programFolder() const { return programFolder_; }
    // The program folder + "..\resources\GUI\" (resolved).
    const std::wstring& guiFolder() const { return guiFolder_; }

    // What the race reads and writes.
    float raceSeconds() const override { return raceSeconds_; }
    void setRaceSeconds(float seconds) override { raceSeconds_ = seconds; }
    int raceScore() const override { return raceScore_; }
    void setRaceScore(int score) override { raceScore_ = score; }
    bool exerciseRun() const override { return launch.exerciseRun; }
    bool playsMusic() const override { return launch.musicOn; }
    int raceMode() const override { return launch.raceMode; }
    // Writes the record of a finished race and relaunches with the next page. The record's
    // name is the launch's: the race's own copy of it is not read.
    void raceEnd(int endKind) override;
    // The content rectangle: contentOrigin with the client size recorded at creation.
    Rect clientArea() const override {
        return {contentOriginX, contentOriginY, contentOriginX + contentWidth,
                contentOriginY + contentHeight};
    }

    std::unique_ptr<GamePage> page;
    std::unique_ptr<GameCanvas> race;
    // The race the page text launched or showed, then as the menu pages choose it.
    RaceLaunch launch;
    int contentOriginX = 0;
    int contentOriginY = 0;
    // The client size recorded when the window was created (the content size).
    int contentWidth = 0;
    int contentHeight = 0;

private:
    void setUpResources();

    float raceSeconds_ = 0.0f;
    int raceScore_ = 0;
    std::wstring programFolder_;
    std::wstring guiFolder_;
};

// The folder of the program's resources ("..\resources\" + sub) resolved against a program
// folder; sub may be empty.
std::wstring resourceFolder(const std::wstring& programFolder, const std::wstring& sub);

} // namespace qn
