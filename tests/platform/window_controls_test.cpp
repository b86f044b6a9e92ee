// The platform's native controls: edit fields, buttons, list and combo boxes, labels.
#include "platform/draw/drawing_context.h"
#include "platform/host/host.h"
#include "platform/image/bitmap.h"
#include "platform/window/window.h"
#include "platform/window/window_system.h"
#include "tests/platform/window_test_support.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

using testing::HeadlessFixture;
using testing::RecordingWindow;

// Drives native controls through posted messages and checks their text, the notifications they
// raise and the pixels they leave on the virtual screen. The fixture creates one parent window
// whose listener is this log. A test makes a control, adds it to the parent and sends it input
// with type() or tap(), which both pump the queue before returning. Notifications arrive at the
// parent's listener as pairs of code and identifier, while drawing is read back from the host's
// screen bitmap.
struct CommandLog : CommandListener {
    std::vector<std::pair<int, int>> entries; // code, id
    void command(Window&, int code, int id, WindowHandle) override {
        entries.emplace_back(code, id);
    }
};

class ControlTest : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        parent.setCommandListener(&commands);
        // A fatal failure during set-up makes Google Test skip the test body, so the tests can
        // rely on the parent existing.
        ASSERT_TRUE(parent.create(0, 0, 240, 320));
    }
    // A control of a class as the GUI makes one: class, styles and identifier before creation.
    std::unique_ptr<Window> control(const std::wstring& className, const std::wstring& text, int id,
                                    std::uint32_t style = 0) {
        // The caller owns the control. addChild takes only a reference, so the test has to keep
        // the pointer for as long as it uses the control, which then goes before the parent held
        // by the fixture.
        auto made = std::make_unique<Window>(text, 0, false);
        made->setClassName(className);
        made->setStyle(WS_CHILD | WS_VISIBLE | style);
        made->setControlId(id);
        return made;
    }
    // Sends characters only, without key presses or releases. Keys that act by their code, such as
    // Return or Delete, have to be posted separately.
    void type(Window& window, const std::wstring& text) {
        for (wchar_t c : text) {
            postMessage(window.handle(), WM_CHAR, static_cast<std::uintptr_t>(c), 0);
        }
        pump();
    }
    // Positions count from the control's own corner, not the screen's. Press and release are both
    // queued before the pump, so the control handles them in one go.
    void tap(Window& window, int x, int y) {
        postMessage(window.handle(), WM_LBUTTONDOWN, MK_LBUTTON, makePosition(x, y));
        postMessage(window.handle(), WM_LBUTTONUP, 0, makePosition(x, y));
        pump();
    }

    RecordingWindow parent{L"controls"};
    CommandLog commands;
};

struct TextCase {
    const wchar_t* text;
    // Counts the terminating null, so 5 leaves room for 4 characters.
    int maximum;
    const wchar_t* expected;
};

TEST_F(ControlTest, GetTextOfAnEditFieldAppliesTheNameRule) {
    // The blank is not in this list, yet it turns into an underscore once a list is set, while the
    // listed characters are dropped. "John Doe#" thus gives "John_Doe".
    setForbiddenNameCharacters(L"`~!@#$%^&*=\\|,/?:;'\"");
    // The two cases with a maximum of 5 fix the order: "ab#cdefgh" is cut to "ab#c" and then loses
    // the '#', giving "abc". Filtering first would give "abcd".
    const TextCase cases[] = {
        {L"John Doe#", 32, L"John_Doe"},
        {L"a b c", 32, L"a_b_c"},
        {L"x:y/z", 32, L"xyz"},
        {L"abcdefgh", 5, L"abcd"}, // at most maximum - 1 characters
        {L"ab#cdefgh", 5, L"abc"}, // cut first, then filtered
        {L"", 32, L""},
    };
    auto field = control(L"EDIT", L"", 5);
    ASSERT_TRUE(parent.addChild(*field, 10, 10, 100, 20));
    for (const TextCase& c : cases) {
        field->setText(c.text);
        EXPECT_EQ(field->getText(c.maximum), c.expected)
            << "text " << ::testing::PrintToString(std::wstring(c.text));
    }
    // Other classes hand out their text as it is.
    auto label = control(L"STATIC", L"a b#c", 6);
    ASSERT_TRUE(parent.addChild(*label, 10, 40, 100, 20));
    EXPECT_EQ(label->getText(32), L"a b#c");
    wchar_t small[1];
    // A buffer of one character has room for the terminator alone, so the length is 0 and the
    // buffer still ends properly.
    EXPECT_EQ(label->getText(small, 1), 0);
    EXPECT_EQ(small[0], L'\0');
}

TEST_F(ControlTest, WithoutForbiddenCharactersBlanksStay) {
    // No list is set in this test, so neither the blank nor the '#' is touched.
    auto field = control(L"EDIT", L"a b#", 5);
    ASSERT_TRUE(parent.addChild(*field, 10, 10, 100, 20));
    EXPECT_EQ(field->getText(32), L"a b#");
}

TEST_F(ControlTest, ReleasingReturnMovesTheFocusToTheParentAndTheLossReachesTheListener) {
    auto field = control(L"EDIT", L"", 12, ES_AUTOHSCROLL);
    ASSERT_TRUE(parent.addChild(*field, 10, 10, 100, 20));
    tap(*field, 5, 5);
    EXPECT_TRUE(field->hasFocus());
    // Stops the test here if the count is wrong, since the next line reads the entry by index.
    ASSERT_EQ(commands.entries.size(), 1u);
    EXPECT_EQ(commands.entries[0], (std::pair<int, int>{EN_SETFOCUS, 12}));
    postMessage(field->handle(), WM_KEYDOWN, VK_RETURN, 0);
    pump();
    EXPECT_TRUE(field->hasFocus()); // pressing alone does nothing
    // The release, not the press, hands the focus on. The field reports its loss to the listener
    // and the parent then gets its own setfocus call.
    postMessage(field->handle(), WM_KEYUP, VK_RETURN, 0);
    pump();
    EXPECT_TRUE(parent.hasFocus());
    ASSERT_EQ(commands.entries.size(), 2u);
    EXPECT_EQ(commands.entries[1], (std::pair<int, int>{EN_KILLFOCUS, 12}));
    EXPECT_EQ(parent.calls.back(), "setfocus");
}

TEST_F(ControlTest, TypedTextGoesInAtTheCaretUpToTheLimit) {
    auto field = control(L"EDIT", L"", 3);
    ASSERT_TRUE(parent.addChild(*field, 10, 10, 100, 20));
    field->setTextLimit(6);
    field->focus();
    // Focusing the field raised a notification of its own, which is cleared away so that only
    // those from typing are counted.
    commands.entries.clear();
    type(*field, L"Paddler");
    EXPECT_EQ(field->getText(64), L"Paddle");
    // The seventh letter goes past the limit of 6: it is refused and raises no change
    // notification.
    EXPECT_EQ(std::count(commands.entries.begin(), commands.entries.end(),
                         std::pair<int, int>{EN_CHANGE, 3}),
              6);
    // Traced on "Paddle": Home and Right put the caret at 1, Delete removes the 'a', End goes to
    // 5, Backspace removes the 'e' and Left leaves the caret at 3 in "Pddl".
    for (int key : {VK_HOME, VK_RIGHT, VK_DELETE, VK_END, VK_BACK, VK_LEFT}) {
        postMessage(field->handle(), WM_KEYDOWN, static_cast<std::uintptr_t>(key), 0);
    }
    pump();
    EXPECT_EQ(field->getText(64), L"Pddl");
    // The control character is ignored. The 'o' goes in at 3, between "Pdd" and "l", and moves the
    // caret to 4.
    type(*field, L"\x01o");
    EXPECT_EQ(field->getText(64), L"Pddol");
    EXPECT_EQ(field->caret(), 4);
}

TEST_F(ControlTest, AMultiLineFieldKeepsReturnAsALineFeed) {
    auto area = control(L"EDIT", L"", 4, ES_MULTILINE | ES_WANTRETURN);
    ASSERT_TRUE(parent.addChild(*area, 10, 10, 100, 60));
    area->focus();
    type(*area, L"ab");
    // Here the press itself inserts the line break, and the focus stays in the field, unlike in
    // the single-line case above.
    postMessage(area->handle(), WM_KEYDOWN, VK_RETURN, 0);
    pump();
    type(*area, L"c");
    EXPECT_EQ(area->getText(64), L"ab\nc");
    EXPECT_TRUE(area->hasFocus());
}

TEST_F(ControlTest, ATextAreaWrapsAtBlanksUnlessItScrollsSideways) {
    const std::wstring text = L"down the river past the falls";
    auto wrapped = control(L"EDIT", text, 4, ES_MULTILINE | ES_WANTRETURN);
    // Both fields have the same text and size. The horizontal scroll style is the only difference
    // in how they lay out the text.
    auto wide = control(L"EDIT", text, 5, ES_MULTILINE | ES_WANTRETURN | WS_HSCROLL);
    ASSERT_TRUE(parent.addChild(*wrapped, 10, 10, 90, 80));
    ASSERT_TRUE(parent.addChild(*wide, 120, 10, 90, 80));
    pump();
    int step = wrapped->windowDrawingContext()->fontMetrics().height;
    Bitmap& screen = host().screenBitmap();
    // Ink in the band of the second line of each field.
    auto inkedOnLine = [&](int left, int line) {
        int inked = 0;
        for (int y = 10 + 2 + line * step; y < 10 + 2 + (line + 1) * step; ++y) {
            for (int x = left + 2; x < left + 88; ++x) {
                // White reads back as 0xF8FCF8, because a 16-bit screen keeps 5, 6 and 5 bits of
                // the colours. Everything else counts as ink.
                inked += screen.getPixel(x, y) != 0xF8FCF8u ? 1 : 0;
            }
        }
        return inked;
    };
    EXPECT_GT(inkedOnLine(10, 0), 0);
    EXPECT_GT(inkedOnLine(10, 1), 0);
    EXPECT_GT(inkedOnLine(120, 0), 0);
    // The unwrapped text stays on its first line and runs out of the field, so the second band is
    // empty.
    EXPECT_EQ(inkedOnLine(120, 1), 0);
}

TEST_F(ControlTest, AButtonReportsAClickOnlyWhenReleasedOverIt) {
    auto button = control(L"BUTTON", L"Go", 21);
    ASSERT_TRUE(parent.addChild(*button, 10, 10, 60, 20));
    tap(*button, 30, 10);
    ASSERT_EQ(commands.entries.size(), 1u);
    EXPECT_EQ(commands.entries[0], (std::pair<int, int>{BN_CLICKED, 21}));
    postMessage(button->handle(), WM_LBUTTONDOWN, MK_LBUTTON, makePosition(30, 10));
    // x = 100 is beyond the button's width of 60. The message still goes to the button, which has
    // to compare the position with its own size.
    postMessage(button->handle(), WM_LBUTTONUP, 0, makePosition(100, 10));
    pump();
    EXPECT_EQ(commands.entries.size(), 1u);
}

TEST_F(ControlTest, ListAndComboBoxesChooseItems) {
    auto list = control(L"LISTBOX", L"", 31, LBS_NOTIFY);
    ASSERT_TRUE(parent.addChild(*list, 10, 10, 100, 100));
    for (const wchar_t* name : {L"Canyon", L"Delta", L"Glacier"}) {
        list->addItem(name);
    }
    int row = list->windowDrawingContext()->fontMetrics().height;
    // Skips 1 pixel of border and the first row, then aims at the middle of the second: with a row
    // of 12 that is 1 + 12 + 6 = 19.
    tap(*list, 20, 1 + row + row / 2);
    EXPECT_EQ(list->selectedItem(), 1);
    EXPECT_EQ(list->item(1), L"Delta");
    ASSERT_EQ(commands.entries.size(), 1u);
    EXPECT_EQ(commands.entries[0], (std::pair<int, int>{LBN_SELCHANGE, 31}));
    tap(*list, 20, 95); // below the last item
    EXPECT_EQ(list->selectedItem(), 1);

    auto combo = control(L"COMBOBOX", L"", 32, CBS_DROPDOWNLIST);
    // Covers the rows from 145 on, just where the combo box will drop its list.
    auto below = control(L"STATIC", L"below", 33);
    ASSERT_TRUE(parent.addChild(*combo, 10, 120, 100, 20));
    ASSERT_TRUE(parent.addChild(*below, 10, 145, 100, 20));
    combo->addItem(L"one");
    combo->addItem(L"two");
    // The first tap drops the list over what lies below; a tap on an entry chooses it.
    tap(*combo, 5, 5);
    // The window itself grows: 20 for the field, one row for each of the two entries and 2 pixels
    // more.
    EXPECT_EQ(combo->screenRect().height(), 22 + 2 * row);
    // Dropping moves the combo box to the end of the children, which is the top of the stack. It
    // was added before the label and would otherwise lie under it.
    EXPECT_EQ(parent.children().back(), combo.get());
    // This position is in screen coordinates, hence the extra 120. With a row of 12 it is y = 159,
    // which lies on the label as well.
    EXPECT_EQ(WindowSystem::get().windowAt(20, 120 + 21 + row + row / 2), combo.get());
    // Earlier taps may have raised other notifications, so the choice is measured against the
    // count at this moment.
    size_t before = commands.entries.size();
    tap(*combo, 20, 21 + row + row / 2);
    EXPECT_EQ(combo->selectedItem(), 1);
    EXPECT_EQ(combo->screenRect().height(), 20);
    ASSERT_EQ(commands.entries.size(), before + 1);
    EXPECT_EQ(commands.entries.back(), (std::pair<int, int>{CBN_SELCHANGE, 32}));
    // Dropped again and folded by a tap on its field: nothing changes.
    tap(*combo, 5, 5);
    tap(*combo, 5, 5);
    EXPECT_EQ(combo->selectedItem(), 1);
    EXPECT_EQ(combo->screenRect().height(), 20);
    EXPECT_EQ(commands.entries.size(), before + 1);
    // The folded list has given the area back, so the label is found again.
    EXPECT_EQ(WindowSystem::get().windowAt(20, 150), below.get());
}

TEST_F(ControlTest, ControlsAreDrawnWhiteWithADarkBorder) {
    // Fills the surroundings with the white background first, which the check just left of the
    // field needs.
    parent.redraw(true, nullptr);
    auto field = control(L"EDIT", L"", 5);
    auto button = control(L"BUTTON", L"", 6);
    ASSERT_TRUE(parent.addChild(*field, 20, 30, 80, 20));
    ASSERT_TRUE(parent.addChild(*button, 20, 60, 80, 20));
    pump();
    Bitmap& screen = host().screenBitmap();
    // The last pixel lies one short of position plus size: 20 + 80 - 1 = 99 and 30 + 20 - 1 = 49.
    // The fifth point is on the button's top edge.
    for (Point p : {Point{20, 30}, Point{99, 30}, Point{20, 49}, Point{99, 49}, Point{50, 60}}) {
        EXPECT_EQ(screen.getPixel(p.x, p.y), 0x404040u) << p.x << "," << p.y;
    }
    EXPECT_EQ(screen.getPixel(50, 40), 0xF8FCF8u);
    EXPECT_EQ(screen.getPixel(50, 70), 0xF8FCF8u);
    EXPECT_EQ(screen.getPixel(19, 30), 0xF8FCF8u);
    // A pressed button shows inverted.
    postMessage(button->handle(), WM_LBUTTONDOWN, MK_LBUTTON, makePosition(10, 10));
    pump();
    // Only the press was posted, so the button is still held down and its white face reads black.
    EXPECT_EQ(screen.getPixel(50, 70), 0x000000u);
}

TEST_F(ControlTest, APresentedPictureLeavesTheControlsOnItShowing) {
    // A buffered window whose back buffer covers its whole rectangle in red.
    struct Picture : testing::RecordingWindow {
        Picture() : RecordingWindow(L"picture", 0, true) { setStyle(WS_CHILD | WS_VISIBLE); }
        // Fills the area under the field too, so the field shows afterwards only if present()
        // paints the children once more.
        void presentBackBuffer(const Rect*) override {
            windowDrawingContext()->fillRect(Rect{0, 0, clientWidth(), clientHeight()},
                                             createSolidBrush(0xFF0000));
        }
    } canvas;
    ASSERT_TRUE(parent.addChild(canvas, 0, 0, 240, 320));
    auto field = control(L"EDIT", L"", 5);
    ASSERT_TRUE(canvas.addChild(*field, 20, 30, 80, 20));
    canvas.present(nullptr);
    Bitmap& screen = host().screenBitmap();
    EXPECT_EQ(screen.getPixel(10, 10), 0xF80000u);
    EXPECT_EQ(screen.getPixel(50, 40), 0xF8FCF8u);
    // A hidden child is not painted again, so the red of the picture stays visible in its place.
    field->show(false);
    canvas.present(nullptr);
    EXPECT_EQ(screen.getPixel(50, 40), 0xF80000u);
}

TEST_F(ControlTest, ALabelShowsItsTextInsideItsRectangle) {
    auto label = control(L"STATIC", L"Name", 8);
    parent.setBackgroundColour(0xFFFFFF);
    ASSERT_TRUE(parent.addChild(*label, 40, 40, 60, 20));
    pump();
    Bitmap& screen = host().screenBitmap();
    int inked = 0;
    for (int y = 40; y < 60; ++y) {
        for (int x = 40; x < 100; ++x) {
            inked += screen.getPixel(x, y) != 0xF8FCF8u ? 1 : 0;
        }
    }
    // A stray pixel or two would not do: more than 20 have to differ from the background before
    // the text counts as drawn.
    EXPECT_GT(inked, 20);
    // The row right above the label has to stay white over the whole screen width, so no ink leaks
    // out at the top.
    for (int x = 0; x < 240; ++x) {
        EXPECT_EQ(screen.getPixel(x, 39), 0xF8FCF8u);
    }
}

} // namespace
} // namespace qn
