// tools/writers/max3ds_writer.h - public: tools and their tests
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qn::writers {

// A point in the game's own axes (y up), in world units.
struct ModelPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Texture coordinates as the game uses them: (0, 0) is the top-left texel, v grows downward.
struct ModelUv {
    float u = 0.0f;
    float v = 0.0f;
};

// One triangle; the game's ground queries and back-face test expect (b - a) x (c - a) to
// point into the solid, i.e. the corners run clockwise when seen from the visible side.
struct ModelFace {
    uint16_t a = 0;
    uint16_t b = 0;
    uint16_t c = 0;
};

struct ModelMaterial {
    std::string name;            // at most 29 bytes (the reader's string limit)
    uint32_t diffuse = 0x969696; // 0x00RRGGBB
    int shininessStrength = 100; // percent, 0..100
    int transparency = 0;        // percent, 0..100
    bool twoSided = false;
    std::string textureMap;    // bare file name beside the model; empty for none
    int textureStrength = 100; // percent, 0..100
};

struct ModelMesh {
    std::string name; // at most 29 bytes
    std::vector<ModelPoint> vertices;
    std::vector<ModelUv> uvs; // empty, or one per vertex
    std::vector<ModelFace> faces;
    std::string material; // name of a model material; empty for none
};

struct Model3ds {
    std::vector<ModelMaterial> materials;
    std::vector<ModelMesh> meshes;
};

// Encodes the model as a 3DS file in the standard chunk layout: main 0x4D4D, editor 0x3D3D
// with the material entries 0xAFFF first (name 0xA000, diffuse 0xA020 as 0x0011 bytes,
// shininess strength 0xA041 and transparency 0xA050 as 0x0030 percentages, two-sided 0xA081,
// texture map 0xA200 with strength and name 0xA300), then one named object 0x4000 per mesh
// with its triangle mesh 0x4100: vertices 0x4110, mapping 0x4140, faces 0x4120 and, inside the
// faces, one face material group 0x4130 naming the mesh's material for all its faces.
//
// Positions are written in the file's axes, (-x, -z, y) of the game's, and v as 1 - v, so
// that the game's reader, which maps the file's (x, y, z) to (-x, z, -y), gives back exactly
// the points and texture coordinates given here; face indices are written as given.
// Returns an empty vector when the model cannot be written (more than 65535 vertices or
// faces in a mesh, a face naming a missing vertex, uvs not matching the vertices, a name
// longer than 29 bytes).
std::vector<uint8_t> encodeMax3ds(const Model3ds& model);

} // namespace qn::writers
