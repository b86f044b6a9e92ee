// A tiny program on the window framework for the end-to-end runs: a board that draws text and
// shapes and reacts to taps and keys, a name field and a button that starts the next instance.
#include "platform/draw/drawing_context.h"
#include "platform/host/host.h"
#include "platform/system/message_box.h"
#include "platform/system/system.h"
#include "platform/window/window.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace qn;

constexpr int NAME_FIELD_ID = 101;
constexpr int NEXT_BUTTON_ID = 102;

// Draws shapes, the taps it received and a marker the arrow keys move.
class Board : public Window {
public:
    Board(std::wstring caption, bool withText)
        : Window(L"board"), caption(std::move(caption)), withText(withText) {
        setStyle(WS_CHILD | WS_VISIBLE);
    }
    // Runs while the Board part still exists, so virtual calls made during the teardown can still
    // reach its overrides.
    ~Board() override { destroyWindow(); }

    void onPaint(const PaintArea*) override {
        DrawingContext& dc = *windowDrawingContext();
        int w = clientWidth();
        int h = clientHeight();
        dc.fillRect(Rect{0, 0, w, h}, createSolidBrush(0x1E3A5F));
        dc.selectPen(createPen(PenStyle::Solid, 2, 0xFFFFFF));
        dc.selectBrush(createSolidBrush(0x2E8B57));
        dc.rectangle(10, 10, w / 2, h / 3);
        dc.selectBrush(createSolidBrush(0xDAA520));
        dc.ellipse(w / 2 + 10, 10, w - 10, h / 3);
        dc.selectBrush(stockBrush(StockObject::HollowBrush));
        dc.roundRect(10, h / 3 + 10, w - 10, h - 10, 16, 16);
        std::array<Point, 5> wave{Point{20, h - 30}, Point{60, h - 50}, Point{100, h - 30},
                                  Point{140, h - 50}, Point{180, h - 30}};
        dc.selectPen(createPen(PenStyle::Solid, 1, 0x87CEEB));
        dc.polyline(wave);
        // The marker: inverted, so the picture under it shows through.
        dc.setDrawMode(DrawMode::Invert);
        dc.selectBrush(createSolidBrush(0xFFFFFF));
        dc.rectangle(markerX, markerY, markerX + 16, markerY + 16);
        // Back to plain drawing before the taps and the text; left on Invert, they would be mixed
        // with the picture under them.
        dc.setDrawMode(DrawMode::CopyPen);
        dc.selectPen(createPen(PenStyle::Solid, 1, 0xFF4040));
        dc.selectBrush(createSolidBrush(0xFF4040));
        for (const Point& tap : taps) {
            dc.ellipse(tap.x - 5, tap.y - 5, tap.x + 6, tap.y + 6);
        }
        // Without text neither the fonts nor the running frame count can affect the picture, so it
        // depends only on the size, the taps and the marker.
        if (withText) {
            dc.setBackgroundMode(BackgroundMode::Transparent);
            dc.setTextColour(0xFFFFFF);
            dc.selectFont(createFont(16, FONT_WEIGHT_BOLD, false, false, L"Arial"));
            dc.drawTextInRect(Rect{0, h / 3 + 16, w, h / 3 + 40}, caption, TEXT_CENTRE);
            dc.selectFont(createFont(12, FONT_WEIGHT_NORMAL, false, false, nullptr));
            std::wstring status =
                L"Taps: " + std::to_wstring(taps.size()) + L"  Frames: " + std::to_wstring(frames);
            dc.drawTextInRect(Rect{0, h / 3 + 44, w, h / 3 + 60}, status, TEXT_CENTRE);
        }
    }

    void onMouse(int message, int, int x, int y, int phase) override {
        // One message and one phase are accepted, so a tap is recorded once even if the same press
        // is reported in further phases.
        if (phase == 0 && message == static_cast<int>(WM_LBUTTONDOWN)) {
            taps.push_back(Point{x, y});
            // A tap takes the focus back from the name field, so that the arrow keys move the
            // marker again.
            focus();
            redraw(false, nullptr);
        }
    }

    void onKey(int message, int keyCode) override {
        if (message != static_cast<int>(WM_KEYDOWN)) {
            return;
        }
        int step = 8;
        switch (keyCode) {
        case VK_LEFT:
            markerX -= step;
            break;
        case VK_RIGHT:
            markerX += step;
            break;
        case VK_UP:
            markerY -= step;
            break;
        case VK_DOWN:
            markerY += step;
            break;
        default:
            // Other keys leave before the redraw below, as nothing in the picture has changed.
            return;
        }
        redraw(false, nullptr);
    }

    std::wstring caption;
    bool withText;
    std::vector<Point> taps;
    int markerX = 100;
    int markerY = 60;
    // Raised by Frames on each idle call; onPaint only reads it.
    int frames = 0;
};

// Counts frames; the board shows the count every tenth frame.
class Frames : public IdleHandler {
public:
    explicit Frames(Board& board) : board(board) {}
    void idle(const Message&, Window*) override {
        // The count goes up in both modes, but only a board with text asks for a redraw. A tap or
        // key redraw in between shows whatever the count is then, such as 13.
        if (++board.frames % 10 == 0 && board.withText) {
            board.redraw(false, nullptr);
        }
    }
    // Held by reference, so the board must outlive this handler.
    Board& board;
};

// The top-level window and the listener for its own commands. The name field is a member because
// command() reads it when the button is clicked.
class DemoWindow : public Window, public CommandListener {
public:
    DemoWindow() : Window(L"Quarnet demo") {
        setStyle(WS_VISIBLE);
        setCommandListener(this);
    }
    ~DemoWindow() override { destroyWindow(); }

    void command(Window&, int code, int id, WindowHandle) override {
        if (id == NEXT_BUTTON_ID && code == BN_CLICKED) {
            // The next instance gets the name as its page text; this one ends.
            std::wstring page = L"ARG:second/" + nameField->getText(33);
            // The page text is complete by now: the name has to be read while the field still has
            // its window.
            destroyWindow();
            if (!startNewInstance(page)) {
                messageBox(L"The next instance could not be started.", L"Error", MB_OK);
            }
        }
    }

    std::unique_ptr<Window> nameField;
};

// Only prepares the control; it gets its place and parent from addChild in runDemo. The caller
// owns it and must keep it alive while its window is in use.
std::unique_ptr<Window> makeControl(const wchar_t* className, const wchar_t* text, int id) {
    auto control = std::make_unique<Window>(text);
    control->setClassName(className);
    control->setStyle(WS_CHILD | WS_VISIBLE);
    control->setControlId(id);
    return control;
}

int runDemo() {
    std::wstring commandLine = getCommandLine();
    size_t arg = commandLine.find(L"ARG:");
    // Takes all that follows the marker: "demo ARG:second/Ann" gives "second/Ann", and the caption
    // below drops seven more characters to make "Hello Ann". Without a marker the page is empty
    // and the caption is "Quarnet".
    std::wstring page = arg == std::wstring::npos ? L"" : commandLine.substr(arg + 4);
    int w = screenWidth();
    int h = screenHeight();

    DemoWindow window;
    if (!window.create(0, 0, w, h)) {
        return 0; // another instance is in front
    }
    bool shapesOnly = page == L"shapes";
    std::wstring caption = page.rfind(L"second/", 0) == 0 ? L"Hello " + page.substr(7) : L"Quarnet";
    Board board(caption, !shapesOnly);
    // On a 240 x 320 screen the board is 220 wide and 320 * 5 / 8 = 200 high, so it ends at 210;
    // the name row then starts at 220 and the button at 250.
    window.addChild(board, 10, 10, w - 20, h * 5 / 8);
    auto label = makeControl(L"STATIC", L"Name:", 0);
    window.nameField = makeControl(L"EDIT", L"", NAME_FIELD_ID);
    auto next = makeControl(L"BUTTON", L"Next", NEXT_BUTTON_ID);
    // In a shapes run the controls exist as objects but are never added to the window.
    if (!shapesOnly) {
        int top = h * 5 / 8 + 20;
        window.addChild(*label, 10, top, 50, 20);
        window.addChild(*window.nameField, 64, top, w - 74, 20);
        window.nameField->setTextLimit(16);
        window.addChild(*next, 10, top + 30, w - 20, 30);
    }
    setForbiddenNameCharacters(L"`~!@#$%^&*=\\|,/?:;'\"");
    board.focus();
    Frames frames(board);
    setIdleHandler(&frames);
    int code = messageLoop(window);
    // The handler and its board are locals of this function, so the host must let go of the
    // pointer before they are destroyed.
    setIdleHandler(nullptr);
    return code;
}

} // namespace

// Descriptors beyond the standard streams, not counting the one that lists them.
int inheritedDescriptors() {
    int count = 0;
    std::error_code error;
    // With the error code a folder that cannot be opened gives an empty loop instead of an
    // exception, and the result is 0.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        count += std::atoi(entry.path().filename().c_str()) > 2 ? 1 : 0;
    }
    // Reading the folder needs a descriptor of its own, which is listed too: 0, 1, 2 and 3 count
    // as one, less one is none.
    return count > 0 ? count - 1 : 0;
}

// The descriptors are counted before startHost, so that none the host may open are taken for
// inherited ones. Exit status 3 marks this failure.
int main(int argc, char** argv) {
    // An instance started by the relaunch must inherit nothing but the standard streams.
    if (argc > 1 && std::string(argv[argc - 1]).rfind("ARG:second", 0) == 0 &&
        inheritedDescriptors() != 0) {
        std::fprintf(stderr, "demo: %d descriptors were inherited\n", inheritedDescriptors());
        return 3;
    }
    int code = startHost(argc, argv);
    // A nonzero status ends the program here, without the demo and without stopHost.
    if (code != 0) {
        return code;
    }
    code = runDemo();
    stopHost(code);
    return code;
}
