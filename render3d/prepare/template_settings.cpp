// render3d/prepare/template_settings.cpp - template switches and detail-level templates
#include "render3d/prepare/template_settings.h"

#include "render3d/model/model_cache.h"

namespace qn {

// Applies template settings to a model: its whole-model switches and its detail levels. For the
// levels, parseModelList cuts the text into file names, the cache supplies a separate model for
// each, and the container duplicates the meshes it needs from them.
void applyGroup3DSettings(Group3D& model, const Group3DSettings& settings) {
    model.setDetailLevel(settings.detailLevel);
    model.setEnvironment(settings.environmentEnabled);
    model.billboard = settings.billboard;
    model.cullingPolicy = settings.cullingPolicy;
}

namespace {

std::wstring trimmed(const std::wstring& s, const wchar_t* chars) {
    std::size_t b = s.find_first_not_of(chars);
    if (b == std::wstring::npos)
        return {};
    std::size_t e = s.find_last_not_of(chars);
    return s.substr(b, e - b + 1);
}

} // namespace

std::vector<std::wstring> parseModelList(const std::wstring& text) {
    std::vector<std::wstring> names;
    // Parentheses go first so they do not stick to the outer names: "(a.3ds; b.3ds)" gives "a.3ds"
    // and "b.3ds".
    std::wstring whole = trimmed(text, L" \t()");
    std::size_t start = 0;
    // Equality is allowed because a trailing ';' puts start at the very end, where substr still
    // returns an empty name that is dropped.
    while (start <= whole.size()) {
        std::size_t semi = whole.find(L';', start);
        std::size_t end = semi == std::wstring::npos ? whole.size() : semi;
        std::wstring name = trimmed(whole.substr(start, end - start), L" \t");
        if (!name.empty())
            names.push_back(name);
        if (semi == std::wstring::npos)
            break;
        start = semi + 1;
    }
    return names;
}

void buildDetailLevels(Group3D& container, const LodSettings& settings, ModelCache& cache,
                       const std::wstring& folder, TextureLoader* textures) {
    std::vector<std::wstring> names = parseModelList(settings.models);
    std::vector<std::unique_ptr<Group3D>> levels;
    std::vector<Group3D*> pointers;
    for (int i = 0; i < settings.levelNum && i < static_cast<int>(names.size()); ++i) {
        auto level = cache.load(folder, names[static_cast<std::size_t>(i)], settings.radius,
                                textures, settings.wanted.c_str(), settings.unwanted.c_str());
        // A model that fails to load is left out and later ones move up: if b fails in a, b, c,
        // then c becomes level 1.
        if (!level)
            continue;
        pointers.push_back(level.get());
        levels.push_back(std::move(level));
    }
    // The loaded models die on return, which is fine because the container has taken duplicates.
    // With none loaded the count is 0 and its earlier levels stay.
    container.setDetailLevels(pointers.data(), static_cast<int>(pointers.size()), settings.segment);
}

} // namespace qn
