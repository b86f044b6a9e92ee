// engine/scene/group2d.h - public: any layer
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "render3d/math/matrix2d.h"
#include "render3d/model/material3d.h"

namespace qn {

class Texture;

// How a flat quad's mask hides pixels (the field keeps its plain numbers).
enum OpacityMode2D : int {
    OPACITY_MASK_BLENDS = 0, // the mask blends by its brightness
    OPACITY_KEY_COLOR = 1,   // only the key colour is hidden
};

// The material fields a flat textured quad uses.
struct Material2D {
    std::wstring name; // at most 64 characters
    uint32_t color = 0xFFFFFF;
    Texture* texture = nullptr; // shared through the texture cache
    Texture* mask = nullptr;
    int detailLevel = DETAIL_UNLIT; // a DetailLevel: above DETAIL_UNLIT strength, second colour
    int opacityMode = OPACITY_MASK_BLENDS; // an OpacityMode2D
    int32_t keyColor = -1;                 // mask pixels of this colour are not drawn; -1 none
    int transparency = 0;                  // 0 opaque .. 255
    int strength = 255;                    // texture strength
    uint32_t secondColor = 0;
};

// One vertex of a 2D mesh: position in scene units, texel coordinates in 16.16.
struct Vertex2D {
    float x = 0, y = 0;
    int32_t u = 0, v = 0; // 16.16 fixed point
};

struct Mesh2D {
    std::wstring name;
    std::vector<Vertex2D> vertices;
    std::vector<int> quads; // four vertex indices per quad
    bool visible = true;
    Material2D* material = nullptr; // owned by the group
};

// A flat textured rectangle group drawn by a Scene2D.
class Group2D : public Node {
public:
    Group2D() : Node(NODE_GROUP2D) {}
    // The rectangle of a picture (texture, else mask) measuring source size * scale, centred.
    Group2D(float scale, Texture* texture, Texture* mask);
    ~Group2D() override = default;

    Mesh2D* addMesh(const std::wstring& meshName, std::unique_ptr<Mesh2D> mesh);
    Material2D* addMaterial(const std::wstring& materialName, std::unique_ptr<Material2D> material);
    Material2D* findMaterial(const std::wstring& materialName) const;
    void setColor(uint32_t color);
    void setDetailLevel(int level);
    // Centres the group on its origin with its larger half-extent equal to size.
    void normalize(float size);
    std::unique_ptr<Group2D> clone() const;

    const std::vector<std::unique_ptr<Mesh2D>>& meshes() const { return meshes_; }
    const std::vector<std::unique_ptr<Material2D>>& materials() const { return materials_; }

    Matrix2D matrix;

private:
    std::vector<std::unique_ptr<Mesh2D>> meshes_;
    std::vector<std::unique_ptr<Material2D>> materials_;
};

} // namespace qn
