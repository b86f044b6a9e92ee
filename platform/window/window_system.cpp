// The emulated window system: handles, the message queue, input routing and the message loop.
#include "platform/window/window_system.h"

#include "platform/host/host.h"
#include "platform/sound/wave_sound.h"

#include <algorithm>

namespace qn {

// Windows register for a numeric handle, and other code reaches them by looking that handle up in
// one shared table. Host events, due timers and posted messages meet in a single queue, which
// peekMessage reads from the front and dispatchMessage hands to the window's procedure. Repaint
// requests wait in a separate list that is served when the queue is empty. messageLoop drives this
// until a quit message arrives, and runs the idle handler or sleeps in between. The state lives in
// one object, built on the first call here and shared by the free functions below.
WindowSystem& WindowSystem::get() {
    static WindowSystem system;
    return system;
}

// Handles count up from 1, so 0 can mean "no window". A removed window's handle is not given out
// again, so a message still queued for it finds nothing in the table. The table holds a bare
// pointer: the window must be removed before its memory goes.
WindowHandle WindowSystem::add(Window& window) {
    WindowHandle handle = nextHandle++;
    windows[handle] = &window;
    return handle;
}

// Messages already queued for the handle stay there; dispatchMessage drops them when the lookup
// fails.
void WindowSystem::remove(WindowHandle handle) {
    windows.erase(handle);
    std::erase(topLevel, handle);
    std::erase(needsPaint, handle);
    if (focus == handle) {
        focus = 0;
    }
    // The button bits go with the capture, so the next press starts from an empty set.
    if (capture == handle) {
        capture = 0;
        buttonsHeld = 0;
    }
    // The handle has already left topLevel, so back() is the next window down. With topLevel {1,
    // 4, 7} and 7 in front, removing 7 makes 4 the foreground window; with none left it becomes 0.
    if (foreground == handle) {
        foreground = topLevel.empty() ? 0 : topLevel.back();
    }
}

namespace {

// The deepest visible window under the point, children above their parent and later children
// above earlier ones.
Window* deepestAt(Window& window, int x, int y) {
    // The caller has already checked that the point lies in this window, so the window itself is
    // the answer when no child matches. A child reaching outside its parent is not found there,
    // since the parent is tested first.
    const std::vector<Window*>& kids = window.children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        Window* child = *it;
        if (child->isVisible() && child->screenRect().contains(x, y)) {
            return deepestAt(*child, x, y);
        }
    }
    return &window;
}

unsigned buttonBit(int button) {
    return button == POINTER_RIGHT    ? MK_RBUTTON
           : button == POINTER_MIDDLE ? MK_MBUTTON
                                      : MK_LBUTTON;
}

unsigned buttonMessage(int button, bool down) {
    if (button == POINTER_RIGHT) {
        return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    }
    if (button == POINTER_MIDDLE) {
        return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    }
    return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
}

std::intptr_t callProcedure(Window& window, unsigned message, std::uintptr_t wParam,
                            std::intptr_t lParam);

} // namespace

Window* WindowSystem::windowAt(int x, int y) {
    // topLevel keeps the topmost window last, so walking it backwards meets the frontmost window
    // first.
    for (auto it = topLevel.rbegin(); it != topLevel.rend(); ++it) {
        auto found = windows.find(*it);
        if (found == windows.end()) {
            continue;
        }
        Window* window = found->second;
        if (window->isVisible() && window->screenRect().contains(x, y)) {
            return deepestAt(*window, x, y);
        }
    }
    return nullptr;
}

// A window asking several times before it is painted gets a single entry, and so a single paint
// message.
void WindowSystem::paintLater(WindowHandle handle) {
    if (handle != 0 &&
        std::find(needsPaint.begin(), needsPaint.end(), handle) == needsPaint.end()) {
        needsPaint.push_back(handle);
    }
}

// Setting presented tells messageLoop that its own 16 ms refresh is not needed in this pass.
void WindowSystem::showScreen() {
    Host& shown = host();
    shown.present();
    lastPresent = shown.ticks();
    presented = true;
}

void WindowSystem::postDueTimers() {
    std::uint32_t now = host().ticks();
    for (const auto& [handle, window] : windows) {
        // The signed difference keeps working when the tick counter wraps: with timerDue
        // 0xFFFFFFF0 and now 0x10 it is 32, so the timer is due. A plain now >= timerDue would
        // fail there.
        if (window->timerInterval != 0 && static_cast<std::int32_t>(now - window->timerDue) >= 0) {
            // The next due time counts from now, not from the missed one, so a late check gives
            // one message and no burst. With interval 100, due 1000 and now 1350, one message is
            // posted and the next is due at 1450.
            window->timerDue = now + window->timerInterval;
            post(Message{handle, WM_TIMER, WINDOW_TIMER_ID, 0, now});
        }
    }
}

void WindowSystem::routePointer(const HostEvent& event, std::uint32_t now) {
    // A captured handle that no longer has a window falls back to the window under the pointer.
    Window* target = capture != 0 ? windowFromHandle(capture) : nullptr;
    if (target == nullptr) {
        target = windowAt(event.x, event.y);
    }
    unsigned message = WM_MOUSEMOVE;
    if (event.kind == HostEventKind::PointerDown) {
        buttonsHeld |= buttonBit(event.button);
        message = buttonMessage(event.button, true);
    } else if (event.kind == HostEventKind::PointerUp) {
        buttonsHeld &= ~buttonBit(event.button);
        message = buttonMessage(event.button, false);
    } else {
        // A move carries the host's full button state, with bit n standing for button n, so the
        // held set is rebuilt from it. This corrects the set if a press or release was missed.
        buttonsHeld = 0;
        for (int button = POINTER_LEFT; button <= POINTER_MIDDLE; ++button) {
            if ((event.buttons & (1u << button)) != 0) {
                buttonsHeld |= buttonBit(button);
            }
        }
    }
    if (target == nullptr) {
        return;
    }
    // Pointer messages stay with the window pressed until every button is up.
    if (event.kind == HostEventKind::PointerDown && capture == 0) {
        capture = target->handle();
    }
    // The target was chosen above, so the last release still reaches the window that was pressed,
    // although the capture ends here.
    if (buttonsHeld == 0) {
        capture = 0;
    }
    // Positions are relative to the target and can be negative while it holds the capture: with
    // origin (100, 50), an event at (90, 60) becomes (-10, 10).
    const Point origin = target->screenOrigin();
    post(Message{target->handle(), message, buttonsHeld,
                 makePosition(event.x - origin.x, event.y - origin.y), now});
}

bool WindowSystem::takeHostEvents() {
    // A second instance may have asked this one to come to the front.
    for (WindowHandle handle : topLevel) {
        auto found = windows.find(handle);
        if (found != windows.end() && instanceLockAsked(found->second->instanceLock)) {
            setForegroundWindow(handle);
            host().raise();
        }
    }
    HostEvent event;
    // Reading stops at the first event that posts something; the rest stay with the host until the
    // queue is empty again. Events that post nothing, such as a move over no window, are passed
    // over.
    while (queue.empty() && host().pollEvent(event)) {
        std::uint32_t now = host().ticks();
        switch (event.kind) {
        case HostEventKind::PointerDown:
        case HostEventKind::PointerMove:
        case HostEventKind::PointerUp:
            routePointer(event, now);
            break;
        case HostEventKind::KeyDown:
        case HostEventKind::KeyUp: {
            const WindowHandle target = keyTarget();
            if (target != 0) {
                post(Message{target, event.kind == HostEventKind::KeyDown ? WM_KEYDOWN : WM_KEYUP,
                             static_cast<std::uintptr_t>(event.keyCode), 0, now});
            }
            break;
        }
        case HostEventKind::Text: {
            const WindowHandle target = keyTarget();
            if (target != 0) {
                // Typed text becomes one message per wchar_t, in order, so a single host event can
                // queue several.
                for (wchar_t c : event.text) {
                    post(Message{target, WM_CHAR, static_cast<std::uintptr_t>(c), 0, now});
                }
            }
            break;
        }
        case HostEventKind::Focus:
            for (WindowHandle handle : topLevel) {
                post(Message{handle, WM_ACTIVATE, event.focused ? 1u : 0u, 0, now});
            }
            break;
        case HostEventKind::Quit: {
            // The foreground window gets the close request first, else the topmost one. With no
            // window to ask, the loop is told to quit directly.
            WindowHandle target = foreground != 0    ? foreground
                                  : topLevel.empty() ? 0
                                                     : topLevel.back();
            if (target != 0) {
                post(Message{target, WM_CLOSE, 0, 0, now});
            } else {
                postQuitMessage(0);
            }
            break;
        }
        }
    }
    return !queue.empty();
}

Window* windowFromHandle(WindowHandle handle) {
    if (handle == 0) {
        return nullptr;
    }
    const WindowSystem& ws = WindowSystem::get();
    auto found = ws.windows.find(handle);
    return found == ws.windows.end() ? nullptr : found->second;
}

bool postMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                 std::intptr_t lParam) {
    if (windowFromHandle(window) == nullptr) {
        return false;
    }
    WindowSystem::get().post(Message{window, message, wParam, lParam, host().ticks()});
    return true;
}

// The quit message belongs to no window, so it goes straight to post; postMessage would refuse
// handle 0. The cast through intptr_t keeps the sign, and messageLoop undoes it, so -1 comes back
// as -1.
void postQuitMessage(int exitCode) {
    WindowSystem::get().post(
        Message{0, WM_QUIT, static_cast<std::uintptr_t>(static_cast<std::intptr_t>(exitCode)), 0,
                host().ticks()});
}

namespace {

std::intptr_t callProcedure(Window& window, unsigned message, std::uintptr_t wParam,
                            std::intptr_t lParam) {
    return WindowSystem::call(window, message, wParam, lParam);
}

} // namespace

// A procedure set on the window takes the place of its windowProcedure method.
std::intptr_t WindowSystem::call(Window& window, unsigned message, std::uintptr_t wParam,
                                 std::intptr_t lParam) {
    if (window.procedure != nullptr) {
        return window.procedure(window, message, wParam, lParam);
    }
    return window.windowProcedure(message, wParam, lParam);
}

// Runs the procedure at once, ahead of whatever is queued. An unknown handle gives 0, which a
// procedure may also return.
std::intptr_t sendMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                          std::intptr_t lParam) {
    Window* target = windowFromHandle(window);
    return target == nullptr ? 0 : callProcedure(*target, message, wParam, lParam);
}

// Due timers are posted first, then the host is asked if the queue is still empty, then paints are
// considered. With remove false the message stays in place and the next call returns it again.
// When nothing waits, message is left unchanged.
bool peekMessage(Message& message, bool remove) {
    WindowSystem& ws = WindowSystem::get();
    ws.postDueTimers();
    if (ws.queue.empty()) {
        ws.takeHostEvents();
    }
    if (!ws.queue.empty()) {
        message = ws.queue.front();
        if (remove) {
            ws.queue.pop_front();
        }
        return true;
    }
    // Paint messages come only when nothing else waits.
    while (!ws.needsPaint.empty()) {
        WindowHandle handle = ws.needsPaint.front();
        // The window may have gone since it asked for a paint; its entry is dropped and the next
        // one tried.
        if (windowFromHandle(handle) == nullptr) {
            ws.needsPaint.erase(ws.needsPaint.begin());
            continue;
        }
        message = Message{handle, WM_PAINT, 0, 0, host().ticks()};
        if (remove) {
            ws.needsPaint.erase(ws.needsPaint.begin());
        }
        return true;
    }
    return false;
}

void dispatchMessage(const Message& message) {
    Window* target = windowFromHandle(message.window);
    if (target == nullptr) {
        return;
    }
    // A paint message with a nonzero lParam skips this branch and goes to the procedure like other
    // messages.
    if (message.message == WM_PAINT && message.lParam == 0) {
        // A paint the window system asked for: erase, paint, then the children.
        target->redraw(true, nullptr);
        return;
    }
    callProcedure(*target, message.message, message.wParam, message.lParam);
}

int messageLoop(WindowHandle mainWindow) {
    WindowSystem& ws = WindowSystem::get();
    Window::setFullScreen(true);
    setForegroundWindow(mainWindow);
    Host& shown = host();
    Message message;
    ws.lastPresent = shown.ticks();
    for (;;) {
        pollWaveDevices();
        bool taken = peekMessage(message, true);
        if (message.message == WM_QUIT) {
            break;
        }
        if (taken) {
            dispatchMessage(message);
            // Going straight round again empties the queue before idle work starts, while sound
            // devices are still polled on each pass.
            continue;
        }
        bool handlerRan = false;
        if (ws.idleHandler != nullptr) {
            // Since the failed peek left message alone, the handler sees the last message that was
            // taken.
            ws.idleHandler->idle(message, windowFromHandle(mainWindow));
            handlerRan = true;
        } else {
            shown.sleep(1);
        }
        shown.idlePassed(handlerRan);
        // Frames show themselves when they are presented; what else was drawn (controls,
        // plain windows) shows within 16 ms.
        if (!ws.presented && shown.ticks() - ws.lastPresent >= 16) {
            ws.showScreen();
        }
        ws.presented = false;
    }
    ws.showScreen();
    return static_cast<int>(static_cast<std::intptr_t>(message.wParam));
}

IdleHandler* getIdleHandler() {
    return WindowSystem::get().idleHandler;
}

void setIdleHandler(IdleHandler* handler) {
    WindowSystem::get().idleHandler = handler;
}

// The flag tells an empty set that was given from no set at all.
void setForbiddenNameCharacters(const std::wstring& characters) {
    WindowSystem& ws = WindowSystem::get();
    ws.forbidden = characters;
    ws.haveForbidden = true;
}

WindowHandle getFocusWindow() {
    return WindowSystem::get().focus;
}

WindowHandle getForegroundWindow() {
    return WindowSystem::get().foreground;
}

void setForegroundWindow(WindowHandle window) {
    WindowSystem& ws = WindowSystem::get();
    if (windowFromHandle(window) == nullptr) {
        return;
    }
    // A child brings its top-level window forward.
    Window* top = windowFromHandle(window);
    // Climbs to the outermost parent, whose handle is then moved to the end of topLevel, the
    // topmost place. The keyboard focus is not changed here.
    while (top->parent() != nullptr) {
        top = top->parent();
    }
    WindowHandle handle = top->handle();
    if (std::find(ws.topLevel.begin(), ws.topLevel.end(), handle) != ws.topLevel.end()) {
        std::erase(ws.topLevel, handle);
        ws.topLevel.push_back(handle);
        ws.foreground = handle;
    }
}

void setCursor(int cursor) {
    host().setCursor(cursor);
}

void resetWindowSystem() {
    WindowSystem& ws = WindowSystem::get();
    // Destroy the top-level windows (their children go with them), then anything left.
    while (!ws.topLevel.empty()) {
        Window* window = windowFromHandle(ws.topLevel.back());
        // A failed destroy drops the handle by hand, so the loop gets shorter even then. A
        // successful one has to take the window out through remove.
        if (window == nullptr || !window->destroyWindow()) {
            ws.topLevel.pop_back();
        }
    }
    while (!ws.windows.empty()) {
        Window* window = ws.windows.begin()->second;
        if (!window->destroyWindow()) {
            ws.windows.erase(ws.windows.begin());
        }
    }
    // The queue is cleared after the windows are gone, so messages posted during their destruction
    // go too. nextHandle keeps counting, so old handles do not come back to life.
    ws.queue.clear();
    ws.needsPaint.clear();
    ws.focus = ws.foreground = ws.capture = 0;
    ws.buttonsHeld = 0;
    ws.idleHandler = nullptr;
    ws.forbidden.clear();
    ws.haveForbidden = false;
}

} // namespace qn
