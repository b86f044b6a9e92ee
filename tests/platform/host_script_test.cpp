// Run scripts: parsing, playing through the message loop, captures, logs and message boxes.
#include "platform/draw/drawing_context.h"
#include "platform/host/host.h"
#include "platform/host/script.h"
#include "platform/system/message_box.h"
#include "platform/system/system.h"
#include "platform/window/window.h"
#include "tests/platform/window_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qn {
namespace {

// Makes a folder and returns its path as plain text. Deletion is left to the caller: the fixture
// does it in TearDown, the player test at its end.
std::string makeTempFolder() {
    return testing::makeTempFolder("qn-script").string();
}

void writeFile(const std::string& path, const std::string& text) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file, so the text is on disk before a host or player opens it. Binary mode keeps line ends
    // as written.
    std::ofstream(path, std::ios::binary) << text;
}

// A file that can't be opened gives an empty string rather than an error, so callers check for
// content before they compare or index.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Widens byte by byte, which is right for ASCII paths; a multi-byte character would fall apart
// into several wide ones.
std::wstring wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

TEST(ScriptParseTest, EveryStepKindIsRead) {
    std::vector<ScriptStep> steps;
    std::wstring error;
    // Besides the step kinds, the text mixes in a comment, a blank line, one CRLF line end and a
    // last line without a line end.
    const wchar_t* text = L"# a comment\n"
                          L"\n"
                          L"wait 3\r\n"
                          L"wait-ms 250\n"
                          L"frame 10\n"
                          L"page ARG:MainMenu\n"
                          L"down 10 20\n"
                          L"move 11 21 left\n"
                          L"up 12 22\n"
                          L"tap 5 6 right\n"
                          L"key Return\n"
                          L"keydown hwa\n"
                          L"keyup F4\n"
                          L"type Paddler Joe\n"
                          L"answer Yes\n"
                          L"capture menu\n"
                          L"move 1 2\n"
                          L"quit";
    ASSERT_TRUE(parseScript(text, L"run.txt", steps, error))
        << std::string(error.begin(), error.end());
    using Kind = ScriptStep::Kind;
    std::vector<Kind> kinds;
    for (const ScriptStep& step : steps) {
        kinds.push_back(step.kind);
    }
    std::vector<Kind> expected{Kind::Wait,   Kind::WaitMs,  Kind::Frame, Kind::Page,
                               Kind::Down,   Kind::Move,    Kind::Up,    Kind::Tap,
                               Kind::Key,    Kind::KeyDown, Kind::KeyUp, Kind::Type,
                               Kind::Answer, Kind::Capture, Kind::Move,  Kind::Quit};
    // Fatal on a mismatch, because the checks below index up to steps[14] and would read past the
    // end of a shorter list.
    ASSERT_EQ(kinds, expected);
    EXPECT_EQ(steps[0].line, 3);
    EXPECT_EQ(steps[0].a, 3);
    EXPECT_EQ(steps[3].text, L"ARG:MainMenu");
    EXPECT_EQ(steps[5].button, POINTER_LEFT);
    EXPECT_EQ(steps[7].button, POINTER_RIGHT);
    EXPECT_EQ(steps[8].a, VK_RETURN);
    EXPECT_EQ(steps[9].a, VK_HW_A);
    EXPECT_EQ(steps[10].a, VK_HW_START);
    EXPECT_EQ(steps[11].text, L"Paddler Joe");
    EXPECT_EQ(steps[14].button, -1); // a move with no button held
}

TEST(ScriptParseTest, ALineThatDoesNotParseNamesTheFileAndLine) {
    struct Case {
        const wchar_t* text;
        const wchar_t* error;
    };
    const Case cases[] = {
        {L"wait 1\njump 3\n", L"run.txt:2: unknown step 'jump'"},
        {L"wait\n", L"run.txt:1: wait wants one whole number"},
        {L"wait -5\n", L"run.txt:1: wait wants one whole number"},
        {L"\n\ntap 10\n", L"run.txt:3: tap wants X Y and optionally a button"},
        {L"tap 10 x\n", L"run.txt:1: tap wants X Y and optionally a button"},
        {L"down 1 2 thumb\n", L"run.txt:1: unknown button 'thumb' (left, right or middle)"},
        {L"key Hyper\n", L"run.txt:1: unknown key 'Hyper'"},
        {L"key\n", L"run.txt:1: key wants one key name"},
        {L"capture ../etc/x\n", L"run.txt:1: capture wants a plain file name"},
        {L"capture\n", L"run.txt:1: capture wants a text"},
        {L"quit now\n", L"run.txt:1: quit takes nothing"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptStep> steps;
        std::wstring error;
        EXPECT_FALSE(parseScript(c.text, L"run.txt", steps, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(ScriptParseTest, KeyNamesGiveThePlatformCodes) {
    // Names match in either case and a single letter gives its capital's code, so "a" is 'A'.
    // Hexadecimal codes are taken too, but 0x100 doesn't fit in one byte and gives 0, the result
    // for no such key, as do an unknown and an empty name.
    const std::pair<const wchar_t*, int> cases[] = {
        {L"Left", VK_LEFT}, {L"up", VK_UP},    {L"RIGHT", VK_RIGHT},
        {L"Down", VK_DOWN}, {L"Tab", VK_TAB},  {L"Enter", VK_RETURN},
        {L"a", 'A'},        {L"7", '7'},       {L"0x86", 0x86},
        {L"Action", 0x86},  {L"HwB", VK_HW_B}, {L"F3", VK_HW_C},
        {L"0x100", 0},      {L"Hyper", 0},     {L"", 0},
    };
    for (const auto& [name, code] : cases) {
        EXPECT_EQ(keyCodeOfName(name), code) << std::string(name, name + std::wcslen(name));
    }
}

// A window that draws a frame counter and records the stylus with the time it came.
class ScriptedWindow : public testing::RecordingWindow {
public:
    using RecordingWindow::RecordingWindow;
    std::vector<std::uint32_t> times;
    // Records phase 0 alone, so that one event seen in several phases isn't counted twice. Both
    // lists grow together, which keeps times[i] the moment of mice[i].
    void onMouse(int message, int state, int x, int y, int phase) override {
        if (phase == 0) {
            times.push_back(getTickCount());
            mice.push_back({message, state, x, y, phase});
        }
    }
    void onPaint(const PaintArea*) override {
        DrawingContext& dc = *windowDrawingContext();
        dc.fillRect(Rect{0, 0, clientWidth(), clientHeight()}, createSolidBrush(0x203040));
        dc.setTextColour(0xFFFF00);
        // The number of stylus events is part of the picture, so a capture depends on the input
        // the window has had, not just on its size and colours.
        dc.drawText(4, 4, L"Quarnet " + std::to_wstring(mice.size()));
    }
};

class ScriptRunTest : public testing::HeadlessFixture {
protected:
    // Puts the script on disk and points the host options at it. It reads the script member, so
    // derived fixtures fill that in before they call the base SetUp.
    void adjust(HostOptions& options) override {
        folder = makeTempFolder();
        writeFile(folder + "/run.txt", script);
        options.scriptFile = wide(folder + "/run.txt");
        options.captureDir = wide(folder + "/out");
        options.commandLine = L"ARG:test";
    }
    // The base goes first, so its own tear-down still finds the folder that holds the script, log
    // and captures.
    void TearDown() override {
        HeadlessFixture::TearDown();
        std::filesystem::remove_all(folder);
    }
    // The run script's text, to be set before ScriptRunTest::SetUp runs; set later, it would not
    // reach the file.
    std::string script;
    std::string folder;
};

class ScriptLoopTest : public ScriptRunTest {
protected:
    void SetUp() override {
        // Positions are in screen coordinates. With the child at 100,100, the tap at 110,120 is
        // 10,20 to the child, and the drag to 10,10 leaves it. The tap at 20,200 falls in the
        // field, which spans 10 to 110 across and 190 to 210 down, so that the typed text has a
        // focused target.
        script = "# the child lies at 100,100\n"
                 "wait-ms 30\n"
                 "tap 110 120\n"
                 "down 120 120\n"
                 "move 10 10 left\n"
                 "up 10 10\n"
                 "tap 20 200\n"
                 "type hi there\n"
                 "key Return\n"
                 "keydown HwA\n"
                 "tap 120 130 right\n"
                 "tap 121 131 middle\n"
                 "capture shot\n"
                 "wait 3\n"
                 "quit\n";
        ScriptRunTest::SetUp();
    }
};

TEST_F(ScriptLoopTest, StepsBecomeMessagesAtTheirTimeAndTheRunIsLogged) {
    ScriptedWindow top(L"scripted");
    ScriptedWindow child(L"child");
    Window field(L"", 0, false);
    field.setClassName(L"EDIT");
    field.setStyle(WS_CHILD | WS_VISIBLE);
    ASSERT_TRUE(top.create(0, 0, 240, 320));
    ASSERT_TRUE(top.addChild(child, 100, 100, 50, 50));
    ASSERT_TRUE(top.addChild(field, 10, 190, 100, 20));
    std::uint32_t start = getTickCount();
    // The loop plays the script and returns by itself once the quit step is reached, so the checks
    // that follow look at a finished run.
    EXPECT_EQ(messageLoop(top), 0);

    // The child got the tap and the drag, captured from down to up, in its own coordinates.
    ASSERT_EQ(child.mice.size(), 9u);
    // Entries 0 and 1 are the left tap, 2 to 4 the drag's down, move and up, 5 and 6 the right
    // tap, 7 and 8 the middle tap: nine in all.
    EXPECT_EQ(child.mice[0].message, static_cast<int>(WM_LBUTTONDOWN));
    EXPECT_EQ(child.mice[0].x, 10);
    EXPECT_EQ(child.mice[0].y, 20);
    EXPECT_EQ(child.mice[0].state, static_cast<int>(MK_LBUTTON));
    EXPECT_EQ(child.mice[1].message, static_cast<int>(WM_LBUTTONUP));
    // The state tells which buttons are held after the event, so a release carries no bit for its
    // own button.
    EXPECT_EQ(child.mice[1].state, 0);
    EXPECT_EQ(child.mice[3].message, static_cast<int>(WM_MOUSEMOVE));
    // Screen x 10 minus the child's left edge at 100 gives -90: captured moves keep the child's
    // coordinates even outside it, and are not clipped to 0.
    EXPECT_EQ(child.mice[3].x, -90);
    EXPECT_EQ(child.mice[4].message, static_cast<int>(WM_LBUTTONUP));
    // Shows that the drag's end, which lies over the parent, was not handed to the parent as well.
    EXPECT_TRUE(top.mice.empty());
    // The other buttons, with their own state bits.
    EXPECT_EQ(child.mice[5].message, static_cast<int>(WM_RBUTTONDOWN));
    EXPECT_EQ(child.mice[5].state, static_cast<int>(MK_RBUTTON));
    EXPECT_EQ(child.mice[6].message, static_cast<int>(WM_RBUTTONUP));
    EXPECT_EQ(child.mice[7].message, static_cast<int>(WM_MBUTTONDOWN));
    EXPECT_EQ(child.mice[7].state, static_cast<int>(MK_MBUTTON));
    EXPECT_EQ(child.mice[7].x, 21);
    EXPECT_EQ(child.mice[8].message, static_cast<int>(WM_MBUTTONUP));
    // Each input step waits for an idle pass of its own; empty passes take 1 ms.
    EXPECT_EQ(child.times[0], start + 30);
    // A tap is two input events: the down comes when the 30 ms wait has run out, the up one pass
    // later.
    EXPECT_EQ(child.times[1], start + 31);
    // The tap focused the field, the text went in, Return handed the focus back.
    EXPECT_EQ(field.getText(64), L"hi there");
    // Calling back() on an empty vector is undefined, hence the fatal check first.
    ASSERT_FALSE(top.keys.empty());
    // The script sends this key after Return, so finding it at the top window proves that the
    // field no longer had the focus.
    EXPECT_EQ(top.keys.back(), (std::pair<int, int>{WM_KEYDOWN, VK_HW_A}));

    std::string png = readFile(folder + "/out/shot.png");
    // The size fields read below end at byte 23, so a missing or cut-off file has to stop the test
    // here.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // The header gives the virtual screen's size.
    EXPECT_EQ(static_cast<unsigned char>(png[19]), 240u);
    // PNG stores width and height as big-endian four-byte numbers at offsets 16 and 20. The height
    // 320 is 0x140, so byte 22 holds 1 and byte 23 holds 64; the width 240 fits in byte 19. The
    // casts matter where char is signed, as 240 would read as -16.
    EXPECT_EQ(static_cast<unsigned char>(png[22]), 320u >> 8);
    EXPECT_EQ(static_cast<unsigned char>(png[23]), 320u & 0xFF);

    // Stopping the host comes before reading the log, because the closing exit and end lines are
    // checked too.
    stopHost(0);
    std::string log = readFile(folder + "/out/script.log");
    EXPECT_NE(log.find("instance 1 start: ARG:test\n"), std::string::npos) << log;
    EXPECT_NE(log.find("instance 1 step 3: tap 110 120\n"), std::string::npos) << log;
    EXPECT_NE(log.find("instance 1 capture shot.png\n"), std::string::npos) << log;
    EXPECT_NE(log.find("instance 1 exit 0\ninstance 1 end\n"), std::string::npos) << log;
}

class ScriptCaptureTest : public ScriptRunTest {
protected:
    void SetUp() override {
        // Two taps make four stylus events, which changes the painted counter, and the two passes
        // of waiting come before the picture is taken.
        script = "tap 50 50\ntap 60 60\nwait 2\ncapture same\nquit\n";
        ScriptRunTest::SetUp();
    }
    // Plays the script on a fresh window and returns the capture's bytes. Both runs use the same
    // path, so the bytes must be read before the next run. The create check is non-fatal because
    // gtest's ASSERT macros can't be used in a function that returns a value.
    std::string runOnce() {
        ScriptedWindow top(L"capture run");
        EXPECT_TRUE(top.create(0, 0, 240, 320));
        messageLoop(top);
        return readFile(folder + "/out/same.png");
    }
};

TEST_F(ScriptCaptureTest, TheSameScriptGivesByteIdenticalCaptures) {
    std::string first = runOnce();
    resetWindowSystem();
    // A copy, not a reference, so the options don't depend on the old host while startHost sets up
    // the new one.
    HostOptions options = host().options();
    startHost(options);
    std::string second = runOnce();
    // Two missing captures would both read as empty and compare equal, so emptiness is ruled out
    // first.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
}

TEST(ScriptPlayerTest, AContinuedChainGoesOnAfterTheLastLoggedStep) {
    std::string folder = makeTempFolder();
    std::string log = folder + "/script.log";
    // The log an earlier instance leaves when it relaunches: step 1 is done, and there is an exit
    // line but no end line. A continuing player takes from it both the step to go on with and its
    // own instance number, here 2.
    writeFile(log, "instance 1 start: \ninstance 1 step 1: capture one\n"
                   "instance 1 relaunch: ARG:MainMenu\ninstance 1 exit 0\n");
    std::vector<ScriptStep> steps;
    std::wstring error;
    ASSERT_TRUE(parseScript(L"capture one\npage MainMenu\ncapture two\n", L"s", steps, error));
    // This test has no fixture, so it starts the host itself, and has to stop it and delete the
    // folder at the end.
    HostOptions options;
    options.headless = true;
    startHost(options);
    {
        ScriptPlayer intro(steps, log, true, L"ARG:intro");
        HostEvent event;
        // The launch argument ARG:intro doesn't match the awaited page, so the player has no event
        // to give and stays at step 2.
        EXPECT_FALSE(intro.next(event, 0, folder, host()));
        intro.finish(0);
    }
    std::string afterIntro = readFile(log);
    EXPECT_NE(afterIntro.find("instance 2 start: ARG:intro\n"), std::string::npos);
    EXPECT_EQ(afterIntro.find("two.png"), std::string::npos); // waits for its page
    EXPECT_EQ(afterIntro.find("one.png"), std::string::npos); // already done before
    {
        // Reads the same log again, now with instance 2 in it, and so becomes instance 3.
        // ARG:MainMenu satisfies "page MainMenu", which shows that the prefix may be left out in a
        // script.
        ScriptPlayer menu(steps, log, true, L"ARG:MainMenu");
        HostEvent event;
        // One call carries out both the page step and the capture. It still returns false, as
        // neither of them yields an input event.
        EXPECT_FALSE(menu.next(event, 0, folder, host()));
    }
    std::string afterMenu = readFile(log);
    EXPECT_NE(afterMenu.find("instance 3 step 2: page MainMenu\n"), std::string::npos) << afterMenu;
    EXPECT_NE(afterMenu.find("instance 3 capture two.png\n"), std::string::npos) << afterMenu;
    // On a missing file the text is empty and substr throws, which gtest reports as a failure of
    // this test.
    EXPECT_EQ(readFile(folder + "/two.png").substr(1, 3), "PNG");
    stopHost(0);
    std::filesystem::remove_all(folder);
}

class ScriptStallTest : public ScriptRunTest {
protected:
    void SetUp() override {
        script = "wait 2\npage ARG:never\ncapture late\n";
        ScriptRunTest::SetUp();
    }
    void adjust(HostOptions& options) override {
        // The base call fills in the script, capture folder and command line; the clock step is
        // then set on top of those.
        ScriptRunTest::adjust(options);
        // With a whole second of virtual time per pass, thirty minutes without progress go by in
        // about 1800 passes and no real waiting.
        options.fixedStepMs = 1000;
    }
};

TEST_F(ScriptStallTest, AHeadlessRunWhoseScriptMakesNoProgressEndsByItself) {
    struct Idle : IdleHandler {
        int passes = 0;
        void idle(const Message&, Window*) override { ++passes; }
    } idle;
    ScriptedWindow top(L"stalling");
    ASSERT_TRUE(top.create(0, 0, 240, 320));
    // The handler is a local object, so it has to be unset before the test returns. It is set
    // after the last fatal check, and the checks up to its removal are non-fatal, so no early
    // return can leave it registered.
    setIdleHandler(&idle);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(messageLoop(top), 0);
    std::string said = ::testing::internal::GetCapturedStderr();
    setIdleHandler(nullptr);
    EXPECT_NE(said.find("no progress at line 2: page ARG:never"), std::string::npos) << said;
    // Half an hour of the clock at one second per frame.
    EXPECT_GE(idle.passes, 1800);
    EXPECT_LE(idle.passes, 1805); // and the two passes of the first step
    stopHost(0);
    std::string log = readFile(folder + "/out/script.log");
    EXPECT_NE(log.find("instance 1 stalled at line 2: page ARG:never\n"), std::string::npos) << log;
    EXPECT_NE(log.find("instance 1 end\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("late.png"), std::string::npos);
}

class MessageBoxTest : public ScriptRunTest {
protected:
    void SetUp() override {
        // Boxes use up the answers in order, one each, and no message loop has to run for that.
        // The three answers serve the first three boxes, so the last two find none.
        script = "answer no\nanswer 2\nanswer Maybe\n";
        ScriptRunTest::SetUp();
    }
};

TEST_F(MessageBoxTest, HeadlessBoxesPrintTitleAndTextAndTakeTheScriptsAnswers) {
    ::testing::internal::CaptureStderr();
    // The call takes the text before the title, but the printed line puts the title first. The
    // script's lower-case "no" matches the No button.
    EXPECT_EQ(messageBox(L"Continue?", L"Memory Warning", MB_YESNO | MB_ICONEXCLAMATION), ID_NO);
    EXPECT_EQ(messageBox(L"Again?", L"Question", MB_OKCANCEL), ID_CANCEL);
    // An answer that names no button leaves the default.
    EXPECT_EQ(messageBox(L"Sure?", L"Question", MB_YESNO), ID_YES);
    // Without script answers: the default button.
    EXPECT_EQ(messageBox(L"Sure?", L"Question", MB_YESNO | MB_DEFBUTTON2), ID_NO);
    EXPECT_EQ(messageBox(L"Bad file.", L"Error", MB_OK), ID_OK);
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "Memory Warning: Continue?\nQuestion: Again?\nQuestion: Sure?\n"
                    "Question: Sure?\nError: Bad file.\n");
}

// The index counts a box's own buttons from 0, so the same index 1 means Cancel in an OK/Cancel
// box but No in a Yes/No box.
TEST(MessageBoxAnswerTest, ButtonIndicesMapToTheAnswers) {
    EXPECT_EQ(messageBoxAnswer(MB_OK, 0), ID_OK);
    EXPECT_EQ(messageBoxAnswer(MB_OKCANCEL, 1), ID_CANCEL);
    EXPECT_EQ(messageBoxAnswer(MB_YESNO, 0), ID_YES);
    EXPECT_EQ(messageBoxAnswer(MB_YESNO, 1), ID_NO);
    EXPECT_EQ(messageBoxAnswer(MB_YESNOCANCEL, 2), ID_CANCEL);
}

TEST(VirtualClockTest, TicksStartFixedAndSleepsAdvanceThemWithoutWaiting) {
    HostOptions options;
    options.headless = true;
    options.fixedStepMs = 25;
    startHost(options);
    std::uint32_t start = getTickCount();
    EXPECT_EQ(start, 100000u);
    // The virtual clock jumps from 100000 to 102000 at once, without the thread sleeping.
    sleepFor(2000);
    EXPECT_EQ(getTickCount(), start + 2000);
    // A pass reported with true adds the fixed step of 25, giving 102025; the one reported with
    // false below leaves the clock alone.
    host().idlePassed(true);
    EXPECT_EQ(getTickCount(), start + 2025);
    host().idlePassed(false);
    EXPECT_EQ(getTickCount(), start + 2025);
    stopHost(0);
}

TEST(VirtualClockTest, WithoutAFixedStepTheTicksAreTheRealClock) {
    // What a window's frame-rate display measures: the time that really passed.
    HostOptions options;
    // fixedStepMs keeps its default here, which is what selects the real clock.
    options.headless = true;
    startHost(options);
    // The wall clock is read before the first tick and again after the last, so its span encloses
    // the measured one.
    const auto wallStart = std::chrono::steady_clock::now();
    const std::uint32_t start = getTickCount();
    sleepFor(30);
    host().idlePassed(true); // no virtual step to add
    const std::uint32_t passed = getTickCount() - start;
    const auto wallMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - wallStart)
                            .count();
    EXPECT_GE(passed, 30u);
    // The extra 1 allows for rounding to whole milliseconds: from 5.9 to 36.1 the ticks go from 5
    // to 36 and count 31, while the elapsed 30.2 is cut to 30.
    EXPECT_LE(passed, static_cast<std::uint32_t>(wallMs) + 1);
    stopHost(0);
}

} // namespace
} // namespace qn
