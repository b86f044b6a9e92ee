// The race fields of placed objects and the banners' own board textures.
#include "engine/scene/model_node.h"
#include "engine/texture/texture.h"
#include "race/furniture/track_furniture.h"
#include "render3d/model/group3d.h"
#include "render3d/model/texture_map.h"

namespace qn {

bool PlacedObject::visible() const {
    return node != nullptr && node->visible;
}

void PlacedObject::setVisible(bool on) {
    if (node) {
        node->visible = on;
    }
}

Vector3D PlacedObject::position() const {
    return node ? node->worldPosition() : Vector3D{};
}

Banner::Banner() = default;
Banner::~Banner() = default;
Banner::Banner(Banner&&) noexcept = default;
Banner& Banner::operator=(Banner&&) noexcept = default;

} // namespace qn
