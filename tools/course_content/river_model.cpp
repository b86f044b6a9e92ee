// tools/course_content/river_model.cpp - the winding river model the game shapes into a course
#include "tools/course_content/course_content.h"

#include <algorithm>
#include <cmath>

namespace qn::course {

using writers::ModelFace;
using writers::ModelMesh;
using writers::ModelPoint;
using writers::ModelUv;

namespace {

constexpr float TWO_PI = 6.28318530718f;

float headingAt(const BendPlan& b, float i) {
    float h = 0.0f;
    for (int k = 0; k < 3; ++k)
        h += b.amplitude[k] * std::sin(TWO_PI * i / b.period[k] + b.phase[k]);
    return h;
}

// The texture the game gives the bank vertices (u along, v across): the same here, so a
// model viewer shows the river as the race does before shaping.
constexpr float ACROSS_V[9] = {1.0f / 128, 0.25f, 0.5f,  0.75f,     127.0f / 128,
                               0.75f,      0.5f,  0.25f, 1.0f / 128};

// Faces of a strip of quads between two consecutive sections of `width` vertices each:
// corners A (this section, k), B (this, k + 1), C (next, k + 1), D (next, k). The vertex
// order of a section runs from the left bank to the right one (looking downstream), which
// makes (A, D, B) and (B, D, C) wound clockwise seen from above.
void addStrip(ModelMesh& mesh, int sections, int width) {
    for (int i = 0; i + 1 < sections; ++i)
        for (int k = 0; k + 1 < width; ++k) {
            const auto a = static_cast<uint16_t>(i * width + k);
            const auto b = static_cast<uint16_t>(a + 1);
            const auto d = static_cast<uint16_t>(a + width);
            const auto c = static_cast<uint16_t>(d + 1);
            mesh.faces.push_back({a, d, b});
            mesh.faces.push_back({b, d, c});
        }
}

} // namespace

RiverModel buildRiverModel(const RiverPlan& plan) {
    RiverModel river;
    const int n = std::max(plan.sections, 2);
    const BankProfile& p = plan.profile;

    // Centre line: step along the heading, one spacing per section.
    std::vector<ModelPoint> line(static_cast<size_t>(n));
    float x = 0.0f, z = 0.0f;
    for (int i = 0; i < n; ++i) {
        line[static_cast<size_t>(i)] = {x, 0.0f, z};
        const float h = headingAt(plan.bends, static_cast<float>(i) + 0.5f);
        x += std::sin(h) * plan.spacing;
        z += std::cos(h) * plan.spacing;
    }

    ModelMesh track;
    track.name = "track";
    ModelMesh flow;
    flow.name = "flow";
    for (int i = 0; i < n; ++i) {
        // Cross-sections at right angles to the local direction of the line.
        const ModelPoint& prev = line[static_cast<size_t>(std::max(i - 1, 0))];
        const ModelPoint& next = line[static_cast<size_t>(std::min(i + 1, n - 1))];
        float tx = next.x - prev.x, tz = next.z - prev.z;
        const float len = std::sqrt(tx * tx + tz * tz);
        tx /= len;
        tz /= len;
        // Left of the direction of travel (y up): (tz, -tx).
        const float lx = tz, lz = -tx;
        const ModelPoint& c = line[static_cast<size_t>(i)];
        int tr = i % 20;
        tr = tr <= 10 ? tr : 20 - tr;
        for (int k = 0; k < 9; ++k) {
            const int a = std::abs(k - 4);
            const float side = k < 4 ? 1.0f : -1.0f;
            const float off = p.across[a] * side;
            track.vertices.push_back({c.x + lx * off, p.height[a], c.z + lz * off});
            track.uvs.push_back({static_cast<float>(tr) / 12.0f, ACROSS_V[k]});
        }
        for (int j = 0; j < 5; ++j) {
            const int b = std::abs(j - 2);
            const float side = j < 2 ? 1.0f : -1.0f;
            const float off = p.waterAcross[b] * side;
            flow.vertices.push_back({c.x + lx * off, 0.0f, c.z + lz * off});
            flow.uvs.push_back({static_cast<float>(i) * 0.25f, 0.05f * static_cast<float>(j) / 4});
        }
        river.centre.push_back({c.x, p.height[0], c.z});
    }
    addStrip(track, n, 9);
    addStrip(flow, n, 5);
    track.material = "track";
    flow.material = "flow";

    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    for (const ModelMesh* m : {&track, &flow})
        for (const ModelPoint& v : m->vertices) {
            const float c[3] = {v.x, v.y, v.z};
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], c[a]);
                hi[a] = std::max(hi[a], c[a]);
            }
        }
    for (int a = 0; a < 3; ++a)
        river.halfExtent = std::max(river.halfExtent, 0.5f * (hi[a] - lo[a]));

    writers::ModelMaterial bank;
    bank.name = "track";
    bank.diffuse = 0x808080;
    writers::ModelMaterial water;
    water.name = "flow";
    water.diffuse = 0x4070A0;
    water.twoSided = true;
    river.model.materials = {bank, water};
    river.model.meshes.push_back(std::move(track));
    river.model.meshes.push_back(std::move(flow));
    return river;
}

} // namespace qn::course
