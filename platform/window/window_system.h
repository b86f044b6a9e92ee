// platform/window/window_system.h - platform-internal
#pragma once

#include "platform/host/host.h"
#include "platform/window/window.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

namespace qn {

// The emulated window system of the process: the handle table, the queue, focus and capture.
struct WindowSystem {
    std::map<WindowHandle, Window*> windows;
    WindowHandle nextHandle = 1;
    std::deque<Message> queue;
    std::vector<WindowHandle> topLevel; // z-order, topmost last
    std::vector<WindowHandle> needsPaint;
    WindowHandle focus = 0;
    WindowHandle foreground = 0;
    WindowHandle capture = 0;
    unsigned buttonsHeld = 0; // MK_ bits
    IdleHandler* idleHandler = nullptr;
    bool presented = false;        // the screen was shown since the loop last looked
    std::uint32_t lastPresent = 0; // tick of the last showing
    std::wstring forbidden;
    bool haveForbidden = false;

    static WindowSystem& get();
    // Runs a message through the window's procedure.
    static std::intptr_t call(Window& window, unsigned message, std::uintptr_t wParam,
                              std::intptr_t lParam);

    WindowHandle add(Window& window);
    void remove(WindowHandle handle);
    // The topmost visible window at a screen point (children above their parents).
    Window* windowAt(int x, int y);
    // Turns the host's pending events into posted messages; false when none came.
    bool takeHostEvents();
    // Posts a host pointer event to the window holding the capture, else to the one under it.
    void routePointer(const HostEvent& event, std::uint32_t now);
    // Keys and typed text go to the focus, else to the foreground window.
    WindowHandle keyTarget() const { return focus != 0 ? focus : foreground; }
    void post(const Message& message) { queue.push_back(message); }
    void paintLater(WindowHandle handle);
    // Posts the timer messages that are due.
    void postDueTimers();
    // Shows the virtual screen on the host (a window presented, or the loop's refresh).
    void showScreen();
};

// The procedures of the platform's own control classes.
std::intptr_t controlProcedure(Window& window, unsigned message, std::uintptr_t wParam,
                               std::intptr_t lParam);
std::intptr_t editProcedure(Window& window, unsigned message, std::uintptr_t wParam,
                            std::intptr_t lParam);
// True for the class names the platform draws itself ("BUTTON", "EDIT", ...; any case).
bool isControlClass(const std::wstring& className);

// One instance per user, install and class/title: the lock is a listening socket; a second
// instance's test connects to ask the first one to come to the front.
// Returns the lock (>= 0), or -1 when another instance holds it (it was asked to come forward).
int takeInstanceLock(const std::wstring& className, const std::wstring& title);
void releaseInstanceLock(int lock);
// True when someone asked through the lock since the last call.
bool instanceLockAsked(int lock);

} // namespace qn
