// Window: the object side of the emulated window system (creation, children, painting, text).
#include "platform/window/window.h"

#include "platform/core/utf8.h"
#include "platform/draw/drawing_context.h"
#include "platform/host/host.h"
#include "platform/sound/wave_sound.h"
#include "platform/system/message_box.h"
#include "platform/window/window_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qn {

namespace {

// Edit controls take at most this many characters unless a limit is set.
constexpr int DEFAULT_TEXT_LIMIT = 30000;

// Made on first use and kept for the rest of the run, so font() can return a reference to it for a
// window that has no font of its own.
const Font& systemFont() {
    static const Font font = stockFont(StockObject::SystemFont);
    return font;
}

} // namespace

Window::Window(const std::wstring& title, WindowHandle parent, bool buffered_)
    : parentWindow(parent), buffered(buffered_), windowTitle(title), text(title) {}

Window::~Window() {
    destroyWindow();
    // Children whose windows went with ours no longer have a parent object.
    for (Window* child : childList) {
        // A child whose create was refused has no window, so its destroyWindow returned early and
        // left it in the list. Clearing its pointer keeps it from reaching back to this object.
        child->parentObject = nullptr;
    }
    // Still set when destroyWindow found no window and returned early; after a full destroyWindow
    // it is already null.
    if (parentObject != nullptr) {
        std::erase(parentObject->childList, this);
    }
}

bool Window::create(int x, int y, int width_, int height_) {
    WindowSystem& ws = WindowSystem::get();
    // One object holds one window at a time; after destroyWindow it can be created again.
    if (windowHandle != 0) {
        return false;
    }
    if (parentWindow == 0 && !skipInstanceTest) {
        // One window of a class and title: this process first, then the other instances.
        for (const auto& [handle, other] : ws.windows) {
            if (other->parentWindow == 0 && other->windowClass == windowClass &&
                other->windowTitle == windowTitle) {
                setForegroundWindow(handle);
                return false;
            }
        }
        if (host().options().instanceTest) {
            int lock = takeInstanceLock(windowClass, windowTitle);
            if (lock == -1) {
                return false;
            }
            // Kept until destroyWindow gives it back, so the lock lasts as long as the window.
            instanceLock = lock;
        }
    }
    // Negative sizes count as 0: x 10 with width -5 gives left 10 and right 10.
    placement = Rect{x, y, x + std::max(width_, 0), y + std::max(height_, 0)};
    procedure = nullptr;
    previousProcedure = nullptr;
    if (isControlClass(windowClass)) {
        procedure = controlProcedure;
    }
    if (windowClass == L"Edit" || windowClass == L"EDIT") {
        // Subclassed: Return gives the focus back to the parent.
        previousProcedure = procedure;
        procedure = editProcedure;
    }
    // 0 means that no limit was set; one given through setTextLimit before create is kept.
    if (limit == 0) {
        limit = DEFAULT_TEXT_LIMIT;
    }
    visible = (windowStyle & WS_VISIBLE) != 0;
    // The handle must be stored before WM_CREATE goes out: the message is addressed by it, and
    // refresh does nothing while it is 0.
    windowHandle = ws.add(*this);
    if (parentWindow == 0) {
        ws.topLevel.push_back(windowHandle);
        if (ws.foreground == 0) {
            ws.foreground = windowHandle;
        }
    }
    sendMessage(windowHandle, WM_CREATE, 0, 0);
    // A WM_CREATE handler may have destroyed the window again, so the handle is tested here and
    // once more for the result.
    if (windowHandle != 0 && visible) {
        ws.paintLater(windowHandle);
    }
    return windowHandle != 0;
}

// Tears the window down but leaves the object usable. The order matters: the handle stays valid
// while WM_DESTROY is handled and the children go, and is cleared at the end. A second call finds
// handle 0 and returns false.
bool Window::destroyWindow() {
    if (windowHandle == 0) {
        return false;
    }
    WindowSystem& ws = WindowSystem::get();
    // Off the parent's list at once, but parentObject itself stays set until the end: the
    // WM_DESTROY case posts the quit message when it is null, and a child's end must not quit the
    // program.
    if (parentObject != nullptr) {
        std::erase(parentObject->childList, this);
    }
    if (previousProcedure != nullptr) {
        procedure = previousProcedure;
        previousProcedure = nullptr;
    }
    WindowHandle handle = windowHandle;
    // The window hears of its end first, then its children go.
    sendMessage(handle, WM_DESTROY, 0, 0);
    // A copy, because each child destroyed takes itself off childList during the loop.
    std::vector<Window*> kids = childList;
    for (Window* child : kids) {
        child->destroyWindow();
    }
    windowContext.reset();
    // Cleared whatever it points to, unlike in afterDestroy, which spares a context set through
    // setDrawingContext.
    context = nullptr;
    ws.remove(handle);
    // Also called with -1 when no lock was taken, as for a child window.
    releaseInstanceLock(instanceLock);
    instanceLock = -1;
    windowHandle = 0;
    visible = false;
    parentObject = nullptr;
    return true;
}

// Frees the window's own context. The comparison has to come before the reset; a context set from
// outside, such as a back buffer's, stays in place.
void Window::afterDestroy() {
    if (context == windowContext.get()) {
        context = nullptr;
    }
    windowContext.reset();
}

// Links the child first and creates its window afterwards, because WM_CREATE leads to refresh,
// which needs the parent to work out the screen position. This window must already exist: with a
// parent handle of 0, create would treat the child as top-level. If create fails, the child stays
// linked until removeChild or its destructor; a child already listed is refused.
bool Window::addChild(Window& child, int x, int y, int width_, int height_) {
    if (std::find(childList.begin(), childList.end(), &child) != childList.end()) {
        return false;
    }
    onChildAdded(child, x, y, width_, height_);
    childList.push_back(&child);
    child.parentObject = this;
    child.parentWindow = windowHandle;
    return child.create(x, y, width_, height_);
}

// parentObject is cleared after destroyWindow, not before, so that the child's WM_DESTROY does not
// post the quit message. The last line matters for a child that never got a window, where
// destroyWindow changes nothing.
void Window::removeChild(Window& child) {
    onChildRemoved(child);
    std::erase(childList, &child);
    child.destroyWindow();
    child.parentObject = nullptr;
}

// Looks at direct children, in the order they were added; the first match wins when identifiers
// repeat.
Window* Window::findChild(int id) const {
    for (Window* child : childList) {
        if (child->controlIdentifier == id) {
            return child;
        }
    }
    return nullptr;
}

// Adds up the placements along the chain of parents: a child at (5, 7) in a top-level window at
// (10, 20) starts at (15, 27). The parent object is preferred, with the handle as fallback for a
// window made with a parent handle but not through addChild. The test against this stops endless
// recursion.
Point Window::screenOrigin() const {
    const Window* above = parentObject != nullptr ? parentObject : windowFromHandle(parentWindow);
    Point origin{placement.left, placement.top};
    if (above != nullptr && above != this) {
        Point base = above->screenOrigin();
        origin.x += base.x;
        origin.y += base.y;
    }
    return origin;
}

Rect Window::screenRect() const {
    Point origin = screenOrigin();
    return Rect{origin.x, origin.y, origin.x + placement.width(), origin.y + placement.height()};
}

// A window counts as visible when it and the windows above it are shown, so hiding a parent hides
// its children without touching their own flags.
bool Window::isVisible() const {
    if (windowHandle == 0 || !visible) {
        return false;
    }
    const Window* above = parentObject != nullptr ? parentObject : windowFromHandle(parentWindow);
    return above == nullptr || above == this || above->isVisible();
}

bool Window::hasFocus() const {
    return windowHandle != 0 && WindowSystem::get().focus == windowHandle;
}

// Brings the contexts and the client size in line with placement. An existing window context is
// re-aimed, not replaced, so pointers to it stay valid. context is first set to the window's own;
// a buffered class can then switch it in renewBackBuffer, which runs last so that it sees the new
// size.
void Window::refresh() {
    if (windowHandle == 0) {
        return;
    }
    Rect area = screenRect();
    if (windowContext) {
        windowContext->setArea(area);
    } else {
        windowContext = createDrawingContext(host().screenBitmap(), area);
    }
    windowContext->setBackgroundMode(BackgroundMode::Transparent);
    windowContext->setTextColour(0xFFFFFF);
    context = windowContext.get();
    clientW = placement.width();
    clientH = placement.height();
    if (buffered) {
        renewBackBuffer();
    }
}

// The window drawing contexts follow the windows on the screen, as the platform's do.
static void followPlacement(Window& window) {
    if (DrawingContext* own = window.windowDrawingContext()) {
        own->setArea(window.screenRect());
    }
    for (Window* child : window.children()) {
        // Children are placed relative to their parent, so its move shifts their screen rectangles
        // too.
        followPlacement(*child);
    }
}

// Without refreshNow the contexts follow the new place, but clientW, clientH and any back buffer
// keep the old size until the next refresh.
bool Window::move(int x, int y, int width_, int height_, bool refreshNow) {
    if (windowHandle == 0) {
        showLastError();
        return false;
    }
    placement = Rect{x, y, x + std::max(width_, 0), y + std::max(height_, 0)};
    followPlacement(*this);
    if (refreshNow) {
        refresh();
    }
    WindowSystem& ws = WindowSystem::get();
    // The parent is painted again as well, since the move may have uncovered part of it.
    if (Window* above = parentObject != nullptr ? parentObject : windowFromHandle(parentWindow)) {
        ws.paintLater(above->handle());
    }
    ws.paintLater(windowHandle);
    return true;
}

void Window::show(bool shown) {
    if (windowHandle == 0) {
        return;
    }
    visible = shown;
    // The style bit follows the flag, because create takes the visibility from the style.
    windowStyle = shown ? (windowStyle | WS_VISIBLE) : (windowStyle & ~WS_VISIBLE);
    WindowHandle handle = windowHandle;
    sendMessage(handle, WM_SHOWWINDOW, shown ? 1 : 0, 0);
    // The handler may have destroyed the window or even deleted this object, so the check goes
    // through the saved handle before any member is read.
    if (windowFromHandle(handle) != this) {
        return;
    }
    if (shown) {
        redraw(true, nullptr);
    } else if (Window* above =
                   parentObject != nullptr ? parentObject : windowFromHandle(parentWindow)) {
        WindowSystem::get().paintLater(above->handle());
    }
    // The focus is dropped without a WM_KILLFOCUS message.
    if (!shown && hasFocus()) {
        WindowSystem::get().focus = 0;
    }
}

void Window::redraw(bool erase, const Rect* area) {
    if (windowHandle == 0 || !isVisible()) {
        return;
    }
    paintNow(erase, area);
}

// Erases and paints this window, then its visible children. It does not test this window's own
// visibility; redraw does that for its callers.
void Window::paintNow(bool erase, const Rect* area) {
    WindowSystem& ws = WindowSystem::get();
    // Painting now settles a pending request, so the window is not painted a second time for it.
    std::erase(ws.needsPaint, windowHandle);
    Rect whole{0, 0, placement.width(), placement.height()};
    PaintArea paint;
    paint.rect = area != nullptr ? intersect(*area, whole) : whole;
    paint.erase = erase;
    // Saved because a paint handler may destroy the window; the check below needs the handle it
    // had.
    WindowHandle handle = windowHandle;
    if (erase) {
        sendMessage(handle, WM_ERASEBKGND, reinterpret_cast<std::uintptr_t>(context), 0);
    }
    sendMessage(handle, WM_PAINT, 0, reinterpret_cast<std::intptr_t>(&paint));
    if (windowFromHandle(handle) != this) {
        return;
    }
    // Children lie above their parent: they paint after it.
    std::vector<Window*> kids = childList;
    for (Window* child : kids) {
        if (child->isVisible()) {
            child->paintNow(erase, nullptr);
        }
    }
}

// The refresh lets a buffered window renew its back buffer for the new orientation.
void Window::setOrientation(int orientation) {
    orientationValue = orientation;
    refresh();
}

// With a client area of 240 by 320 and orientation 1, width() gives 320 and height() 240;
// clientWidth() still gives 240.
int Window::width() const {
    return orientationValue != 0 ? clientH : clientW;
}

int Window::height() const {
    return orientationValue != 0 ? clientW : clientH;
}

// Keeps its own copy of the font. A reference that font() returned for the previous one is invalid
// after this call.
void Window::setFont(const Font& newFont) {
    controlFont = std::make_unique<Font>(newFont);
    if (windowHandle != 0) {
        sendMessage(windowHandle, WM_SETFONT, 0, 1);
    }
}

const Font& Window::font() const {
    return controlFont ? *controlFont : systemFont();
}

int Window::getText(wchar_t* buffer, int maximum) const {
    if (buffer == nullptr || maximum <= 0) {
        return 0;
    }
    // The text is cut before the name rule applies, so the result can be shorter than maximum - 1:
    // with '*' forbidden and maximum 4, "a*bcd" is cut to "a*b" and returns "ab", length 2.
    std::wstring out = text.substr(0, std::min(text.size(), static_cast<size_t>(maximum - 1)));
    const WindowSystem& ws = WindowSystem::get();
    // Only the exact spelling "EDIT" gets this treatment; an "Edit" window returns its text
    // unchanged. Blanks are replaced first, so the '_' put in for them is also removed if '_' is
    // forbidden.
    if (windowClass == L"EDIT" && ws.haveForbidden) {
        // The name rule: blanks become '_', the forbidden characters go.
        std::replace(out.begin(), out.end(), L' ', L'_');
        std::erase_if(out, [&](wchar_t c) { return ws.forbidden.find(c) != std::wstring::npos; });
    }
    std::copy(out.begin(), out.end(), buffer);
    buffer[out.size()] = L'\0';
    return static_cast<int>(out.size());
}

// maximum includes the terminating 0, so a maximum of 1 gives an empty string.
std::wstring Window::getText(int maximum) const {
    if (maximum <= 0) {
        return {};
    }
    std::vector<wchar_t> buffer(static_cast<size_t>(maximum));
    int length = getText(buffer.data(), maximum);
    return std::wstring(buffer.data(), static_cast<size_t>(length));
}

// The caret goes to the end of the new text. The text limit is not applied here.
void Window::setText(const std::wstring& newText) {
    text = newText;
    caretPosition = static_cast<int>(text.size());
    if (isVisible()) {
        redraw(true, nullptr);
    }
}

void Window::setTextLimit(int newLimit) {
    limit = newLimit <= 0 ? DEFAULT_TEXT_LIMIT : newLimit;
}

void Window::focus() {
    WindowSystem& ws = WindowSystem::get();
    if (windowHandle == 0 || ws.focus == windowHandle) {
        return;
    }
    WindowHandle previous = ws.focus;
    // Changed before the messages go out, so hasFocus() already gives the new answer inside both
    // handlers. WM_KILLFOCUS carries the window gaining the focus, WM_SETFOCUS the one that lost
    // it, or 0.
    ws.focus = windowHandle;
    if (previous != 0) {
        sendMessage(previous, WM_KILLFOCUS, windowHandle, 0);
    }
    sendMessage(windowHandle, WM_SETFOCUS, previous, 0);
}

int Window::addItem(const std::wstring& itemText) {
    items.push_back(itemText);
    if (isVisible()) {
        redraw(true, nullptr);
    }
    return static_cast<int>(items.size()) - 1;
}

std::wstring Window::item(int index) const {
    return index >= 0 && index < itemCount() ? items[static_cast<size_t>(index)] : std::wstring();
}

// An index out of range clears the selection to -1. The command listener is not told.
void Window::selectItem(int index) {
    selection = index >= 0 && index < itemCount() ? index : -1;
    if (isVisible()) {
        redraw(true, nullptr);
    }
}

// A window has one timer; a second call replaces the interval and counts anew from the present
// tick.
void Window::setTimer(std::uint32_t ms) {
    timerInterval = ms;
    timerDue = host().ticks() + ms;
}

void Window::killTimer() {
    timerInterval = 0;
}

void Window::addPaintListener(PaintListener& listener) {
    if (!buffered || std::find(paintListeners.begin(), paintListeners.end(), &listener) !=
                         paintListeners.end()) {
        return;
    }
    // The target is set before attached is called, so the listener can already use it there.
    listener.target = paintTarget();
    paintListeners.push_back(&listener);
    listener.attached(this);
}

void Window::removePaintListener(PaintListener& listener) {
    auto found = std::find(paintListeners.begin(), paintListeners.end(), &listener);
    if (found == paintListeners.end()) {
        return;
    }
    listener.detached(this);
    // Searched again because detached may have changed the list and made the first iterator
    // invalid. The listener must still be in the list at this point.
    paintListeners.erase(std::find(paintListeners.begin(), paintListeners.end(), &listener));
}

void Window::present(const Rect* area) {
    if (!buffered) {
        return;
    }
    // A copy, so that a listener may add or remove listeners while it paints.
    std::vector<PaintListener*> listeners = paintListeners;
    for (PaintListener* listener : listeners) {
        listener->paint();
    }
    presentBackBuffer(area);
    // The handheld's windows never draw over their children: the controls lying on the
    // picture just shown are drawn again on top of it.
    std::vector<Window*> kids = childList;
    for (Window* child : kids) {
        if (child->isVisible() && isControlClass(child->windowClass)) {
            // No erasing here, which would put the control's background over the picture just
            // shown.
            child->paintNow(false, nullptr);
        }
    }
    // Shown at once, also in the middle of a long step (loading progress, fades).
    WindowSystem::get().showScreen();
}

void Window::releaseContexts() {
    afterDestroy();
}

// Turns messages into calls of the virtual slots and then of the listeners. Creation, painting and
// destruction in the methods above arrive here through sendMessage.
std::intptr_t Window::windowProcedure(unsigned message, std::uintptr_t wParam,
                                      std::intptr_t lParam) {
    switch (message) {
    case WM_CREATE:
        // The drawing context and client size must be ready before the creation slots run.
        refresh();
        onCreate();
        onCreated();
        return 0;
    case WM_DESTROY:
        onDestroy();
        onDestroyed();
        // Released after both slots, so that they can still use the drawing context.
        releaseContexts();
        if (parentObject == nullptr) {
            postQuitMessage(0);
        }
        return 0;
    case WM_ACTIVATE: {
        bool active = (wParam & 0xFFFFu) != 0;
        std::vector<Window*> kids = childList;
        for (Window* child : kids) {
            child->onActivateApp(active);
        }
        if (parentWindow == 0) {
            setFullScreen(active);
        }
        onActivateApp(active);
        onActivate(active);
        return 0;
    }
    case WM_SETFOCUS:
        onSetFocus();
        return 0;
    case WM_KILLFOCUS:
        onKillFocus();
        return 0;
    case WM_PAINT: {
        PaintArea whole;
        whole.rect = Rect{0, 0, placement.width(), placement.height()};
        // lParam is the address of a PaintArea that paintNow keeps on its stack, so it is valid
        // only while the message is being handled. With 0 the whole window is painted.
        const auto* area = reinterpret_cast<const PaintArea*>(lParam);
        onPaint(area != nullptr ? area : &whole);
        present(nullptr);
        return 0;
    }
    case WM_CLOSE:
        // Returning false from onClose keeps the window open; otherwise the default handling
        // destroys it.
        if (onClose()) {
            return defaultProcedure(message, wParam, lParam);
        }
        return 0;
    case WM_ERASEBKGND:
        onEraseBackground();
        return defaultProcedure(message, wParam, lParam);
    case WM_SHOWWINDOW:
        onShow(wParam == 1, static_cast<int>(lParam));
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        onKey(static_cast<int>(message), static_cast<int>(wParam));
        if (keyListener != nullptr) {
            keyListener->key(*this, message, static_cast<int>(wParam));
        }
        return 0;
    case WM_COMMAND: {
        // The code lies in the high and the identifier in the low 16 bits: 0x03000007 is EN_CHANGE
        // (0x300) from control 7.
        int code = static_cast<int>((wParam >> 16) & 0xFFFFu);
        int id = static_cast<int>(wParam & 0xFFFFu);
        // Codes 256 and 512 raise and lower the soft input panel on the handheld; there is
        // none here.
        if (commandListener != nullptr) {
            commandListener->command(*this, code, id, static_cast<WindowHandle>(lParam));
        }
        return 0;
    }
    case WM_TIMER:
        if (wParam == WINDOW_TIMER_ID) {
            onTimer();
        }
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        if (auto* drawing = reinterpret_cast<DrawingContext*>(wParam)) {
            drawing->setTextColour(fgColour);
            drawing->setBackgroundColour(bkColour);
        }
        // Adding 1 keeps black from yielding 0, the value returned for unhandled messages.
        return static_cast<std::intptr_t>(bkColour) + 1; // the background brush
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: {
        const int x = positionX(lParam);
        const int y = positionY(lParam);
        const int state = static_cast<int>(wParam);
        // The slot is called twice, with phase 0 before the mouse listener and phase 1 after it.
        onMouse(static_cast<int>(message), state, x, y, 0);
        if (mouseListener != nullptr) {
            // The listener takes the two halves of the word as they were posted.
            mouseListener->mouse(*this, message, static_cast<unsigned>(state),
                                 static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
        }
        onMouse(static_cast<int>(message), state, x, y, 1);
        return 0;
    }
    case MM_WOM_DONE:
        handleWaveOutDone(wParam, lParam);
        return defaultProcedure(message, wParam, lParam);
    default:
        return defaultProcedure(message, wParam, lParam);
    }
}

// Closing destroys the window and erasing fills it with the background colour; other messages
// return 0.
std::intptr_t Window::defaultProcedure(unsigned message, std::uintptr_t wParam,
                                       std::intptr_t lParam) {
    (void)lParam;
    switch (message) {
    case WM_CLOSE:
        destroyWindow();
        return 0;
    case WM_ERASEBKGND: {
        (void)wParam;
        // Fills through the window's own screen context, not through context, which may belong to
        // a back buffer. A hollow window skips the fill but still returns 1.
        if (!hollowBackground && windowContext) {
            windowContext->fillRect(Rect{0, 0, placement.width(), placement.height()},
                                    createSolidBrush(bkColour));
        }
        return 1;
    }
    default:
        return 0;
    }
}

void Window::setFullScreen(bool on) {
    // The handheld's shell hides the task bar here; the emulated screen has none.
    (void)on;
}

void Window::showLastError() {
    // Read first, before later calls can change errno. With errno 0 a general text is shown
    // instead.
    int code = errno;
    messageBox(code != 0 ? fromUtf8(std::strerror(code)) : std::wstring(L"The operation failed."),
               L"Error", MB_OK | MB_ICONEXCLAMATION);
}

} // namespace qn
