// platform/window/window.h - public: any layer
#pragma once

#include "platform/draw/geometry.h"
#include "platform/window/key_codes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qn {

class Bitmap;
class DrawingContext;
struct Font;
class Window;

// A window of the emulated window system; 0 is none. Handles are never reused in one process.
using WindowHandle = std::uint32_t;

// Window messages (the numbers are the platform's).
constexpr unsigned WM_CREATE = 1;
constexpr unsigned WM_DESTROY = 2;
constexpr unsigned WM_ACTIVATE = 6;
constexpr unsigned WM_SETFOCUS = 7;
constexpr unsigned WM_KILLFOCUS = 8;
constexpr unsigned WM_PAINT = 15;
constexpr unsigned WM_CLOSE = 16;
constexpr unsigned WM_QUIT = 18;
constexpr unsigned WM_ERASEBKGND = 20;
constexpr unsigned WM_SHOWWINDOW = 24;
constexpr unsigned WM_SETFONT = 48;
constexpr unsigned WM_KEYDOWN = 256;
constexpr unsigned WM_KEYUP = 257;
constexpr unsigned WM_CHAR = 258;
constexpr unsigned WM_COMMAND = 273;
constexpr unsigned WM_TIMER = 275;
constexpr unsigned WM_CTLCOLOREDIT = 307;
constexpr unsigned WM_CTLCOLORLISTBOX = 308;
constexpr unsigned WM_CTLCOLORBTN = 309;
constexpr unsigned WM_CTLCOLORDLG = 310;
constexpr unsigned WM_CTLCOLORSCROLLBAR = 311;
constexpr unsigned WM_CTLCOLORSTATIC = 312;
constexpr unsigned WM_MOUSEMOVE = 512;
constexpr unsigned WM_LBUTTONDOWN = 513;
constexpr unsigned WM_LBUTTONUP = 514;
constexpr unsigned WM_LBUTTONDBLCLK = 515;
constexpr unsigned WM_RBUTTONDOWN = 516;
constexpr unsigned WM_RBUTTONUP = 517;
constexpr unsigned WM_RBUTTONDBLCLK = 518;
constexpr unsigned WM_MBUTTONDOWN = 519;
constexpr unsigned WM_MBUTTONUP = 520;
constexpr unsigned WM_MBUTTONDBLCLK = 521;
constexpr unsigned MM_WOM_DONE = 0x3BD;

// Button state of stylus messages.
constexpr unsigned MK_LBUTTON = 0x1;
constexpr unsigned MK_RBUTTON = 0x2;
constexpr unsigned MK_MBUTTON = 0x10;

// Command notification codes of the native controls.
constexpr int BN_CLICKED = 0;
constexpr int LBN_SELCHANGE = 1;
constexpr int CBN_SELCHANGE = 1;
constexpr int EN_SETFOCUS = 256;
constexpr int EN_KILLFOCUS = 512;
constexpr int EN_CHANGE = 0x300;

// Window styles.
constexpr std::uint32_t WS_POPUP = 0x80000000u;
constexpr std::uint32_t WS_CHILD = 0x40000000u;
constexpr std::uint32_t WS_VISIBLE = 0x10000000u;
constexpr std::uint32_t WS_VSCROLL = 0x00200000u;
constexpr std::uint32_t WS_HSCROLL = 0x00100000u;
constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x200u;
// Edit styles.
constexpr std::uint32_t ES_MULTILINE = 0x4u;
constexpr std::uint32_t ES_AUTOVSCROLL = 0x40u;
constexpr std::uint32_t ES_AUTOHSCROLL = 0x80u;
constexpr std::uint32_t ES_WANTRETURN = 0x1000u;
// List and combo box styles.
constexpr std::uint32_t LBS_NOTIFY = 0x1u;
constexpr std::uint32_t CBS_DROPDOWNLIST = 0x3u;

// Standard cursors.
constexpr int CURSOR_ARROW = 32512;
constexpr int CURSOR_IBEAM = 32513;
constexpr int CURSOR_HAND = 32649;

// The timer identifier of a window's own timer.
constexpr unsigned WINDOW_TIMER_ID = 65535;

// One message of the queue.
struct Message {
    WindowHandle window = 0;
    unsigned message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    std::uint32_t time = 0;
};

// The position word of stylus messages: x in the low, y in the high 16 bits.
constexpr std::intptr_t makePosition(int x, int y) {
    return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y) & 0xFFFFu) << 16 |
                                      (static_cast<std::uint32_t>(x) & 0xFFFFu));
}
// The coordinates back out of a position word; each half is signed, so a stylus dragged past
// the window's left or top edge reads negative.
constexpr int positionX(std::intptr_t position) {
    return static_cast<std::int16_t>(position & 0xFFFF);
}
constexpr int positionY(std::intptr_t position) {
    return static_cast<std::int16_t>((position >> 16) & 0xFFFF);
}

class CommandListener {
public:
    virtual ~CommandListener() = default;
    virtual void command(Window& window, int notificationCode, int controlId,
                         WindowHandle control) = 0;
};

class MouseListener {
public:
    virtual ~MouseListener() = default;
    virtual void mouse(Window& window, unsigned message, unsigned buttonState, std::uint16_t x,
                       std::uint16_t y) = 0;
};

class KeyListener {
public:
    virtual ~KeyListener() = default;
    virtual void key(Window& window, unsigned message, int keyCode) = 0;
};

// Called by the message loop whenever no message waits.
class IdleHandler {
public:
    virtual ~IdleHandler() = default;
    virtual void idle(const Message& message, Window* mainWindow) = 0;
};

// The paint record: the area to paint (client coordinates) and whether it was erased.
struct PaintArea {
    Rect rect;
    bool erase = false;
};

// Paints over a buffered window's back buffer before it is presented.
class PaintListener {
public:
    virtual ~PaintListener() = default;
    virtual void paint() = 0;
    virtual void attached(Window* window) { (void)window; }
    virtual void detached(Window* window) { (void)window; }

    // The bitmap to paint on (the window's logical back buffer), set when added.
    Bitmap* target = nullptr;
};

// A rectangle of the virtual screen that receives messages and draws through its drawing
// context. Child windows lie inside their parent and are placed relative to its corner.
// The parent does not own its children's objects: whoever made a child deletes it (after
// removeChild, or after the parent was destroyed, which destroys the children's windows).
class Window {
public:
    // The window procedure: the default handling of the window's class (native controls).
    using Procedure = std::intptr_t (*)(Window& window, unsigned message, std::uintptr_t wParam,
                                        std::intptr_t lParam);

    Window(const std::wstring& title, WindowHandle parent = 0, bool buffered = false);
    // Destroys the window if it still exists, and with it the children's windows. By then the
    // derived parts are gone, so a class that handles onDestroy or onDestroyed calls
    // destroyWindow() in its own destructor.
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The slots, in order.
    virtual void onCreate() {}
    virtual void onDestroy() {}
    virtual void onShow(bool shown, int status) {
        (void)shown;
        (void)status;
    }
    virtual bool onClose() { return true; }
    virtual void onPaint(const PaintArea* area) { (void)area; }
    virtual void onSetFocus() {}
    virtual void onKillFocus() {}
    virtual void onActivate(bool active) { (void)active; }
    virtual void onEraseBackground() {}
    virtual void onTimer() {}
    // Buffered window: each paint listener paints, then presentBackBuffer; unbuffered: nothing.
    virtual void present(const Rect* area);
    virtual void onMouse(int message, int buttonState, int x, int y, int phase) {
        (void)message, (void)buttonState, (void)x, (void)y, (void)phase;
    }
    virtual void onKey(int message, int keyCode) { (void)message, (void)keyCode; }
    virtual void onActivateApp(bool active) { (void)active; }
    virtual void onCreated() {}
    virtual void onDestroyed() {}
    virtual void onChildAdded(Window& child, int x, int y, int width, int height) {
        (void)child, (void)x, (void)y, (void)width, (void)height;
    }
    virtual void onChildRemoved(Window& child) { (void)child; }

    // Hooks of a buffered window, whose back buffer belongs to the class above: refresh asks
    // for a new one, present shows it, paint listeners get its logical bitmap as their target.
    virtual void renewBackBuffer() {}
    virtual void presentBackBuffer(const Rect* area) { (void)area; }
    virtual Bitmap* paintTarget() { return nullptr; }

    // Set before create.
    void setClassName(const std::wstring& name) { windowClass = name; }
    void setStyle(std::uint32_t style) { windowStyle = style; }
    void setExStyle(std::uint32_t style) { exStyle = style; }
    void setControlId(int id) { controlIdentifier = id; }
    void setSkipInstanceTest(bool skip) { skipInstanceTest = skip; }
    void setBackgroundColour(std::uint32_t colour) { bkColour = colour; }
    // The brush that erasing fills with; hollow: erasing paints nothing.
    void setHollowBackground(bool hollow) { hollowBackground = hollow; }

    // Creates the window at (x, y) of its parent (of the screen for a top-level window).
    // A top-level window (no parent, instance test not skipped) is refused when a window of
    // its class and title exists in another instance of this program (per user and install):
    // that one is asked to come to the front and create returns false.
    bool create(int x, int y, int width, int height);
    // Destroys the platform window (true when it existed).
    bool destroyWindow();

    bool addChild(Window& child, int x, int y, int width, int height);
    void removeChild(Window& child);
    Window* findChild(int controlId) const;

    bool move(int x, int y, int width, int height, bool refreshNow);
    void show(bool visible);
    // Invalidates and updates at once: erase background (when erase), paint, then the visible
    // children. area: none for the whole window (client coordinates).
    void redraw(bool erase, const Rect* area);
    void setOrientation(int orientation);
    int getOrientation() const { return orientationValue; }
    void refresh();
    // Client size, exchanged when the orientation is not 0.
    int width() const;
    int height() const;
    int clientWidth() const { return clientW; }
    int clientHeight() const { return clientH; }
    // Position of the client area's corner on the virtual screen.
    Point screenOrigin() const;
    Rect screenRect() const;

    void setFont(const Font& font);
    const Font& font() const;
    // Copies at most maximum - 1 characters of the window text (and a terminating 0) into
    // buffer; returns the number copied. An "EDIT" window hands out its text with every blank
    // made '_' and the forbidden name characters removed, when those are known.
    int getText(wchar_t* buffer, int maximum) const;
    std::wstring getText(int maximum) const;
    // The text as it stands, before an "EDIT" window's name rule.
    const std::wstring& typedText() const { return text; }
    void setText(const std::wstring& text);
    void setTextLimit(int limit);
    int textLimit() const { return limit; }
    void focus();

    // List and combo boxes.
    int addItem(const std::wstring& text);
    int itemCount() const { return static_cast<int>(items.size()); }
    std::wstring item(int index) const;
    int selectedItem() const { return selection; }
    void selectItem(int index);

    void setTimer(std::uint32_t ms);
    void killTimer();

    void addPaintListener(PaintListener& listener);
    void removePaintListener(PaintListener& listener);
    void setCommandListener(CommandListener* listener) { commandListener = listener; }
    void setMouseListener(MouseListener* listener) { mouseListener = listener; }
    void setKeyListener(KeyListener* listener) { keyListener = listener; }
    CommandListener* getCommandListener() const { return commandListener; }

    WindowHandle handle() const { return windowHandle; }
    WindowHandle parentHandle() const { return parentWindow; }
    Window* parent() const { return parentObject; }
    const std::vector<Window*>& children() const { return childList; }
    int controlId() const { return controlIdentifier; }
    const std::wstring& title() const { return windowTitle; }
    const std::wstring& className() const { return windowClass; }
    std::uint32_t style() const { return windowStyle; }
    std::uint32_t extendedStyle() const { return exStyle; }
    bool isBuffered() const { return buffered; }
    bool isVisible() const;
    bool hasFocus() const;
    // The window's own drawing context (over its rectangle of the screen) and the one the
    // object draws with (the back buffer's for a buffered window); null before creation.
    DrawingContext* windowDrawingContext() const { return windowContext.get(); }
    DrawingContext* drawingContext() const { return context; }
    void setDrawingContext(DrawingContext* drawing) { context = drawing; }
    std::uint32_t textColour() const { return fgColour; }
    std::uint32_t backgroundColour() const { return bkColour; }
    // Edit caret position (characters) in the text.
    int caret() const { return caretPosition; }

    // The message handling shared by every window; dispatching calls it.
    std::intptr_t windowProcedure(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
    // The default handling (the class's procedure; native controls draw and edit here).
    std::intptr_t defaultProcedure(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

    static void setFullScreen(bool on);
    static void showLastError();

private:
    friend struct WindowSystem;
    friend struct ControlAccess;
    friend std::intptr_t editProcedure(Window&, unsigned, std::uintptr_t, std::intptr_t);
    friend std::intptr_t controlProcedure(Window&, unsigned, std::uintptr_t, std::intptr_t);

    void releaseContexts();
    void paintNow(bool erase, const Rect* area);
    void afterDestroy();

    std::wstring windowClass = L"Corvex_WINDOW";
    std::uint32_t windowStyle = WS_POPUP | WS_VISIBLE;
    std::uint32_t exStyle = 0;
    bool skipInstanceTest = false;
    WindowHandle windowHandle = 0;
    WindowHandle parentWindow = 0;
    std::unique_ptr<DrawingContext> windowContext;
    DrawingContext* context = nullptr;
    int controlIdentifier = 0;
    std::vector<PaintListener*> paintListeners;
    bool buffered = false;
    std::wstring windowTitle;
    CommandListener* commandListener = nullptr;
    MouseListener* mouseListener = nullptr;
    KeyListener* keyListener = nullptr;
    bool hollowBackground = false;
    std::uint32_t fgColour = 0x000000;
    std::uint32_t bkColour = 0xFFFFFF;
    std::vector<Window*> childList;
    int orientationValue = 0;
    Window* parentObject = nullptr;
    int clientW = 0;
    int clientH = 0;
    Procedure previousProcedure = nullptr;
    Procedure procedure = nullptr;

    // Where the window lies (relative to the parent's client corner) and what it holds.
    Rect placement;
    bool visible = false;
    std::wstring text;
    int limit = 0; // 0: the default of 30000 characters
    int caretPosition = 0;
    std::unique_ptr<Font> controlFont;
    std::vector<std::wstring> items;
    int selection = -1;
    bool pressed = false; // a button held down; a combo box's list dropped
    int closedHeight = 0; // a dropped combo box's own height
    std::uint32_t timerInterval = 0;
    std::uint32_t timerDue = 0;
    int instanceLock = -1;
};

// The window of a handle (null when it has been destroyed).
Window* windowFromHandle(WindowHandle handle);

// The message queue.
bool postMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                 std::intptr_t lParam);
inline bool postMessage(Window* window, unsigned message, std::uintptr_t wParam,
                        std::intptr_t lParam) {
    return window != nullptr && postMessage(window->handle(), message, wParam, lParam);
}
void postQuitMessage(int exitCode);
// Handles a message at once through the window's procedure (0 when the window is gone).
std::intptr_t sendMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                          std::intptr_t lParam);
// Takes the next message (the queue first, then what the host reports); false when none waits.
bool peekMessage(Message& message, bool remove);
void dispatchMessage(const Message& message);

// Runs until the quit message; returns its exit code.
int messageLoop(WindowHandle mainWindow);
inline int messageLoop(Window& mainWindow) {
    return messageLoop(mainWindow.handle());
}

// The process-wide idle handler slot (none at start).
IdleHandler* getIdleHandler();
void setIdleHandler(IdleHandler* handler);

// The characters an "EDIT" window's getText removes.
void setForbiddenNameCharacters(const std::wstring& characters);

WindowHandle getFocusWindow();
WindowHandle getForegroundWindow();
void setForegroundWindow(WindowHandle window);
// The cursor shown over the virtual screen (CURSOR_ARROW, CURSOR_IBEAM, CURSOR_HAND).
void setCursor(int cursor);

// Ends every window and empties the queue (tests, and the end of a run).
void resetWindowSystem();

} // namespace qn
