// The platform's own controls (button, edit field, combo box, list box, label), drawn in the
// handheld's plain look: white field, 1-pixel dark border, the system font.
#include "platform/core/letter_case.h"
#include "platform/draw/drawing_context.h"
#include "platform/draw/text_lines.h"
#include "platform/host/host.h"
#include "platform/window/window_system.h"

#include <algorithm>
#include <array>

namespace qn {

namespace {

// Runs the behaviour of the built-in controls as a window procedure. For each message
// controlProcedure builds a short-lived ControlAccess from the window and the kind its class name
// gives, and handle dispatches on that. Lasting state (text, caret, items, selection, the pressed
// flag) lives in the Window, so nothing may be kept in ControlAccess between messages. Input
// handlers change that state first, then repaint, then report to the parent with WM_COMMAND.
// editProcedure sits in front of another procedure and takes only the release of Return for
// itself.
constexpr std::uint32_t BORDER_COLOUR = 0x404040;
constexpr int EDIT_MARGIN = 2;

enum class ControlKind { Button, Edit, ComboBox, ListBox, Static, None };

// Compares the upper-cased name, so "Edit" and "EDIT" give the same kind. A name that matches none
// of the five gives None, which is how isControlClass tells ordinary windows apart.
ControlKind kindOf(const std::wstring& className) {
    std::wstring name = asciiUppered(className);
    if (name == L"BUTTON") {
        return ControlKind::Button;
    }
    if (name == L"EDIT") {
        return ControlKind::Edit;
    }
    if (name == L"COMBOBOX") {
        return ControlKind::ComboBox;
    }
    if (name == L"LISTBOX") {
        return ControlKind::ListBox;
    }
    if (name == L"STATIC") {
        return ControlKind::Static;
    }
    return ControlKind::None;
}

// Picks the message by which the parent is asked for colours. A combo box shares the list box
// message, and labels take the default.
unsigned colourMessageOf(ControlKind kind) {
    switch (kind) {
    case ControlKind::Edit:
        return WM_CTLCOLOREDIT;
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
        return WM_CTLCOLORLISTBOX;
    case ControlKind::Button:
        return WM_CTLCOLORBTN;
    default:
        return WM_CTLCOLORSTATIC;
    }
}

} // namespace

bool isControlClass(const std::wstring& className) {
    return kindOf(className) != ControlKind::None;
}

// Everything the controls do reaches into the window's own state; a friend of Window.
struct ControlAccess {
    // Held by reference for the length of one message; the window must outlive the call.
    Window& w;
    ControlKind kind;

    int width() const { return w.placement.width(); }
    int height() const { return w.placement.height(); }
    bool multiLine() const { return (w.windowStyle & ES_MULTILINE) != 0; }

    // Packs the notification code into the high and the control id into the low 16 bits of wParam:
    // EN_CHANGE (0x300) from control 5 arrives as 0x03000005, with the control's handle in lParam.
    // The message is handled before this returns, so callers make it their last step, once state
    // and picture are up to date. A control without a parent reports nothing.
    void notifyParent(int code) {
        if (w.parentWindow != 0) {
            sendMessage(w.parentWindow, WM_COMMAND,
                        (static_cast<std::uintptr_t>(code & 0xFFFF) << 16) |
                            static_cast<std::uintptr_t>(w.controlIdentifier & 0xFFFF),
                        static_cast<std::intptr_t>(w.windowHandle));
        }
    }

    // Measures the font currently selected in the context, so painting and hit testing agree on
    // rows only while the same font is selected. The minimum of 1 keeps the divisions by it
    // defined.
    int lineHeight(DrawingContext& dc) const { return std::max(1, dc.fontMetrics().height); }

    void paint() {
        DrawingContext* dc = w.windowContext.get();
        if (dc == nullptr) {
            return;
        }
        // Black on white are the defaults. They are set before the parent is asked, because the
        // parent answers by changing the colours of this same context; the return value of the
        // message is not used.
        dc->setTextColour(0x000000);
        dc->setBackgroundColour(0xFFFFFF);
        if (w.parentWindow != 0) {
            sendMessage(w.parentWindow, colourMessageOf(kind), reinterpret_cast<std::uintptr_t>(dc),
                        static_cast<std::intptr_t>(w.windowHandle));
        }
        // Read back only after the parent had its turn. Font, background mode and draw mode are
        // set after it too, so whatever the parent did to those does not carry into the control's
        // picture.
        std::uint32_t ink = dc->textColour();
        std::uint32_t field = dc->backgroundColour();
        dc->selectFont(w.font());
        dc->setBackgroundMode(BackgroundMode::Transparent);
        dc->setDrawMode(DrawMode::CopyPen);
        Rect box{0, 0, width(), height()};
        // A held button swaps ink and field. The kind is tested as well because the same flag
        // means a dropped list on a combo box.
        bool inverted = kind == ControlKind::Button && w.pressed;
        dc->fillRect(box, createSolidBrush(inverted ? ink : field));
        dc->setTextColour(inverted ? field : ink);
        switch (kind) {
        case ControlKind::Button:
            dc->drawTextInRect(box, w.text, TEXT_CENTRE | TEXT_VCENTRE | TEXT_SINGLE_LINE);
            break;
        case ControlKind::Static:
            dc->drawTextInRect(box, w.text, TEXT_LEFT | TEXT_WORD_WRAP);
            break;
        case ControlKind::Edit:
            paintEdit(*dc, ink);
            break;
        case ControlKind::ComboBox:
            paintComboBox(*dc, ink, field);
            break;
        case ControlKind::ListBox:
            paintListBox(*dc, ink, field);
            break;
        case ControlKind::None:
            break;
        }
        // The frame is drawn last so that text or rows reaching the edge cannot cover it, and with
        // a hollow brush so that it does not fill over them. Labels have no frame.
        if (kind != ControlKind::Static) {
            dc->selectPen(createPen(PenStyle::Solid, 1, BORDER_COLOUR));
            dc->selectBrush(stockBrush(StockObject::HollowBrush));
            dc->rectangle(0, 0, width(), height());
        }
    }

    // Draws the text and, with the focus, a one-pixel caret line. No scroll position is stored:
    // each paint works it out again from the caret, so moving the caret is enough to scroll the
    // field.
    void paintEdit(DrawingContext& dc, std::uint32_t ink) {
        int step = lineHeight(dc);
        int inner = width() - 2 * EDIT_MARGIN;
        int caret = std::clamp(w.caretPosition, 0, static_cast<int>(w.text.size()));
        int caretX = 0;
        int caretTop = (height() - step) / 2;
        if (multiLine()) {
            // Lines break at line feeds and, unless the field scrolls sideways, at blanks; the
            // view scrolls down so that the caret's line stays in it.
            bool wrap = (w.windowStyle & WS_HSCROLL) == 0;
            std::vector<TextLine> lines =
                breakTextLines(w.text, wrap, inner,
                               [&](std::wstring_view piece) { return dc.textExtent(piece).width; });
            // Keeps lines[caretLine] valid when the breaking yields no line, so that an empty
            // field still has a place for its caret.
            if (lines.empty()) {
                lines.push_back(TextLine{});
            }
            size_t caretLine = 0;
            for (size_t i = 0; i < lines.size(); ++i) {
                // The last line starting at or before the caret wins, so a caret exactly on a
                // line's start shows there and not at the end of the line above.
                if (lines[i].start <= static_cast<size_t>(caret)) {
                    caretLine = i;
                }
            }
            const TextLine& at = lines[caretLine];
            // The caret can stand past the characters a line draws; it is then held at the line's
            // end.
            size_t into = std::min(static_cast<size_t>(caret) - at.start, at.length);
            caretX = dc.textExtent(std::wstring_view(w.text).substr(at.start, into)).width;
            int rows = std::max(1, (height() - 2 * EDIT_MARGIN) / step);
            size_t first = caretLine + 1 > static_cast<size_t>(rows) ? caretLine + 1 - rows : 0;
            for (size_t i = first; i < lines.size(); ++i) {
                int y = EDIT_MARGIN + static_cast<int>(i - first) * step;
                if (y >= height() - EDIT_MARGIN) {
                    break;
                }
                dc.drawText(EDIT_MARGIN, y,
                            std::wstring_view(w.text).substr(lines[i].start, lines[i].length));
            }
            caretTop = EDIT_MARGIN + static_cast<int>(caretLine - first) * step;
        } else {
            // The text scrolls left so that the caret stays in the field.
            caretX = dc.textExtent(std::wstring_view(w.text).substr(0, caret)).width;
            // With width 100, inner is 96; a caret 120 pixels into the text gives a shift of 25.
            // The text then starts at x = -23 and the caret lands at 2 + 95 = 97, the last column
            // before the right margin.
            int shift = std::max(0, caretX - inner + 1);
            dc.drawText(EDIT_MARGIN - shift, caretTop, w.text);
            caretX -= shift;
        }
        if (w.hasFocus()) {
            dc.selectPen(createPen(PenStyle::Solid, 1, ink));
            dc.drawLine(EDIT_MARGIN + caretX, caretTop, EDIT_MARGIN + caretX, caretTop + step);
        }
    }

    // While the list is dropped the control's height includes the list, so the field part must
    // come from the height saved by dropList. Meant for combo boxes, where pressed means dropped.
    int fieldHeight() const { return w.pressed ? w.closedHeight : height(); }

    void paintComboBox(DrawingContext& dc, std::uint32_t ink, std::uint32_t field) {
        int box = fieldHeight();
        // The drop-down button is as wide as the field is high, but at most half the control's
        // width, so that narrow boxes keep room for text.
        int button = std::min(box, width() / 2);
        dc.drawTextInRect(Rect{EDIT_MARGIN, 0, width() - button, box}, w.item(w.selection),
                          TEXT_LEFT | TEXT_VCENTRE | TEXT_SINGLE_LINE);
        dc.selectPen(createPen(PenStyle::Solid, 1, BORDER_COLOUR));
        dc.drawLine(width() - button, 0, width() - button, box);
        // A small downward triangle on the drop-down button.
        int cx = width() - button / 2;
        int cy = box / 2;
        int r = std::max(2, button / 5);
        dc.selectPen(createPen(PenStyle::Solid, 1, ink));
        // Each row starts one pixel further right and ends one further left. For a button 20 wide
        // r is 4: the top row runs from cx - 4 to cx + 5, the last from cx to cx + 1.
        for (int row = 0; row <= r; ++row) {
            dc.drawLine(cx - r + row, cy - r / 2 + row, cx + r - row + 1, cy - r / 2 + row);
        }
        if (w.pressed) {
            // The dropped list hangs below the field.
            dc.selectPen(createPen(PenStyle::Solid, 1, BORDER_COLOUR));
            dc.drawLine(0, box, width(), box);
            int step = lineHeight(dc);
            for (int i = 0; i < w.itemCount(); ++i) {
                // Rows start one pixel below the separating line at y = box. The tap test in
                // pointerDown uses the same origin and step, so the two must change together.
                Rect row{1, box + 1 + i * step, width() - 1, box + 1 + (i + 1) * step};
                bool chosen = i == w.selection;
                if (chosen) {
                    dc.fillRect(row, createSolidBrush(ink));
                }
                dc.setTextColour(chosen ? field : ink);
                dc.drawTextInRect(Rect{row.left + EDIT_MARGIN, row.top, row.right, row.bottom},
                                  w.item(i), TEXT_LEFT | TEXT_VCENTRE | TEXT_SINGLE_LINE);
            }
        }
    }

    // Drops the list (the control grows over what lies below it and comes to the top) or
    // folds it up again.
    void dropList(bool drop) {
        DrawingContext* dc = w.windowContext.get();
        if (dc == nullptr) {
            return;
        }
        if (drop) {
            dc->selectFont(w.font());
            // Saved before the placement grows; the folding, the field's painting and the tap test
            // all rely on it.
            w.closedHeight = height();
            w.pressed = true;
            // The 2 extra pixels hold the separating line and the bottom border. A field 20 high
            // with 5 items of 12 becomes 20 + 2 + 60 = 82 high: rows fill y 21 to 80 and the
            // border lies at 81.
            w.placement.bottom =
                w.placement.top + w.closedHeight + 2 + w.itemCount() * lineHeight(*dc);
            if (w.parentObject != nullptr) {
                std::vector<Window*>& siblings = w.parentObject->childList;
                std::erase(siblings, &w);
                siblings.push_back(&w);
            }
        } else {
            w.pressed = false;
            w.placement.bottom = w.placement.top + w.closedHeight;
            // Folding uncovers a part of the parent that this control no longer paints, so the
            // parent has to paint it again.
            if (w.parentWindow != 0) {
                WindowSystem::get().paintLater(w.parentWindow);
            }
        }
        // The context still covers the old rectangle; it must follow the new placement before the
        // repaint.
        dc->setArea(w.screenRect());
        repaint();
    }

    // Rows start at y = 1, inside the border, and there is no scrolling: painting stops at the
    // first row that would begin below the control. pointerDown finds the row again with (y - 1) /
    // step.
    void paintListBox(DrawingContext& dc, std::uint32_t ink, std::uint32_t field) {
        int step = lineHeight(dc);
        for (int i = 0; i < w.itemCount(); ++i) {
            Rect row{1, 1 + i * step, width() - 1, 1 + (i + 1) * step};
            if (row.top >= height()) {
                break;
            }
            bool chosen = i == w.selection;
            if (chosen) {
                dc.fillRect(row, createSolidBrush(ink));
            }
            dc.setTextColour(chosen ? field : ink);
            dc.drawTextInRect(Rect{row.left + EDIT_MARGIN, row.top, row.right, row.bottom},
                              w.item(i), TEXT_LEFT | TEXT_VCENTRE | TEXT_SINGLE_LINE);
        }
    }

    void repaint() {
        // A hidden control draws nothing; its changed state is kept in the window for a later
        // paint.
        if (w.isVisible()) {
            w.paintNow(false, nullptr);
        }
    }

    // The caret position nearest to x on the caret's line (single-line fields).
    int caretAt(int x) {
        DrawingContext* dc = w.windowContext.get();
        // Only single-line fields map x to a character. In a multi-line field a tap puts the caret
        // at the end of the text.
        if (dc == nullptr || multiLine()) {
            return static_cast<int>(w.text.size());
        }
        dc->selectFont(w.font());
        int best = 0;
        int bestDistance = 1 << 30;
        for (size_t i = 0; i <= w.text.size(); ++i) {
            int distance = std::abs(EDIT_MARGIN + dc->textExtent(w.text.substr(0, i)).width - x);
            // The strict comparison keeps the earlier position on a tie: with characters 6 wide, x
            // = 5 is 3 away from both position 0 and position 1, and 0 stays.
            if (distance < bestDistance) {
                bestDistance = distance;
                best = static_cast<int>(i);
            }
        }
        return best;
    }

    void insert(wchar_t c) {
        if (static_cast<int>(w.text.size()) >= w.limit) {
            return;
        }
        // Clamped because the stored caret may lie outside a text that has changed since.
        // Inserting b into "ac" at caret 1 gives "abc" with the caret at 2.
        int caret = std::clamp(w.caretPosition, 0, static_cast<int>(w.text.size()));
        w.text.insert(w.text.begin() + caret, c);
        w.caretPosition = caret + 1;
        repaint();
        notifyParent(EN_CHANGE);
    }

    // Handles the editing keys that arrive as key-down messages; printable characters come
    // separately through WM_CHAR. Moving the caret only repaints, while a real deletion also
    // reports EN_CHANGE. Backspace at the start and Delete at the end change nothing and report
    // nothing.
    void editKey(int key) {
        int size = static_cast<int>(w.text.size());
        int caret = std::clamp(w.caretPosition, 0, size);
        bool changed = false;
        switch (key) {
        case VK_LEFT:
            caret = std::max(0, caret - 1);
            break;
        case VK_RIGHT:
            caret = std::min(size, caret + 1);
            break;
        case VK_HOME:
            caret = 0;
            break;
        case VK_END:
            caret = size;
            break;
        case VK_BACK:
            if (caret > 0) {
                w.text.erase(static_cast<size_t>(caret - 1), 1);
                --caret;
                changed = true;
            }
            break;
        case VK_DELETE:
            if (caret < size) {
                w.text.erase(static_cast<size_t>(caret), 1);
                changed = true;
            }
            break;
        case VK_RETURN:
            if (multiLine() && (w.windowStyle & ES_WANTRETURN) != 0) {
                // insert reads the caret from the window, so the clamped one is stored first.
                // insert also repaints and notifies, hence the return without reaching the common
                // ending.
                w.caretPosition = caret;
                insert(L'\n');
            }
            return;
        default:
            return;
        }
        w.caretPosition = caret;
        repaint();
        if (changed) {
            notifyParent(EN_CHANGE);
        }
    }

    std::intptr_t handle(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
        switch (message) {
        case WM_CREATE:
            w.refresh();
            return 0;
        case WM_DESTROY:
            // Ends the host's text input if this control goes away while it has the focus, as no
            // WM_KILLFOCUS handling is relied on here.
            if (w.hasFocus()) {
                host().textInput(false);
            }
            w.afterDestroy();
            return 0;
        case WM_PAINT:
            paint();
            return 0;
        case WM_ERASEBKGND:
            return 1; // the paint covers the whole control
        case WM_SETFONT:
            // lParam only says whether to redraw now. The font is not taken from the message:
            // painting selects w.font() each time.
            if (lParam != 0) {
                repaint();
            }
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            if (kind == ControlKind::Edit) {
                // Typed text reaches the host window only while an edit control has the focus.
                const bool gained = message == WM_SETFOCUS;
                host().textInput(gained);
                repaint();
                notifyParent(gained ? EN_SETFOCUS : EN_KILLFOCUS);
            }
            return 0;
        case WM_LBUTTONDOWN:
            pointerDown(positionX(lParam), positionY(lParam));
            return 0;
        case WM_LBUTTONUP: {
            const int x = positionX(lParam);
            const int y = positionY(lParam);
            // The kind test matters: for a combo box pressed means the list is open, and lifting
            // the stylus must leave it open.
            if (kind == ControlKind::Button && w.pressed) {
                w.pressed = false;
                repaint();
                // Only a release inside the button counts as a click; sliding off before letting
                // go cancels it. The coordinates are signed, so a release past the left or top
                // edge is negative and fails the test.
                if (x >= 0 && y >= 0 && x < width() && y < height()) {
                    notifyParent(BN_CLICKED);
                }
            }
            return 0;
        }
        case WM_KEYDOWN:
            if (kind == ControlKind::Edit) {
                editKey(static_cast<int>(wParam));
            }
            return 0;
        case WM_CHAR:
            // Control characters and 0x7F are dropped, because Backspace, Return and Delete are
            // already handled by editKey and would otherwise also enter the text.
            if (kind == ControlKind::Edit && wParam >= 0x20 && wParam != 0x7F) {
                insert(static_cast<wchar_t>(wParam));
            }
            return 0;
        default:
            return 0;
        }
    }

    void pointerDown(int x, int y) {
        switch (kind) {
        case ControlKind::Button:
            w.pressed = true;
            repaint();
            break;
        case ControlKind::Edit:
            // Set before the focus is taken, so that the repaint on WM_SETFOCUS already shows the
            // caret in its new place. With the focus already here no such message comes, hence the
            // repaint in the other branch.
            w.caretPosition = caretAt(x);
            if (!w.hasFocus()) {
                w.focus();
            } else {
                repaint();
            }
            break;
        case ControlKind::ListBox: {
            DrawingContext* dc = w.windowContext.get();
            if (dc == nullptr) {
                break;
            }
            dc->selectFont(w.font());
            int row = (y - 1) / lineHeight(*dc);
            // The test of y is needed because integer division rounds towards zero: y = 0 gives -1
            // / 12 = 0 and would choose the first row. A tap on the row already chosen reports
            // nothing.
            if (y >= 1 && row < w.itemCount() && row != w.selection) {
                w.selection = row;
                repaint();
                if ((w.windowStyle & LBS_NOTIFY) != 0) {
                    notifyParent(LBN_SELCHANGE);
                }
            }
            break;
        }
        case ControlKind::ComboBox: {
            if (!w.pressed) {
                // An empty list never opens, so pressed stays false and the next tap tries again.
                if (w.itemCount() > 0) {
                    dropList(true);
                }
                break;
            }
            // A tap on an entry of the dropped list chooses it; any tap folds the list.
            DrawingContext* dc = w.windowContext.get();
            int step = dc != nullptr ? lineHeight(*dc) : 1;
            int row = (y - w.closedHeight - 1) / step;
            // Worked out while the list is open. With closedHeight 20 and step 12, y = 21 to 32 is
            // row 0 and y = 33 is row 1; y = 20 would also divide to row 0, so the field itself is
            // excluded by the first test.
            bool onEntry = y > w.closedHeight && row < w.itemCount();
            // Folded before the choice is stored and reported, so the parent's CBN_SELCHANGE
            // handler finds a closed box with the new selection.
            dropList(false);
            if (onEntry && row != w.selection) {
                w.selection = row;
                repaint();
                notifyParent(CBN_SELCHANGE);
            }
            break;
        }
        default:
            break;
        }
    }
};

// The class name is looked up again for each message, so the kind follows the window's current
// class.
std::intptr_t controlProcedure(Window& window, unsigned message, std::uintptr_t wParam,
                               std::intptr_t lParam) {
    ControlAccess control{window, kindOf(window.windowClass)};
    return control.handle(message, wParam, lParam);
}

// Filters messages ahead of the procedure kept in previousProcedure, which gets all but the
// release of Return. The press of Return still goes through, so a multi-line field that wants it
// inserts its line feed before the focus leaves. With no previous procedure the answer is 0.
std::intptr_t editProcedure(Window& window, unsigned message, std::uintptr_t wParam,
                            std::intptr_t lParam) {
    if (message == WM_KEYUP && wParam == VK_RETURN) {
        // Releasing Return hands the focus back to the window the field lies on.
        if (window.parentObject != nullptr) {
            window.parentObject->focus();
        }
        return 0;
    }
    if (window.previousProcedure != nullptr) {
        return window.previousProcedure(window, message, wParam, lParam);
    }
    return 0;
}

} // namespace qn
