// engine/scene/scene_awt.h - public: any layer
#pragma once

#include "engine/scene/scene.h"

namespace qn {

// A scene (kind 3) of native-control nodes covering the whole canvas; it paints nothing.
class SceneAWT : public Scene {
public:
    SceneAWT();
    ~SceneAWT() override;

    // Creates the controls of nodes added before the scene joined its canvas.
    void onAdded() override;
    // Removes each control's window from the canvas, from the last node to the first.
    void onRemoving() override;
};

} // namespace qn
