// 2D scenes of textured rectangle groups and their quad painter.
#include "engine/scene/scene2d.h"

#include <algorithm>
#include <cmath>

#include "engine/layout/layout_scale.h"
#include "engine/scene/group2d.h"
#include "engine/scene/quad_rasterizer.h"
#include "engine/texture/texture.h"

namespace qn {

namespace {

// Where the group's scene units land in the view: the group's origin is the view's centre,
// scene y points up, and `factor` is view pixels per scene unit.
struct QuadProjection {
    double factor = 1.0;
    int centreX = 0;
    int centreY = 0;
};

// Screen corners of one quad of a mesh; false when an index is out of the mesh or a corner is
// not a finite point (no quad is drawn then).
bool projectQuad(const Group2D& group, const Mesh2D& mesh, size_t first,
                 const QuadProjection& projection, QuadVertex* corners) {
    for (size_t k = 0; k < 4; ++k) {
        int index = mesh.quads[first + k];
        if (index < 0 || static_cast<size_t>(index) >= mesh.vertices.size()) {
            return false;
        }
        const Vertex2D& vertex = mesh.vertices[static_cast<size_t>(index)];
        float x = group.matrix.transformX(vertex.x, vertex.y);
        float y = group.matrix.transformY(vertex.x, vertex.y);
        double sx = projection.centreX + std::trunc(x * projection.factor);
        double sy = projection.centreY - std::trunc(y * projection.factor);
        if (!std::isfinite(sx) || !std::isfinite(sy)) {
            return false;
        }
        corners[k].x = static_cast<int>(std::clamp(sx, -65536.0, 65536.0));
        corners[k].y = static_cast<int>(std::clamp(sy, -65536.0, 65536.0));
        corners[k].u = vertex.u;
        corners[k].v = vertex.v;
    }
    return true;
}

void drawGroup(QuadRasterizer& rasterizer, const Group2D& group, const QuadProjection& projection) {
    for (const auto& mesh : group.meshes()) {
        if (!mesh->visible || !mesh->material || !mesh->material->texture) {
            continue;
        }
        for (size_t q = 0; q + 3 < mesh->quads.size(); q += 4) {
            QuadVertex corners[4];
            if (!projectQuad(group, *mesh, q, projection, corners)) {
                continue;
            }
            // A quad wholly beyond one side of the view is skipped.
            int common = ~0;
            for (const QuadVertex& corner : corners) {
                common &= rasterizer.clipCode(corner.x, corner.y);
            }
            if (common == 0) {
                rasterizer.drawQuad(corners, *mesh->material);
            }
        }
    }
}

} // namespace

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
    QuadProjection projection;
    projection.factor = scale / 1024.0;
    projection.centreX = view_.width / 2;
    projection.centreY = view_.height / 2;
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
        drawGroup(rasterizer, group, projection);
    }
}

} // namespace qn
