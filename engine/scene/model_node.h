// engine/scene/model_node.h - public: any layer
#pragma once

#include <memory>

#include "engine/scene/node.h"
#include "render3d/math/vector3d.h"

namespace qn {

class Group3D;

// A 3D model node of a Scene3D (Group3D or Chip3D, node kind 2). The model itself belongs to the
// 3D engine; this wraps it so that the scene graph can hold, clone, prepare and locate it.
class ModelNode : public Node {
public:
    ModelNode() : Node(NODE_GROUP3D) {}
    ~ModelNode() override = default;

    // A copy for "number" copies (the model's own clone).
    virtual std::unique_ptr<ModelNode> cloneModel() const = 0;
    // Mesh preparation of every mesh and detail level; bounds only when asked.
    virtual void prepare(bool computeBounds) = 0;
    // Translation of the node's world matrix.
    virtual Vector3D worldPosition() const = 0;
    // The 3D engine's model the node draws.
    virtual Group3D* model() const = 0;
};

} // namespace qn
