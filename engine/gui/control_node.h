// engine/gui/control_node.h - public: any layer
#pragma once

#include <memory>
#include <string>

#include "engine/scene/node.h"

namespace qn {

class Canvas;
struct Font;
class Window;

// "AWTType" of a native control.
enum class ControlType { Button, Edit, TextArea, ComboBox, ListBox, Static };

// Parses an "AWTType" value (exact case); unknown values give a button.
ControlType controlTypeOf(const std::wstring& awtType);

// Window class, style bits and extended style of a control type.
struct ControlStyle {
    std::wstring className;
    uint32_t style = 0; // besides child and visible
    uint32_t exStyle = 0;
};
ControlStyle controlStyleOf(ControlType type, bool wrap);

// Font attributes of a native control.
struct ControlFont {
    int height = 16;
    int weight = 400;
    bool italic = false;
    std::wstring face; // "Arial" when empty, at most 31 characters
};

// A native control wrapped as a node of a SceneAWT (node kind 3); position relative to the canvas.
class ControlNode : public Node {
public:
    ControlNode(ControlType type, int id, const std::wstring& text, bool wrap,
                const ControlFont& font);
    ~ControlNode() override;

    ControlType type() const { return type_; }
    int id() const { return id_; }
    const std::wstring& text() const { return text_; }
    Window* window() const { return window_.get(); }
    bool isCreated() const { return created_; }

    // Creates the control as a child window of the canvas at the node's rectangle.
    bool createIn(Canvas& canvas);
    // Removes the control's window from the canvas.
    void removeFrom(Canvas& canvas);
    // Sets visibility and hides or shows the window.
    void setVisible(bool on);

private:
    ControlType type_;
    int id_;
    std::wstring text_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Font> font_;
    bool created_ = false;
};

} // namespace qn
