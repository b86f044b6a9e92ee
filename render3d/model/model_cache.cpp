// render3d/model/model_cache.cpp - one read per model file, the model itself for the first
// caller and copies for the others
#include "render3d/model/model_cache.h"

#include "render3d/model/max3ds_loader.h"

namespace qn {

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
        Entry entry;
        if (!readMax3dsFile(folder, fileName, entry.bytes, entry.mapFolder))
            return nullptr;
        auto model = buildMax3ds(entry.bytes, entry.mapFolder, radius, textures, wanted, unwanted);
        if (!model)
            return nullptr;
        entry.radius = radius;
        entry.textures = textures;
        if (wanted)
            entry.wanted = wanted;
        if (unwanted)
            entry.unwanted = unwanted;
        entry.bytes.shrink_to_fit();
        models_.emplace(fileName, std::move(entry));
        return model;
    }
    Entry& entry = it->second;
    if (!entry.model) {
        entry.model = buildMax3ds(entry.bytes, entry.mapFolder, entry.radius, entry.textures,
                                  entry.wanted ? entry.wanted->c_str() : nullptr,
                                  entry.unwanted ? entry.unwanted->c_str() : nullptr);
        if (!entry.model)
            return nullptr;
        std::vector<std::uint8_t>().swap(entry.bytes);
    }
    auto copy = entry.model->copy(COPY_MESHES | COPY_MATERIALS);
    if (copy->radius != radius)
        copy->normalise(radius, wanted, unwanted);
    return copy;
}

} // namespace qn
