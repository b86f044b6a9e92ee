// render3d/prepare/model_copy.cpp - copies of a model with shared or duplicated parts
#include "render3d/model/group3d.h"

#include <algorithm>
#include <cmath>

namespace qn {

// Copies models with their parts shared or duplicated, and attaches detail levels to a model. The
// mode bits decide for meshes, materials and levels whether the copy gets its own or borrows the
// source's, and borrowed parts must stay alive while the copy uses them. Materials are handled
// before meshes because a duplicated mesh finds its new material by list position. The level set
// that setDetailLevels fills is the kind detailLevelFor picks from by depth.
std::unique_ptr<Group3D> Group3D::copy(int mode) const {
    if (mode == 2)
        mode = 3;
    auto out = std::make_unique<Group3D>();
    out->name = name;
    out->matrix = matrix;
    out->radius = radius;
    out->size = size;
    out->billboard = billboard;
    out->cullingPolicy = cullingPolicy;
    out->nearClip = nearClip;
    out->farClip = farClip;
    out->isCopy = true;
    out->ownedParts = mode & (COPY_MESHES | COPY_MATERIALS | COPY_LEVELS);

    if (mode & COPY_MATERIALS) {
        for (const Material3D* m : materials)
            out->adoptMaterial(std::make_unique<Material3D>(*m));
    } else {
        out->materials = materials;
    }
    // A duplicated mesh points at the duplicated material at its old material's position.
    auto remap = [&](Object3D& mesh) {
        // With shared materials the old pointer is still right, and duplicate() has already
        // re-pointed a mesh that uses its default material.
        if (!(mode & COPY_MATERIALS) || mesh.material == nullptr ||
            mesh.material == mesh.defaultMaterial.get())
            return;
        auto it = std::find(materials.begin(), materials.end(), mesh.material);
        // Relies on both lists having the same order: the third source material maps to the third
        // one of the copy.
        if (it != materials.end())
            mesh.material = out->materials[static_cast<std::size_t>(it - materials.begin())];
    };
    if (mode & COPY_MESHES) {
        for (const Object3D* m : meshes) {
            Object3D* dup = out->adoptMesh(m->duplicate());
            remap(*dup);
        }
    } else {
        out->meshes = meshes;
    }
    if (levels_ != nullptr) {
        if (mode & COPY_LEVELS) {
            out->ownedLevels_ = std::make_unique<DetailLevelSet>();
            out->ownedLevels_->segment = levels_->segment;
            for (const auto& level : levels_->levels) {
                auto& list = out->ownedLevels_->levels.emplace_back();
                for (const auto& mesh : level) {
                    list.push_back(mesh->duplicate());
                    remap(*list.back());
                }
            }
            out->levels_ = out->ownedLevels_.get();
        } else {
            out->levels_ = levels_;
        }
    }
    return out;
}

// Divides the absolute depth by the segment, truncates and subtracts one. With segment 10 and two
// levels, depth 9 gives -1, 15 gives 0, 25 gives 1 and 95 is held at 1.
int detailLevelFor(const DetailLevelSet& levels, float z) {
    if (levels.count() < 1 || !(levels.segment > 0.0f))
        return -1;
    double q = std::fabs(static_cast<double>(z)) / levels.segment;
    // Tested before the cast because an int cannot hold a huge quotient; a NaN depth also ends
    // here and gets the last level.
    if (!(q < 2.0e9))
        return levels.count() - 1;
    int k = static_cast<int>(q) - 1;
    return k < 0 ? -1 : std::min(k, levels.count() - 1);
}

void Group3D::setDetailLevels(Group3D* const* levelModels, int count, float segment) {
    // Unusable arguments leave the present levels in place.
    if (count < 1 || !(segment > 0.0f) || levelModels == nullptr)
        return;
    // The new set replaces any earlier one; a copy then owns its set.
    ownedLevels_ = std::make_unique<DetailLevelSet>();
    ownedLevels_->segment = segment;
    levels_ = ownedLevels_.get();
    ownedParts |= COPY_LEVELS;
    for (int i = 0; i < count; ++i) {
        // Added before the null test, so a null model becomes an empty level and the later ones
        // keep their index.
        auto& list = levels_->levels.emplace_back();
        Group3D* level = levelModels[i];
        if (level == nullptr)
            continue;
        for (Object3D* mesh : level->meshes) {
            // The level model keeps its own parts; the set takes a duplicate of each mesh so
            // that it stays valid when the level model is destroyed.
            list.push_back(mesh->duplicate());
            Material3D* mat = mesh->material;
            if (mat != nullptr && mat != mesh->defaultMaterial.get()) {
                // Looked up by name so that levels naming the same material share one; otherwise
                // the container adopts a copy that does not depend on the level model.
                Material3D* known = findMaterial(mat->name);
                if (known == nullptr)
                    known = adoptMaterial(std::make_unique<Material3D>(*mat));
                list.back()->material = known;
            }
        }
    }
}

} // namespace qn
