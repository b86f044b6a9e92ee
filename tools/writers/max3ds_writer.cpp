// tools/writers/max3ds_writer.cpp - 3DS files in the standard chunk layout
#include "tools/writers/max3ds_writer.h"

#include "tools/writers/byte_writer.h"

#include <algorithm>
#include <cstddef>

namespace qn::writers {

namespace {

enum ChunkId : uint16_t {
    CHUNK_MAIN = 0x4D4D,
    CHUNK_VERSION = 0x0002,
    CHUNK_EDITOR = 0x3D3D,
    CHUNK_MESH_VERSION = 0x3D3E,
    CHUNK_OBJECT = 0x4000,
    CHUNK_TRIMESH = 0x4100,
    CHUNK_VERTICES = 0x4110,
    CHUNK_FACES = 0x4120,
    CHUNK_FACE_MATERIAL = 0x4130,
    CHUNK_MAPPING = 0x4140,
    CHUNK_MATERIAL = 0xAFFF,
    CHUNK_MAT_NAME = 0xA000,
    CHUNK_MAT_DIFFUSE = 0xA020,
    CHUNK_MAT_SHIN_STRENGTH = 0xA041,
    CHUNK_MAT_TRANSPARENCY = 0xA050,
    CHUNK_MAT_TWO_SIDED = 0xA081,
    CHUNK_MAT_TEXTURE = 0xA200,
    CHUNK_MAP_NAME = 0xA300,
    CHUNK_COLOR_BYTES = 0x0011,
    CHUNK_PERCENT_WORD = 0x0030,
};

constexpr size_t MAX_NAME_BYTES = 29; // the reader takes 30 bytes with the terminator
constexpr size_t MAX_COUNT = 0xFFFF;  // counts are 16-bit words

// A chunk whose length is patched when it is closed (the length includes the 6-byte header).
class Chunk {
public:
    // Writes the id and leaves room for the length. Whatever is written to the same writer while
    // this object lives becomes the chunk's content, nested chunks included.
    Chunk(ByteWriter& out, uint16_t id) : out_(out), start_(out.size()) {
        out_.u16(id);
        lengthAt_ = out_.reserveU32();
    }
    // Scope decides nesting: a sibling may be opened only after this has run. A percentage chunk,
    // for example, gets length 8: 2 for the id, 4 for the length, 2 for the value.
    ~Chunk() { out_.patchU32(lengthAt_, static_cast<uint32_t>(out_.size() - start_)); }
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;

private:
    ByteWriter& out_;
    size_t start_;
    size_t lengthAt_;
};

// Keeps a negative percentage from wrapping to a large value in the 16-bit cast; 150 becomes 100.
int clampPercent(int p) {
    return std::clamp(p, 0, 100);
}

void writePercent(ByteWriter& out, int percent) {
    Chunk c(out, CHUNK_PERCENT_WORD);
    out.u16(static_cast<uint16_t>(clampPercent(percent)));
}

void writeColor(ByteWriter& out, uint32_t rgb) {
    Chunk c(out, CHUNK_COLOR_BYTES);
    out.u8(static_cast<uint8_t>((rgb >> 16) & 0xFF));
    out.u8(static_cast<uint8_t>((rgb >> 8) & 0xFF));
    out.u8(static_cast<uint8_t>(rgb & 0xFF));
}

// Each property sits in its own braces so that its chunk closes before the next one opens, while
// entry stays open around them all.
void writeMaterial(ByteWriter& out, const ModelMaterial& m) {
    Chunk entry(out, CHUNK_MATERIAL);
    {
        Chunk c(out, CHUNK_MAT_NAME);
        out.cstring(m.name);
    }
    {
        Chunk c(out, CHUNK_MAT_DIFFUSE);
        writeColor(out, m.diffuse);
    }
    {
        Chunk c(out, CHUNK_MAT_SHIN_STRENGTH);
        writePercent(out, m.shininessStrength);
    }
    {
        Chunk c(out, CHUNK_MAT_TRANSPARENCY);
        writePercent(out, m.transparency);
    }
    // The chunk is opened and closed at once: a bare 6-byte header whose presence is the flag.
    if (m.twoSided)
        Chunk c(out, CHUNK_MAT_TWO_SIDED);
    if (!m.textureMap.empty()) {
        Chunk c(out, CHUNK_MAT_TEXTURE);
        writePercent(out, m.textureStrength);
        // Opened after the strength is complete and destroyed before c, so the texture chunk's
        // length covers both.
        Chunk name(out, CHUNK_MAP_NAME);
        out.cstring(m.textureMap);
    }
}

// Expects a mesh that passed meshFits, since the counts are cast to 16 bits unchecked. object and
// trimesh stay open to the end of the function, so all the lists below land inside them.
void writeMesh(ByteWriter& out, const ModelMesh& mesh) {
    Chunk object(out, CHUNK_OBJECT);
    out.cstring(mesh.name);
    Chunk trimesh(out, CHUNK_TRIMESH);
    {
        // File axes: the reader turns (x, y, z) into (-x, z, -y).
        Chunk c(out, CHUNK_VERTICES);
        out.u16(static_cast<uint16_t>(mesh.vertices.size()));
        for (const ModelPoint& p : mesh.vertices) {
            // Point (1, 2, 3) is stored as (-1, -3, 2), which the reader turns back into (1, 2,
            // 3).
            out.f32(-p.x);
            out.f32(-p.z);
            out.f32(p.y);
        }
    }
    if (!mesh.uvs.empty()) {
        Chunk c(out, CHUNK_MAPPING);
        out.u16(static_cast<uint16_t>(mesh.uvs.size()));
        for (const ModelUv& t : mesh.uvs) {
            out.f32(t.u);
            out.f32(1.0f - t.v);
        }
    }
    // Not braced like the lists above: it must still be open when the material group is written,
    // because that group belongs inside the face chunk.
    Chunk faces(out, CHUNK_FACES);
    out.u16(static_cast<uint16_t>(mesh.faces.size()));
    for (const ModelFace& f : mesh.faces) {
        out.u16(f.a);
        out.u16(f.b);
        out.u16(f.c);
        out.u16(0x0007); // all three edges visible; the reader ignores the flags
    }
    if (!mesh.material.empty()) {
        Chunk c(out, CHUNK_FACE_MATERIAL);
        out.cstring(mesh.material);
        out.u16(static_cast<uint16_t>(mesh.faces.size()));
        // The group lists its faces by index, so one material for the whole mesh means writing 0
        // up to the face count minus one.
        for (size_t i = 0; i < mesh.faces.size(); ++i)
            out.u16(static_cast<uint16_t>(i));
    }
}

// An embedded zero byte would end the stored string early for a reader that stops at the
// terminator. Empty names pass.
bool nameFits(const std::string& name) {
    return name.size() <= MAX_NAME_BYTES && name.find('\0') == std::string::npos;
}

// Guards every 16-bit cast in writeMesh. A mesh without vertices passes only if it has no faces
// either, as no index is below zero vertices.
bool meshFits(const ModelMesh& mesh) {
    if (!nameFits(mesh.name) || !nameFits(mesh.material))
        return false;
    if (mesh.vertices.size() > MAX_COUNT || mesh.faces.size() > MAX_COUNT)
        return false;
    if (!mesh.uvs.empty() && mesh.uvs.size() != mesh.vertices.size())
        return false;
    const size_t n = mesh.vertices.size();
    return std::all_of(mesh.faces.begin(), mesh.faces.end(),
                       [n](const ModelFace& f) { return f.a < n && f.b < n && f.c < n; });
}

} // namespace

// All checks run before the first byte is written, so a model is either encoded whole or rejected
// with an empty vector.
std::vector<uint8_t> encodeMax3ds(const Model3ds& model) {
    for (const ModelMaterial& m : model.materials)
        if (!nameFits(m.name) || !nameFits(m.textureMap))
            return {};
    if (!std::all_of(model.meshes.begin(), model.meshes.end(), meshFits))
        return {};

    ByteWriter out;
    {
        Chunk main(out, CHUNK_MAIN);
        {
            Chunk c(out, CHUNK_VERSION);
            out.u32(3);
        }
        Chunk editor(out, CHUNK_EDITOR);
        {
            Chunk c(out, CHUNK_MESH_VERSION);
            out.u32(3);
        }
        // Materials come first so that the face material groups find them by name.
        for (const ModelMaterial& m : model.materials)
            writeMaterial(out, m);
        for (const ModelMesh& mesh : model.meshes)
            writeMesh(out, mesh);
    }
    // main and editor have gone out of scope by now, which patched their lengths; taking the bytes
    // inside the block would leave those two unset.
    return out.take();
}

} // namespace qn::writers
