// Sprite scenes and their painter.
#include "engine/scene/scene_sprite.h"

#include "engine/scene/sprite.h"

namespace qn {

// Draws a scene in layers, the background first and then the sprites, so a later node covers an
// earlier one.
SceneSprite::SceneSprite() : Scene(SCENE_SPRITE) {
    setPainter(std::make_unique<SpritePainter>(*this));
}

void SpritePainter::paint(float seconds) {
    countFrame(seconds);
    scene_.drawBackground();
    Bitmap* target = scene_.drawTarget();
    if (!target) {
        return;
    }
    for (const auto& node : scene_.nodes()) {
        if (node->visible && node->kind == NODE_SPRITE) {
            // Node positions count from the scene's corner: 10 in a scene at 100 draws at 110.
            static_cast<Sprite&>(*node).draw(*target, scene_.x + node->x, scene_.y + node->y,
                                             seconds, frameCounter_);
        }
    }
}

} // namespace qn
