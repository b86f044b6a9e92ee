// tests/render3d/max3ds_loader_test.cpp - the 3DS chunk reader, path resolution, model cache
#include "render3d/model/max3ds_loader.h"
#include "render3d/model/model_cache.h"
#include "render3d/model/texture_map.h"

#include "tools/writers/max3ds_writer.h"

#include "max3ds_chunks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

namespace qn {
namespace {

using test::Chunk;

// Hands out square textures of a size chosen per file name and records what was asked for.
class FakeTextures : public TextureLoader {
public:
    std::map<std::wstring, int> sizes;         // bare name -> side (default 8)
    std::map<std::wstring, std::int32_t> keys; // bare name -> transparent colour
    std::vector<std::pair<std::wstring, std::wstring>> requests;

    // Returns a pointer that this object keeps owning, so the fake must outlive any use of the
    // maps in a parsed model. Requests are logged before anything is built, in the order the
    // loader makes them.
    TextureMap* loadTextureMap(const std::wstring& folder, const std::wstring& name) override {
        requests.emplace_back(folder, name);
        // count comes first because operator[] on a missing name would insert a side of 0 instead
        // of giving the default 8.
        int side = sizes.count(name) ? sizes[name] : 8;
        bitmaps_.push_back(createBitmapOfDepth(side, side, 16));
        // The map gets a raw pointer to the bitmap, which is why the bitmap is stored as well. A
        // key of -1 stands for no transparent colour.
        maps_.push_back(std::make_unique<BitmapTextureMap>(bitmaps_.back().get(),
                                                           keys.count(name) ? keys[name] : -1));
        return maps_.back().get();
    }

private:
    // Declared before maps_ and therefore destroyed after it, so no map outlives its bitmap. The
    // unique_ptr elements keep the addresses stable when the vectors grow.
    std::vector<std::unique_ptr<Bitmap>> bitmaps_;
    std::vector<std::unique_ptr<BitmapTextureMap>> maps_;
};

// The fixed folder "models\" turns up again in the texture requests; without a loader, textures is
// null.
std::unique_ptr<Group3D> parse(const std::vector<std::uint8_t>& bytes,
                               TextureLoader* textures = nullptr) {
    return parseMax3ds(bytes.data(), bytes.size(), L"models\\", textures);
}

// A model holding one triangle mesh, written by the project's 3DS writer. The writer takes the
// game's axes; the file then holds the corners (0, 0, 0), (1, 0, 0), (0, 1, 0).
writers::Model3ds triangleModel(const std::string& name) {
    writers::ModelMesh mesh;
    mesh.name = name;
    // The writer turns the game's (x, y, z) into the file's (-x, -z, y): (-1, 0, 0) becomes (1, 0,
    // 0) and (0, 0, -1) becomes (0, 1, 0).
    mesh.vertices = {{0, 0, 0}, {-1, 0, 0}, {0, 0, -1}};
    mesh.faces = {{0, 1, 2}};
    writers::Model3ds model;
    model.meshes.push_back(mesh);
    return model;
}

// The raw-chunk form of the same mesh, for files the writer cannot or must not produce.
Chunk triangleMesh(const std::string& name, const std::vector<Chunk>& extra = {}) {
    // These corners are already in the file's axes, so no mirroring is applied here.
    std::vector<Chunk> chunks = {test::vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                                 test::faceList({{0, 1, 2}})};
    // Extra chunks go after the face list. Without extras the face list ends the file, which the
    // cut-short case below relies on.
    chunks.insert(chunks.end(), extra.begin(), extra.end());
    return test::namedMesh(name, chunks);
}

TEST(Max3dsLoader, RejectsAFileWhoseFirstChunkIsNotTheMainChunk) {
    // The capture keeps the expected error out of the test output and must be closed with
    // GetCapturedStderr before another one starts.
    testing::internal::CaptureStderr();
    // This is a well-formed editor chunk, so the rejection is due to its id alone and not to a
    // damaged length.
    auto bytes = Chunk(0x3D3D).child(Chunk(0x0002).u32(3)).bytes();
    EXPECT_EQ(parse(bytes), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Error: this is not a valid 3DS file."),
              std::string::npos);
}

TEST(Max3dsLoader, MirrorsAxesIntoFixedPoint) {
    writers::ModelMesh box;
    box.name = "box";
    // The writer stores these as the file's (1, 2, 3) and (-0.5, 0, 0.25).
    box.vertices = {{-1, 3, -2}, {0.5f, 0.25f, 0}};
    writers::Model3ds file;
    file.meshes.push_back(box);
    // The loader undoes the writer's change of axes, so the checks below are in the game's axes
    // again.
    auto model = parse(writers::encodeMax3ds(file));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->meshes.size(), 1u);
    const Object3D& mesh = *model->meshes[0];
    EXPECT_EQ(mesh.name, L"box");
    ASSERT_EQ(mesh.vertices.size(), 2u);
    // One unit is 2048 steps: -1 gives -2048, 3 gives 6144 and -2 gives -4096.
    EXPECT_EQ(mesh.vertices[0].x, -2048);
    EXPECT_EQ(mesh.vertices[0].y, 6144);
    EXPECT_EQ(mesh.vertices[0].z, -4096);
    EXPECT_EQ(mesh.vertices[1].x, 1024);
    EXPECT_EQ(mesh.vertices[1].y, 512);
    EXPECT_EQ(mesh.vertices[1].z, 0);
    // The file has no mapping list, so the texture coordinates stay at 0.
    EXPECT_EQ(mesh.vertices[0].u, 0);
}

TEST(Max3dsLoader, FlipsTheMappingV) {
    writers::Model3ds file = triangleModel("m");
    // The writer stores v as 1 - v: the file's mapping is (0.25, 0.25), (1, 0), (0, 1).
    file.meshes[0].uvs = {{0.25f, 0.75f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    auto model = parse(writers::encodeMax3ds(file));
    ASSERT_NE(model, nullptr);
    const auto& v = model->meshes[0]->vertices;
    EXPECT_EQ(v[0].u, 16384);
    // The file's v of 0.25 is flipped to 0.75, and 0.75 * 65536 = 49152. Since writer and loader
    // both flip, the values match the uvs set above.
    EXPECT_EQ(v[0].v, 49152);
    EXPECT_EQ(v[1].u, 65536);
    EXPECT_EQ(v[1].v, 65536);
    EXPECT_EQ(v[2].v, 0);
}

TEST(Max3dsLoader, ReadsPercentageAndColourSubChunks) {
    // Material "a" uses both percentage forms, 0x0030 as an integer and 0x0031 as a float, and
    // both colour forms, 0x0011 as bytes and 0x0010 as floats. Material "b" holds an unknown
    // percentage form and the flag chunks.
    auto model = parse(test::modelFile({
        test::materialEntry("a", {Chunk(0xA050).child(Chunk(0x0030).u16(50)),
                                  Chunk(0xA041).child(Chunk(0x0031).f32(0.5f)),
                                  Chunk(0xA020).child(Chunk(0x0011).u8(255).u8(128).u8(0)),
                                  Chunk(0xA080)
                                      .child(Chunk(0x0010).f32(1.0f).f32(0.5f).f32(0.0f))
                                      .child(Chunk(0x0011).u8(1).u8(2).u8(3))}),
        test::materialEntry("b", {Chunk(0xA050).child(Chunk(0x0099).u16(50)), Chunk(0xA081),
                                  Chunk(0xA085), Chunk(0xA100).u16(1)}),
    }));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->materials.size(), 2u);
    const Material3D& a = *model->materials[0];
    EXPECT_EQ(a.name, L"a");
    // Half of 255 is 127.5, and percentages drop the fraction to give 127. Float colours round
    // instead, so 0.5 becomes 128 there.
    EXPECT_EQ(a.transparency, 127);
    EXPECT_EQ(a.shininessStrength, 127);
    EXPECT_EQ(a.color, 0xFF8000u);
    EXPECT_EQ(a.secondColor, 0xFF8000u); // 0.5 * 255 + 0.5 = 128; the gamma copy is skipped
    const Material3D& b = *model->materials[1];
    EXPECT_EQ(b.transparency, 0); // unknown percentage form
    // Two of the flag chunks have no body: their presence alone sets the flag. The shading chunk
    // 0xA100 carries the value 1.
    EXPECT_TRUE(b.twoSided);
    EXPECT_TRUE(b.wireframe);
    EXPECT_TRUE(b.flat);
    EXPECT_EQ(b.color, DEFAULT_MATERIAL_COLOR);
    EXPECT_EQ(b.detailLevel, 2);
}

TEST(Max3dsLoader, TheLastFaceMaterialGroupDecides) {
    auto model = parse(test::modelFile({
        test::materialEntry("red"),
        test::materialEntry("blue"),
        test::namedMesh("m", {test::vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                              test::faceList({{0, 1, 2}}, {test::faceMaterial("red", {0}),
                                                           test::faceMaterial("blue", {0})})}),
        test::namedMesh("n", {test::vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                              test::faceList({{0, 1, 2}}, {test::faceMaterial("green", {0})})}),
    }));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->meshes.size(), 2u);
    // Both groups list face 0, but the material belongs to the whole mesh, so the later group
    // replaces "red" with "blue".
    EXPECT_EQ(model->meshes[0]->material, model->findMaterial(L"blue"));
    // No material is called "green", so the mesh is left without one rather than keeping a wrong
    // one.
    EXPECT_EQ(model->meshes[1]->material, nullptr);
}

TEST(Max3dsLoader, ReadsA29CharacterNameWhole) {
    const std::string name = "abcdefghijklmnopqrstuvwxyz012";
    // Guards the literal itself: an edit that changed its length would quietly test something
    // else.
    ASSERT_EQ(name.size(), 29u);
    auto model = parse(writers::encodeMax3ds(triangleModel(name)));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->meshes[0]->name, std::wstring(name.begin(), name.end()));
}

TEST(Max3dsLoader, LoadsTextureMapsThroughTheLoader) {
    FakeTextures textures;
    // The opacity map is 16 by 16 while the texture has the default 8 by 8, which brings on the
    // size message checked below.
    textures.sizes[L"alpha.bmp"] = 16;
    textures.keys[L"keyed.bmp"] = 0x00FF00FF;
    testing::internal::CaptureStderr();
    auto model = parse(test::modelFile({
                           test::materialEntry("t", {test::mapChunk(0xA200, 50, "tex.bmp"),
                                                     test::mapChunk(0xA210, 100, "alpha.bmp"),
                                                     test::mapChunk(0xA220, 100, "refl.bmp")}),
                           test::materialEntry("k", {test::mapChunk(0xA200, 100, "keyed.bmp")}),
                       }),
                       &textures);
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_NE(model, nullptr);
    EXPECT_NE(err.find("The alpha channel texture does not match original texture in deminsion."),
              std::string::npos);
    // Three requests come from material "t" and one from "k", in file order.
    ASSERT_EQ(textures.requests.size(), 4u);
    EXPECT_EQ(textures.requests[0].first, L"models\\");
    EXPECT_EQ(textures.requests[0].second, L"tex.bmp");
    const Material3D& t = *model->materials[0];
    EXPECT_EQ(t.textureStrength, 127);
    EXPECT_NE(t.texture, nullptr);
    // A size mismatch is reported, yet the map is kept; the mode stays 0.
    EXPECT_NE(t.opacityMap, nullptr);
    EXPECT_NE(t.reflectionMap, nullptr);
    EXPECT_EQ(t.opacityMode, 0);
    const Material3D& k = *model->materials[1];
    // The texture has a transparent colour and the material has no opacity map, so the texture
    // itself takes that role, with mode 1 and the key colour copied to the material.
    EXPECT_EQ(k.opacityMap, k.texture);
    EXPECT_EQ(k.opacityMode, 1);
    EXPECT_EQ(k.keyColor, 0x00FF00FFu);
}

TEST(Max3dsLoader, KeyframerChunksAreReadAndDiscarded) {
    // The node names an object that is not in the file, so reading it must not create a mesh or
    // touch "m".
    Chunk node(0xB002);
    node.child(Chunk(0xB010).str("other").u16(0).u16(0).u16(0));
    node.child(Chunk(0xB013).f32(1).f32(2).f32(3));
    Chunk kf(0xB000);
    kf.child(Chunk(0xB008).u32(0).u32(100)).child(node);
    Chunk editor(0x3D3D);
    editor.child(triangleMesh("m"));
    // The keyframer chunk sits beside the editor chunk inside the main one. This file also has no
    // version chunk, unlike those from modelFile, and must still load.
    auto bytes = Chunk(0x4D4D).child(editor).child(kf).bytes();
    auto model = parse(bytes);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->meshes.size(), 1u);
    EXPECT_EQ(model->meshes[0]->faces.size(), 1u);
}

// Broken files: each loads what is valid and never reads outside the data.
TEST(Max3dsLoader, BadInputLoadsWhatIsValid) {
    // The three numbers are the expected mesh count, followed by the vertex and face counts of the
    // first mesh.
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::size_t meshes, vertices, faces;
    };
    std::vector<Case> cases;
    {
        // A vertex count larger than the chunk holds.
        Chunk v(0x4110);
        // The count says 1000, but the body has 12 more bytes, enough for one vertex of three
        // floats.
        v.u16(1000).f32(1).f32(2).f32(3);
        cases.push_back({"vertex count", test::modelFile({test::namedMesh("m", {v})}), 1, 1, 0});
    }
    {
        Chunk f(0x4120);
        // The count says 500, but one record follows: three corner indices and a flags word.
        f.u16(500).u16(0).u16(1).u16(2).u16(0);
        cases.push_back({"face count",
                         test::modelFile({test::namedMesh(
                             "m", {test::vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), f})}),
                         1, 3, 1});
    }
    // Five pairs for three vertices: the two extra pairs must be dropped, not written past the
    // vertex array.
    cases.push_back(
        {"mapping count above vertex count",
         test::modelFile({triangleMesh(
             "m", {test::mappingList({{0, 0}, {1, 1}, {0, 1}, {1, 0}, {0.5f, 0.5f}})})}),
         1, 3, 1});
    // With three vertices the valid indices are 0 to 2. The faces that use 3 and 7 are dropped, so
    // one of three remains.
    cases.push_back({"face index at the vertex count",
                     test::modelFile({test::namedMesh(
                         "m", {test::vertexList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}),
                               test::faceList({{0, 1, 3}, {0, 1, 2}, {7, 7, 7}})})}),
                     1, 3, 1});
    // Lists that come before any mesh have nothing to attach to and are ignored; the mesh after
    // them must load as usual.
    cases.push_back({"vertices before any mesh",
                     test::modelFile({test::vertexList({{1, 1, 1}}), test::faceList({{0, 0, 0}}),
                                      test::mappingList({{0, 0}}), triangleMesh("m")}),
                     1, 3, 1});
    {
        auto bytes = test::modelFile({triangleMesh("m")});
        // A length of 3 is less than the 6-byte header it should include. Advancing by it would
        // land inside the same header, so the reader has to stop or skip here.
        auto extra = Chunk(0x4000).lengthOverride(3).bytes();
        bytes.insert(bytes.end(), extra.begin(), extra.end());
        cases.push_back({"chunk length below 6", bytes, 1, 3, 1});
    }
    {
        // The enclosing chunks count the real 6 bytes of this chunk, while its own length claims
        // 100000, so the reader must limit it to the data it has.
        auto bytes = test::modelFile({triangleMesh("m"), Chunk(0x1234).lengthOverride(100000)});
        cases.push_back({"length past the end", bytes, 1, 3, 1});
    }
    {
        auto bytes = test::modelFile({triangleMesh("m")});
        Chunk name(0x4000);
        // Forty characters and no closing zero: reading the name must end with the data, not at
        // the next zero in memory.
        name.str(std::string(40, 'x'), false);
        auto extra = name.bytes();
        bytes.insert(bytes.end(), extra.begin(), extra.end());
        cases.push_back({"name without a terminator", bytes, 1, 3, 1});
    }
    {
        auto bytes = test::modelFile({triangleMesh("m")});
        // The last face record takes 8 bytes. Cutting 5 leaves 3, so the count still says one face
        // but no whole record is left.
        bytes.resize(bytes.size() - 5); // cut inside the face list
        cases.push_back({"file cut short", bytes, 1, 3, 0});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto model = parse(c.bytes);
        ASSERT_NE(model, nullptr);
        ASSERT_EQ(model->meshes.size(), c.meshes);
        EXPECT_EQ(model->meshes[0]->vertices.size(), c.vertices);
        EXPECT_EQ(model->meshes[0]->faces.size(), c.faces);
        // Each face points back to its mesh, and that link has to hold for damaged files too.
        for (const Face3D& f : model->meshes[0]->faces)
            EXPECT_EQ(f.owner, model->meshes[0]);
    }
    // Every prefix of a valid file parses without reading outside it.
    writers::Model3ds valid = triangleModel("m");
    // A material, a texture name, mapping and a material group are added so that the cuts below
    // fall inside more kinds of chunk.
    valid.materials.push_back({});
    valid.materials[0].name = "a";
    valid.materials[0].textureMap = "t.bmp";
    valid.materials[0].textureStrength = 50;
    valid.meshes[0].uvs = {{0, 1}, {1, 1}, {0, 0}};
    valid.meshes[0].material = "a";
    const auto whole = writers::encodeMax3ds(valid);
    ASSERT_FALSE(whole.empty());
    testing::internal::CaptureStderr();
    // Runs from the empty file up to and including the whole one. No result is checked, as short
    // prefixes may give no model.
    for (std::size_t n = 0; n <= whole.size(); ++n) {
        // Copying the prefix into its own vector makes the buffer end where the data ends, so a
        // memory checker can notice a read beyond it.
        std::vector<std::uint8_t> prefix(whole.begin(), whole.begin() + static_cast<long>(n));
        parse(prefix);
    }
    testing::internal::GetCapturedStderr();
}

TEST(Max3dsLoader, MutatedFilesNeverReadOutsideTheData) {
    // Shared by all rounds and declared before the models, so the maps they point to stay alive.
    FakeTextures textures;
    const auto whole = test::modelFile(
        {test::materialEntry("a", {test::mapChunk(0xA200, 50, "t.bmp"),
                                   Chunk(0xA020).child(Chunk(0x0010).f32(0.5f).f32(1).f32(0))}),
         triangleMesh("m", {test::mappingList({{0, 0}, {1, 0}, {0, 1}}),
                            Chunk(0x4160).f32(1).f32(0).f32(0)})});
    // The fixed seed gives the same 3000 files on each run, so a failure can be repeated.
    std::uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // thrown away.
        return seed >> 8;
    };
    testing::internal::CaptureStderr();
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> bytes = whole;
        const int edits = 1 + static_cast<int>(next() % 4);
        for (int e = 0; e < edits; ++e) {
            // The remainder is defined because bytes is never empty: the cutting case below keeps
            // at least one byte.
            std::size_t at = next() % bytes.size();
            // One edit of three kinds: a random byte, 0xFF to make lengths and counts very large,
            // or a cut just after the chosen position.
            switch (next() % 3) {
            case 0:
                bytes[at] = static_cast<std::uint8_t>(next());
                break;
            case 1:
                bytes[at] = 0xFF;
                break;
            default:
                bytes.resize(at + 1);
                break;
            }
        }
        if (bytes.size() >= 2) { // keep the main chunk so that the reader goes on
            bytes[0] = 0x4D;
            bytes[1] = 0x4D;
        }
        auto model = parse(bytes, &textures);
        if (model == nullptr) {
            // With the id restored, the one accepted reason for no model is a file shorter than
            // the header's 2 bytes of id and 4 of length.
            EXPECT_LT(bytes.size(), 6u); // too short for the main chunk's header
            continue;
        }
        for (const Object3D* mesh : model->meshes)
            for (const Face3D& f : mesh->faces) {
                // The cast turns a negative index into a huge number, so this one comparison
                // checks both ends of the range.
                ASSERT_LT(static_cast<std::size_t>(f.a), mesh->vertices.size());
                ASSERT_LT(static_cast<std::size_t>(f.b), mesh->vertices.size());
                ASSERT_LT(static_cast<std::size_t>(f.c), mesh->vertices.size());
            }
    }
    testing::internal::GetCapturedStderr();
}

TEST(Max3dsLoader, ResolvesPathsAndTheMapFolder) {
    struct Case {
        std::wstring folder, file, path, mapFolder;
    };
    // A missing separator is added and a doubled one avoided. In the last case ".." is resolved in
    // the model path but kept in the map folder, so the two are not built the same way.
    const Case cases[] = {
        {L"res\\scenes", L"boat.3ds", L"res\\scenes\\boat.3ds", L"res\\scenes\\"},
        {L"res\\scenes\\", L"\\boat.3ds", L"res\\scenes\\boat.3ds", L"res\\scenes\\"},
        {L"res\\scenes\\", L"sub\\boat.3ds", L"res\\scenes\\sub\\boat.3ds", L"res\\scenes\\sub\\"},
        {L"res\\scenes\\", L"..\\vehicle\\k.3ds", L"res\\vehicle\\k.3ds",
         L"res\\scenes\\..\\vehicle\\"},
    };
    for (const Case& c : cases) {
        std::wstring mapFolder;
        EXPECT_EQ(resolveModelPath(c.folder, c.file, mapFolder), c.path);
        EXPECT_EQ(mapFolder, c.mapFolder);
    }
}

// Gives each test a real folder on disk, created before it runs and removed with its contents
// afterwards.
class ModelFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, which keeps the tests of this fixture out of
        // each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("qn_render3d_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // Binary mode stops the stream from changing newline bytes on platforms that translate
        // them. The stream closes on return, so the file is complete before a test loads it.
        std::ofstream out(dir_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    // Returns the folder with backslashes, the separator used in the loader's model paths.
    std::wstring folder() const {
        std::wstring w = dir_.wstring();
        for (wchar_t& c : w)
            if (c == L'/')
                c = L'\\';
        return w;
    }
    std::filesystem::path dir_;
};

TEST_F(ModelFileTest, MissingFileGivesTheMessage) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadMax3ds(folder(), L"none.3ds", 1.0f, nullptr, nullptr, nullptr), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Error: can not find the 3DS file '"), std::string::npos);
    // The closing quote is part of the search, so the file name must end the quoted path.
    EXPECT_NE(err.find("none.3ds'"), std::string::npos);
}

TEST_F(ModelFileTest, CacheReadsOnceAndHandsOutIndependentCopies) {
    writers::Model3ds tri;
    tri.materials.push_back({});
    tri.materials[0].name = "mat";
    tri.meshes.push_back({});
    tri.meshes[0].name = "m";
    tri.meshes[0].vertices = {{0, 0, 0}, {-2, 0, 0}, {0, 0, -2}};
    tri.meshes[0].faces = {{0, 1, 2}};
    tri.meshes[0].material = "mat";
    write("tri.3ds", writers::encodeMax3ds(tri));
    ModelCache cache;
    auto first = cache.load(folder(), L"tri.3ds", 1.0f, nullptr, nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    // lastWasHit describes the latest load, so it is read before the next call.
    EXPECT_FALSE(cache.lastWasHit());
    std::filesystem::remove(dir_ / "tri.3ds"); // a second read would now fail
    auto second = cache.load(folder(), L"tri.3ds", 1.0f, nullptr, nullptr, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(cache.lastWasHit());
    // Different addresses show that meshes and materials were copied and are not shared between
    // the two models.
    EXPECT_NE(first->meshes[0], second->meshes[0]);
    EXPECT_NE(first->materials[0], second->materials[0]);
    // A copied mesh must point to the material in its own model. A pointer kept from the source
    // would refer to another model's data and dangle once that model is gone.
    EXPECT_EQ(second->meshes[0]->material, second->materials[0]);
    // Taken by value before the second copy is edited, so the later check compares with the
    // untouched number.
    const Fixed11 x = first->meshes[0]->vertices[1].x;
    second->meshes[0]->vertices[1].x += 100;
    second->materials[0]->color = 0x123456;
    EXPECT_EQ(first->meshes[0]->vertices[1].x, x);
    EXPECT_EQ(first->materials[0]->color, DEFAULT_MATERIAL_COLOR);
    // A different radius renormalises the copy only.
    auto bigger = cache.load(folder(), L"tri.3ds", 4.0f, nullptr, nullptr, nullptr);
    // The file has been deleted, so this model must come from the cache although its radius
    // differs from the first request.
    ASSERT_NE(bigger, nullptr);
    EXPECT_FLOAT_EQ(bigger->radius, 4.0f);
    EXPECT_FLOAT_EQ(first->radius, 1.0f);
    // Going from radius 1 to 4 multiplies the coordinates by 4, while the first copy keeps its
    // own.
    EXPECT_EQ(bigger->meshes[0]->vertices[1].x, 4 * first->meshes[0]->vertices[1].x);
    // Names are compared exactly.
    testing::internal::CaptureStderr();
    // A cache hit would return a model. The different case misses, and the read that follows finds
    // no file, so the result is null.
    EXPECT_EQ(cache.load(folder(), L"TRI.3ds", 1.0f, nullptr, nullptr, nullptr), nullptr);
    testing::internal::GetCapturedStderr();
}

} // namespace
} // namespace qn
