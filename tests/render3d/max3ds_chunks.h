// tests/render3d/max3ds_chunks.h - render3d tests only
#pragma once

// A raw 3DS chunk builder for the loader tests that need files the project's writer
// (tools/writers/max3ds_writer.h) does not produce: broken files, and the chunk forms the
// game's content never uses (float colours and percentages, opacity and reflection maps,
// several face material groups, keyframer data).

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace qn::test {

class Chunk {
public:
    explicit Chunk(std::uint16_t id) : id_(id) {}

    Chunk& u8(std::uint8_t v) {
        body_.push_back(v);
        return *this;
    }
    Chunk& u16(std::uint16_t v) {
        u8(static_cast<std::uint8_t>(v & 0xFF));
        return u8(static_cast<std::uint8_t>(v >> 8));
    }
    Chunk& u32(std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v & 0xFFFF));
        return u16(static_cast<std::uint16_t>(v >> 16));
    }
    Chunk& f32(float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return u32(bits);
    }
    // The bytes of the name followed by the terminator (unless `terminate` is false).
    Chunk& str(const std::string& s, bool terminate = true) {
        for (char c : s)
            u8(static_cast<std::uint8_t>(c));
        if (terminate)
            u8(0);
        return *this;
    }
    Chunk& child(const Chunk& c) {
        std::vector<std::uint8_t> b = c.bytes();
        body_.insert(body_.end(), b.begin(), b.end());
        return *this;
    }
    Chunk& raw(const std::vector<std::uint8_t>& b) {
        body_.insert(body_.end(), b.begin(), b.end());
        return *this;
    }
    // Writes `length` instead of the true length (for broken files).
    Chunk& lengthOverride(std::uint32_t length) {
        lengthOverride_ = length;
        overridden_ = true;
        return *this;
    }

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out;
        std::uint32_t len =
            overridden_ ? lengthOverride_ : static_cast<std::uint32_t>(body_.size() + 6);
        out.push_back(static_cast<std::uint8_t>(id_ & 0xFF));
        out.push_back(static_cast<std::uint8_t>(id_ >> 8));
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(len >> (8 * i)));
        out.insert(out.end(), body_.begin(), body_.end());
        return out;
    }

private:
    std::uint16_t id_;
    std::vector<std::uint8_t> body_;
    std::uint32_t lengthOverride_ = 0;
    bool overridden_ = false;
};

struct Vec3 {
    float x, y, z;
};

inline Chunk vertexList(const std::vector<Vec3>& v) {
    Chunk c(0x4110);
    c.u16(static_cast<std::uint16_t>(v.size()));
    for (const Vec3& p : v)
        c.f32(p.x).f32(p.y).f32(p.z);
    return c;
}

inline Chunk faceList(const std::vector<std::array<std::uint16_t, 3>>& faces,
                      const std::vector<Chunk>& subChunks = {}) {
    Chunk c(0x4120);
    c.u16(static_cast<std::uint16_t>(faces.size()));
    for (const auto& f : faces)
        c.u16(f[0]).u16(f[1]).u16(f[2]).u16(0);
    for (const Chunk& s : subChunks)
        c.child(s);
    return c;
}

inline Chunk faceMaterial(const std::string& name, std::vector<std::uint16_t> faces) {
    Chunk c(0x4130);
    c.str(name).u16(static_cast<std::uint16_t>(faces.size()));
    for (auto f : faces)
        c.u16(f);
    return c;
}

inline Chunk mappingList(const std::vector<std::pair<float, float>>& uv) {
    Chunk c(0x4140);
    c.u16(static_cast<std::uint16_t>(uv.size()));
    for (const auto& p : uv)
        c.f32(p.first).f32(p.second);
    return c;
}

// A named object holding one triangle mesh with the given sub-chunks.
inline Chunk namedMesh(const std::string& name, const std::vector<Chunk>& meshChunks) {
    Chunk mesh(0x4100);
    for (const Chunk& c : meshChunks)
        mesh.child(c);
    Chunk object(0x4000);
    object.str(name).child(mesh);
    return object;
}

inline Chunk materialEntry(const std::string& name, const std::vector<Chunk>& chunks = {}) {
    Chunk m(0xAFFF);
    m.child(Chunk(0xA000).str(name));
    for (const Chunk& c : chunks)
        m.child(c);
    return m;
}

inline Chunk mapChunk(std::uint16_t id, std::uint16_t percent, const std::string& file) {
    Chunk m(id);
    m.child(Chunk(0x0030).u16(percent));
    m.child(Chunk(0xA300).str(file));
    return m;
}

// The main chunk around an editor chunk holding `editorChunks`.
inline std::vector<std::uint8_t> modelFile(const std::vector<Chunk>& editorChunks) {
    Chunk editor(0x3D3D);
    for (const Chunk& c : editorChunks)
        editor.child(c);
    Chunk main(0x4D4D);
    main.child(Chunk(0x0002).u32(3));
    main.child(editor);
    return main.bytes();
}

} // namespace qn::test
