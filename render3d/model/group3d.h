// render3d/model/group3d.h - public: render3d and above
#pragma once

#include "render3d/math/matrix3d.h"
#include "render3d/math/vector3d.h"
#include "render3d/model/material3d.h"
#include "render3d/model/object3d.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qn {

// Parts a copy of a model owns (and duplicated when it was made).
enum CopyPart : int { COPY_MESHES = 1, COPY_MATERIALS = 2, COPY_LEVELS = 4 };

// How a model turns toward the camera; the values are the templates' "billboard" numbers.
enum BillboardPolicy : int {
    BILLBOARD_NONE = 0,
    BILLBOARD_TURN_ABOUT_Y = 1, // turns about y toward the camera
    BILLBOARD_CAMERA_SPACE = 2, // unrotated in camera space
};

// What is tested against the view before drawing; the values are the templates'
// "cullingPolicy" numbers.
enum CullingPolicy : int {
    CULL_NONE = 0,
    CULL_PER_MODEL = 1, // one sphere test for the whole model
    CULL_PER_MESH = 2,  // one sphere test per mesh
};

// Meshes shown beyond the model's own meshes at growing camera distance.
struct DetailLevelSet {
    float segment = 0.0f;
    std::vector<std::vector<std::unique_ptr<Object3D>>> levels;
    int count() const { return static_cast<int>(levels.size()); }
};

// A 3D model: meshes and materials, the model's placement and its drawing switches.
//
// This is the model data only; render3d may not include the engine's scene graph, so the
// engine's scene node for a model holds (or derives from) a Group3D. A copy shares with its
// source the parts its mode does not duplicate; the source must outlive such a copy.
class Group3D {
public:
    Group3D() = default;
    virtual ~Group3D();
    Group3D(const Group3D&) = delete;
    Group3D& operator=(const Group3D&) = delete;

    std::wstring name;
    Matrix3D matrix;                    // node placement (model to world)
    float radius = 0.0f;                // the radius the model was last normalised to
    Vector3D size;                      // extent of the selected meshes after normalisation
    int billboard = BILLBOARD_NONE;     // a BillboardPolicy, as the template gives it
    int cullingPolicy = CULL_PER_MODEL; // a CullingPolicy, as the template gives it
    float nearClip = -1.0f;             // <= 0: the scene's distances apply
    float farClip = -1.0f;
    bool isCopy = false;
    int ownedParts = COPY_MESHES | COPY_MATERIALS | COPY_LEVELS; // CopyPart bits

    // The lists as drawn; entries point into the owned lists or into a source's.
    std::vector<Object3D*> meshes;
    std::vector<Material3D*> materials;

    // Adds a mesh / material (name cut to 64 characters) owned by this model.
    Object3D* addMesh(const std::wstring& meshName);
    Material3D* addMaterial(const std::wstring& materialName);
    Object3D* findMesh(const std::wstring& meshName) const;
    Material3D* findMaterial(const std::wstring& materialName) const;

    DetailLevelSet* detailLevels() const { return levels_; }

    // Copy: mode bit 0 duplicates meshes, bit 1 materials, bit 2 detail levels; 2 counts as 3.
    std::unique_ptr<Group3D> copy(int mode) const;

    void setDetailLevel(int level);
    void setFlat(bool flat);
    void setEnvironment(bool enabled);

    // Centres the selected meshes on the origin and scales the model so that their largest
    // half-extent is `r`. Empty texts (or nullptr) select every mesh.
    void normalise(float r, const wchar_t* wanted, const wchar_t* unwanted);
    // Takes over the meshes of the level models (count of them, at segment length d).
    void setDetailLevels(Group3D* const* levelModels, int count, float segment);
    // Prepares every mesh of the model and of every detail level.
    void prepare(bool computeBounds);

    // Takes ownership of a mesh / material made elsewhere and lists it.
    Object3D* adoptMesh(std::unique_ptr<Object3D> mesh);
    Material3D* adoptMaterial(std::unique_ptr<Material3D> material);

private:
    std::vector<std::unique_ptr<Object3D>> ownedMeshes_;
    std::vector<std::unique_ptr<Material3D>> ownedMaterials_;
    std::unique_ptr<DetailLevelSet> ownedLevels_;
    DetailLevelSet* levels_ = nullptr;
};

// The detail level drawn at camera-space depth z: -1 for the model's own meshes, else the
// index of the level (k = truncate(|z| / segment) - 1, at most count - 1).
int detailLevelFor(const DetailLevelSet& levels, float z);

// Object selection by text: (no wanted text, or the name occurs in it) and (no unwanted text,
// or the name does not occur in it).
bool isMeshSelected(const std::wstring& meshName, const wchar_t* wanted, const wchar_t* unwanted);

} // namespace qn
