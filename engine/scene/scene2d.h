// engine/scene/scene2d.h - public: any layer
#pragma once

#include "engine/scene/scene.h"

namespace qn {

// Draws the background and the textured quads of every visible Group2D.
class QuadPainter : public ScenePainter {
public:
    explicit QuadPainter(Scene& scene) : ScenePainter(scene) {}
    void paint(float seconds) override;
};

// A flat 2D scene (kind 1) of Group2D nodes.
class Scene2D : public Scene {
public:
    Scene2D();
    ~Scene2D() override = default;
};

} // namespace qn
