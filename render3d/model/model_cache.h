// render3d/model/model_cache.h - public: render3d and above
#pragma once

#include "render3d/model/group3d.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace qn {

class TextureLoader;

// Reads each model file once per canvas and hands out independent models.
//
// The first call gets the model built from the file itself and the cache keeps only the
// file's bytes, deflated (a fraction of the model's size): most models are asked for once. A
// later call builds the cache's own instance from those bytes, as the first call asked for it,
// and drops them; from then on every call gets an independent copy of that instance (meshes
// and materials duplicated, detail-level set shared), so it stays valid however long the
// callers keep or drop theirs.
class ModelCache {
public:
    virtual ~ModelCache();

    std::unique_ptr<Group3D> load(const std::wstring& folder, const std::wstring& fileName,
                                  float radius, TextureLoader* textures, const wchar_t* wanted,
                                  const wchar_t* unwanted);
    bool lastWasHit() const { return lastWasHit_; }
    void clear();

private:
    struct Entry {
        std::vector<std::uint8_t> packed; // the file's bytes deflated, until the instance is built
        std::size_t size = 0;             // the file's length
        bool deflated = false;            // false: `packed` holds the bytes as they are
        std::wstring mapFolder;
        // The first call's parameters, for the instance built later.
        float radius = 0.0f;
        TextureLoader* textures = nullptr;
        std::optional<std::wstring> wanted, unwanted;
        std::unique_ptr<Group3D> model;
    };
    std::unordered_map<std::wstring, Entry> models_;
    bool lastWasHit_ = false;
};

} // namespace qn
