// tools/course_content/models.cpp - the checkpoint banner and the kayaks with their paddlers
#include "tools/course_content/course_style.h"
#include "tools/course_content/mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace qn::course {

namespace {

constexpr float PI_F = 3.14159265f;

// Swatches of the paddler picture: a 4 x 4 grid of colour fields.
enum Swatch { SKIN, VEST, SLEEVE, HELMET, HAIR, SHAFT, BLADE, SKIRT, DARK, TRIM, LIPS };

ModelUv swatch(int i) {
    return {((i % 4) * 16 + 8) / 64.0f, ((i / 4) * 16 + 8) / 64.0f};
}

} // namespace

void MeshBuilder::ellipsoid(ModelPoint c, ModelPoint r, int rings, int segments, ModelUv uv) {
    const uint16_t top = vertex({c.x, c.y + r.y, c.z}, uv);
    const uint16_t bottom = vertex({c.x, c.y - r.y, c.z}, uv);
    std::vector<uint16_t> grid;
    for (int i = 1; i < rings; ++i) {
        const float th = PI_F * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j < segments; ++j) {
            const float ph = 2 * PI_F * static_cast<float>(j) / static_cast<float>(segments);
            grid.push_back(
                vertex({c.x + r.x * std::sin(th) * std::cos(ph), c.y + r.y * std::cos(th),
                        c.z + r.z * std::sin(th) * std::sin(ph)},
                       uv));
        }
    }
    auto at = [&](int i, int j) {
        return grid[static_cast<size_t>(i * segments + (j % segments))];
    };
    for (int j = 0; j < segments; ++j) {
        triangle(top, at(0, j), at(0, j + 1), c);
        triangle(bottom, at(rings - 2, j + 1), at(rings - 2, j), c);
        for (int i = 0; i + 1 < rings - 1; ++i)
            quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1), c);
    }
}

void MeshBuilder::rod(ModelPoint a, ModelPoint b, float ra, float rb, int segments, ModelUv uv) {
    const ModelPoint axis = normalised(b - a);
    const ModelPoint helper = std::fabs(axis.y) < 0.9f ? ModelPoint{0, 1, 0} : ModelPoint{1, 0, 0};
    const ModelPoint u = normalised(cross(axis, helper));
    const ModelPoint v = cross(axis, u);
    const ModelPoint inside = (a + b) * 0.5f;
    std::vector<uint16_t> ringA, ringB;
    for (int j = 0; j < segments; ++j) {
        const float ph = 2 * PI_F * static_cast<float>(j) / static_cast<float>(segments);
        const ModelPoint dir = u * std::cos(ph) + v * std::sin(ph);
        ringA.push_back(vertex(a + dir * ra, uv));
        ringB.push_back(vertex(b + dir * rb, uv));
    }
    const uint16_t capA = vertex(a - axis * (ra * 0.5f), uv);
    const uint16_t capB = vertex(b + axis * (rb * 0.5f), uv);
    for (int j = 0; j < segments; ++j) {
        const int k = (j + 1) % segments;
        const auto sj = static_cast<size_t>(j), sk = static_cast<size_t>(k);
        quad(ringA[sj], ringB[sj], ringB[sk], ringA[sk], inside);
        triangle(capA, ringA[sj], ringA[sk], inside);
        triangle(capB, ringB[sk], ringB[sj], inside);
    }
}

void MeshBuilder::box(ModelPoint c, ModelPoint ax, ModelPoint ay, ModelPoint az, ModelPoint half,
                      ModelUv uv) {
    uint16_t v[8];
    for (int i = 0; i < 8; ++i) {
        const float sx = (i & 1) ? 1.0f : -1.0f, sy = (i & 2) ? 1.0f : -1.0f,
                    sz = (i & 4) ? 1.0f : -1.0f;
        v[i] = vertex(c + ax * (sx * half.x) + ay * (sy * half.y) + az * (sz * half.z), uv);
    }
    quad(v[0], v[1], v[3], v[2], c);
    quad(v[4], v[5], v[7], v[6], c);
    quad(v[0], v[1], v[5], v[4], c);
    quad(v[2], v[3], v[7], v[6], c);
    quad(v[0], v[2], v[6], v[4], c);
    quad(v[1], v[3], v[7], v[5], c);
}

writers::Model3ds buildBannerModel() {
    writers::Model3ds model;
    writers::ModelMaterial pole;
    pole.name = "pole";
    pole.diffuse = 0xD8D8D0;
    pole.shininessStrength = 60;
    writers::ModelMaterial board;
    board.name = "board";
    board.diffuse = 0xFFFFFF;
    board.textureMap = "checkpoint.jpg";
    model.materials = {pole, board};

    ModelMesh poles;
    poles.name = "poles";
    poles.material = "pole";
    MeshBuilder pb(poles);
    for (float x : {-2.15f, 2.15f}) {
        pb.rod({x, -1.6f, 0.0f}, {x, 1.85f, 0.0f}, 0.09f, 0.07f, 8, {0.5f, 0.5f});
        pb.ellipsoid({x, 1.9f, 0.0f}, {0.12f, 0.12f, 0.12f}, 5, 8, {0.5f, 0.5f});
    }
    // The board: a front face towards +z and a back face towards -z, each carrying the
    // whole picture (the back one mirrored so the label reads from behind too).
    ModelMesh boardMesh;
    boardMesh.name = "board";
    boardMesh.material = "board";
    MeshBuilder bb(boardMesh);
    const float x0 = -2.06f, x1 = 2.06f, y0 = 0.62f, y1 = 1.66f, zf = 0.03f;
    for (int side = 0; side < 2; ++side) {
        const float z = side == 0 ? zf : -zf;
        // Seen from +z, +x is on the viewer's left: u = 0 (the picture's left) at +x.
        const float uL = side == 0 ? 0.0f : 1.0f, uR = 1.0f - uL;
        const uint16_t a = bb.vertex({x1, y1, z}, {uL, 0.0f});
        const uint16_t b = bb.vertex({x0, y1, z}, {uR, 0.0f});
        const uint16_t c = bb.vertex({x0, y0, z}, {uR, 1.0f});
        const uint16_t d = bb.vertex({x1, y0, z}, {uL, 1.0f});
        bb.quad(a, b, c, d, {0.0f, 1.1f, side == 0 ? -1.0f : 1.0f});
    }
    // The board's edges, in the pole colour.
    pb.box({0.0f, y1 + 0.04f, 0.0f}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2.1f, 0.04f, 0.05f},
           {0.5f, 0.5f});
    pb.box({0.0f, y0 - 0.04f, 0.0f}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2.1f, 0.04f, 0.05f},
           {0.5f, 0.5f});
    model.meshes.push_back(std::move(poles));
    model.meshes.push_back(std::move(boardMesh));
    return model;
}

namespace {

// The hull: stations from the stern (z = -2.2) to the bow (z = +2.2); u runs along the
// length, v around the hull from the keel over the deck ridge back to the keel.
ModelMesh buildHull() {
    ModelMesh hull;
    hull.name = "body";
    hull.material = "body";
    MeshBuilder b(hull);
    const int stations = 26, around = 18;
    const float half = 2.2f;
    std::vector<std::vector<uint16_t>> rings;
    std::vector<ModelPoint> centres;
    for (int i = 1; i < stations; ++i) {
        const float s = -1.0f + 2.0f * static_cast<float>(i) / stations;
        const float z = s * half;
        const float taper = std::pow(std::max(1.0f - std::pow(std::fabs(s), 2.2f), 0.0f), 0.65f);
        const float w = 0.34f * taper;
        const float keel = 0.13f * std::pow(std::fabs(s), 3.0f);
        const float deck = 0.36f + 0.05f * s * s - 0.03f * (s > 0 ? 0.0f : s);
        const float yc = (keel + deck) * 0.5f;
        const float hh = (deck - keel) * 0.5f * std::pow(taper, 0.35f);
        std::vector<uint16_t> ring;
        for (int j = 0; j <= around; ++j) {
            const float ph = 2 * PI_F * static_cast<float>(j) / around; // 0 keel, pi deck
            const float sn = std::sin(ph), cs = std::cos(ph);
            const float x = w * (sn >= 0 ? 1.0f : -1.0f) * std::pow(std::fabs(sn), 0.75f);
            const float y = yc - hh * (cs >= 0 ? 1.0f : -1.0f) * std::pow(std::fabs(cs), 0.85f);
            ring.push_back(
                b.vertex({x, y, z}, {(s + 1.0f) * 0.5f, static_cast<float>(j) / around}));
        }
        rings.push_back(ring);
        centres.push_back({0.0f, yc, z});
    }
    for (size_t i = 0; i + 1 < rings.size(); ++i)
        for (int j = 0; j < around; ++j) {
            const auto sj = static_cast<size_t>(j);
            b.quad(rings[i][sj], rings[i + 1][sj], rings[i + 1][sj + 1], rings[i][sj + 1],
                   (centres[i] + centres[i + 1]) * 0.5f);
        }
    // Pointed ends.
    const ModelPoint sternTip{0.0f, 0.3f, -half}, bowTip{0.0f, 0.32f, half};
    const uint16_t stern = b.vertex(sternTip, {0.0f, 0.5f});
    const uint16_t bow = b.vertex(bowTip, {1.0f, 0.5f});
    for (int j = 0; j < around; ++j) {
        const auto sj = static_cast<size_t>(j);
        b.triangle(stern, rings.front()[sj], rings.front()[sj + 1], centres.front());
        b.triangle(bow, rings.back()[sj], rings.back()[sj + 1], centres.back());
    }
    return hull;
}

// One pose of the paddle: yaw turns the right blade forward, roll dips it into the water.
struct PaddlePose {
    float yaw, roll;
    ModelPoint centre;
};

ModelMesh buildPaddler(const std::string& name, bool man, const PaddlePose& pose) {
    ModelMesh m;
    m.name = name;
    m.material = "racer";
    MeshBuilder b(m);
    const float width = man ? 1.0f : 0.86f;
    const float hipZ = -0.15f;
    // Spray skirt and torso in the life vest.
    b.ellipsoid({0.0f, 0.4f, hipZ}, {0.3f, 0.05f, 0.42f}, 4, 12, swatch(SKIRT));
    b.ellipsoid({0.0f, 0.64f, hipZ}, {0.19f * width, 0.27f, 0.13f}, 6, 10, swatch(VEST));
    b.ellipsoid({0.0f, 0.58f, hipZ + 0.01f}, {0.195f * width, 0.05f, 0.135f}, 3, 10, swatch(TRIM));
    // Neck, head, helmet, face.
    b.rod({0.0f, 0.86f, hipZ}, {0.0f, 0.96f, hipZ + 0.01f}, 0.05f, 0.045f, 6, swatch(SKIN));
    const ModelPoint head{0.0f, 1.03f, hipZ + 0.02f};
    b.ellipsoid(head, {0.085f, 0.105f, 0.095f}, 6, 10, swatch(SKIN));
    b.ellipsoid(head + ModelPoint{0.0f, 0.045f, -0.015f}, {0.1f, 0.075f, 0.115f}, 5, 10,
                swatch(HELMET));
    for (float ex : {-0.032f, 0.032f})
        b.ellipsoid(head + ModelPoint{ex, 0.0f, 0.085f}, {0.014f, 0.014f, 0.01f}, 3, 5,
                    swatch(DARK));
    if (man) {
        // Beard shadow and broad shoulders.
        b.ellipsoid(head + ModelPoint{0.0f, -0.06f, 0.05f}, {0.07f, 0.04f, 0.05f}, 3, 8,
                    swatch(HAIR));
    } else {
        // Ponytail and hair at the helmet's rim, lips.
        b.ellipsoid(head + ModelPoint{0.0f, 0.0f, -0.13f}, {0.045f, 0.05f, 0.05f}, 4, 6,
                    swatch(HAIR));
        b.rod(head + ModelPoint{0.0f, -0.02f, -0.15f}, head + ModelPoint{0.0f, -0.2f, -0.17f},
              0.035f, 0.015f, 6, swatch(HAIR));
        b.ellipsoid(head + ModelPoint{0.0f, 0.0f, -0.025f}, {0.092f, 0.08f, 0.09f}, 4, 10,
                    swatch(HAIR));
        b.ellipsoid(head + ModelPoint{0.0f, -0.055f, 0.085f}, {0.022f, 0.008f, 0.01f}, 3, 5,
                    swatch(LIPS));
    }
    // The paddle.
    const float cy = std::cos(pose.yaw), sy = std::sin(pose.yaw);
    const float cr = std::cos(pose.roll), sr = std::sin(pose.roll);
    // Towards the right blade (the paddler's right is -x when facing +z).
    const ModelPoint d{-cr * cy, -sr, cr * sy};
    const ModelPoint p = pose.centre;
    const ModelPoint rightEnd = p + d * 1.08f, leftEnd = p - d * 1.08f;
    b.rod(leftEnd, rightEnd, 0.022f, 0.022f, 6, swatch(SHAFT));
    // Blades: flat, facing backwards at the catch; the two are feathered against each other.
    const ModelPoint up{0.0f, 1.0f, 0.0f};
    const ModelPoint across = normalised(cross(d, up));
    const ModelPoint bladeUp = normalised(cross(across, d));
    b.box(p + d * 0.92f, d, bladeUp, across, {0.24f, 0.085f, 0.012f}, swatch(BLADE));
    b.box(p - d * 0.92f, d, across, bladeUp, {0.24f, 0.085f, 0.012f}, swatch(BLADE));
    // Arms from the shoulders to the hands on the shaft, elbows bent out and down.
    const float sx = 0.2f * width;
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? -1.0f : 1.0f; // -1: right (x < 0)
        const ModelPoint shoulder{s * sx, 0.83f, hipZ};
        const ModelPoint hand = p + d * (side == 0 ? 0.36f : -0.36f);
        ModelPoint elbow = (shoulder + hand) * 0.5f + ModelPoint{s * 0.1f, -0.1f, -0.04f};
        b.ellipsoid(shoulder, {0.075f * width, 0.07f, 0.075f}, 4, 8, swatch(VEST));
        b.rod(shoulder, elbow, 0.05f * width, 0.045f, 6, swatch(SLEEVE));
        b.rod(elbow, hand, 0.042f, 0.035f, 6, swatch(SKIN));
        b.ellipsoid(hand, {0.04f, 0.04f, 0.045f}, 4, 6, swatch(SKIN));
    }
    return m;
}

} // namespace

writers::Model3ds buildKayakModel(bool man, bool withStrokes) {
    writers::Model3ds model;
    writers::ModelMaterial body;
    body.name = "body";
    body.diffuse = 0xFFFFFF;
    body.shininessStrength = 80;
    body.textureMap = "kayak_red.jpg";
    writers::ModelMaterial racer;
    racer.name = "racer";
    racer.diffuse = 0xFFFFFF;
    racer.shininessStrength = 40;
    // Stroke frames are shown mirrored for the other side: draw both faces.
    racer.twoSided = true;
    racer.textureMap = man ? "racer_man.jpg" : "racer_woman.jpg";
    model.materials = {body, racer};
    model.meshes.push_back(buildHull());
    model.meshes.push_back(buildPaddler("racer", man, {0.0f, 0.0f, {0.0f, 0.8f, 0.12f}}));
    if (withStrokes) {
        // One stroke on the right: catch forward, pull, beside the hip, exit, recovery.
        const PaddlePose strokes[5] = {{0.65f, 0.6f, {-0.05f, 0.78f, 0.18f}},
                                       {0.3f, 0.68f, {-0.06f, 0.74f, 0.12f}},
                                       {-0.05f, 0.7f, {-0.05f, 0.72f, 0.05f}},
                                       {-0.45f, 0.5f, {-0.04f, 0.76f, 0.0f}},
                                       {-0.3f, 0.15f, {0.0f, 0.84f, 0.08f}}};
        for (int k = 0; k < 5; ++k)
            model.meshes.push_back(buildPaddler("racer_S" + std::to_string(k), man, strokes[k]));
    }
    return model;
}

RasterImage paintPaddler(bool man) {
    RasterImage img(64, 64, 0x808080);
    const uint32_t colours[16] = {man ? 0xD8A07Au : 0xE8B898u, // skin
                                  man ? 0xD83020u : 0x20A0A8u, // vest
                                  man ? 0x303A58u : 0x503060u, // sleeves
                                  man ? 0xF0C020u : 0xF4F4F4u, // helmet
                                  man ? 0x5A4030u : 0x8A4A20u, // hair
                                  0x40444Au,                   // shaft
                                  man ? 0x202428u : 0xE8E040u, // blades
                                  0x202020u,                   // skirt
                                  0x141414u,                   // dark
                                  0xF0F0F0u,                   // vest trim
                                  0xB04050u,                   // lips
                                  0x808080u,
                                  0x808080u,
                                  0x808080u,
                                  0x808080u,
                                  0x808080u};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            img.at(x, y) = colours[(y / 16) * 4 + x / 16];
    return img;
}

std::vector<std::string> paintNames() {
    return {"red", "lime", "ocean", "sunset", "carbon"};
}

RasterImage paintPaint(const std::string& paint) {
    // u along the hull (stern at the left), v around it: keel at the top and bottom rows,
    // deck ridge in the middle row. Shading is painted in because the race draws the hull
    // unlit.
    struct Scheme {
        uint32_t deck, hull, stripe, accent;
        int pattern; // 0 stripe, 1 fade, 2 flames, 3 waves, 4 weave
    };
    Scheme sc{0xD02820, 0xF0F0F0, 0x202020, 0xF8C020, 0};
    if (paint == "lime")
        sc = {0x9AD020, 0x2A3A2A, 0xF8F8F8, 0x20A040, 1};
    else if (paint == "ocean")
        sc = {0x2060C0, 0xE8F0F8, 0x40C0E0, 0xF8F8F8, 3};
    else if (paint == "sunset")
        sc = {0xF08020, 0x6A2050, 0xF8D040, 0xD02060, 2};
    else if (paint == "carbon")
        sc = {0x303438, 0x202226, 0xE0E0E0, 0xD02020, 4};
    const int w = 256, h = 128;
    RasterImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double u = (x + 0.5) / w, v = (y + 0.5) / h;
            const double fromDeck = std::fabs(v - 0.5) * 2; // 0 ridge, 1 keel
            Rgb c = rgbOf(fromDeck < 0.5 ? sc.deck : sc.hull);
            const double band = std::fabs(fromDeck - 0.5);
            switch (sc.pattern) {
            case 0:
                if (band < 0.04)
                    c = rgbOf(sc.stripe);
                else if (band < 0.07)
                    c = rgbOf(sc.accent);
                break;
            case 1:
                c = mix(rgbOf(sc.deck), rgbOf(sc.hull),
                        std::clamp((fromDeck - 0.3) * 2.5, 0.0, 1.0));
                if (std::fabs(fromDeck - 0.45 - 0.1 * std::sin(u * 20)) < 0.03)
                    c = rgbOf(sc.stripe);
                break;
            case 2: {
                const double flame =
                    0.55 + 0.15 * std::sin(u * 60) * std::sin(u * 23 + 1) - u * 0.3;
                if (fromDeck > flame)
                    c = rgbOf(sc.hull);
                else if (fromDeck > flame - 0.08)
                    c = rgbOf(sc.stripe);
                else
                    c = mix(rgbOf(sc.deck), rgbOf(sc.accent), u);
                break;
            }
            case 3: {
                const double wave = 0.5 + 0.08 * std::sin(u * 2 * 3.14159 * 6);
                if (fromDeck > wave)
                    c = rgbOf(sc.hull);
                if (std::fabs(fromDeck - wave) < 0.035)
                    c = rgbOf(sc.stripe);
                break;
            }
            case 4: {
                const bool weave = ((x / 4) + (y / 4)) % 2 == 0;
                c = rgbOf(weave ? sc.deck : sc.hull);
                if (band < 0.035)
                    c = rgbOf(sc.accent);
                break;
            }
            default:
                break;
            }
            // Cockpit rim and opening around the paddler's seat.
            const double cu = (u - 0.47) / 0.11, cv = (v - 0.5) / 0.13;
            const double r = cu * cu + cv * cv;
            if (r < 1.0)
                c = Rgb{22, 22, 24};
            else if (r < 1.35)
                c = Rgb{60, 60, 64};
            // Bow and stern tips in the accent colour, and a name band near the bow.
            if (u > 0.94 || u < 0.04)
                c = rgbOf(sc.accent);
            if (u > 0.72 && u < 0.86 && std::fabs(fromDeck - 0.72) < 0.05)
                c = mix(c, rgbOf(sc.stripe), 0.8);
            // Light from above: the deck bright, the sides darker down to the keel.
            c = scale(c, 1.08 - 0.4 * fromDeck * fromDeck);
            // A gloss line along the upper side.
            if (std::fabs(fromDeck - 0.3) < 0.02)
                c = mix(c, Rgb{255, 255, 255}, 0.35);
            img.at(x, y) = packRgb(c);
        }
    return img;
}

RasterImage paintReflectionMap() {
    // An environment picture for the hull's gloss: bright sky above, a horizon band, dark
    // water below, with soft cloud shapes.
    const int w = 128, h = 128;
    RasterImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double v = (y + 0.5) / h;
            Rgb c = v < 0.5 ? mix(Rgb{120, 160, 220}, Rgb{235, 240, 250}, v * 2)
                            : mix(Rgb{90, 100, 100}, Rgb{20, 30, 36}, (v - 0.5) * 2);
            const double cloud = fbm(x / 24.0, y / 16.0, 77, 4, 0);
            if (v < 0.5)
                c = mix(c, Rgb{255, 255, 255}, std::clamp((cloud - 0.55) * 3, 0.0, 0.7));
            img.at(x, y) = packRgb(c);
        }
    return img;
}

} // namespace qn::course
