// render3d/model/max3ds_loader.cpp - the 3DS chunk reader
#include "render3d/model/max3ds_loader.h"

#include "platform/core/path.h"
#include "platform/resource/resource_file.h"
#include "platform/system/message_box.h"
#include "render3d/model/texture_map.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace qn {

namespace {

// Chunk identifiers the reader acts on.
enum ChunkId : std::uint16_t {
    CHUNK_MAIN = 0x4D4D,
    CHUNK_EDITOR = 0x3D3D,
    CHUNK_OBJECT = 0x4000,
    CHUNK_TRIMESH = 0x4100,
    CHUNK_VERTICES = 0x4110,
    CHUNK_FACES = 0x4120,
    CHUNK_FACE_MATERIAL = 0x4130,
    CHUNK_MAPPING = 0x4140,
    CHUNK_LOCAL_AXES = 0x4160,
    CHUNK_MATERIAL = 0xAFFF,
    CHUNK_MAT_NAME = 0xA000,
    CHUNK_MAT_DIFFUSE = 0xA020,
    CHUNK_MAT_SECOND = 0xA080,
    CHUNK_MAT_SHININESS = 0xA040,
    CHUNK_MAT_SHIN_STRENGTH = 0xA041,
    CHUNK_MAT_TRANSPARENCY = 0xA050,
    CHUNK_MAT_TWO_SIDED = 0xA081,
    CHUNK_MAT_WIREFRAME = 0xA085,
    CHUNK_MAT_SHADING = 0xA100,
    CHUNK_MAT_TEXTURE = 0xA200,
    CHUNK_MAT_OPACITY = 0xA210,
    CHUNK_MAT_REFLECTION = 0xA220,
    CHUNK_KEYFRAMER = 0xB000,
    CHUNK_KF_OBJECT = 0xB002,
    CHUNK_KF_SEGMENT = 0xB008,
    CHUNK_KF_NODE_HEADER = 0xB010,
    CHUNK_KF_PIVOT = 0xB013,
    CHUNK_COLOR_FLOAT = 0x0010,
    CHUNK_COLOR_BYTES = 0x0011,
    CHUNK_PERCENT_WORD = 0x0030,
    CHUNK_PERCENT_FLOAT = 0x0031,
};

constexpr std::size_t MAX_CHUNK_STRING = 30; // bytes, terminator included

// Little-endian reads over the file's bytes; a read past the end yields 0 and sets `ended`.
struct ByteReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    bool ended = false;

    // Testing pos <= size first keeps the subtraction from wrapping, and comparing the remainder
    // with n avoids a pos + n that could overflow.
    bool has(std::size_t n) const { return pos <= size && size - pos >= n; }
    std::uint8_t byte() {
        if (!has(1)) {
            ended = true;
            return 0;
        }
        return data[pos++];
    }
    std::uint16_t word() {
        if (!has(2)) {
            ended = true;
            pos = size;
            return 0;
        }
        std::uint16_t w = static_cast<std::uint16_t>(data[pos] | (data[pos + 1] << 8));
        pos += 2;
        return w;
    }
    std::uint32_t dword() {
        if (!has(4)) {
            ended = true;
            pos = size;
            return 0;
        }
        std::uint32_t d = static_cast<std::uint32_t>(data[pos]) |
                          (static_cast<std::uint32_t>(data[pos + 1]) << 8) |
                          (static_cast<std::uint32_t>(data[pos + 2]) << 16) |
                          (static_cast<std::uint32_t>(data[pos + 3]) << 24);
        pos += 4;
        return d;
    }
    float real() {
        std::uint32_t bits = dword();
        float f;
        // The bits are copied because reading an integer through a float pointer is undefined in
        // C++; past the end they are 0, giving 0.0.
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    void skip(std::size_t n) {
        if (!has(n)) {
            ended = true;
            pos = size;
            return;
        }
        pos += n;
    }
    // Bytes up to and including the terminator, at most 30, as UTF-16 (one unit per byte:
    // the single-byte names are taken in the Latin-1 range).
    std::wstring string() {
        std::wstring s;
        // Without a terminator the loop stops after 30 bytes and the next read starts at the 31st,
        // so such a name yields 30 characters, a terminated one at most 29.
        for (std::size_t i = 0; i < MAX_CHUNK_STRING; ++i) {
            if (!has(1)) {
                ended = true;
                break;
            }
            std::uint8_t b = data[pos++];
            if (b == 0)
                break;
            s.push_back(static_cast<wchar_t>(b));
        }
        return s;
    }
};

// Walks the nested chunks as one flat sequence: a container's header is consumed and its children
// come up as the next chunks. What a child belongs to is held in objectName, mesh and material,
// which keep the last one met, so a parent must come before its data. The model and the folder are
// held by reference and must outlive the reader.
struct ChunkReader {
    ChunkReader(const std::uint8_t* data, std::size_t size, Group3D& m, const std::wstring& folder,
                TextureLoader* loader)
        : in{data, size}, model(m), mapFolder(folder), textures(loader) {}

    ByteReader in;
    Group3D& model;
    const std::wstring& mapFolder;
    TextureLoader* textures;

    std::wstring objectName;
    Object3D* mesh = nullptr;
    Material3D* material = nullptr;
    std::unique_ptr<Material3D> unnamedMaterial; // until its name chunk lists it

    // Colour sub-chunk: float or byte triples; anything else gives 0.
    std::uint32_t readColor() {
        std::size_t start = in.pos;
        std::uint16_t id = in.word();
        std::uint32_t length = in.dword();
        if (id == CHUNK_COLOR_FLOAT) {
            std::uint32_t c = 0;
            for (int i = 0; i < 3; ++i) {
                // Adding 0.5 rounds to the nearest value, so 0.5 becomes 127.5 + 0.5 = 128; the
                // clamp below keeps a component outside 0..1 from spilling into its neighbour's
                // byte.
                std::int32_t v = truncateSaturated(in.real() * 255.0 + 0.5);
                c = (c << 8) | static_cast<std::uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
            }
            return c;
        }
        if (id == CHUNK_COLOR_BYTES) {
            std::uint32_t r = in.byte(), g = in.byte(), b = in.byte();
            return (r << 16) | (g << 8) | b;
        }
        skipSubChunk(start, length);
        return 0;
    }

    // An unknown sub-chunk is stepped over by its length, so that the chunks after it are
    // still read from their headers.
    void skipSubChunk(std::size_t start, std::uint32_t length) {
        // A length shorter than the header or running beyond the data leaves the position just
        // after the header; comparing with the space left avoids overflow in the sum.
        if (length >= 6 && length <= in.size - start)
            in.pos = start + length;
    }

    // Scales a percentage to 0..255: the word 50 gives 50 * 255 / 100 = 127, and the float form, a
    // fraction, gives 0.5 * 255 = 127.5, cut to 127. Another kind of sub-chunk gives 0.
    int readPercentage() {
        std::size_t start = in.pos;
        std::uint16_t id = in.word();
        std::uint32_t length = in.dword();
        if (id == CHUNK_PERCENT_WORD)
            return static_cast<int>(in.word()) * 255 / 100;
        if (id == CHUNK_PERCENT_FLOAT)
            return truncateSaturated(in.real() * 255.0f);
        skipSubChunk(start, length);
        return 0;
    }

    // Steps over the six header bytes of the name sub-chunk without looking at them, so it has to
    // be called right after readPercentage, which ends there.
    std::wstring readMapName() {
        in.skip(6);
        return in.string();
    }

    TextureMap* loadMap(const std::wstring& name) {
        if (textures == nullptr || name.empty())
            return nullptr;
        return textures->loadTextureMap(mapFolder, name);
    }

    static bool sameSize(const TextureMap* a, const TextureMap* b) {
        TexelImage ia = a->texels(), ib = b->texels();
        return ia.width == ib.width && ia.height == ib.height;
    }

    void reportDimensionMismatch() {
        messageBox(L"The alpha channel texture does not match original texture in deminsion.",
                   L"Error", MB_OK | MB_ICONINFORMATION);
    }

    // Number of records of `recordSize` bytes that fit before `end`, at most `count`.
    std::size_t fitting(std::size_t count, std::size_t recordSize, std::size_t end) const {
        // A count of 100 with 60 bytes left before end and 12-byte records gives a room of 5, so 5
        // are read. An end already passed gives 0.
        std::size_t room = end > in.pos ? (end - in.pos) / recordSize : 0;
        return count < room ? count : room;
    }

    void readVertices(std::size_t end) {
        std::size_t count = fitting(in.word(), 12, end);
        mesh->vertices.reserve(mesh->vertices.size() + count);
        for (std::size_t i = 0; i < count; ++i) {
            // Separate declarators are evaluated left to right, which keeps the reads in file
            // order. The point (1, 2, 3) ends up as (-1, 3, -2), stored as (-2048, 6144, -4096).
            float x = in.real(), y = in.real(), z = in.real();
            Vertex3D v;
            // The file's axes mirrored into the engine's: (-x, z, -y).
            v.x = toFixed11Saturated(-x);
            v.y = toFixed11Saturated(z);
            v.z = toFixed11Saturated(-y);
            mesh->vertices.push_back(v);
        }
    }

    void readFaces(std::size_t end) {
        std::size_t count = fitting(in.word(), 8, end);
        mesh->faces.reserve(mesh->faces.size() + count);
        for (std::size_t i = 0; i < count; ++i) {
            // Indices are not checked here: the vertex chunk may still follow, so dropInvalidFaces
            // tests them after the last chunk.
            std::int32_t a = in.word(), b = in.word(), c = in.word();
            in.word(); // flags
            mesh->addFace(a, b, c);
        }
    }

    // One material serves the whole mesh, so the face numbers are stepped over and just the name
    // is used; with several such chunks the last one decides. The lookup sees the materials listed
    // so far, so the material's name chunk must come earlier in the file.
    void readFaceMaterial(std::size_t end) {
        std::wstring name = in.string();
        std::size_t count = fitting(in.word(), 2, end);
        in.skip(count * 2);
        mesh->material = model.findMaterial(name);
    }

    void readMapping(std::size_t end) {
        std::size_t count = fitting(in.word(), 8, end);
        for (std::size_t i = 0; i < count; ++i) {
            float u = in.real(), v = in.real();
            // Coordinates beyond the vertices read so far are consumed but dropped, so a mapping
            // affects just the vertices that came before it.
            if (i < mesh->vertices.size()) {
                mesh->vertices[i].u = truncateSaturated(u * static_cast<double>(UV_ONE));
                // The vertical coordinate is turned over: 0.25 in the file becomes 0.75 of a
                // texture.
                mesh->vertices[i].v = truncateSaturated((1.0 - v) * static_cast<double>(UV_ONE));
            }
        }
    }

    // Reads one chunk header and acts on it; false at the end of the data.
    bool readChunk() {
        std::size_t start = in.pos;
        if (!in.has(6))
            return false;
        std::uint16_t id = in.word();
        std::uint32_t length = in.dword();
        // A length below 6 cannot cover its own header, and skipping by a length of 0 would return
        // to the same chunk forever, so reading stops here.
        if (id == 0 || length < 6)
            return false;
        std::size_t end = in.size;
        // A length running past the data is cut to the data's end; the test subtracts, so start +
        // length cannot overflow.
        if (length <= in.size - start)
            end = start + length;
        switch (id) {
        case CHUNK_MAIN:
        case CHUNK_EDITOR:
        case CHUNK_MAT_SHININESS:
        case CHUNK_KEYFRAMER:
        case CHUNK_KF_OBJECT:
            return true; // containers: their children follow
        case CHUNK_OBJECT:
            objectName = in.string();
            return true;
        case CHUNK_TRIMESH:
            mesh = model.addMesh(objectName);
            return true;
        case CHUNK_VERTICES:
        case CHUNK_FACES:
        case CHUNK_FACE_MATERIAL:
        case CHUNK_MAPPING:
            if (mesh == nullptr)
                break; // mesh data before any mesh: skipped
            if (id == CHUNK_VERTICES)
                readVertices(end);
            else if (id == CHUNK_FACES)
                readFaces(end);
            else if (id == CHUNK_FACE_MATERIAL)
                readFaceMaterial(end);
            else
                readMapping(end);
            // The position stays after the last record read instead of moving to end, because
            // sub-chunks such as a face list's material follow the records and are read next.
            return true;
        case CHUNK_LOCAL_AXES:
            in.skip(48);
            return true;
        case CHUNK_MATERIAL:
            // Held here until it is named. A further material chunk before that destroys the
            // unnamed one, so material is pointed at the new object at once and does not dangle.
            unnamedMaterial = std::make_unique<Material3D>();
            material = unnamedMaterial.get();
            return true;
        case CHUNK_KF_SEGMENT:
            in.skip(8);
            return true;
        case CHUNK_KF_NODE_HEADER:
            objectName = in.string();
            in.skip(6);
            return true;
        case CHUNK_KF_PIVOT:
            in.skip(12);
            return true;
        default:
            if (material != nullptr && readMaterialChunk(id))
                return true;
            break;
        }
        in.pos = end; // skipped
        return true;
    }

    // On false nothing past the header has been read, so the caller can skip the chunk to its end;
    // on true the position is after the data used.
    bool readMaterialChunk(std::uint16_t id) {
        switch (id) {
        case CHUNK_MAT_NAME: {
            std::wstring name = in.string();
            material->name = name.substr(0, MAX_MODEL_NAME);
            // The first name chunk moves the material into the model; a later one just renames it.
            // The move leaves the object where it is, so the material pointer stays valid for the
            // chunks that follow.
            if (unnamedMaterial)
                model.adoptMaterial(std::move(unnamedMaterial));
            return true;
        }
        case CHUNK_MAT_DIFFUSE:
            material->color = readColor();
            return true;
        case CHUNK_MAT_SECOND:
            material->secondColor = readColor();
            return true;
        case CHUNK_MAT_SHIN_STRENGTH:
            material->shininessStrength = readPercentage();
            return true;
        case CHUNK_MAT_TRANSPARENCY:
            material->transparency = readPercentage();
            return true;
        case CHUNK_MAT_TWO_SIDED:
            material->twoSided = true;
            return true;
        case CHUNK_MAT_WIREFRAME:
            material->wireframe = true;
            return true;
        case CHUNK_MAT_SHADING:
            if (in.word() == 1)
                material->flat = true;
            return true;
        case CHUNK_MAT_TEXTURE:
            material->textureStrength = readPercentage();
            material->texture = loadMap(readMapName());
            // The two maps can come in either order, so both cases compare, and the one read
            // second finds the other loaded. A mismatch is reported and both maps are kept.
            if (material->texture && material->opacityMap &&
                !sameSize(material->texture, material->opacityMap))
                reportDimensionMismatch();
            return true;
        case CHUNK_MAT_OPACITY:
            readPercentage();
            material->opacityMap = loadMap(readMapName());
            if (material->opacityMap && material->texture &&
                !sameSize(material->texture, material->opacityMap))
                reportDimensionMismatch();
            return true;
        case CHUNK_MAT_REFLECTION:
            material->reflectionStrength = readPercentage();
            material->reflectionMap = loadMap(readMapName());
            return true;
        default:
            return false;
        }
    }
};

// Drops faces that name vertices the mesh does not have.
void dropInvalidFaces(Object3D& mesh) {
    const auto n = static_cast<std::int64_t>(mesh.vertices.size());
    std::erase_if(mesh.faces, [n](const Face3D& f) {
        return f.a < 0 || f.b < 0 || f.c < 0 || f.a >= n || f.b >= n || f.c >= n;
    });
}

} // namespace

// Checks the first word, runs the reader over the data and then finishes the model. Reading stops
// at the first failed read or bad header, and the model built by then is still returned.
std::unique_ptr<Group3D> parseMax3ds(const std::uint8_t* data, std::size_t size,
                                     const std::wstring& mapFolder, TextureLoader* textures) {
    auto model = std::make_unique<Group3D>();
    ChunkReader reader(data, size, *model, mapFolder, textures);
    if (size < 6 || reader.in.word() != CHUNK_MAIN) {
        messageBox(L"Error: this is not a valid 3DS file.", L"Error", MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    // Back to the start, because readChunk reads the main chunk's header itself.
    reader.in.pos = 0;
    while (!reader.in.ended && reader.readChunk()) {
    }
    for (Object3D* mesh : model->meshes)
        dropInvalidFaces(*mesh);
    // Done after reading, so a transparent colour in the texture replaces an opacity map from the
    // file wherever its chunk stood.
    for (auto it = model->materials.rbegin(); it != model->materials.rend(); ++it)
        useTextureKeyAsMask(**it);
    return model;
}

// Folder parts of the file name move into mapFolder: "models" with "\cars\a.3ds" gives the
// mapFolder "models\cars\" and the path "models\cars\a.3ds". normalizePath is applied to the path
// alone, and an empty folder becomes a single backslash.
std::wstring resolveModelPath(const std::wstring& folder, const std::wstring& fileName,
                              std::wstring& mapFolder) {
    mapFolder = folder;
    if (mapFolder.empty() || mapFolder.back() != L'\\')
        mapFolder.push_back(L'\\');
    std::wstring name = fileName;
    if (!name.empty() && name.front() == L'\\')
        name.erase(0, 1);
    std::size_t slash = name.rfind(L'\\');
    if (slash != std::wstring::npos) {
        mapFolder += name.substr(0, slash + 1);
        name.erase(0, slash + 1);
    }
    std::wstring path = mapFolder + name;
    normalizePath(path);
    return path;
}

bool readMax3dsFile(const std::wstring& folder, const std::wstring& fileName,
                    std::vector<std::uint8_t>& bytes, std::wstring& mapFolder) {
    std::wstring path = resolveModelPath(folder, fileName, mapFolder);
    std::FILE* file = openResource(path, std::string_view("rb"));
    if (file == nullptr) {
        messageBox(L"Error: can not find the 3DS file '" + path + L"'", L"Error",
                   MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    bytes.clear();
    // Room for the whole file at once: growing it would hold two copies for a moment.
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long length = std::ftell(file);
        if (length > 0)
            bytes.reserve(static_cast<std::size_t>(length));
        // Without going back to the start the loop below would find nothing to read.
        std::fseek(file, 0, SEEK_SET);
    }
    std::uint8_t block[8192];
    for (;;) {
        std::size_t n = std::fread(block, 1, sizeof block, file);
        bytes.insert(bytes.end(), block, block + n);
        // A short block is the last: 20000 bytes come as 8192, 8192 and 3616. A length that is an
        // exact multiple of the block takes one more read of 0 bytes.
        if (n < sizeof block)
            break;
    }
    closeResource(file);
    return true;
}

std::unique_ptr<Group3D> buildMax3ds(const std::vector<std::uint8_t>& bytes,
                                     const std::wstring& mapFolder, float radius,
                                     TextureLoader* textures, const wchar_t* wanted,
                                     const wchar_t* unwanted) {
    auto model = parseMax3ds(bytes.data(), bytes.size(), mapFolder, textures);
    if (model)
        model->normalise(radius, wanted, unwanted);
    return model;
}

std::unique_ptr<Group3D> loadMax3ds(const std::wstring& folder, const std::wstring& fileName,
                                    float radius, TextureLoader* textures, const wchar_t* wanted,
                                    const wchar_t* unwanted) {
    std::vector<std::uint8_t> bytes;
    std::wstring mapFolder;
    // The read fills mapFolder and the build uses it, so texture names are looked up beside the
    // model file, even when fileName names a subfolder.
    if (!readMax3dsFile(folder, fileName, bytes, mapFolder))
        return nullptr;
    return buildMax3ds(bytes, mapFolder, radius, textures, wanted, unwanted);
}

} // namespace qn
