// render3d/render/model_preview.h - public: render3d and above
#pragma once

#include "platform/image/bitmap.h"
#include "render3d/model/group3d.h"
#include "render3d/render/scene3d_frame.h"

#include <string>

namespace qn {

// A text summary of a model: its meshes (vertex and face counts, material), its materials
// (colour, detail level, maps) and the bounds of all vertices in world units. For content
// checks outside the game (the model command of the project's tool).
std::wstring describeModel(const Group3D& model);

struct ModelPreviewOptions {
    std::uint32_t background = 0x303840;
    std::uint32_t ambient = 0x404040;
    float fieldOfView = 45.0f; // degrees
};

// Prepares the model (with bounds) and draws it into `target` from a default camera in front
// of it and a little above, lit by one white light, through the engine's own painter.
// Returns the statistics of the frame.
Scene3DStatistics renderModelPreview(Group3D& model, Bitmap& target,
                                     const ModelPreviewOptions& options = {});

} // namespace qn
