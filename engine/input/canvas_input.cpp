// Keys and stylus as the canvas sees them: key bits, remapping, routing to GUI sprites, pad.
#include "engine/canvas/canvas.h"
#include "engine/gui/gui_reactions.h"
#include "engine/input/stylus_pad.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

namespace qn {

void Canvas::onKey(int message, int keyCode) {
    if (message != static_cast<int>(WM_KEYDOWN) && message != static_cast<int>(WM_KEYUP)) {
        return;
    }
    HardwareButtonCodes buttons = hardwareButtons();
    int code = keyCode;
    if (rotateKeys_ && getOrientation() != 0) {
        code = remapKey(code, getOrientation(), buttons);
    }
    bool down = message == static_cast<int>(WM_KEYDOWN);
    if (!down) {
        lastKeyUp_ = code;
    }
    keyState_ = applyKey(keyState_, code, down, buttons);
}

namespace {

// The sprite scene on top, which alone receives taps; none when no sprite scene is visible.
Scene* topVisibleSpriteScene(const std::vector<std::unique_ptr<Scene>>& scenes) {
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it) {
        if ((*it)->kind == SCENE_SPRITE && (*it)->visible) {
            return it->get();
        }
    }
    return nullptr;
}

// The topmost visible GUI sprite of the scene containing (x, y), edges included.
Sprite* guiSpriteAt(const Scene& scene, int x, int y) {
    int px = x - scene.x;
    int py = y - scene.y;
    const auto& nodes = scene.nodes();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        Node& n = **it;
        if (!n.visible || n.kind != NODE_SPRITE || static_cast<Sprite&>(n).guiType == GUI_NONE) {
            continue;
        }
        if (px >= n.x && px <= n.x + n.width && py >= n.y && py <= n.y + n.height) {
            return &static_cast<Sprite&>(n);
        }
    }
    return nullptr;
}

} // namespace

Sprite* Canvas::hitTest(int x, int y) {
    Scene* scene = topVisibleSpriteScene(scenes_);
    pressedComponent_ = scene ? guiSpriteAt(*scene, x, y) : nullptr;
    return pressedComponent_;
}

void Canvas::onMouse(int message, int buttonState, int x, int y, int phase) {
    bool move = message == static_cast<int>(WM_MOUSEMOVE);
    bool down = message == static_cast<int>(WM_LBUTTONDOWN);
    bool up = message == static_cast<int>(WM_LBUTTONUP);
    if (!move && !down && !up) {
        return;
    }
    int orientation = getOrientation();
    if (orientation != 0 && logical_) {
        int wx = x;
        int wy = y;
        if (orientation == 1) {
            x = logical_->width - wy;
            y = wx;
        } else if (orientation == 2) {
            x = wy;
            y = logical_->height - wx;
        }
    }
    if (move) {
        stylusMoved(buttonState, x, y);
    } else if (phase == 0) {
        stylusPressedOrReleased(down, x, y);
    } else if (Sprite* pressed = pressedComponent_; pressed && pressed->guiType != GUI_NONE) {
        // After the application's listener has seen the press: the component's own reaction.
        reactToStylus(*this, *pressed, down);
        redrawNow();
    }
}

void Canvas::stylusMoved(int buttonState, int x, int y) {
    if (stylusPad_ && stylusPad_->active && (buttonState & MK_LBUTTON) != 0) {
        stylusPad_->moveTo(x, y);
        stylusPad_->direction = stylusPad_->computeDirection();
        keyState_ = stylusPad_->arrowBits(keyState_, true);
        if (!running_) {
            redrawNow();
        }
        return;
    }
    // Hovering only chooses the cursor: the press stays what the last stylus-down hit.
    Sprite* saved = pressedComponent_;
    Sprite* hit = hitTest(x, y);
    int cursor = CURSOR_ARROW;
    cursorShape_ = 0;
    if (hit) {
        bool beam = hit->guiType == GUI_EDITBOX;
        cursor = beam ? CURSOR_IBEAM : CURSOR_HAND;
        cursorShape_ = beam ? 1 : 2;
    }
    setCursor(cursor);
    pressedComponent_ = saved;
}

void Canvas::stylusPressedOrReleased(bool down, int x, int y) {
    if (down) {
        hitTest(x, y);
    }
    // The pad takes what no GUI sprite took.
    if (!stylusPad_ || pressedComponent_) {
        return;
    }
    if (down) {
        stylusPad_->begin(x, y);
        return;
    }
    stylusPad_->active = false;
    keyState_ = stylusPad_->arrowBits(keyState_, false);
    if (!running_) {
        redrawNow();
    }
}

} // namespace qn
