// Flat textured rectangle groups of 2D scenes.
#include "engine/scene/group2d.h"

#include <algorithm>
#include <cmath>

#include "engine/texture/texture.h"
#include "platform/system/message_box.h"

namespace qn {

// Builds and edits flat groups made of quads, with the meshes and materials owned by the group and
// the meshes pointing into its own material list. A picture becomes one rectangle: a material is
// filled from the texture and mask, a mesh is laid out at the source size, and normalize then
// scales it, so a 100 by 50 picture at scale 1 spans x -50..50 and y -25..25. If the pictures are
// both absent or differ in size, a message box is shown and the group stays empty. Texture
// pointers are shared, so neither the group nor its clones free them.
Group2D::Group2D(float scale, Texture* texture, Texture* mask) : Node(NODE_GROUP2D) {
    if (!texture && !mask) {
        messageBox(L"The Rect2D should have either texture or mask.", L"Error",
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (texture && mask &&
        (texture->sourceWidth != mask->sourceWidth ||
         texture->sourceHeight != mask->sourceHeight)) {
        messageBox(L"The texture should have same dimension as mask.", L"Error",
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    auto material = std::make_unique<Material2D>();
    material->texture = texture;
    material->mask = mask;
    if (mask && mask->bitmap() && mask->bitmap()->transparent) {
        material->keyColor = static_cast<int32_t>(mask->bitmap()->keyColour);
    }
    // The texture sets the size when there is one; a mask alone does so otherwise. A picture 100
    // texels wide in a 128-wide bitmap gets u = (100 << 16) / 128 = 51200, about 0.78 of the
    // bitmap.
    const Texture* picture = texture ? texture : mask;
    int w = picture->sourceWidth;
    int h = picture->sourceHeight;
    // Texel coordinates reach the picture's own size inside its power-of-two bitmap.
    int32_t u = picture->width > 0
                    ? static_cast<int32_t>((static_cast<int64_t>(w) << 16) / picture->width)
                    : 0;
    int32_t v = picture->height > 0
                    ? static_cast<int32_t>((static_cast<int64_t>(h) << 16) / picture->height)
                    : 0;
    auto mesh = std::make_unique<Mesh2D>();
    float fw = static_cast<float>(w);
    float fh = static_cast<float>(h);
    mesh->vertices = {{-fw, fh, 0, 0}, {fw, fh, u, 0}, {fw, -fh, u, v}, {-fw, -fh, 0, v}};
    mesh->quads = {0, 1, 2, 3};
    // The material is added first because the mesh needs the raw pointer that addMaterial returns
    // once the group owns it.
    Material2D* added = addMaterial(L"rectMtl", std::move(material));
    mesh->material = added;
    addMesh(L"rectangle", std::move(mesh));
    normalize(static_cast<float>(std::max(w, h)) * scale * 0.5f);
}

Mesh2D* Group2D::addMesh(const std::wstring& meshName, std::unique_ptr<Mesh2D> mesh) {
    if (!mesh) {
        return nullptr;
    }
    // The name is cut to 64 characters. The returned pointer stays valid as the list grows,
    // because the list holds owning pointers and not the meshes themselves.
    mesh->name = meshName.substr(0, NODE_NAME_MAX);
    meshes_.push_back(std::move(mesh));
    return meshes_.back().get();
}

Material2D* Group2D::addMaterial(const std::wstring& materialName,
                                 std::unique_ptr<Material2D> material) {
    if (!material) {
        return nullptr;
    }
    material->name = materialName.substr(0, NODE_NAME_MAX);
    materials_.push_back(std::move(material));
    return materials_.back().get();
}

// Returns the first match, as duplicate names are not refused. A name longer than 64 characters
// misses the material added under it, which was stored cut.
Material2D* Group2D::findMaterial(const std::wstring& materialName) const {
    for (const auto& material : materials_) {
        if (material->name == materialName) {
            return material.get();
        }
    }
    return nullptr;
}

// Reaches only the materials present now. QuadRasterizer mixes this colour in only when
// detailLevel is not 1 and strength is below 255.
void Group2D::setColor(uint32_t color) {
    for (auto& material : materials_) {
        material->color = color;
    }
}

void Group2D::setDetailLevel(int level) {
    for (auto& material : materials_) {
        material->detailLevel = level;
    }
}

void Group2D::normalize(float size) {
    bool any = false;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const auto& mesh : meshes_) {
        for (const Vertex2D& vertex : mesh->vertices) {
            // The first vertex seeds the bounds; starting from zero would wrongly include the
            // origin for a group lying away from it.
            if (!any) {
                minX = maxX = vertex.x;
                minY = maxY = vertex.y;
                any = true;
            }
            minX = std::min(minX, vertex.x);
            maxX = std::max(maxX, vertex.x);
            minY = std::min(minY, vertex.y);
            maxY = std::max(maxY, vertex.y);
        }
    }
    if (!any) {
        return;
    }
    float cx = (minX + maxX) * 0.5f;
    float cy = (minY + maxY) * 0.5f;
    // One factor serves both axes and all meshes, which keeps the aspect ratio and the meshes'
    // relative places.
    float half = std::max(maxX - minX, maxY - minY) * 0.5f;
    // A group of zero extent (an unreadable picture) is only centred.
    float factor = half > 0.0f ? size / half : 1.0f;
    for (auto& mesh : meshes_) {
        for (Vertex2D& vertex : mesh->vertices) {
            vertex.x = (vertex.x - cx) * factor;
            vertex.y = (vertex.y - cy) * factor;
        }
    }
}

std::unique_ptr<Group2D> Group2D::clone() const {
    auto copy = std::make_unique<Group2D>();
    // Only the Node part is assigned; the lists of owning pointers cannot be copied and are
    // rebuilt below.
    static_cast<Node&>(*copy) = static_cast<const Node&>(*this);
    copy->matrix = matrix;
    for (const auto& material : materials_) {
        copy->materials_.push_back(std::make_unique<Material2D>(*material));
    }
    for (const auto& mesh : meshes_) {
        auto meshCopy = std::make_unique<Mesh2D>(*mesh);
        // The copied pointer still refers to this group's material. It is replaced by the copy's
        // material at the same index, or stays null when the mesh's material is not in this
        // group's list.
        meshCopy->material = nullptr;
        for (size_t i = 0; i < materials_.size(); ++i) {
            if (materials_[i].get() == mesh->material) {
                meshCopy->material = copy->materials_[i].get();
            }
        }
        copy->meshes_.push_back(std::move(meshCopy));
    }
    return copy;
}

} // namespace qn
