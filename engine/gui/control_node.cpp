// Native controls wrapped as scene nodes.
#include "engine/gui/control_node.h"

#include "engine/canvas/canvas.h"
#include "platform/draw/drawing_context.h"
#include "platform/window/window.h"

namespace qn {

// Turns a control's type name into a native child window that a canvas can host. The name picks a
// ControlType, which picks the window class and style bits, and the node's constructor loads these
// into a Window it owns beside the Font. Nothing is added to a canvas until createIn(), which then
// applies text, font and visibility. The created_ flag records that state, so removeFrom() and
// setVisible() touch the window only while it is in a canvas.
ControlType controlTypeOf(const std::wstring& awtType) {
    if (awtType == L"EDIT") {
        return ControlType::Edit;
    }
    if (awtType == L"TEXTAREA") {
        return ControlType::TextArea;
    }
    if (awtType == L"COMBOBOX") {
        return ControlType::ComboBox;
    }
    if (awtType == L"LISTBOX") {
        return ControlType::ListBox;
    }
    if (awtType == L"LABEL" || awtType == L"STATIC") {
        return ControlType::Static;
    }
    return ControlType::Button;
}

ControlStyle controlStyleOf(ControlType type, bool wrap) {
    ControlStyle style;
    switch (type) {
    case ControlType::Button:
        style.className = L"BUTTON";
        break;
    case ControlType::Edit:
        style.className = L"EDIT";
        style.style = ES_AUTOHSCROLL | ES_AUTOVSCROLL;
        style.exStyle = WS_EX_CLIENTEDGE;
        break;
    case ControlType::TextArea:
        style.className = L"EDIT";
        style.style = ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE | ES_WANTRETURN | WS_HSCROLL |
                      WS_VSCROLL;
        // A multi-line edit control wraps words only when it has no horizontal scrolling, so both
        // bits must go. The other types ignore wrap.
        if (wrap) {
            style.style &= ~(WS_HSCROLL | ES_AUTOHSCROLL);
        }
        style.exStyle = WS_EX_CLIENTEDGE;
        break;
    case ControlType::ComboBox:
        style.className = L"COMBOBOX";
        style.style = CBS_DROPDOWNLIST | WS_VSCROLL;
        break;
    case ControlType::ListBox:
        style.className = L"LISTBOX";
        style.style = LBS_NOTIFY | WS_VSCROLL;
        style.exStyle = WS_EX_CLIENTEDGE;
        break;
    case ControlType::Static:
        style.className = L"STATIC";
        style.style = 0;
        break;
    }
    return style;
}

ControlNode::ControlNode(ControlType type, int id, const std::wstring& text, bool wrap,
                         const ControlFont& font)
    : Node(NODE_CONTROL), type_(type), id_(id), text_(text) {
    ControlStyle style = controlStyleOf(type, wrap);
    window_ = std::make_unique<Window>(text, 0, false);
    window_->setClassName(style.className);
    window_->setStyle(WS_CHILD | WS_VISIBLE | style.style);
    window_->setExStyle(style.exStyle);
    window_->setControlId(id);
    std::wstring face = font.face.substr(0, FONT_FACE_MAX);
    font_ = std::make_unique<Font>(createFont(font.height, font.weight, font.italic, false,
                                              face.empty() ? nullptr : face.c_str()));
}

// Members are destroyed in reverse order of declaration, which would free font_ first, so the
// explicit resets are needed.
ControlNode::~ControlNode() {
    // The window goes before its font.
    window_.reset();
    font_.reset();
}

// A repeated call succeeds without doing anything, even if the node's rectangle or the canvas has
// changed since.
bool ControlNode::createIn(Canvas& canvas) {
    if (created_) {
        return true;
    }
    created_ = canvas.addChild(*window_, x, y, width, height);
    if (created_) {
        window_->setText(text_);
        window_->setFont(*font_);
        // The style includes WS_VISIBLE, so a node hidden before creation has to be hidden again
        // here.
        if (!visible) {
            window_->show(false);
        }
    }
    return created_;
}

void ControlNode::removeFrom(Canvas& canvas) {
    if (created_) {
        canvas.removeChild(*window_);
        // The Window object stays owned by the node, so createIn() can add it again later.
        created_ = false;
    }
}

void ControlNode::setVisible(bool on) {
    visible = on;
    if (created_) {
        window_->show(on);
    }
}

} // namespace qn
