// Scenes of native controls.
#include "engine/scene/scene_awt.h"

#include "engine/canvas/canvas.h"
#include "engine/gui/control_node.h"

namespace qn {

// Ties the native controls of the nodes to the scene's stay on a canvas, and does nothing while no
// canvas is set.
SceneAWT::SceneAWT() : Scene(SCENE_AWT) {}

SceneAWT::~SceneAWT() {
    // The base class destroys nodes_ only after this body, so the controls can still be reached
    // here.
    onRemoving();
}

void SceneAWT::onAdded() {
    if (!canvas) {
        return;
    }
    for (const auto& node : nodes_) {
        if (node->kind == NODE_CONTROL) {
            static_cast<ControlNode&>(*node).createIn(*canvas);
        }
    }
}

void SceneAWT::onRemoving() {
    if (!canvas) {
        return;
    }
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) {
        if ((*it)->kind == NODE_CONTROL) {
            static_cast<ControlNode&>(**it).removeFrom(*canvas);
        }
    }
}

} // namespace qn
