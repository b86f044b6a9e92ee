// The best run replayed as a see-through kayak.
#include "race/results/ghost_kayak.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/scene/node.h"
#include "race/kayak/motion_body.h"
#include "race/kayak/racer.h"
#include "render3d/model/group3d.h"
#include "render3d/model/material3d.h"

namespace qn {

// With x before z, a direction along +z gives heading 0 and one along +x gives a quarter turn;
// follow() undoes this with sine for x and cosine for z.
GhostPose ghostPoseOf(const MotionBody& body) {
    return {body.position.x, body.position.y, body.position.z,
            std::atan2(body.direction.x, body.direction.z)};
}

void GhostKayak::attach(Racer* racer) {
    racer_ = racer;
    if (!racer_ || !racer_->model) {
        return;
    }
    for (Material3D* material : racer_->model->materials) {
        if (material) {
            // Changes the model's own materials, so anything else drawn with them turns
            // see-through too.
            material->transparency = GHOST_TRANSPARENCY;
            // The plainer levels draw no transparency.
            material->detailLevel = std::max(material->detailLevel, GHOST_DETAIL_LEVEL);
        }
    }
    if (racer_->node) {
        racer_->node->visible = !path_.empty();
    }
}

// Writes the pose to both body and model, so the two agree. Only the heading is recorded, so the
// ghost stays level.
void GhostKayak::follow(float clock) {
    if (!racer_ || !racer_->model || path_.empty()) {
        return;
    }
    const GhostPose pose = path_.poseAt(clock);
    MotionBody& body = racer_->body;
    body.position = {pose.x, pose.y, pose.z};
    body.direction = {std::sin(pose.heading), 0.0f, std::cos(pose.heading)};
    body.matrix = Matrix3D::rotationY(pose.heading);
    // Must follow the rotation, whose assignment replaces the whole matrix.
    body.matrix.setTranslation(body.position);
    racer_->model->matrix = body.matrix;
}

} // namespace qn
