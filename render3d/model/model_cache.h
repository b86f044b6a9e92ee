// render3d/model/model_cache.h - public: render3d and above
#pragma once

#include "render3d/model/group3d.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace qn {

class TextureLoader;

// Loads each model file once per canvas and hands out copies.
//
// The cache owns the instance it loaded first and every call (the first one too) returns an
// independent copy (meshes and materials duplicated, detail-level set shared), so the cached
// instance stays valid however long the callers keep or drop theirs.
class ModelCache {
public:
    virtual ~ModelCache();

    std::unique_ptr<Group3D> load(const std::wstring& folder, const std::wstring& fileName,
                                  float radius, TextureLoader* textures, const wchar_t* wanted,
                                  const wchar_t* unwanted);
    bool lastWasHit() const { return lastWasHit_; }
    void clear();

private:
    std::unordered_map<std::wstring, std::unique_ptr<Group3D>> models_;
    bool lastWasHit_ = false;
};

} // namespace qn
