// render3d/model/model_cache.cpp - one load per model file, copies for the callers
#include "render3d/model/model_cache.h"

#include "render3d/model/max3ds_loader.h"

namespace qn {

// Keeps one loaded model per file name and gives callers duplicates, so a caller that rescales its
// model leaves the stored one alone.
ModelCache::~ModelCache() = default;

void ModelCache::clear() {
    models_.clear();
}

std::unique_ptr<Group3D> ModelCache::load(const std::wstring& folder, const std::wstring& fileName,
                                          float radius, TextureLoader* textures,
                                          const wchar_t* wanted, const wchar_t* unwanted) {
    auto it = models_.find(fileName);
    lastWasHit_ = it != models_.end();
    if (!lastWasHit_) {
        auto model = loadMax3ds(folder, fileName, radius, textures, wanted, unwanted);
        // A failed load stores nothing, so the next call for that name tries again.
        if (!model)
            return nullptr;
        it = models_.emplace(fileName, std::move(model)).first;
    }
    auto copy = it->second->copy(COPY_MESHES | COPY_MATERIALS);
    // The copy starts with the stored radius; if the first load used 2 and this call asks for 5,
    // only this copy is rescaled.
    if (copy->radius != radius)
        copy->normalise(radius, wanted, unwanted);
    return copy;
}

} // namespace qn
