// tests/platform/window_test_support.h - tests-internal
#pragma once

#include "platform/host/host.h"
#include "platform/window/window.h"
#include "tests/platform/test_host_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace qn::testing {

// A new empty folder under the system's temporary folder.
inline std::filesystem::path makeTempFolder(const std::string& prefix) {
    std::random_device random;
    // create_directory returns false when the folder already exists, so the loop draws another
    // number until it has made one of its own. Nothing here deletes the folder later.
    for (;;) {
        std::filesystem::path folder =
            std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(random()));
        if (std::filesystem::create_directory(folder)) {
            return folder;
        }
    }
}

// A headless host on the virtual clock, and a clean window system, for each test.
class HeadlessFixture : public ::testing::Test {
protected:
    void SetUp() override {
        HostOptions options = testHostOptions();
        // Changes to the options count only before startHost reads them, so the hook runs between
        // the two.
        adjust(options);
        startHost(options);
    }
    void TearDown() override {
        // The window system is reset while the host is still running; stopping the host comes
        // last.
        resetWindowSystem();
        stopHost(0);
    }
    // Override to change the options for a whole fixture; the default leaves them as
    // testHostOptions made them.
    virtual void adjust(HostOptions& options) { (void)options; }

    // Takes and dispatches every waiting message (not the quit message); returns how many.
    int pump() {
        int count = 0;
        Message message;
        // The first peek leaves the message in the queue, so a WM_QUIT stays there for quitWaiting
        // to find. The second peek removes what the first one saw.
        while (peekMessage(message, false) && message.message != WM_QUIT) {
            peekMessage(message, true);
            dispatchMessage(message);
            ++count;
        }
        return count;
    }
    // Drops every message ahead of WM_QUIT undispatched and takes WM_QUIT too, so a second call
    // finds nothing new. Call pump first if the waiting messages matter.
    bool quitWaiting() {
        Message message;
        while (peekMessage(message, true)) {
            if (message.message == WM_QUIT) {
                return true;
            }
        }
        return false;
    }
};

// A window that records what reaches its slots.
class RecordingWindow : public Window {
public:
    RecordingWindow(const std::wstring& title, WindowHandle parent = 0, bool buffered = false)
        : Window(title, parent, buffered) {}
    // Destroying here, not in the base destructor, lets the destroy slots still reach these
    // overrides while the vectors exist.
    ~RecordingWindow() override { destroyWindow(); }

    // The fields follow the parameter order of onMouse, which fills them by position.
    struct Mouse {
        int message, state, x, y, phase;
    };
    std::vector<std::string> calls;
    std::vector<Mouse> mice;
    std::vector<std::pair<int, int>> keys;

    void onCreate() override { calls.push_back("create"); }
    void onCreated() override { calls.push_back("created"); }
    void onDestroy() override { calls.push_back("destroy"); }
    void onDestroyed() override { calls.push_back("destroyed"); }
    void onPaint(const PaintArea* area) override {
        calls.push_back("paint " + std::to_string(area->rect.width()) + "x" +
                        std::to_string(area->rect.height()));
    }
    void onEraseBackground() override { calls.push_back("erase"); }
    void onSetFocus() override { calls.push_back("setfocus"); }
    void onKillFocus() override { calls.push_back("killfocus"); }
    void onActivate(bool active) override {
        calls.push_back(std::string("activate ") + (active ? "1" : "0"));
    }
    void onActivateApp(bool active) override {
        calls.push_back(std::string("activateapp ") + (active ? "1" : "0"));
    }
    void onShow(bool shown, int) override { calls.push_back(shown ? "show" : "hide"); }
    void onTimer() override { calls.push_back("timer"); }
    // Mouse and key input go to their own lists, so their order relative to the entries in calls
    // is not kept.
    void onMouse(int message, int state, int x, int y, int phase) override {
        mice.push_back({message, state, x, y, phase});
    }
    void onKey(int message, int code) override { keys.emplace_back(message, code); }
    void onChildAdded(Window&, int, int, int, int) override { calls.push_back("childadded"); }
    void onChildRemoved(Window&) override { calls.push_back("childremoved"); }
};

} // namespace qn::testing
