// The shipped courses and kayaks, read back with the game's own loaders.
#include "platform/image/image_loader.h"
#include "platform/properties/properties.h"
#include "render3d/grid/triangle_grid.h"
#include "render3d/model/max3ds_loader.h"
#include "render3d/model/texture_map.h"
#include "tests/tools/tools_test_support.h"
#include "tools/course_content/course_content.h"
#include "tools/course_content/course_names.h"
#include "tools/writers/file_output.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace qn;
using qn::testing::ScratchFolder;

// Widens character by character, which suits plain ASCII paths, and turns "a/b" into "a\b". No
// trailing backslash is added: the calls to Properties::load append one themselves, the calls to
// loadMax3ds pass the folder as it is.
std::wstring hostFolder(const std::string& s) {
    std::wstring w(s.begin(), s.end());
    for (wchar_t& c : w)
        if (c == L'/')
            c = L'\\';
    return w;
}

// QN_BUILD_DIR has to be defined by the build. `sub` is given without a leading slash, for example
// "scenes" or "scenes/common".
std::string builtFolder(const std::string& sub) {
    return std::string(QN_BUILD_DIR) + "/resources/" + sub;
}

// Each wide character is cut to one char, so this is meant for the ASCII keys, names and paths of
// the property files.
std::string narrow(const std::wstring& w) {
    return std::string(w.begin(), w.end());
}

// The tokens of the "contents" item of a list entry, as the race splits them.
std::vector<std::string> contents(Properties& p, const std::wstring& key) {
    // The parentheses count as junk along with blanks and tabs, so "(a; b)" yields "a" and "b". A
    // string of nothing but junk is emptied by the first erase, and the second then gets npos + 1
    // = 0 and has nothing left to remove.
    std::string text = narrow(p.getValue(key, L"contents").value_or(L""));
    auto trim = [](std::string s) {
        const char* junk = " \t()";
        s.erase(0, s.find_first_not_of(junk));
        s.erase(s.find_last_not_of(junk) + 1);
        return s;
    };
    text = trim(text);
    std::vector<std::string> tokens;
    size_t at = 0;
    // The <= keeps an empty last token: "a;b;" gives three tokens and an empty text gives one. A
    // stray closing semicolon in a list therefore shows up in the callers' checks of the token
    // count.
    while (at <= text.size()) {
        size_t end = text.find(';', at);
        if (end == std::string::npos)
            end = text.size();
        tokens.push_back(trim(text.substr(at, end - at)));
        at = end + 1;
    }
    return tokens;
}

// The weights add up to 100, so a grey keeps its own value: white gives 255 and black 0. The
// division truncates.
int luminance(uint32_t c) {
    return static_cast<int>((((c >> 16) & 0xFF) * 30 + ((c >> 8) & 0xFF) * 59 + (c & 0xFF) * 11) /
                            100);
}

// Vertex coordinates are fixed point with 11 fractional bits, so 2048 is one world unit.
Vector3D positionOf(const Vertex3D& v) {
    return {static_cast<float>(v.x) / 2048.0f, static_cast<float>(v.y) / 2048.0f,
            static_cast<float>(v.z) / 2048.0f};
}

float distance(const Vector3D& a, const Vector3D& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Uses EXPECT rather than ASSERT, so a caller that lists several pictures reports each one that
// fails to decode.
void expectPicture(const std::string& path) {
    auto image = loadImageOfDepth(qn::testing::widen(path), 32);
    EXPECT_FALSE(image->empty()) << path;
}

// Everything the race derives from a course's model and template, checked against what the
// race needs of it.
class ShippedCourse : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedCourse, TemplateNamesEveryKeyAndFileTheRaceReads) {
    const std::string folder = builtFolder("scenes");
    const std::string name = GetParam();
    Properties p;
    ASSERT_TRUE(p.load(hostFolder(folder) + L"\\", qn::testing::widen(name + ".properties")));
    // Only the presence of a key is checked here, and a missing one does not stop the loop, so one
    // run lists all the missing keys.
    for (const wchar_t* key :
         {L"grpTrack",         L"track.envSound",   L"scene.bkgColor",   L"env.ambientColor",
          L"env.splashColor",  L"scene.haze",       L"track.downhill",   L"track.upanddown",
          L"scene.waterlevel", L"scene.steepbank",  L"scene.zigzag1",    L"scene.zigzag2",
          L"scene.zigzag3",    L"scene.zigzag4",    L"track.flowTurbK1", L"track.flowTurbK2",
          L"track.needMask",   L"track.watercolor", L"track.decor",      L"track.decorPerSeg",
          L"track.animal"})
        EXPECT_TRUE(p.getProperty(key).has_value()) << narrow(key);
    EXPECT_EQ(p.getValue(L"grpTrack", L"type").value_or(L""), L"Group3D");
    EXPECT_EQ(p.getValue(L"grpTrack", L"container").value_or(L""), L"mainScene");
    EXPECT_EQ(p.getValue(L"grpTrack", L"wantedObjectsWhenNormalize").value_or(L""), L"track flow");
    EXPECT_EQ(p.getValue(L"track.envSound", L"type").value_or(L""), L"WaveSound");

    // Every named file is there and decodes.
    expectPicture(folder + "/" + name + "_track.bmp");
    expectPicture(folder + "/" + name + "_skybox.jpg");
    expectPicture(folder + "/" + name + "_scrshot.jpg");
    expectPicture(folder + "/" + name + "_st.jpg");
    expectPicture(folder + "/flow.jpg");
    expectPicture(folder + "/common/checkpoint.jpg");
    // The template writes the sound's path with backslashes, while readFile is given forward
    // slashes throughout these tests.
    std::string sound = narrow(p.getValue(L"track.envSound", L"src").value_or(L""));
    for (char& c : sound)
        if (c == '\\')
            c = '/';
    // The first 44 bytes are taken as the WAV header and the rest as samples. The size check has
    // to be fatal: without it the unsigned subtraction below could wrap and the sample reads run
    // past the end.
    std::vector<uint8_t> wav = writers::readFile(folder + "/" + sound);
    ASSERT_GT(wav.size(), 44u) << sound;
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // The river loops for 20 s or more, and its end runs into its start like any two
    // neighbouring samples do (16-bit mono at 22050 Hz).
    const std::size_t count = (wav.size() - 44) / 2;
    EXPECT_GE(count, 20u * 22050u) << sound;
    // Samples are little-endian, low byte first. The cast to int16_t restores the sign, so the
    // bytes FF FF read as -1 and not 65535.
    auto sample = [&](std::size_t i) {
        return static_cast<int>(static_cast<int16_t>(wav[44 + 2 * i] | (wav[45 + 2 * i] << 8)));
    };
    // The largest jump between neighbouring samples is the yardstick for the loop's seam: the step
    // from the last sample back to the first may be no larger, otherwise the loop would click.
    int steepest = 0;
    for (std::size_t i = 1; i < count; ++i) {
        steepest = std::max(steepest, std::abs(sample(i) - sample(i - 1)));
    }
    EXPECT_LE(std::abs(sample(0) - sample(count - 1)), steepest) << sound;
    EXPECT_FALSE(writers::readFile(folder + "/Animals_" + name + ".txt").empty());

    // Each decoration takes five tokens: the picture's file name, the width and height of its
    // quad, and two more that are not examined here. The count must divide by 5, or every later
    // field would be read from the wrong place.
    std::vector<std::string> decor = contents(p, L"track.decor");
    ASSERT_EQ(decor.size() % 5, 0u);
    ASSERT_GE(decor.size() / 5, 3u);
    for (size_t k = 0; k < decor.size(); k += 5) {
        auto image = loadImageOfDepth(qn::testing::widen(folder + "/decor/" + decor[k]), 32);
        ASSERT_FALSE(image->empty()) << decor[k];
        // Drawn at a power-of-two size (never resampled, so the key edges stay clean) over
        // the key colour black, which fills the corners.
        EXPECT_EQ(image->width & (image->width - 1), 0) << decor[k];
        // n & (n - 1) clears the lowest set bit, so for a positive size it is 0 just for powers of
        // two: 64 & 63 is 0, but 96 & 95 is 64.
        EXPECT_EQ(image->height & (image->height - 1), 0) << decor[k];
        EXPECT_EQ(image->getPixel(0, 0), 0u) << decor[k];
        // The quad's sides keep the picture's proportions.
        const float w = std::stof(decor[k + 1]), h = std::stof(decor[k + 2]);
        // The ratios are compared, not the sizes: a 64 by 128 picture fits a quad of 1 by 2 as
        // well as one of 2 by 4.
        EXPECT_NEAR(w / h, static_cast<float>(image->width) / image->height, 0.01f) << decor[k];
    }
    // Each animal takes four tokens. The first is the stem of its picture files; a negative second
    // one counts the animal as flying, and at least one such animal is required per course.
    std::vector<std::string> animals = contents(p, L"track.animal");
    ASSERT_EQ(animals.size() % 4, 0u);
    ASSERT_GE(animals.size() / 4, 6u);
    int flying = 0;
    for (size_t k = 0; k < animals.size(); k += 4) {
        flying += std::stof(animals[k + 1]) < 0 ? 1 : 0;
        // The poses are numbered from 1, so a stem "x" needs both x1.bmp and x2.bmp.
        for (int pose = 1; pose <= 2; ++pose) {
            const std::string file =
                folder + "/animal/" + animals[k] + std::to_string(pose) + ".bmp";
            auto image = loadImageOfDepth(qn::testing::widen(file), 32);
            ASSERT_FALSE(image->empty()) << file;
            EXPECT_EQ(image->getPixel(0, 0), 0u) << file;
            int drawn = 0, edge = 0, darkEdge = 0;
            for (int y = 0; y < image->height; ++y)
                for (int x = 0; x < image->width; ++x) {
                    const uint32_t c = image->getPixel(x, y);
                    if (c == 0)
                        continue;
                    ++drawn;
                    // A figure pixel beside the key colour is its outline: dark, so that the
                    // animal reads on light snow and on the menu's lighter plate alike.
                    bool besideKey = false;
                    // Only the four direct neighbours count, and positions outside the picture are
                    // skipped, so a figure cut off by the picture's border is not treated as
                    // having an outline there.
                    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                        const int nx = x + dx, ny = y + dy;
                        besideKey =
                            besideKey || (nx >= 0 && ny >= 0 && nx < image->width &&
                                          ny < image->height && image->getPixel(nx, ny) == 0);
                    }
                    if (besideKey) {
                        ++edge;
                        darkEdge += luminance(c) < 40 ? 1 : 0;
                    }
                }
            // The figure must cover more than a twentieth of the picture, so an almost blank file
            // fails even though it decodes. The outline rule is cross-multiplied to stay in
            // integers: of 200 edge pixels at least 190 must have a luminance below 40.
            EXPECT_GT(drawn, image->width * image->height / 20) << file;
            EXPECT_GE(darkEdge * 100, edge * 95) << file << ": outline";
        }
    }
    EXPECT_GE(flying, 1);
}

TEST_P(ShippedCourse, RiverModelGivesIncreasingMarkersAndWaterAtEveryCentrePoint) {
    const std::string folder = builtFolder("scenes");
    const std::string name = GetParam();
    Properties p;
    ASSERT_TRUE(p.load(hostFolder(folder) + L"\\", qn::testing::widen(name + ".properties")));
    // The radius comes from the template and is handed to the loader, so the distances measured
    // below are in the units the race would see.
    const float radius = p.getFloat(L"grpTrack", L"radius", 1.0f);
    auto model = loadMax3ds(hostFolder(folder), p.getValue(L"grpTrack", L"model").value_or(L""),
                            radius, nullptr, L"track flow", nullptr);
    ASSERT_NE(model, nullptr);
    Object3D* track = model->findMesh(L"track");
    Object3D* flow = model->findMesh(L"flow");
    ASSERT_NE(track, nullptr);
    ASSERT_NE(flow, nullptr);
    // The track has nine vertices per cross-section and the flow has five, stored section after
    // section. Vertex 9 * i + 4 is thus the middle of the bed at section i, and 5 * i + 2 the
    // middle of the water. The division rounds down, so the size check that follows catches an
    // incomplete last section.
    const int n = static_cast<int>(track->vertices.size() / 9);
    EXPECT_EQ(track->vertices.size(), static_cast<size_t>(9 * n));
    EXPECT_EQ(flow->vertices.size(), static_cast<size_t>(5 * n));
    // The normalisation keeps the model's own scale.
    EXPECT_NEAR(distance(positionOf(track->vertices[4]), positionOf(track->vertices[13])), 7.0f,
                0.2f);

    // Length estimate, view depth and markers as the race works them out.
    float trackLength = 0.0f;
    // Only the gaps that end at sections 1, 11, 21 and so on are measured, and the sum is
    // multiplied by ten. With 300 sections 7 apart that is 30 gaps, giving 2100 where the true
    // length is 2093; the test keeps to this estimate because the markers depend on it.
    for (int i = 1; i < n; ++i)
        if (i % 10 == 1)
            trackLength +=
                distance(positionOf(track->vertices[static_cast<size_t>(9 * i + 4)]),
                         positionOf(track->vertices[static_cast<size_t>(9 * (i - 1) + 4)]));
    trackLength *= 10.0f;
    const float meanSpacing = trackLength / static_cast<float>(n - 1);
    // Adding 0.5 before the cast rounds to the nearest integer. A spacing of 7 gives 40.5, cut to
    // 40, and so a view depth of 39.
    const int viewDepth = static_cast<int>(280.0f / meanSpacing + 0.5f) - 1;
    // Leaves at least 43 sections between the two view depths, so the twelve markers step by 3 or
    // more and cannot coincide. At a view depth of 39 the course needs more than 120 sections.
    ASSERT_GT(n, 2 * viewDepth + 2 + 40);
    // The markers divide the stretch that remains after a view depth is taken off both ends. With
    // 300 sections and a view depth of 39, 222 remain: the first marker is 41, the second 59 and
    // the last 39 + 203 + 2 = 244.
    int markers[12];
    for (int k = 0; k < 12; ++k)
        markers[k] = viewDepth + ((n - 2 * viewDepth) * k) / 12 + 2;
    for (int k = 1; k < 12; ++k)
        EXPECT_GT(markers[k], markers[k - 1]);
    // Decorations are created from window start + 15 over one window without wrapping.
    EXPECT_LT(markers[11] + 3 + viewDepth, n);
    // Two to four minutes at full speed (8 units per second).
    const float seconds = static_cast<float>(markers[11] - markers[0]) * meanSpacing / 8.0f;
    // At 8 units per second these bounds allow 1040 to 1760 units between the first and last
    // markers, which is about 149 to 251 sections at a spacing of 7.
    EXPECT_GT(seconds, 130.0f);
    EXPECT_LT(seconds, 220.0f);

    // Ground queries from above at every centre point find the water, not the bed.
    model->prepare(true);
    TriangleGrid grid;
    grid.build(*model, L"track flow", nullptr, 64, 1, 64);
    // The top of the grid is raised to the same height of 1000 from which the queries below start.
    grid.max.y = 1000.0f;
    for (int i = 0; i < n; ++i) {
        Vector3D c = positionOf(track->vertices[static_cast<size_t>(9 * i + 4)]);
        c.y = 1000.0f;
        Vector3D normal;
        // A null hit means no ground under the point. That check and the name check are fatal, so
        // the loop stops at the first bad section instead of dereferencing null or repeating the
        // failure for each section that follows.
        Object3D* hit = grid.groundBelow(c, normal);
        ASSERT_NE(hit, nullptr) << "section " << i;
        ASSERT_EQ(hit->name, L"flow") << "section " << i;
        // For a unit normal, y above 0.9 means the surface leans less than about 26 degrees from
        // level.
        EXPECT_GT(normal.y, 0.9f) << "section " << i;
    }
    // And beside the water, on the banks, the bed.
    for (int i = 0; i < n; i += 7) {
        // Vertex 1 of the nine is next to the outer edge, clear of the water strip. Every seventh
        // section is sampled, not each one.
        Vector3D b = positionOf(track->vertices[static_cast<size_t>(9 * i + 1)]);
        b.y = 1000.0f;
        Vector3D normal;
        Object3D* hit = grid.groundBelow(b, normal);
        ASSERT_NE(hit, nullptr) << "section " << i;
        EXPECT_EQ(hit->name, L"track") << "section " << i;
    }

    // The water stays above the middle of the bed however the race shapes the course: the
    // bed's middle rises by at most 2 (zigzag1 p2 - 0.2 + 1), the smoothed water lags the bed
    // by a quarter of the section-to-section change, and the waves dip by K1 + K2.
    const float z1hi = std::min(p.getFloat(L"scene.zigzag1", L"p2", 0.0f), 0.4f);
    const float waterLevel = p.getFloat(L"scene.waterlevel", L"", 0.0f);
    const float downhill = p.getFloat(L"track.downhill", L"", 0.0f);
    const float upanddown = p.getFloat(L"track.upanddown", L"", 0.0f);
    const float waves =
        p.getFloat(L"track.flowTurbK1", L"", 0.0f) + p.getFloat(L"track.flowTurbK2", L"", 0.0f);
    // The cap on p2 limits this value: at 0.4 or above it is 2 * (0.4 - 0.2 + 1) = 2.4, and a
    // missing p2 reads as 0 and gives 1.6.
    const float bedRise = 2.0f * (z1hi - 0.2f + 1.0f);
    // With no downhill and no upanddown the lag is still 0.25 * 0.8 = 0.2; a steeper course needs
    // deeper water in the model to pass.
    const float lag = 0.25f * (downhill + 0.8f + 0.5f * upanddown);
    for (int i = 0; i < n; ++i) {
        // Both heights are taken at the middle of the same section. What remains after all the
        // allowances are subtracted must be positive, so raising a wave or slope value in a
        // template can fail this test without any change to the model.
        const float water = positionOf(flow->vertices[static_cast<size_t>(5 * i + 2)]).y;
        const float bed = positionOf(track->vertices[static_cast<size_t>(9 * i + 4)]).y;
        ASSERT_GT(water - bed + waterLevel - 0.2f - bedRise - lag - waves, 0.0f) << "section " << i;
    }

    // The river never runs into itself: sections far apart along the river are further
    // apart than two bank widths.
    const float outer = distance(positionOf(track->vertices[0]), positionOf(track->vertices[4]));
    // Pairs fewer than ten sections apart are skipped, because neighbours along the river are
    // close by nature: nine sections at a spacing of 7 are at most about 63 units apart. All other
    // pairs are compared, so the work grows with the square of the section count.
    for (int i = 0; i < n; ++i)
        for (int j = i + 10; j < n; ++j) {
            Vector3D a = positionOf(track->vertices[static_cast<size_t>(9 * i + 4)]);
            Vector3D b = positionOf(track->vertices[static_cast<size_t>(9 * j + 4)]);
            // Heights are dropped so that a river passing over itself at another level counts as a
            // collision too. `outer` reaches from the middle to the edge, so twice that plus 2
            // keeps the two banks from touching.
            a.y = b.y = 0.0f;
            ASSERT_GT(distance(a, b), 2.0f * outer + 2.0f) << i << " and " << j;
        }
}

// Each name in the list becomes its own run of the ShippedCourse tests, so a course added to the
// list is checked without changes here.
INSTANTIATE_TEST_SUITE_P(Courses, ShippedCourse, ::testing::ValuesIn(course::shippedCourseNames()));

TEST(CourseContent, AtLeastThreeCoursesWithTheirOwnCharacter) {
    const std::vector<std::string> names = course::shippedCourseNames();
    ASSERT_GE(names.size(), 3u);
    std::vector<std::vector<uint8_t>> banks;
    for (const std::string& n : names)
        banks.push_back(writers::readFile(builtFolder("scenes") + "/" + n + "_track.bmp"));
    // Each pair is compared once, as raw file bytes: two courses may not ship the same bank
    // picture.
    for (size_t i = 0; i < banks.size(); ++i)
        for (size_t j = i + 1; j < banks.size(); ++j)
            EXPECT_NE(banks[i], banks[j]);
}

// The hub's slides caption the courses with the names the course list and files use.
TEST(CourseContent, EachCourseHasOneNameEverywhere) {
    // Comparing vectors checks the order as well as the spelling, so reordering the list breaks
    // this test too.
    EXPECT_EQ(
        course::shippedCourseNames(),
        (std::vector<std::string>{course::CANYON.name, course::FOREST.name, course::GLACIER.name}));
}

// What the playing menu's course map shows: the river in water blue, the start (green) left
// of the finish (red), and ten checkpoint dots (yellow) on the river; no two courses alike.
struct CourseMap {
    // One flag per pixel, row after row, kept so that two maps can be compared place by place.
    // startX and finishX are the mean columns of the green and the red pixels.
    std::vector<bool> water;
    int waterPixels = 0, checkpoints = 0, checkpointsOnRiver = 0;
    double startX = 0, finishX = 0;
};

CourseMap readMap(const std::string& name) {
    auto image =
        loadImageOfDepth(qn::testing::widen(builtFolder("scenes") + "/" + name + "_st.jpg"), 32);
    CourseMap map;
    const int w = image->width, h = image->height;
    map.water.assign(static_cast<size_t>(w * h), false);
    // Doubles as the fill's bookkeeping: 0 is not yellow, 1 is yellow and not yet visited, 2 is
    // already part of a blob.
    std::vector<int> yellow(static_cast<size_t>(w * h), 0);
    int starts = 0, finishes = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = image->getPixel(x, y);
            const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            const size_t at = static_cast<size_t>(y * w + x);
            // Colours are matched by range because JPEG compression shifts them. For example (40,
            // 120, 220) is water, since 220 exceeds both 40 + 50 and 150.
            map.water[at] = b > r + 50 && b > 150;
            map.waterPixels += map.water[at] ? 1 : 0;
            yellow[at] = r > 220 && g > 170 && b < 110 ? 1 : 0;
            if (g > 170 && r < 120 && b < 120) {
                map.startX += x;
                ++starts;
            }
            // The ranges do not overlap: yellow needs green above 170 and red needs it below 110,
            // while the start's green needs red below 120. No pixel is counted for two marks.
            if (r > 200 && g < 110 && b < 90) {
                map.finishX += x;
                ++finishes;
            }
        }
    // The max avoids dividing by zero when a colour is absent; the mean is then 0. A map with no
    // finish therefore fails the later test that the finish lies right of the start.
    map.startX /= std::max(starts, 1);
    map.finishX /= std::max(finishes, 1);
    // Yellow blobs (four-connected), each one a checkpoint; on the river when water lies
    // within a few pixels of it.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (yellow[static_cast<size_t>(y * w + x)] != 1)
                continue;
            // A flood fill with its own stack. Pixels are set to 2 when pushed, not when popped,
            // so none enters the stack twice and `size` is the exact pixel count of the blob.
            std::vector<std::pair<int, int>> stack{{x, y}};
            yellow[static_cast<size_t>(y * w + x)] = 2;
            bool onRiver = false;
            int size = 0;
            while (!stack.empty()) {
                auto [px, py] = stack.back();
                stack.pop_back();
                ++size;
                // Probes every second pixel of a square reaching 10 pixels each way, up to 121
                // places per yellow pixel. Once water is found the flag holds for the whole blob
                // and both loops stop, while the fill itself goes on to finish the count.
                for (int oy = -10; oy <= 10 && !onRiver; oy += 2)
                    for (int ox = -10; ox <= 10 && !onRiver; ox += 2) {
                        const int qx = px + ox, qy = py + oy;
                        onRiver = qx >= 0 && qy >= 0 && qx < w && qy < h &&
                                  map.water[static_cast<size_t>(qy * w + qx)];
                    }
                for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    const int qx = px + dx, qy = py + dy;
                    if (qx >= 0 && qy >= 0 && qx < w && qy < h &&
                        yellow[static_cast<size_t>(qy * w + qx)] == 1) {
                        yellow[static_cast<size_t>(qy * w + qx)] = 2;
                        stack.push_back({qx, qy});
                    }
                }
            }
            if (size >= 40) { // a dot, not a stray pixel of the picture's compression
                ++map.checkpoints;
                map.checkpointsOnRiver += onRiver ? 1 : 0;
            }
        }
    return map;
}

TEST(CourseContent, EachMapDrawsItsOwnRiverWithTheStartCheckpointsAndFinish) {
    std::vector<CourseMap> maps;
    for (const std::string& name : course::shippedCourseNames()) {
        maps.push_back(readMap(name));
        const CourseMap& m = maps.back();
        // Ten dots, and ten of them on the river, together mean that none lies off the water. The
        // start and finish must also be more than 100 columns apart, so merely having them in the
        // right order is not enough.
        EXPECT_GT(m.waterPixels, 2000) << name;
        EXPECT_EQ(m.checkpoints, 10) << name;
        EXPECT_EQ(m.checkpointsOnRiver, 10) << name;
        EXPECT_LT(m.startX + 100, m.finishX) << name;
    }
    for (size_t i = 0; i < maps.size(); ++i)
        for (size_t j = i + 1; j < maps.size(); ++j) {
            // Shared water must be under half of the combined water. Two rivers of 3000 pixels
            // sharing 1900 pass, 3800 against 4100; sharing 2000 fails, 4000 against 4000. One
            // index serves both masks, so the map pictures must all have the same size.
            int both = 0, either = 0;
            for (size_t k = 0; k < maps[i].water.size(); ++k) {
                both += maps[i].water[k] && maps[j].water[k] ? 1 : 0;
                either += maps[i].water[k] || maps[j].water[k] ? 1 : 0;
            }
            EXPECT_LT(both * 2, either) << i << " and " << j << " draw the same river";
        }
}

// Each wildlife icon of the playing menu lies on a lighter plate drawn before it.
TEST(CourseContent, WildlifeIconsSitOnLighterPlates) {
    auto plate =
        loadImageOfDepth(qn::testing::widen(builtFolder("GUI") + "/wildlife_plate.bmp"), 32);
    ASSERT_FALSE(plate->empty());
    // The plate's centre needs a luminance of 100 or more, well above the limit of 40 that the
    // animals' outlines are held to, so the outline stands out against it.
    EXPECT_GE(luminance(plate->getPixel(plate->width / 2, plate->height / 2)), 100);
    for (const std::string& name : course::shippedCourseNames()) {
        Properties page;
        ASSERT_TRUE(page.load(hostFolder(builtFolder("scenes")) + L"\\",
                              qn::testing::widen("Animals_" + name + ".txt")));
        int icons = 0;
        const std::vector<std::wstring> keys = page.keys();
        for (size_t k = 0; k < keys.size(); ++k) {
            const std::wstring key = keys[k];
            // rfind with position 0 tests for a prefix. The plates' keys begin with the icons'
            // prefix as well, so the second test is needed to leave them out.
            if (key.rfind(L"sptAnimal", 0) != 0 || key.rfind(L"sptAnimalPlate", 0) == 0)
                continue;
            ++icons;
            // "sptAnimal" is nine characters long, so the rest of the key is the icon's suffix:
            // sptAnimal3 belongs with sptAnimalPlate3.
            const std::wstring plateKey = L"sptAnimalPlate" + key.substr(9);
            // The position in `keys` stands for the drawing order. The plate must come before
            // index k, as one listed after its icon would be drawn over it.
            const auto at = std::find(keys.begin(), keys.end(), plateKey);
            ASSERT_TRUE(at != keys.end() && at < keys.begin() + static_cast<long>(k))
                << name << ": " << narrow(key);
            // Turns position and size into left, top, right and bottom, so that containment
            // becomes four comparisons. Missing numbers count as 0.
            auto box = [&](const std::wstring& entry) {
                ItemMap items(page.getProperty(entry).value_or(L""));
                const int x = items.getInt(L"x", 0), y = items.getInt(L"y", 0);
                return std::vector<int>{x, y, x + items.getInt(L"width", 0),
                                        y + items.getInt(L"height", 0)};
            };
            // The icon may not start left of or above its plate, but it may stick out by up to 2
            // pixels at the right and bottom.
            const std::vector<int> icon = box(key), under = box(plateKey);
            EXPECT_TRUE(under[0] <= icon[0] && under[1] <= icon[1] && under[2] >= icon[2] - 2 &&
                        under[3] >= icon[3] - 2)
                << name << ": " << narrow(key);
            EXPECT_EQ(ItemMap(page.getProperty(plateKey).value_or(L"")).get(L"texture"),
                      std::optional<std::wstring>(L"wildlife_plate.bmp"));
        }
        EXPECT_GE(icons, 6) << name;
    }
}

TEST(CourseContent, BannerHasPolesAndABoardMappedOverItsWholePicture) {
    auto model = loadMax3ds(hostFolder(builtFolder("scenes/common")), L"bb_banner.3ds", 2.3f,
                            nullptr, nullptr, nullptr);
    ASSERT_NE(model, nullptr);
    Material3D* board = model->findMaterial(L"board");
    ASSERT_NE(board, nullptr);
    Object3D* boardMesh = nullptr;
    // Meshes are matched by the address of their material, not by name. If several use the board's
    // material, the last one is examined.
    for (Object3D* m : model->meshes)
        if (m->material == board)
            boardMesh = m;
    ASSERT_NE(boardMesh, nullptr);
    // The starting values lie far outside the expected coordinates, so the first vertex replaces
    // them all.
    int minU = 1 << 30, maxU = -(1 << 30), minV = 1 << 30, maxV = -(1 << 30);
    for (const Vertex3D& v : boardMesh->vertices) {
        minU = std::min(minU, v.u);
        maxU = std::max(maxU, v.u);
        minV = std::min(minV, v.v);
        maxV = std::max(maxV, v.v);
    }
    // A span of 0 to 65536 on both axes shows the picture once and whole. A smaller maximum would
    // crop the board's picture, a larger one would go beyond its edge.
    EXPECT_EQ(minU, 0);
    EXPECT_EQ(maxU, 65536);
    EXPECT_EQ(minV, 0);
    EXPECT_EQ(maxV, 65536);
    // The board alone is not enough: at least one more mesh has to supply the poles. The radius
    // must come out as the 2.3 that was asked of the loader.
    EXPECT_GE(model->meshes.size(), 2u);
    EXPECT_NEAR(model->radius, 2.3f, 1e-4f);
}

TEST(CourseContent, KayaksHoldEveryMeshAndMaterialTheRaceAndMenuLookUp) {
    const std::wstring folder = hostFolder(builtFolder("vehicle"));
    // The woman's file has its extension in capitals. The spelling must match the built file
    // exactly where the file system tells case apart.
    for (const wchar_t* file : {L"kayak_man.3ds", L"kayak_woman.3DS"}) {
        auto model = loadMax3ds(folder, file, 2.2f, nullptr, nullptr, nullptr);
        ASSERT_NE(model, nullptr) << narrow(file);
        for (const wchar_t* mesh :
             {L"body", L"racer", L"racer_S0", L"racer_S1", L"racer_S2", L"racer_S3", L"racer_S4"})
            EXPECT_NE(model->findMesh(mesh), nullptr) << narrow(file) << " " << narrow(mesh);
        ASSERT_NE(model->findMaterial(L"body"), nullptr);
        ASSERT_NE(model->findMaterial(L"racer"), nullptr);
        // Pointer equality shows that each mesh uses this model's own material, so a change made
        // to the material found by name reaches the mesh.
        EXPECT_EQ(model->findMesh(L"body")->material, model->findMaterial(L"body"));
        EXPECT_EQ(model->findMesh(L"racer")->material, model->findMaterial(L"racer"));
        // The hull is long along z; the stroke pulls the blade from the front (+z) back.
        model->prepare(true);
        const Object3D& hull = *model->findMesh(L"body");
        // The hull must be more than four times as long as it is wide, which also catches a model
        // exported with its axes swapped.
        EXPECT_GT(hull.size.z, 4.0f * hull.size.x);
        // Works in raw fixed-point units. The results are only compared with each other, so no
        // conversion to world units is needed.
        auto maxZ = [](const Object3D& m) {
            int z = -(1 << 30);
            for (const Vertex3D& v : m.vertices)
                z = std::max(z, v.z);
            return z;
        };
        EXPECT_GT(maxZ(*model->findMesh(L"racer_S0")), maxZ(*model->findMesh(L"racer_S3")));
    }
    // The small models are loaded at a different radius and are not asked for the racer_S0 to
    // racer_S4 meshes; the two main meshes and their materials are enough.
    for (const wchar_t* file : {L"kayak_man_sml.3ds", L"kayak_woman_sml.3ds"}) {
        auto model = loadMax3ds(folder, file, 2.5f, nullptr, nullptr, nullptr);
        ASSERT_NE(model, nullptr) << narrow(file);
        EXPECT_NE(model->findMaterial(L"body"), nullptr);
        EXPECT_NE(model->findMaterial(L"racer"), nullptr);
        EXPECT_NE(model->findMesh(L"body"), nullptr);
        EXPECT_NE(model->findMesh(L"racer"), nullptr);
    }
    // The man and the woman differ in shape, not only in name.
    EXPECT_NE(writers::readFile(builtFolder("vehicle") + "/kayak_man.3ds"),
              writers::readFile(builtFolder("vehicle") + "/kayak_woman.3DS"));
    int paints = 0;
    // Each paint name is part of a file name, so adding a paint to the list also requires its
    // kayak_ picture in the vehicle folder.
    for (const std::string& paint : course::paintNames()) {
        expectPicture(builtFolder("vehicle") + "/kayak_" + paint + ".jpg");
        ++paints;
    }
    EXPECT_GE(paints, 4);
    expectPicture(builtFolder("vehicle") + "/refmap.jpg");
    expectPicture(builtFolder("vehicle") + "/racer_man.jpg");
    expectPicture(builtFolder("vehicle") + "/racer_woman.jpg");
}

TEST(CourseContent, AFreshRunReproducesTheBuiltFilesByteForByte) {
    ScratchFolder scratch("courses");
    std::vector<std::string> written;
    // `written` receives paths relative to the output folder, which is why the same name can be
    // looked up in both the scratch folder and the built one. Only files reported there are
    // compared. Anything that varies between runs, such as a time or an unseeded random number,
    // would break this test.
    ASSERT_TRUE(course::writeShippedCourse(scratch.str(), "Forest", written));
    ASSERT_FALSE(written.empty());
    for (const std::string& f : written)
        EXPECT_EQ(writers::readFile(scratch.file(f)),
                  writers::readFile(builtFolder("scenes") + "/" + f))
            << f;
}

TEST(CourseContent, TestCourseHasTheStandardLayoutAndEveryFileItNames) {
    ScratchFolder scratch("testcourse");
    // Builds a small course of 300 sections in a scratch folder, so this test reads nothing from
    // the build's own resources.
    ASSERT_TRUE(course::buildTestCourse(scratch.str(), "Tiny", 300));
    Properties p;
    ASSERT_TRUE(p.load(hostFolder(scratch.str()) + L"\\", L"Tiny.properties"));
    auto model =
        loadMax3ds(hostFolder(scratch.str()), p.getValue(L"grpTrack", L"model").value_or(L""),
                   p.getFloat(L"grpTrack", L"radius", 1.0f), nullptr, L"track flow", nullptr);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->findMesh(L"track"), nullptr);
    ASSERT_NE(model->findMesh(L"flow"), nullptr);
    // The same layout as the shipped courses: nine track and five flow vertices per section, so
    // 2700 and 1500 for 300 sections.
    EXPECT_EQ(model->findMesh(L"track")->vertices.size(), 9u * 300u);
    EXPECT_EQ(model->findMesh(L"flow")->vertices.size(), 5u * 300u);
    for (const char* f : {"Tiny_track.bmp", "Tiny_skybox.jpg", "flow.jpg", "common/checkpoint.jpg"})
        expectPicture(scratch.file(f));
    EXPECT_FALSE(writers::readFile(scratch.file("common/bb_banner.3ds")).empty());
}

} // namespace
