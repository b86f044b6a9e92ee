/*
 * Drives a canvas with mouse and key messages, as a window would, and checks what its GUI sprites,
 * stylus pad and key state make of them. The fixture loads a page from a template for each test;
 * tap() goes through down() and up() into onMouse, which changes sprites, the template's
 * properties and, for persistent boxes, the file on disk. A press on a GUI sprite never starts the
 * stylus pad; a press elsewhere does if the pad is enabled, and its arrow bits join the keyboard's
 * in one key state. The last tests exercise the pad's drawing and the type names without a canvas.
 */
#include "engine/gui/gui_reactions.h"
#include "engine/input/stylus_pad.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine_test_support.h"
#include "platform/draw/drawing_context.h"

#include <gtest/gtest.h>

namespace qn::test {
namespace {

class GuiTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        makeCanvas();
        write("page.properties", fixture("gui_page.properties"));
        ASSERT_TRUE(canvas().loadTemplate(folder(), L"page.properties", true));
    }
    // The cast is unchecked: ask only for names that are sprites, and ask again after a replacing
    // template load, which builds new nodes.
    Sprite* sprite(const wchar_t* name) { return static_cast<Sprite*>(canvas().findNode(name)); }
    void tap(int x, int y) {
        down(x, y);
        up(x, y);
    }
    // The canvas gets each stylus event twice, with the last argument 0 and then 1, and up() does
    // the same; a test that needs only one of the passes calls onMouse itself.
    void down(int x, int y) {
        canvas().onMouse(WM_LBUTTONDOWN, MK_LBUTTON, x, y, 0);
        canvas().onMouse(WM_LBUTTONDOWN, MK_LBUTTON, x, y, 1);
    }
    void up(int x, int y) {
        canvas().onMouse(WM_LBUTTONUP, 0, x, y, 0);
        canvas().onMouse(WM_LBUTTONUP, 0, x, y, 1);
    }
    // -99 stands for a missing entry, so it cannot be mistaken for the statuses 0, 1 and 2 in use.
    int status(const wchar_t* key) { return canvas().getProperties().getInt(key, L"status", -99); }
};

TEST_F(GuiTest, GroupedCheckboxActsLikeARadioButton) {
    tap(25, 5); // a1
    EXPECT_EQ(sprite(L"a0")->status, 0);
    EXPECT_EQ(sprite(L"a1")->status, 1);
    EXPECT_EQ(sprite(L"b0")->status, 1); // another group is independent
    EXPECT_EQ(canvas().getSelectedIndex(L"grpA"), 1);
    EXPECT_EQ(status(L"a0"), 0);
    EXPECT_EQ(status(L"a1"), 1);
    // Tapping the checked one again keeps it checked and rewrites the selection.
    canvas().getProperties().setItem(L"grpA", L"selected", L"5");
    tap(25, 5);
    EXPECT_EQ(sprite(L"a1")->status, 1);
    EXPECT_EQ(canvas().getSelectedIndex(L"grpA"), 1);
}

TEST_F(GuiTest, PersistentCheckboxSavesTheTemplate) {
    tap(25, 5);
    std::string saved = read("page.properties");
    EXPECT_NE(saved.find("status:1"), std::string::npos);
    EXPECT_NE(saved.find("selected:1"), std::string::npos);
    // Reloading restores the saved state.
    ASSERT_TRUE(canvas().loadTemplate(folder(), L"page.properties", true));
    EXPECT_EQ(sprite(L"a1")->status, 1);
    EXPECT_EQ(sprite(L"a0")->status, 0);
}

TEST_F(GuiTest, GroupMembersInOtherScenesAreLeftAlone) {
    // The second scene is hidden so that the page stays the top visible one and receives the tap.
    // far shares the group name and is checked, yet only boxes in the tapped box's own scene are
    // cleared.
    write("more.properties", "other=type:SceneSprite, visible:0\n"
                             "far=type:Sprite, container:other, GUIType:checkbox, group:grpA, "
                             "status:1, width:1, height:1\n");
    ASSERT_TRUE(canvas().loadTemplate(folder(), L"more.properties", false));
    tap(25, 5);
    EXPECT_EQ(sprite(L"far")->status, 1);
    EXPECT_EQ(sprite(L"a0")->status, 0);
    EXPECT_EQ(canvas().getSelectedIndex(L"grpA"), 1);
}

TEST_F(GuiTest, MissingGroupEntryShowsTheMessageButStillChecks) {
    // b0 is already checked when the page loads, so this tap takes the path of a box tapped again:
    // it stays checked, in the sprite and in the properties.
    std::string messages = capturedMessages([&] { tap(45, 5); });
    EXPECT_NE(messages.find("Error: The property \"grpName=GUIType:checkboxGroup, selected:0\" "
                            "need to be added into template."),
              std::string::npos);
    EXPECT_EQ(sprite(L"b0")->status, 1);
    EXPECT_EQ(status(L"b0"), 1);
}

TEST_F(GuiTest, LoneCheckboxToggles) {
    tap(65, 5); // status 2 from the template becomes 1
    EXPECT_EQ(sprite(L"lone")->status, 1);
    tap(65, 5);
    EXPECT_EQ(sprite(L"lone")->status, 0);
    EXPECT_EQ(status(L"lone"), 0);
}

TEST_F(GuiTest, ButtonReportsAtStylusUpWhereverItIsLifted) {
    down(5, 25);
    EXPECT_EQ(sprite(L"btn")->status, 1);
    EXPECT_EQ(canvas().getPressedComponent(), sprite(L"btn"));
    up(200, 300);
    // The pressed component outlives the release, which is how a click can be read afterwards;
    // only the look, status 0, goes back.
    EXPECT_EQ(canvas().getPressedComponent(), sprite(L"btn"));
    EXPECT_EQ(sprite(L"btn")->status, 0);
}

TEST_F(GuiTest, HitTestEdgesAndPlainSprites) {
    down(10, 30); // bottom-right corner, edges included
    EXPECT_EQ(canvas().getPressedComponent(), sprite(L"btn"));
    up(10, 30);
    down(11, 30);
    EXPECT_EQ(canvas().getPressedComponent(), nullptr);
    up(11, 30);
    down(10, 60); // a sprite without GUI type is never pressed
    EXPECT_EQ(canvas().getPressedComponent(), nullptr);
}

TEST_F(GuiTest, OnlyTheTopVisibleSpriteSceneIsAsked) {
    write("top.properties", "top=type:SceneSprite\n"
                            "cover=type:Sprite, container:top, GUIType:button, x:200, y:200, "
                            "width:5, height:5\n");
    ASSERT_TRUE(canvas().loadTemplate(folder(), L"top.properties", false));
    // cover lies far from this point, but its scene is on top, so the press ends there and is not
    // passed down to btn.
    down(5, 25);
    EXPECT_EQ(canvas().getPressedComponent(), nullptr);
    up(5, 25);
    canvas().findScene(L"top")->visible = false;
    down(5, 25);
    EXPECT_EQ(canvas().getPressedComponent(), sprite(L"btn"));
}

TEST_F(GuiTest, TiplinkShowsItsNodeWhilePressed) {
    down(25, 25);
    EXPECT_TRUE(sprite(L"hint")->visible);
    EXPECT_EQ(sprite(L"tip")->status, 1);
    up(25, 25);
    EXPECT_FALSE(sprite(L"hint")->visible);
    EXPECT_EQ(sprite(L"tip")->status, 0);
}

TEST_F(GuiTest, HyperlinkReloadsItsTarget) {
    // The move is a marker: x is back at 0 only if the link really loaded the page anew. That load
    // removes the old sprites, so the pressed component is cleared, and btn is looked up again by
    // name.
    sprite(L"btn")->x = 150;
    ASSERT_EQ(canvas().templatesLoaded, 1);
    tap(65, 25);
    EXPECT_EQ(canvas().templatesLoaded, 2);
    EXPECT_EQ(canvas().templatesReplacing, 2);
    EXPECT_EQ(sprite(L"btn")->x, 0); // back to its template state
    EXPECT_EQ(canvas().getPressedComponent(), nullptr);
}

TEST_F(GuiTest, CursorFollowsWhatIsUnderTheStylus) {
    struct Case {
        int x, y, shape;
    } cases[] = {{45, 25, 1}, {5, 25, 2}, {65, 25, 2}, {5, 60, 0}, {200, 200, 0}};
    for (const Case& c : cases) {
        canvas().onMouse(WM_MOUSEMOVE, 0, c.x, c.y, 0);
        EXPECT_EQ(canvas().cursorShape(), c.shape) << c.x << "," << c.y;
    }
    down(5, 25);
    canvas().onMouse(WM_MOUSEMOVE, MK_LBUTTON, 45, 25, 0);
    EXPECT_EQ(canvas().getPressedComponent(), sprite(L"btn")); // hovering keeps the press
}

TEST_F(GuiTest, StylusPadTurnsADragIntoArrowBits) {
    // Radius 8 and mode 2, which allows diagonals. Screen y grows downward, so a move from 150 to
    // 130 is up.
    canvas().enableStylusPad(1, 8, 2);
    down(150, 150); // no GUI sprite there: the pad starts
    ASSERT_TRUE(canvas().stylusPad()->active);
    canvas().onMouse(WM_MOUSEMOVE, MK_LBUTTON, 150, 130, 0);
    EXPECT_EQ(canvas().getKeyState(), KEY_UP);
    canvas().onMouse(WM_MOUSEMOVE, MK_LBUTTON, 170, 130, 0);
    EXPECT_EQ(canvas().getKeyState(), KEY_UP | KEY_RIGHT);
    canvas().onMouse(WM_MOUSEMOVE, MK_LBUTTON, 153, 152, 0); // back inside the radius
    EXPECT_EQ(canvas().getKeyState(), 0u);
    canvas().onMouse(WM_MOUSEMOVE, MK_LBUTTON, 130, 150, 0);
    EXPECT_EQ(canvas().getKeyState(), KEY_LEFT);
    up(130, 150);
    EXPECT_FALSE(canvas().stylusPad()->active);
    EXPECT_EQ(canvas().getKeyState(), 0u);
    // Out of the radius, back inside and lifted there: no key is left held.
    down(150, 150);
    canvas().onMouse(WM_MOUSEMOVE, MK_LBUTTON, 175, 150, 0);
    EXPECT_EQ(canvas().getKeyState(), KEY_RIGHT);
    canvas().onMouse(WM_MOUSEMOVE, MK_LBUTTON, 151, 150, 0);
    up(151, 150);
    EXPECT_EQ(canvas().getKeyState(), 0u);
    // A key held on the keyboard is not the pad's to release.
    canvas().onKey(WM_KEYDOWN, 0x0D);
    down(150, 150);
    canvas().onMouse(WM_MOUSEMOVE, MK_LBUTTON, 150, 170, 0);
    EXPECT_EQ(canvas().getKeyState(), KEY_DOWN | KEY_ACTION);
    canvas().onMouse(WM_MOUSEMOVE, MK_LBUTTON, 150, 152, 0);
    up(150, 152);
    EXPECT_EQ(canvas().getKeyState(), KEY_ACTION);
    canvas().onKey(WM_KEYUP, 0x0D);
    // A press on a GUI sprite never starts the pad.
    down(5, 25);
    EXPECT_FALSE(canvas().stylusPad()->active);
}

TEST_F(GuiTest, StylusPadDirectionsNearTheirBoundaries) {
    // Drags just either side of each line between an axis and a diagonal (the axis wins while
    // the drag's slope is below about 0.414), and exact diagonals in four-direction mode, where
    // a tie goes to the lower-numbered direction: right, up, left, down.
    constexpr uint32_t UP = KEY_UP, DOWN = KEY_DOWN, LEFT = KEY_LEFT, RIGHT = KEY_RIGHT;
    struct Case {
        int mode, dx, dy;
        uint32_t bits;
    };
    // The limit is tan 22.5 degrees, about 0.41421: 29 / 70 = 0.41429 is just past it and gives a
    // diagonal, 12 / 29 = 0.41379 stays on the axis. The radius is measured per axis, not along
    // the drag: (8, 0) counts, but (7, -7), about 9.9 long, sets nothing.
    const Case cases[] = {
        {2, 70, -29, UP | RIGHT},  {2, 29, -12, RIGHT},      {2, 70, 29, DOWN | RIGHT},
        {2, 29, 12, RIGHT},        {2, -70, -29, UP | LEFT}, {2, -29, -12, LEFT},
        {2, -70, 29, DOWN | LEFT}, {2, -29, 12, LEFT},       {2, 29, -70, UP | RIGHT},
        {2, 12, -29, UP},          {2, -29, -70, UP | LEFT}, {2, -12, -29, UP},
        {2, 29, 70, DOWN | RIGHT}, {2, 12, 29, DOWN},        {2, -29, 70, DOWN | LEFT},
        {2, -12, 29, DOWN},        {1, 20, -20, RIGHT},      {1, -20, -20, UP},
        {1, -20, 20, LEFT},        {1, 20, 20, RIGHT},       {1, 70, -29, RIGHT},
        {1, 8, 0, RIGHT},          {1, 0, -8, UP},           {1, 7, -7, 0},
    };
    for (const Case& c : cases) {
        canvas().enableStylusPad(1, 8, c.mode);
        down(150, 150);
        canvas().onMouse(WM_MOUSEMOVE, MK_LBUTTON, 150 + c.dx, 150 + c.dy, 0);
        EXPECT_EQ(canvas().getKeyState(), c.bits)
            << "mode " << c.mode << ", drag " << c.dx << ", " << c.dy;
        up(150 + c.dx, 150 + c.dy);
        canvas().disableStylusPad();
    }
}

TEST_F(GuiTest, StylusPadWithoutDirectionsSetsNoArrows) {
    canvas().enableStylusPad(1, 8, 0);
    down(150, 150);
    ASSERT_TRUE(canvas().stylusPad()->active);
    for (const auto& to : {std::pair{150, 120}, {180, 150}, {120, 180}}) {
        canvas().onMouse(WM_MOUSEMOVE, MK_LBUTTON, to.first, to.second, 0);
        EXPECT_EQ(canvas().getKeyState(), 0u) << to.first << "," << to.second;
    }
    up(120, 180);
    EXPECT_EQ(canvas().getKeyState(), 0u);
}

TEST_F(GuiTest, KeysSetBitsAndTheLastRelease) {
    canvas().onKey(WM_KEYDOWN, 0x26);
    canvas().onKey(WM_KEYDOWN, 0x0D);
    EXPECT_EQ(canvas().getKeyState(), KEY_UP | KEY_ACTION);
    canvas().onKey(WM_KEYUP, 0x26);
    EXPECT_EQ(canvas().getKeyState(), KEY_ACTION);
    EXPECT_EQ(canvas().takeLastKeyUp(), 0x26);
    EXPECT_EQ(canvas().takeLastKeyUp(), 0);
    canvas().onKey(WM_KEYUP, 0x41); // not in the table, still recorded
    EXPECT_EQ(canvas().takeLastKeyUp(), 0x41);
}

TEST_F(GuiTest, RotatedKeysAndStylus) {
    canvas().setRotateKeys(true);
    canvas().setOrientation(1);
    // The turn is applied to press and release alike. If only the press were turned, KEY_UP would
    // stay held and the last release would read 0x25.
    canvas().onKey(WM_KEYDOWN, 0x25); // left becomes up
    EXPECT_EQ(canvas().getKeyState(), KEY_UP);
    canvas().onKey(WM_KEYUP, 0x25);
    EXPECT_EQ(canvas().takeLastKeyUp(), 0x26);
    // Logical width is the window's height now: window (25, 5) is logical (320 - 5, 25).
    ASSERT_NE(canvas().backBufferBitmap(), nullptr);
    EXPECT_EQ(canvas().backBufferBitmap()->width, 320);
    // Window (y = x_logical) mapping: logical (5, 25) comes from window (25, 315).
    down(25, 315);
    EXPECT_EQ(canvas().getPressedComponent(), sprite(L"btn"));
}

// The pad shows a circle around the start, one around the current point snapped onto its
// direction, and the line between them, all inverted; drawn twice, the picture is back.
TEST(StylusPadDrawing, CirclesAtTheStartAndTheSnappedPoint) {
    struct Case {
        int dx, dy;             // the drag
        int snappedX, snappedY; // where the current point is drawn, from the start
    };
    // An axis direction drops the smaller part: (24, 3) becomes (24, 0). A diagonal gives both
    // parts one size, taken from x, so (30, -26) becomes (30, -30) and (-26, -30) becomes (-26,
    // -26); down and left takes it from y instead, (-30, 26) becoming (-26, 26).
    const Case cases[] = {
        {24, 3, 24, 0},     {2, -20, 0, -20},     {-22, 4, -22, 0},   {-3, 21, 0, 21},
        {30, -26, 30, -30}, {-26, -30, -26, -26}, {-30, 26, -26, 26}, {30, 26, 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        auto drawn = createBitmapOfDepth(96, 96, 32);
        auto expected = createBitmapOfDepth(96, 96, 32);
        for (Bitmap* b : {drawn.get(), expected.get()}) {
            drawRect(*b, 0x204060, -1, -1, -1, -1, true);
        }
        StylusPad pad(nullptr, 1, 8, 2);
        pad.begin(48, 48);
        pad.moveTo(48 + c.dx, 48 + c.dy);
        pad.draw(*drawn);

        // The expected picture is built from the plain drawing calls. The brush must be hollow, or
        // the insides of the circles would be inverted too, and each shape must be drawn exactly
        // once, since a second pass over a pixel turns it back.
        DrawingContext& dc = expected->drawingContext();
        dc.setDrawMode(DrawMode::Invert);
        dc.selectPen(createPen(PenStyle::Solid, 1, 0xFFFFFF));
        dc.selectBrush(stockBrush(StockObject::HollowBrush));
        const int cx = 48 + c.snappedX, cy = 48 + c.snappedY;
        dc.ellipse(40, 40, 56, 56);
        dc.ellipse(cx - 8, cy - 8, cx + 8, cy + 8);
        dc.drawLine(48, 48, cx, cy);
        int changed = 0;
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 96; ++x) {
                changed += drawn->getPixel(x, y) != 0x204060u ? 1 : 0;
                ASSERT_EQ(drawn->getPixel(x, y), expected->getPixel(x, y)) << x << ", " << y;
            }
        }
        // Equal pictures alone would also pass if neither showed anything; the count proves that
        // lines were drawn.
        EXPECT_GT(changed, 60);
        // Inverting the same pixels again restores the fill, so the pad can be wiped without
        // saving what lay under it.
        pad.draw(*drawn);
        for (int y = 0; y < 96; ++y) {
            for (int x = 0; x < 96; ++x) {
                ASSERT_EQ(drawn->getPixel(x, y), 0x204060u) << x << ", " << y;
            }
        }
    }
}

TEST(GuiTypes, NamesInAnyCase) {
    EXPECT_EQ(guiTypeOf(L"Button"), GUI_BUTTON);
    EXPECT_EQ(guiTypeOf(L"CHECKBOX"), GUI_CHECKBOX);
    EXPECT_EQ(guiTypeOf(L"HyperLink"), GUI_HYPERLINK);
    EXPECT_EQ(guiTypeOf(L"tipLink"), GUI_TIPLINK);
    EXPECT_EQ(guiTypeOf(L"editBox"), GUI_EDITBOX);
    // The whole name must match: checkboxGroup begins like checkbox but marks the entry that holds
    // a group's selection, not a sprite.
    EXPECT_EQ(guiTypeOf(L"checkboxGroup"), GUI_NONE);
    EXPECT_EQ(guiTypeOf(L""), GUI_NONE);
}

} // namespace
} // namespace qn::test
