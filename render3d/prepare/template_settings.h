// render3d/prepare/template_settings.h - public: render3d and above
#pragma once

#include "render3d/model/group3d.h"

#include <memory>
#include <string>
#include <vector>

namespace qn {

class ModelCache;
class TextureLoader;

// The model-wide switches of the "Group3D" and "Chip3D" templates (the node's "visible" is the
// scene graph's). The engine reads the keys; these are their defaults.
struct Group3DSettings {
    int detailLevel = DETAIL_LIT;
    bool environmentEnabled = true;
    int billboard = BILLBOARD_NONE;
    int cullingPolicy = CULL_PER_MODEL;
};

void applyGroup3DSettings(Group3D& model, const Group3DSettings& settings);

// The "LOD" template: detail levels for an existing model.
struct LodSettings {
    float radius = 1.0f;
    int levelNum = 1;
    float segment = 1.0f;
    std::wstring models; // "(a.3ds; b.3ds)": file names separated by ';'
    std::wstring wanted;
    std::wstring unwanted;
};

// Splits a ';'-separated file-name list: blanks, tabs and parentheses are trimmed from the ends
// of the whole text, blanks and tabs from each name; empty names are dropped.
std::vector<std::wstring> parseModelList(const std::wstring& text);

// Loads one model per level (at most levelNum, fewer when fewer names are given) through the
// cache and hands them to the container's detail-level set-up.
void buildDetailLevels(Group3D& container, const LodSettings& settings, ModelCache& cache,
                       const std::wstring& folder, TextureLoader* textures);

} // namespace qn
