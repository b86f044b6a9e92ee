// render3d/model/group3d.cpp - model lists, finds and model-wide switches
#include "render3d/model/group3d.h"

#include <cwchar>

namespace qn {

Group3D::~Group3D() = default;

Object3D* Group3D::addMesh(const std::wstring& meshName) {
    auto mesh = std::make_unique<Object3D>();
    // The stored name is the cut one, so findMesh() does not match a longer name given in full.
    mesh->name = meshName.substr(0, MAX_MODEL_NAME);
    return adoptMesh(std::move(mesh));
}

Material3D* Group3D::addMaterial(const std::wstring& materialName) {
    auto material = std::make_unique<Material3D>();
    material->name = materialName.substr(0, MAX_MODEL_NAME);
    return adoptMaterial(std::move(material));
}

Object3D* Group3D::adoptMesh(std::unique_ptr<Object3D> mesh) {
    // Taken before the move empties the unique_ptr. The owned list keeps the mesh alive and the
    // drawn list only points to it; the address stays valid when either vector grows.
    Object3D* m = mesh.get();
    ownedMeshes_.push_back(std::move(mesh));
    meshes.push_back(m);
    return m;
}

Material3D* Group3D::adoptMaterial(std::unique_ptr<Material3D> material) {
    Material3D* m = material.get();
    ownedMaterials_.push_back(std::move(material));
    materials.push_back(m);
    return m;
}

Object3D* Group3D::findMesh(const std::wstring& meshName) const {
    // Exact, case-sensitive match; among duplicate names the first listed wins.
    for (Object3D* m : meshes)
        if (m->name == meshName)
            return m;
    return nullptr;
}

Material3D* Group3D::findMaterial(const std::wstring& materialName) const {
    for (Material3D* m : materials)
        if (m->name == materialName)
            return m;
    return nullptr;
}

void Group3D::setDetailLevel(int level) {
    // Walks the drawn list, so materials shared with a source model change there too.
    for (Material3D* m : materials)
        m->detailLevel = level;
}

void Group3D::setFlat(bool flat) {
    for (Material3D* m : materials)
        m->flat = flat;
}

void Group3D::setEnvironment(bool enabled) {
    for (Object3D* m : meshes)
        m->environmentEnabled = enabled;
}

bool isMeshSelected(const std::wstring& meshName, const wchar_t* wanted, const wchar_t* unwanted) {
    bool hasWanted = wanted != nullptr && *wanted != 0;
    bool hasUnwanted = unwanted != nullptr && *unwanted != 0;
    // The mesh name is searched for in the text, not the reverse: "arm" is selected by
    // "forearm;leg". An empty mesh name occurs in every text, so it passes a wanted text and fails
    // an unwanted one.
    if (hasWanted && std::wcsstr(wanted, meshName.c_str()) == nullptr)
        return false;
    if (hasUnwanted && std::wcsstr(unwanted, meshName.c_str()) != nullptr)
        return false;
    return true;
}

} // namespace qn
