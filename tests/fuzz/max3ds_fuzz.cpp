// Feeds arbitrary bytes to the 3DS chunk reader. It must never read outside the buffer, and
// every face it keeps must index vertices of its own mesh.
#include "render3d/model/group3d.h"
#include "render3d/model/max3ds_loader.h"
#include "render3d/model/object3d.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto model = qn::parseMax3ds(data, size, L"fuzz\\", nullptr);
    if (!model) {
        return 0;
    }
    for (const qn::Object3D* object : model->meshes) {
        for (const auto& face : object->faces) {
            for (int corner : {face.a, face.b, face.c}) {
                if (corner < 0 || corner >= static_cast<int>(object->vertices.size())) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
