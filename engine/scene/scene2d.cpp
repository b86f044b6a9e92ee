// 2D scenes of textured rectangle groups and their quad painter.
#include "engine/scene/scene2d.h"

#include <algorithm>
#include <cmath>

#include "engine/layout/layout_scale.h"
#include "engine/scene/group2d.h"
#include "engine/scene/quad_rasterizer.h"
#include "engine/texture/texture.h"

namespace qn {

Scene2D::Scene2D() : Scene(SCENE_2D) {
    setPainter(std::make_unique<QuadPainter>(*this));
}

void QuadPainter::paint(float seconds) {
    countFrame(seconds);
    scene_.drawBackground();
    Bitmap* target = scene_.drawTarget();
    if (!target || scene_.width <= 0) {
        return;
    }
    QuadRasterizer rasterizer;
    rasterizer.begin(*target, view_.x, view_.y, view_.width, view_.height);
    // Scene units are template pixels: 1024ths of a screen pixel per unit after layout.
    int scale =
        static_cast<int>(static_cast<double>(view_.width) * 1024.0 * layoutScale() / scene_.width);
    double factor = scale / 1024.0;
    int cx = view_.width / 2;
    int cy = view_.height / 2;
    for (const auto& node : scene_.nodes()) {
        if (!node->visible || node->kind != NODE_GROUP2D) {
            continue;
        }
        auto& group = static_cast<Group2D&>(*node);
        for (const auto& material : group.materials()) {
            for (Texture* picture : {material->texture, material->mask}) {
                if (picture) {
                    picture->animateOnce(seconds, frameCounter_);
                }
            }
        }
        for (const auto& mesh : group.meshes()) {
            if (!mesh->visible || !mesh->material || !mesh->material->texture) {
                continue;
            }
            const auto& vertices = mesh->vertices;
            for (size_t q = 0; q + 3 < mesh->quads.size(); q += 4) {
                QuadVertex corners[4];
                int common = ~0;
                bool valid = true;
                for (int k = 0; k < 4; ++k) {
                    int index = mesh->quads[q + static_cast<size_t>(k)];
                    if (index < 0 || static_cast<size_t>(index) >= vertices.size()) {
                        valid = false;
                        break;
                    }
                    const Vertex2D& vertex = vertices[static_cast<size_t>(index)];
                    float x = group.matrix.transformX(vertex.x, vertex.y);
                    float y = group.matrix.transformY(vertex.x, vertex.y);
                    // The group's origin is the view's centre; scene y points up.
                    double sx = cx + std::trunc(x * factor);
                    double sy = cy - std::trunc(y * factor);
                    if (!std::isfinite(sx) || !std::isfinite(sy)) {
                        valid = false;
                        break;
                    }
                    corners[k].x = static_cast<int>(std::clamp(sx, -65536.0, 65536.0));
                    corners[k].y = static_cast<int>(std::clamp(sy, -65536.0, 65536.0));
                    corners[k].u = vertex.u;
                    corners[k].v = vertex.v;
                    common &= rasterizer.clipCode(corners[k].x, corners[k].y);
                }
                if (valid && common == 0) {
                    rasterizer.drawQuad(corners, *mesh->material);
                }
            }
        }
    }
}

} // namespace qn
