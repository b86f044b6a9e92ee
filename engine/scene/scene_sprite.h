// engine/scene/scene_sprite.h - public: any layer
#pragma once

#include "engine/scene/scene.h"

namespace qn {

// Draws the background and every visible sprite in list order.
class SpritePainter : public ScenePainter {
public:
    explicit SpritePainter(Scene& scene) : ScenePainter(scene) {}
    void paint(float seconds) override;
};

// A scene of sprites (kind 0); the GUI scene of a page.
class SceneSprite : public Scene {
public:
    SceneSprite();
    ~SceneSprite() override = default;
};

} // namespace qn
