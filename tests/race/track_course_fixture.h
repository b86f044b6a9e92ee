// tests/race/track_course_fixture.h - tests-internal (river track and furniture tests)
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/canvas.h"
#include "engine/layout/layout_scale.h"
#include "engine/scene/scene3d.h"
#include "platform/host/host.h"
#include "platform/window/window.h"
#include "race/track/river_track.h"
#include "render3d/math/random.h"
#include "render3d/model/group3d.h"
#include "render3d/model/model_cache.h"
#include "tests/platform/test_host_options.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/jpeg_writer.h"
#include "tools/writers/max3ds_writer.h"

namespace qn::test {

// A small straight river course written with the project's writers: sections of nine bed
// vertices (x = 2 (k - 4), y = |k - 4| / 2 - 1) and five water vertices (x = 1.5 (j - 2),
// y = 0), `spacing` apart along z, centred on the origin so that loading keeps every vertex.
struct CourseSpec {
    // The start of the course's file names: Testriver gives Testriver.properties,
    // Testriver_river.3ds, Testriver_track.bmp and Testriver_skybox.jpg.
    std::string name = "Testriver";
    int sections = 300;
    float spacing = 13.5f; // gives a view depth of 20 for 300 sections
    // Loose bed vertices that belong to no face. With 300 sections, one of them makes 2701
    // vertices, no longer a multiple of nine.
    int extraTrackVertices = 0;
    // When false, writeCourse() leaves out both the model file and the grpTrack line that names
    // it.
    bool riverModel = true;
    // Course keys; an empty value leaves the key out.
    std::map<std::string, std::string> keys = {
        {"scene.bkgColor", "(10;20;30)"},
        {"env.ambientColor", "(200;200;200)"},
        {"env.splashColor", "(128;128;255)"},
        {"scene.haze", "(0;0;0)"},
        {"track.downhill", "0.5"},
        {"track.upanddown", "0"},
        {"scene.waterlevel", "0.5"},
        {"scene.steepbank", "0"},
        {"scene.zigzag1", "p1:0, p2:0"},
        {"scene.zigzag2", "p1:0, p2:0"},
        {"scene.zigzag3", "p1:0, p2:0"},
        {"scene.zigzag4", "p1:0, p2:0"},
        {"track.flowTurbK1", "0.3"},
        {"track.flowTurbK2", "0.2"},
        {"track.needMask", "0"},
        {"track.watercolor", "MUL"},
        {"track.decor", "contents:(tree.bmp; 2; 3; 0.5; 0)"},
        {"track.decorPerSeg", "1"},
        {"track.animal", "contents:(Red_deer; 1.2; 0.3; 5; Eagle; -1.5; 0.2; 3)"},
    };
    // Half the river's length: 300 sections give 299 x 13.5 / 2 = 2018.25. The floor of 8 is the
    // bed's half width, so a very short course is still covered from bank to bank.
    float halfExtent() const {
        float z = static_cast<float>(sections - 1) * spacing * 0.5f;
        return z > 8.0f ? z : 8.0f;
    }
};

// A canvas without hooks, for the river to load its course into.
class TrackTestCanvas : public Canvas {
public:
    TrackTestCanvas() : Canvas(L"gameCanvas", true) {}
};

// Records generation progress.
class RecordingProgress : public TrackProgress {
public:
    // Both lists grow together, so the same index in each belongs to one call. Nothing in the
    // fixture clears them, and a second generate() appends to the first one's entries.
    void trackProgress(const std::wstring& label, int percent) override {
        labels.push_back(label);
        percents.push_back(percent);
    }
    std::vector<std::wstring> labels;
    std::vector<int> percents;
};

class TrackCourseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        startHost(hostOptions_);
        // The layout scale and the water phases are state of the whole process, so they are put to
        // known values before each test.
        setLayoutScale(1.0f);
        RiverTrack::resetWaterPhases();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Named after the build as well: test programs of other builds run at the same time.
        root_ = std::filesystem::temp_directory_path() /
                ("qn_race_" + std::to_string(std::hash<std::string>{}(QN_BUILD_DIR)) + "_" +
                 std::string(info->test_suite_name()) + "_" + info->name());
        // Removes what an earlier run left if it stopped before TearDown.
        std::filesystem::remove_all(root_);
        // These folders are made here because an output stream creates files but no folders.
        std::filesystem::create_directories(root_ / "GUI");
        std::filesystem::create_directories(root_ / "scenes" / "common");
        std::filesystem::create_directories(root_ / "scenes" / "decor");
        std::filesystem::create_directories(root_ / "scenes" / "animal");
    }
    void TearDown() override {
        // The river was given a pointer to the canvas, and the canvas is a child of the parent
        // window, so they go in this order. The window system and the host follow once nothing
        // uses them.
        track_.reset();
        canvas_.reset();
        parent_.reset();
        resetWindowSystem();
        stopHost(0);
        setLayoutScale(1.0f);
        std::filesystem::remove_all(root_);
    }

    // Ends in a slash because callers append names directly, as in resources() + L"GUI".
    // courseFolder() has none.
    std::wstring resources() const { return root_.wstring() + L"/"; }
    // Set before SetUp runs (in a constructor) to change the screen.
    HostOptions hostOptions_ = testHostOptions();
    std::wstring courseFolder() const { return resources() + L"scenes"; }

    // The path must be relative: joining an absolute one to root_ would drop root_ and write
    // outside the test's folder. An existing file is replaced.
    void writeBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(root_ / path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    void writeText(const std::filesystem::path& path, const std::string& text) const {
        std::ofstream out(root_ / path, std::ios::binary);
        out << text;
    }
    static writers::RasterImage picture(int w, int h, uint32_t colour) {
        return writers::RasterImage(w, h, colour);
    }

    static writers::Model3ds riverModel(const CourseSpec& plan) {
        writers::Model3ds model;
        writers::ModelMesh track;
        track.name = "track";
        writers::ModelMesh flow;
        flow.name = "flow";
        const int n = plan.sections;
        // Sections run from -z0 of the far end upwards: 300 of them at 13.5 span z = -2018.25 to
        // 2018.25, so the middle lies at 0.
        const float z0 = -static_cast<float>(n - 1) * plan.spacing * 0.5f;
        for (int i = 0; i < n; ++i) {
            const float z = z0 + static_cast<float>(i) * plan.spacing;
            for (int k = 0; k < 9; ++k) {
                // The distance from the middle column, 4 at either edge and 0 in the middle. The
                // bed thus falls from y = 1 at x = -8 to -1 at x = 0 and rises again.
                const int a = k < 4 ? 4 - k : k - 4;
                track.vertices.push_back(
                    {2.0f * static_cast<float>(k - 4), 0.5f * static_cast<float>(a) - 1.0f, z});
            }
            for (int j = 0; j < 5; ++j) {
                // The water is flat and ends at x = -3 and 3, where the bed lies at y = -0.25, so
                // its edges hang a little above the bed.
                flow.vertices.push_back({1.5f * static_cast<float>(j - 2), 0.0f, z});
            }
        }
        // Added after the last section, so the indices of the regular vertices, which the faces
        // use, stay as they are.
        for (int e = 0; e < plan.extraTrackVertices; ++e) {
            track.vertices.push_back({0.0f, 0.0f, 0.0f});
        }
        // Faces run clockwise seen from above, so their outward normals point up.
        auto quads = [](writers::ModelMesh& mesh, int n, int across) {
            // Each pass joins a section to the next, so a course of one section gets no faces. 300
            // sections give the bed 299 x 8 x 2 = 4784 triangles.
            for (int i = 0; i + 1 < n; ++i) {
                for (int k = 0; k + 1 < across; ++k) {
                    // Vertices lie section by section: with nine across, column 3 of section 2 is
                    // number 21. The index has 16 bits, which limits the bed to 7281 sections.
                    auto at = [&](int s, int c) { return static_cast<uint16_t>(s * across + c); };
                    mesh.faces.push_back({at(i, k), at(i, k + 1), at(i + 1, k)});
                    mesh.faces.push_back({at(i, k + 1), at(i + 1, k + 1), at(i + 1, k)});
                }
            }
        };
        quads(track, n, 9);
        quads(flow, n, 5);
        model.meshes.push_back(track);
        model.meshes.push_back(flow);
        return model;
    }

    static writers::Model3ds bannerModel() {
        writers::Model3ds model;
        writers::ModelMaterial board;
        board.name = "board";
        board.textureMap = "checkpoint.jpg";
        writers::ModelMaterial pole;
        pole.name = "pole";
        // The meshes below pick their material by name, so these names and theirs must agree.
        model.materials = {pole, board};
        writers::ModelMesh boardMesh;
        boardMesh.name = "board";
        boardMesh.material = "board";
        // Four wide and one high, the same proportion as the 128 x 32 checkpoint.jpg that
        // writeCourse() writes for it. In the uvs, v is 1 along the lower edge and 0 along the
        // upper one.
        boardMesh.vertices = {{-2, 1, 0}, {2, 1, 0}, {2, 2, 0}, {-2, 2, 0}};
        boardMesh.uvs = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        boardMesh.faces = {{0, 1, 2}, {2, 3, 0}};
        writers::ModelMesh poleMesh;
        poleMesh.name = "pole";
        poleMesh.material = "pole";
        // A single triangle stands for the pole, from the bed's lowest level, y = -1, to the top
        // edge of the board.
        poleMesh.vertices = {{-2, -1, 0}, {-1.8f, -1, 0}, {-1.8f, 2, 0}};
        poleMesh.faces = {{0, 1, 2}};
        model.meshes = {poleMesh, boardMesh};
        return model;
    }

    // Writes the race screen and the course, then makes the canvas with the screen loaded.
    void writeCourse(const CourseSpec& plan) {
        // Kept because generate() takes the course name from it. generate() also makes the canvas
        // when there is none yet.
        spec_ = plan;
        writeText("GUI/race.properties", "mainScene=type:Scene3D, width:240, height:320\n");
        std::string t;
        if (plan.riverModel) {
            char radius[64];
            // The radius follows the course's length, so a plan with other sections or spacing
            // stays consistent: the default one writes 2018.2500.
            std::snprintf(radius, sizeof radius, "%.4f", static_cast<double>(plan.halfExtent()));
            t += "grpTrack=type:Group3D, container:mainScene, model:" + plan.name +
                 "_river.3ds, radius:" + radius + ", cullingPolicy:1\n";
            writeBytes("scenes/" + plan.name + "_river.3ds",
                       writers::encodeMax3ds(riverModel(plan)));
        }
        for (const auto& [key, value] : plan.keys) {
            // A test drops a key by setting it to an empty string. The map yields its keys sorted,
            // so the lines come out in alphabetical order whatever order the test set them in.
            if (!value.empty()) {
                t += key + "=" + value + "\n";
            }
        }
        writeText("scenes/" + plan.name + ".properties", t);
        writeBytes("scenes/" + plan.name + "_track.bmp",
                   writers::encodeBmp(picture(64, 64, 0x808080)));
        writeBytes("scenes/flow.jpg", writers::encodeJpeg(picture(32, 32, 0xFFFFFF), 95));
        writeBytes("scenes/" + plan.name + "_skybox.jpg",
                   writers::encodeJpeg(picture(128, 40, 0xFFFFFF), 95));
        writeBytes("scenes/decor/tree.bmp", writers::encodeBmp(picture(16, 32, 0x00A000)));
        // The names match those in the default track.animal key, and each animal has two numbered
        // pictures, such as Eagle1.bmp and Eagle2.bmp. A plan that names another animal has to
        // write its pictures itself.
        for (const char* animal : {"Red_deer", "Eagle"}) {
            for (int pose = 1; pose <= 2; ++pose) {
                writeBytes(std::string("scenes/animal/") + animal + std::to_string(pose) + ".bmp",
                           writers::encodeBmp(picture(16, 16, 0x806040)));
            }
        }
        // The banner's board material names this file, so the two must change together.
        writeBytes("scenes/common/checkpoint.jpg",
                   writers::encodeJpeg(picture(128, 32, 0xFFFFFF), 95));
        writeBytes("scenes/common/bb_banner.3ds", writers::encodeMax3ds(bannerModel()));
    }

    TrackTestCanvas& makeCanvas() {
        parent_ = std::make_unique<Window>(L"racePage", 0, false);
        parent_->setSkipInstanceTest(true);
        EXPECT_TRUE(parent_->create(0, 0, 240, 320));
        canvas_ = std::make_unique<TrackTestCanvas>();
        EXPECT_TRUE(parent_->addChild(*canvas_, 0, 0, 240, 320));
        // race.properties has to be on disk by now, written by writeCourse() or by the test
        // itself.
        EXPECT_TRUE(canvas_->loadTemplate(resources() + L"GUI", L"race.properties", true));
        return *canvas_;
    }

    // Generates the river of the written course with a fixed random seed.
    bool generate(unsigned seed = 7) {
        // A canvas made earlier is kept, so a second generate() loads into the same one, while the
        // river is always a new object.
        if (!canvas_) {
            makeCanvas();
        }
        track_ = std::make_unique<RiverTrack>();
        // Seeded right before generating, so the same course and seed start from the same random
        // numbers even if the test has drawn some in between.
        seedRandom(seed);
        TrackSetup setup;
        setup.canvas = canvas_.get();
        setup.resourcesFolder = resources();
        setup.courseName = std::wstring(spec_.name.begin(), spec_.name.end());
        setup.progress = &progress_;
        return track_->generate(setup);
    }

    // The river model as loaded, before the race shaped it.
    std::unique_ptr<Group3D> unshapedModel() {
        // Needs a river from generate() first: the load uses the canvas's model cache and the
        // radius of the river's own group.
        std::wstring file = std::wstring(spec_.name.begin(), spec_.name.end()) + L"_river.3ds";
        return canvas_->getModelCache()->load(courseFolder(), file, track_->trackGroup->radius,
                                              nullptr, nullptr, nullptr);
    }

    // A viewer at section s looking downstream (forward) or upstream.
    WindowViewer viewerAt(int s, bool forward) const {
        WindowViewer v;
        v.section = s;
        v.currentPoint = {0.0f, 0.0f, 0.0f};
        v.nextPoint = {0.0f, 0.0f, 1.0f};
        // With the target at the origin, an eye at z = -1 looks towards growing z, the way the
        // sections are numbered and from currentPoint to nextPoint. An eye at z = 1 looks back.
        // The points stay the same for any s, as only the section field carries it.
        v.eye = {0.0f, 0.0f, forward ? -1.0f : 1.0f};
        v.target = {0.0f, 0.0f, 0.0f};
        return v;
    }

    std::filesystem::path root_;
    CourseSpec spec_;
    std::unique_ptr<Window> parent_;
    std::unique_ptr<TrackTestCanvas> canvas_;
    std::unique_ptr<RiverTrack> track_;
    // generate() hands the river a pointer to this object, so it has to stay alive while a river
    // is being generated.
    RecordingProgress progress_;
};

} // namespace qn::test
