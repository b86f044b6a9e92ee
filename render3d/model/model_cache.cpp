// render3d/model/model_cache.cpp - one read per model file, the model itself for the first
// caller and copies for the others
#include "render3d/model/model_cache.h"

#include "platform/core/packed_bytes.h"
#include "render3d/model/max3ds_loader.h"

namespace qn {

// Keeps one entry per file name, which goes from packed file bytes to a built model, so repeated
// loads need no file access. A miss in load reads, builds and stores; a hit builds the entry's
// model if it has none and returns a copy. The entry is stored after a successful build, so a
// failed first load is tried afresh next time.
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
        std::vector<std::uint8_t> bytes;
        if (!readMax3dsFile(folder, fileName, bytes, entry.mapFolder))
            return nullptr;
        auto model = buildMax3ds(bytes, entry.mapFolder, radius, textures, wanted, unwanted);
        if (!model)
            return nullptr;
        // Taken before the bytes may be moved away; unpacking needs this length later.
        entry.size = bytes.size();
        entry.packed = packBytes(bytes);
        entry.deflated = !entry.packed.empty();
        if (!entry.deflated)
            entry.packed = std::move(bytes);
        entry.radius = radius;
        entry.textures = textures;
        // Left unset for nullptr, so the later build can tell a missing text from an empty one.
        if (wanted)
            entry.wanted = wanted;
        if (unwanted)
            entry.unwanted = unwanted;
        models_.emplace(fileName, std::move(entry));
        return model;
    }
    Entry& entry = it->second;
    if (!entry.model) {
        std::vector<std::uint8_t> bytes;
        if (!entry.deflated)
            bytes.swap(entry.packed);
        else if (!unpackBytes(entry.packed, entry.size, bytes))
            return nullptr;
        entry.model = buildMax3ds(bytes, entry.mapFolder, entry.radius, entry.textures,
                                  entry.wanted ? entry.wanted->c_str() : nullptr,
                                  entry.unwanted ? entry.unwanted->c_str() : nullptr);
        if (!entry.model)
            return nullptr;
        // Swapping with a temporary frees the memory, which clear() would keep as capacity.
        std::vector<std::uint8_t>().swap(entry.packed);
    }
    auto copy = entry.model->copy(COPY_MESHES | COPY_MATERIALS);
    if (copy->radius != radius)
        copy->normalise(radius, wanted, unwanted);
    return copy;
}

} // namespace qn
