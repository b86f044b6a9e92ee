// The window framework: lifecycle, quit rule, children, focus, routing and the message loop.
#include "platform/draw/drawing_context.h"
#include "platform/host/host.h"
#include "platform/image/bitmap.h"
#include "platform/system/system.h"
#include "platform/window/window.h"
#include "platform/window/window_system.h"
#include "tests/platform/window_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qn {
namespace {

using testing::HeadlessFixture;
using testing::RecordingWindow;

// Exercises the window framework on a headless host by creating windows, sending or posting
// messages to them and reading back what arrived. RecordingWindow notes its slot calls as texts in
// calls, and the small listeners below keep logs of their own, so most tests compare such a log
// with the expected order. sendMessage is used where the effect is checked at once, postMessage
// with pump, peekMessage or messageLoop where the queue itself matters. Windows, focus, queue and
// virtual clock are shared through the host, so elapsed times can be checked to the exact
// millisecond.
class WindowTest : public HeadlessFixture {};

// Keeps each command as it arrives, already split into code, identifier and control handle, so
// that a test can check the split.
struct CommandLog : CommandListener {
    struct Entry {
        int code, id;
        WindowHandle control;
    };
    std::vector<Entry> entries;
    void command(Window&, int code, int id, WindowHandle control) override {
        entries.push_back({code, id, control});
    }
};

// Logs the raw arguments of each mouse message. With window set it also writes into that window's
// own call list, which places the listener's turn among the window's onMouse calls.
struct MouseLog : MouseListener {
    std::vector<std::array<unsigned, 4>> entries;
    RecordingWindow* window = nullptr;
    void mouse(Window&, unsigned message, unsigned state, std::uint16_t x,
               std::uint16_t y) override {
        entries.push_back({message, state, x, y});
        // Told between the two phases of onMouse.
        if (window != nullptr) {
            // The number is how many onMouse calls have been recorded so far: 1 means the first
            // phase has run and the second has not.
            window->calls.push_back("listener after " + std::to_string(window->mice.size()));
        }
    }
};

TEST_F(WindowTest, CreateRunsTheSlotsInOrderAndDestroyEndsThem) {
    RecordingWindow window(L"lifecycle");
    ASSERT_TRUE(window.create(0, 0, 100, 80));
    EXPECT_NE(window.handle(), 0u);
    EXPECT_EQ(windowFromHandle(window.handle()), &window);
    EXPECT_EQ(window.clientWidth(), 100);
    EXPECT_EQ(window.clientHeight(), 80);
    ASSERT_NE(window.drawingContext(), nullptr);
    // Outside a paint both accessors give the same context, and it is gone once the window is
    // destroyed.
    EXPECT_EQ(window.drawingContext(), window.windowDrawingContext());
    WindowHandle handle = window.handle();
    EXPECT_TRUE(window.destroyWindow());
    // Destroying twice is harmless: the second call reports false and adds nothing to the call
    // list checked below.
    EXPECT_FALSE(window.destroyWindow());
    EXPECT_EQ(windowFromHandle(handle), nullptr);
    EXPECT_EQ(window.drawingContext(), nullptr);
    std::vector<std::string> expected{"create", "created", "destroy", "destroyed"};
    EXPECT_EQ(window.calls, expected);
}

TEST_F(WindowTest, OnlyTheTopLevelWindowPostsTheQuitMessage) {
    RecordingWindow top(L"quit rule");
    RecordingWindow child(L"child");
    ASSERT_TRUE(top.create(0, 0, 240, 320));
    ASSERT_TRUE(top.addChild(child, 10, 10, 50, 50));
    // Destroying a child also takes it out of its parent's list, and the quit message stays
    // reserved for the top-level window.
    child.destroyWindow();
    EXPECT_FALSE(quitWaiting());
    EXPECT_TRUE(top.children().empty());
    top.destroyWindow();
    EXPECT_TRUE(quitWaiting());
}

TEST_F(WindowTest, DestroyingTheParentDestroysTheChildrenWithoutASecondQuit) {
    RecordingWindow top(L"parent goes");
    RecordingWindow child(L"child");
    ASSERT_TRUE(top.create(0, 0, 240, 320));
    ASSERT_TRUE(top.addChild(child, 0, 0, 10, 10));
    top.destroyWindow();
    EXPECT_EQ(child.handle(), 0u);
    EXPECT_EQ(child.calls.back(), "destroyed");
    int quits = 0;
    Message message;
    // Empties the queue while counting, so a second quit message posted on behalf of the child
    // would show up as 2.
    while (peekMessage(message, true)) {
        quits += message.message == WM_QUIT ? 1 : 0;
    }
    EXPECT_EQ(quits, 1);
}

TEST_F(WindowTest, ChildrenAreAddedOnceFoundByIdentifierAndRemoved) {
    RecordingWindow top(L"children");
    RecordingWindow first(L"a");
    RecordingWindow second(L"b");
    first.setControlId(7);
    second.setControlId(9);
    ASSERT_TRUE(top.create(0, 0, 240, 320));
    EXPECT_TRUE(top.addChild(first, 0, 0, 20, 20));
    EXPECT_TRUE(top.addChild(second, 30, 0, 20, 20));
    // A window that is already a child is refused, and the parent is not told: three calls to
    // addChild leave only two childadded entries.
    EXPECT_FALSE(top.addChild(first, 0, 0, 20, 20));
    EXPECT_EQ(top.findChild(9), &second);
    EXPECT_EQ(top.findChild(8), nullptr);
    EXPECT_EQ(first.parent(), &top);
    EXPECT_EQ(first.parentHandle(), top.handle());
    // Removing a child also destroys its window, which is why its handle is 0 afterwards.
    top.removeChild(first);
    EXPECT_EQ(first.handle(), 0u);
    EXPECT_EQ(top.findChild(7), nullptr);
    EXPECT_EQ(std::count(top.calls.begin(), top.calls.end(), "childadded"), 2);
    EXPECT_EQ(std::count(top.calls.begin(), top.calls.end(), "childremoved"), 1);
}

TEST_F(WindowTest, ASecondTopLevelWindowOfTheSameClassAndTitleIsRefused) {
    RecordingWindow first(L"only one");
    RecordingWindow second(L"only one");
    RecordingWindow other(L"another");
    ASSERT_TRUE(first.create(0, 0, 10, 10));
    EXPECT_FALSE(second.create(0, 0, 10, 10));
    EXPECT_TRUE(other.create(0, 0, 10, 10));
    // The refused create leaves the first window in the foreground, and creating the window with
    // another title does not take that place.
    EXPECT_EQ(getForegroundWindow(), first.handle());
    first.destroyWindow();
    // The class and title are free again as soon as the first window is gone, and the object that
    // was refused can be used for a new try.
    EXPECT_TRUE(second.create(0, 0, 10, 10));
}

TEST_F(WindowTest, TheInstanceLockIsHeldWhileTheWindowExists) {
    // What another process meets: the lock of a class and title cannot be taken twice.
    int held = takeInstanceLock(L"Corvex_WINDOW", L"lock test");
    ASSERT_GE(held, 0);
    EXPECT_EQ(takeInstanceLock(L"Corvex_WINDOW", L"lock test"), -1);
    // The refused attempt above left a request with the holder. Reading it also clears it, so the
    // second question answers false.
    EXPECT_TRUE(instanceLockAsked(held));
    EXPECT_FALSE(instanceLockAsked(held));
    int otherTitle = takeInstanceLock(L"Corvex_WINDOW", L"lock test 2");
    EXPECT_GE(otherTitle, 0);
    releaseInstanceLock(otherTitle);
    releaseInstanceLock(held);
    int again = takeInstanceLock(L"Corvex_WINDOW", L"lock test");
    EXPECT_GE(again, 0);
    releaseInstanceLock(again);
}

// Runs the host with instanceTest on and a capture folder of its own. The locks taken directly by
// the tests play the part of another running instance.
class InstanceTest : public HeadlessFixture {
protected:
    void adjust(HostOptions& options) override {
        options.instanceTest = true;
        folder = testing::makeTempFolder("qn-instance").string();
        options.captureDir = std::wstring(folder.begin(), folder.end());
    }
    void TearDown() override {
        // The base class finishes first, so the folder is removed only after the host's teardown.
        HeadlessFixture::TearDown();
        std::filesystem::remove_all(folder);
    }
    std::string folder;
};

TEST_F(InstanceTest, AWindowHeldByAnotherInstanceIsRefusedAndThatOneIsAskedForward) {
    // Another instance of this install holds the window of this class and title.
    int other = takeInstanceLock(L"Corvex_WINDOW", L"held elsewhere");
    ASSERT_GE(other, 0);
    RecordingWindow window(L"held elsewhere");
    // The window's create meets the lock taken above, fails, and leaves the holder a request to
    // come forward, which the next check reads.
    EXPECT_FALSE(window.create(0, 0, 10, 10));
    EXPECT_TRUE(instanceLockAsked(other));
    // Its title and the class both count.
    RecordingWindow otherTitle(L"held here");
    EXPECT_TRUE(otherTitle.create(0, 0, 10, 10));
    RecordingWindow otherClass(L"held elsewhere");
    // Same title but another class, so it is a different lock and the window is created.
    otherClass.setClassName(L"CANVAS");
    EXPECT_TRUE(otherClass.create(0, 0, 10, 10));
    releaseInstanceLock(other);
    EXPECT_TRUE(window.create(0, 0, 10, 10));
    // Now this instance holds it, until its window goes.
    EXPECT_EQ(takeInstanceLock(L"Corvex_WINDOW", L"held elsewhere"), -1);
    window.destroyWindow();
    int again = takeInstanceLock(L"Corvex_WINDOW", L"held elsewhere");
    EXPECT_GE(again, 0);
    releaseInstanceLock(again);
}

TEST_F(InstanceTest, AnInstanceWithAnotherCaptureFolderIsStillRefused) {
    // The first instance runs with this capture folder; the second gives a folder of its own.
    int first = takeInstanceLock(L"Corvex_WINDOW", L"captured elsewhere");
    ASSERT_GE(first, 0);
    // The options are copied before the host stops, because the restart below needs them with only
    // the capture folder changed.
    HostOptions options = host().options();
    options.captureDir += L"/second";
    stopHost(0);
    startHost(options);
    RecordingWindow second(L"captured elsewhere");
    // The lock taken before the restart still counts, so it depends neither on the host that was
    // running nor on the capture folder.
    EXPECT_FALSE(second.create(0, 0, 10, 10));
    EXPECT_TRUE(instanceLockAsked(first));
    releaseInstanceLock(first);
}

TEST_F(WindowTest, TheTopmostVisibleWindowUnderAPointIsFound) {
    RecordingWindow top(L"routing");
    RecordingWindow lower(L"lower");
    RecordingWindow upper(L"upper");
    ASSERT_TRUE(top.create(0, 0, 240, 320));
    ASSERT_TRUE(top.addChild(lower, 20, 20, 100, 100));
    ASSERT_TRUE(top.addChild(upper, 60, 60, 100, 100));
    // On the overlap the later child is above.
    Window* hit = WindowSystem::get().windowAt(70, 80);
    EXPECT_EQ(hit, &upper);
    EXPECT_EQ(WindowSystem::get().windowAt(25, 25), &lower);
    EXPECT_EQ(WindowSystem::get().windowAt(200, 300), &top);
    // A hidden window is passed over in the search, so the same point now falls to the window
    // beneath.
    upper.show(false);
    EXPECT_EQ(WindowSystem::get().windowAt(70, 80), &lower);
}

TEST_F(WindowTest, StylusMessagesCallOnMouseAroundTheListenerWithSignedAndUnsignedPositions) {
    RecordingWindow window(L"stylus");
    MouseLog listener;
    listener.window = &window;
    window.setMouseListener(&listener);
    ASSERT_TRUE(window.create(0, 0, 100, 100));
    // One message gives two onMouse calls, phase 0 before the listener and phase 1 after it. The
    // position is packed into 16 bits a coordinate: onMouse reads -3 back as signed, while the
    // listener gets the unsigned 65536 - 3 = 65533, which is 0xFFFD.
    sendMessage(window.handle(), WM_LBUTTONDOWN, MK_LBUTTON, makePosition(-3, 40));
    ASSERT_EQ(window.mice.size(), 2u);
    EXPECT_EQ(window.mice[0].x, -3);
    EXPECT_EQ(window.mice[0].y, 40);
    EXPECT_EQ(window.mice[0].phase, 0);
    EXPECT_EQ(window.mice[1].phase, 1);
    EXPECT_EQ(window.mice[1].state, static_cast<int>(MK_LBUTTON));
    ASSERT_EQ(listener.entries.size(), 1u);
    EXPECT_EQ(listener.entries[0][2], 0xFFFDu);
    EXPECT_EQ(listener.entries[0][3], 40u);
    EXPECT_EQ(window.calls.back(), "listener after 1");
}

TEST_F(WindowTest, ADoubleClickMessageIsNotTurnedIntoOnMouse) {
    RecordingWindow window(L"double tap");
    MouseLog listener;
    window.setMouseListener(&listener);
    ASSERT_TRUE(window.create(0, 0, 100, 100));
    for (unsigned message : {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK}) {
        postMessage(window.handle(), message, MK_LBUTTON, makePosition(5, 5));
    }
    pump();
    EXPECT_TRUE(window.mice.empty());
    EXPECT_TRUE(listener.entries.empty());
    for (unsigned message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN,
                             WM_RBUTTONUP, WM_MBUTTONDOWN, WM_MBUTTONUP}) {
        postMessage(window.handle(), message, 0, makePosition(5, 5));
    }
    pump();
    // Seven messages with two phases each make 14 calls. The double clicks before them added none,
    // which the empty list above has already shown.
    EXPECT_EQ(window.mice.size(), 14u);
}

TEST_F(WindowTest, KeysReachOnKeyThenTheKeyListener) {
    struct Keys : KeyListener {
        std::vector<std::pair<unsigned, int>> seen;
        void key(Window&, unsigned message, int code) override { seen.emplace_back(message, code); }
    } listener;
    RecordingWindow window(L"keys");
    window.setKeyListener(&listener);
    ASSERT_TRUE(window.create(0, 0, 10, 10));
    // sendMessage delivers before it returns, so the log can be read without pumping the queue.
    sendMessage(window.handle(), WM_KEYDOWN, VK_LEFT, 0);
    sendMessage(window.handle(), WM_KEYUP, VK_LEFT, 0);
    std::vector<std::pair<int, int>> expected{{WM_KEYDOWN, VK_LEFT}, {WM_KEYUP, VK_LEFT}};
    EXPECT_EQ(window.keys, expected);
    ASSERT_EQ(listener.seen.size(), 2u);
    EXPECT_EQ(listener.seen[1].first, WM_KEYUP);
}

TEST_F(WindowTest, FocusMovesWithKillAndSetFocus) {
    RecordingWindow top(L"focus");
    RecordingWindow a(L"a");
    RecordingWindow b(L"b");
    ASSERT_TRUE(top.create(0, 0, 240, 320));
    top.addChild(a, 0, 0, 10, 10);
    top.addChild(b, 20, 0, 10, 10);
    a.focus();
    EXPECT_TRUE(a.hasFocus());
    b.focus();
    EXPECT_TRUE(b.hasFocus());
    // The window losing the focus is told with killfocus and the one gaining it with setfocus,
    // each as its latest call.
    EXPECT_EQ(a.calls.back(), "killfocus");
    EXPECT_EQ(b.calls.back(), "setfocus");
    // Focus does not fall back to the sibling or the parent when its window is destroyed; the
    // handle becomes 0.
    b.destroyWindow();
    EXPECT_EQ(getFocusWindow(), 0u);
}

TEST_F(WindowTest, ActivationTellsTheChildrenFirstThenTheWindow) {
    RecordingWindow top(L"activate");
    RecordingWindow child(L"child");
    ASSERT_TRUE(top.create(0, 0, 240, 320));
    top.addChild(child, 0, 0, 10, 10);
    top.calls.clear();
    child.calls.clear();
    // The high word is set on purpose: reading the whole value as a flag would take this for an
    // activation. The window hears activateapp and then activate, the child only activateapp.
    sendMessage(top.handle(), WM_ACTIVATE, 0x00010000u, 0); // low word 0: inactive
    std::vector<std::string> expected{"activateapp 0", "activate 0"};
    EXPECT_EQ(top.calls, expected);
    EXPECT_EQ(child.calls, std::vector<std::string>{"activateapp 0"});
    sendMessage(top.handle(), WM_ACTIVATE, 1, 0);
    EXPECT_EQ(top.calls.back(), "activate 1");
}

TEST_F(WindowTest, CloseAsksOnCloseBeforeTheWindowGoes) {
    // onClose has the last word on WM_CLOSE. While it returns false the window keeps its handle;
    // once it returns true the window is destroyed, and as a top-level window it posts the quit
    // message.
    struct Stubborn : RecordingWindow {
        using RecordingWindow::RecordingWindow;
        bool allow = false;
        bool onClose() override { return allow; }
    } window(L"close");
    ASSERT_TRUE(window.create(0, 0, 10, 10));
    sendMessage(window.handle(), WM_CLOSE, 0, 0);
    EXPECT_NE(window.handle(), 0u);
    window.allow = true;
    sendMessage(window.handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(window.handle(), 0u);
    EXPECT_TRUE(quitWaiting());
}

TEST_F(WindowTest, RedrawErasesPaintsThenPaintsTheChildren) {
    RecordingWindow top(L"redraw");
    RecordingWindow child(L"child");
    ASSERT_TRUE(top.create(0, 0, 240, 320));
    top.addChild(child, 10, 10, 30, 20);
    top.calls.clear();
    child.calls.clear();
    Rect part{0, 0, 50, 60};
    // The parent paints only the part asked for, 50 x 60. The child at (10, 10) lies wholly inside
    // that part and so paints its full 30 x 20.
    top.redraw(true, &part);
    EXPECT_EQ(top.calls, (std::vector<std::string>{"erase", "paint 50x60"}));
    EXPECT_EQ(child.calls, (std::vector<std::string>{"erase", "paint 30x20"}));
    // The erase filled the background colour into the window's rectangle of the screen.
    Bitmap& screen = host().screenBitmap();
    // Five bits reach at most 31 * 8 = 248 (0xF8) and six bits 63 * 4 = 252 (0xFC), so full white
    // does not read back as 0xFFFFFF.
    EXPECT_EQ(screen.getPixel(5, 5), 0xF8FCF8u); // white in 5-6-5
}

TEST_F(WindowTest, AWindowDrawsIntoItsOwnRectangleOfTheScreen) {
    RecordingWindow top(L"drawing");
    RecordingWindow child(L"child");
    top.setBackgroundColour(0x000000);
    ASSERT_TRUE(top.create(0, 0, 240, 320));
    top.addChild(child, 100, 50, 20, 10);
    top.redraw(true, nullptr);
    DrawingContext& dc = *child.windowDrawingContext();
    // The rectangle is far larger than the child, so the clipping decides what is touched: columns
    // 100 to 119 and rows 50 to 59 of the screen. The checks take the first and last pixel inside
    // and the neighbours just outside.
    dc.fillRect(Rect{-50, -50, 500, 500}, createSolidBrush(0xFF0000));
    Bitmap& screen = host().screenBitmap();
    EXPECT_EQ(screen.getPixel(100, 50), 0xF80000u);
    EXPECT_EQ(screen.getPixel(119, 59), 0xF80000u);
    EXPECT_EQ(screen.getPixel(99, 50), 0x000000u);
    EXPECT_EQ(screen.getPixel(120, 59), 0x000000u);
    EXPECT_EQ(screen.getPixel(100, 60), 0x000000u);
    // Moving the parent moves where the child draws.
    top.move(10, 0, 200, 300, false);
    // A child's position is relative to its parent: 100 + 10 gives 110 across, and 50 stays down.
    EXPECT_EQ(child.screenOrigin(), (Point{110, 50}));
}

TEST_F(WindowTest, MoveKeepsTheClientSizeUntilRefreshAndOrientationExchangesIt) {
    RecordingWindow window(L"move");
    ASSERT_TRUE(window.create(30, 0, 180, 240));
    // With the last argument false the move changes the window but leaves the client size at 180
    // until refresh() takes over the new one.
    EXPECT_TRUE(window.move(0, 0, 240, 320, false));
    EXPECT_EQ(window.clientWidth(), 180);
    window.refresh();
    EXPECT_EQ(window.clientWidth(), 240);
    // Orientation 1 exchanges width and height, 240 x 320 becoming 320 x 240, and going back to 0
    // exchanges them again.
    window.setOrientation(1);
    EXPECT_EQ(window.width(), 320);
    EXPECT_EQ(window.height(), 240);
    window.setOrientation(0);
    EXPECT_EQ(window.width(), 240);
}

TEST_F(WindowTest, ShowTellsOnShowAndHiddenWindowsAreNotPainted) {
    RecordingWindow window(L"show");
    ASSERT_TRUE(window.create(0, 0, 10, 10));
    window.show(false);
    EXPECT_FALSE(window.isVisible());
    window.calls.clear();
    // Even an explicit redraw with erase does nothing on a hidden window, so not a single slot is
    // called.
    window.redraw(true, nullptr);
    EXPECT_TRUE(window.calls.empty());
    window.show(true);
    // Showing the window calls its slot first and then paints it, without a redraw from the
    // caller.
    EXPECT_EQ(window.calls.front(), "show");
    EXPECT_EQ(window.calls.back(), "paint 10x10");
}

TEST_F(WindowTest, APaintIsDeliveredWhenNothingElseWaits) {
    RecordingWindow window(L"late paint");
    ASSERT_TRUE(window.create(0, 0, 10, 10));
    postMessage(window.handle(), WM_KEYDOWN, VK_UP, 0);
    Message message;
    // The paint has been due since create, yet the key posted later comes out first, because a
    // paint is handed over only when the queue is otherwise empty. Taking it clears it, so the
    // third look finds nothing.
    ASSERT_TRUE(peekMessage(message, true));
    EXPECT_EQ(message.message, WM_KEYDOWN);
    ASSERT_TRUE(peekMessage(message, true));
    EXPECT_EQ(message.message, WM_PAINT);
    EXPECT_FALSE(peekMessage(message, true));
}

// Writes its name to a log shared with other listeners, so the log shows the order of painting.
// log must be set before the first paint; attachedTo follows the window from attached() to
// detached().
struct Counter : PaintListener {
    std::vector<std::string>* log = nullptr;
    std::string name;
    Window* attachedTo = nullptr;
    void paint() override { log->push_back(name); }
    void attached(Window* window) override { attachedTo = window; }
    void detached(Window*) override { attachedTo = nullptr; }
};

TEST_F(WindowTest, PresentPaintsTheListenersInOrderThenTheBackBuffer) {
    // The third constructor argument asks for a back buffer. The overrides replace the real buffer
    // with a plain bitmap and a log entry, so only the order of calls is tested.
    struct Buffered : RecordingWindow {
        Buffered() : RecordingWindow(L"buffered", 0, true) {}
        Bitmap picture;
        int renewed = 0;
        void renewBackBuffer() override { ++renewed; }
        void presentBackBuffer(const Rect*) override { calls.push_back("blit"); }
        Bitmap* paintTarget() override { return &picture; }
    } window;
    std::vector<std::string> log;
    Counter first, second;
    first.log = second.log = &log;
    first.name = "first";
    second.name = "second";
    ASSERT_TRUE(window.create(0, 0, 10, 10));
    // Creating the window renews the back buffer once, before a listener is added.
    EXPECT_EQ(window.renewed, 1);
    window.addPaintListener(first);
    window.addPaintListener(second);
    // Adding a listener again has no effect: it keeps its first place and is painted once in each
    // present.
    window.addPaintListener(first);
    // Adding a listener also gives it the window's paint target, here the picture of the test
    // window.
    EXPECT_EQ(first.target, &window.picture);
    EXPECT_EQ(first.attachedTo, &window);
    window.present(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(window.calls.back(), "blit");
    window.removePaintListener(first);
    EXPECT_EQ(first.attachedTo, nullptr);
    log.clear();
    window.present(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));

    // An unbuffered window has neither listeners nor a blit.
    RecordingWindow plain(L"plain");
    ASSERT_TRUE(plain.create(0, 0, 10, 10));
    plain.addPaintListener(second);
    plain.calls.clear();
    log.clear();
    plain.present(nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(plain.calls.empty());
}

TEST_F(WindowTest, MessagesForAWindowThatIsGoneAreDropped) {
    auto window = std::make_unique<RecordingWindow>(L"gone");
    ASSERT_TRUE(window->create(0, 0, 10, 10));
    WindowHandle handle = window->handle();
    EXPECT_TRUE(postMessage(handle, WM_KEYDOWN, VK_UP, 0));
    window.reset();
    // Once the window is gone, posting to its handle reports false and sending returns 0, and
    // neither fails in another way.
    EXPECT_FALSE(postMessage(handle, WM_KEYDOWN, VK_UP, 0));
    EXPECT_EQ(sendMessage(handle, WM_KEYDOWN, VK_UP, 0), 0);
    EXPECT_EQ(pump(), 1); // the stale key message is taken and goes nowhere
    // A later window never gets the old handle.
    RecordingWindow next(L"next");
    ASSERT_TRUE(next.create(0, 0, 10, 10));
    // Were handles used again, a message still queued for the old window could reach the new one.
    EXPECT_NE(next.handle(), handle);
}

TEST_F(WindowTest, TheWindowTimerRepeatsUntilKilled) {
    struct Ticking : RecordingWindow {
        using RecordingWindow::RecordingWindow;
        int ticks = 0;
        void onTimer() override {
            if (++ticks == 3) {
                // The third tick stops the timer and asks the loop to end, which is how
                // messageLoop returns.
                killTimer();
                postQuitMessage(0);
            }
        }
    } window(L"timer");
    ASSERT_TRUE(window.create(0, 0, 10, 10));
    std::uint32_t start = getTickCount();
    window.setTimer(10);
    messageLoop(window);
    EXPECT_EQ(window.ticks, 3);
    // Three ticks of 10 ms on the virtual clock make exactly 30, however long the test really
    // takes.
    EXPECT_EQ(getTickCount() - start, 30u);
    // Only its own timer identifier reaches the slot.
    sendMessage(window.handle(), WM_TIMER, 1, 0);
    EXPECT_EQ(window.ticks, 3);
}

TEST_F(WindowTest, CommandMessagesSplitTheWordForTheListener) {
    RecordingWindow window(L"command");
    CommandLog listener;
    window.setCommandListener(&listener);
    ASSERT_TRUE(window.create(0, 0, 10, 10));
    // The high word carries the code, 512, the low word the identifier, 42, and the last argument
    // the handle of the control, 77.
    sendMessage(window.handle(), WM_COMMAND, (512u << 16) | 42u, 77);
    ASSERT_EQ(listener.entries.size(), 1u);
    EXPECT_EQ(listener.entries[0].code, 512);
    EXPECT_EQ(listener.entries[0].id, 42);
    EXPECT_EQ(listener.entries[0].control, 77u);
}

// A window whose idle handler counts passes and closes the window after a few.
struct Closer : IdleHandler {
    int passes = 0;
    int limit = 0;
    Window* seenMain = nullptr;
    WindowHandle close = 0;
    void idle(const Message&, Window* mainWindow) override {
        seenMain = mainWindow;
        // Equality makes this post once, on the pass named by limit. With limit left at 0 it does
        // not post, since passes is already 1 at the first check.
        if (++passes == limit) {
            postMessage(close, WM_CLOSE, 0, 0);
        }
    }
};

TEST_F(WindowTest, TheLoopCallsTheIdleHandlerOnEmptyPassesAndReturnsTheQuitCode) {
    RecordingWindow window(L"loop");
    ASSERT_TRUE(window.create(0, 0, 10, 10));
    Closer closer;
    closer.limit = 5;
    closer.close = window.handle();
    setIdleHandler(&closer);
    std::uint32_t start = getTickCount();
    // The close posted on the fifth pass destroys the window, its quit message carries the code 0,
    // and the loop returns that code.
    EXPECT_EQ(messageLoop(window), 0);
    EXPECT_EQ(closer.passes, 5);
    EXPECT_EQ(closer.seenMain, &window);
    // Each idle pass advanced the virtual clock by the fixed step.
    EXPECT_EQ(getTickCount() - start, 50u);
    // The handler is a local object, so it is unhooked before it goes out of scope.
    setIdleHandler(nullptr);
}

TEST_F(WindowTest, WithoutAnIdleHandlerEachEmptyPassSleepsOneMillisecond) {
    struct Timed : RecordingWindow {
        using RecordingWindow::RecordingWindow;
        void onTimer() override {
            killTimer();
            postQuitMessage(7);
        }
    } window(L"sleeping loop");
    ASSERT_TRUE(window.create(0, 0, 10, 10));
    std::uint32_t start = getTickCount();
    window.setTimer(25);
    EXPECT_EQ(messageLoop(window.handle()), 7);
    // Sleeping 1 ms a pass meets the timer exactly at 25. Had these passes advanced by the 10 ms
    // step, the clock would have gone from 20 to 30 and the difference would be 30.
    EXPECT_EQ(getTickCount() - start, 25u);
}

} // namespace
} // namespace qn
