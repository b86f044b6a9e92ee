// Bending the regular river model into a river: the texture pass over the untouched model,
// then the shaping pass (fall, undulation, narrowing and widening, water level). The random
// numbers are drawn in a fixed order so that one seed always gives the same river.
#include <cmath>
#include <cstdlib>

#include "engine/canvas/canvas.h"
#include "platform/properties/properties.h"
#include "race/track/river_track.h"
#include "race/track/track_steps.h"
#include "render3d/math/fixed_point.h"
#include "render3d/math/random.h"
#include "render3d/math/trig_table.h"
#include "render3d/model/object3d.h"

namespace qn {

namespace {

Vector3D positionOf(const Vertex3D& v) {
    return vectorFromFixed(v.x, v.y, v.z);
}

// Engine units of a world distance, truncated toward zero.
int32_t fixedOf(float value) {
    return toFixed11Saturated(value);
}

// v += dir t, each coordinate truncated on its own.
void moveVertex(Vertex3D& v, const Vector3D& dir, float t) {
    v.x += toFixed11Saturated(dir.x * t);
    v.y += toFixed11Saturated(dir.y * t);
    v.z += toFixed11Saturated(dir.z * t);
}

// The course's shaping keys.
struct ShapeSettings {
    float upAndDown = 0.0f;       // height of the undulation
    float water = 0.0f;           // the water surface above the bed
    bool steep = false;           // the outer banks rise straight
    float lo[4] = {}, hi[4] = {}; // "scene.zigzag1".."4": squeeze, bank width, top, middle
};

ShapeSettings readShapeSettings(Properties& properties) {
    ShapeSettings shape;
    shape.upAndDown = properties.getFloat(L"track.upanddown", {}, 0.0f);
    shape.water = properties.getFloat(L"scene.waterlevel", {}, 0.0f) - 0.2f;
    shape.steep = properties.getInt(L"scene.steepbank", {}, 0) != 0;
    for (int k = 0; k < 4; ++k) {
        const std::wstring key = L"scene.zigzag" + std::to_wstring(k + 1);
        shape.lo[k] = properties.getFloat(key, L"p1", 0.0f);
        shape.hi[k] = properties.getFloat(key, L"p2", 0.0f);
    }
    // Wider squeezes than 0.4 would pull the banks across the middle.
    if (shape.hi[0] > 0.4f) {
        shape.hi[0] = 0.4f;
    }
    return shape;
}

// The height a section adds to the fall; `aboveStart` sections before the start line.
float sectionRise(const ShapeSettings& shape, int aboveStart, int section) {
    if (aboveStart > 0) {
        // Above the start line the river climbs steeply out of sight.
        return static_cast<float>(aboveStart * aboveStart) * 0.5f;
    }
    const float r = randomFloat(-0.4f, 0.4f);
    return shape.upAndDown * tableSin(static_cast<float>(section) * 0.5f) + r;
}

// The nine bed and bank vertices of one section, from the left bank's top to the right one's:
// lowered by the fall, squeezed across `dir`, the banks widened and raised by their own
// random values (each side draws its three).
void shapeBankSection(const ShapeSettings& shape, Vertex3D* section, const Vector3D& dir, float y,
                      float squeeze, float zig) {
    float r2 = 0.0f, r3 = 0.0f, r4 = 0.0f;
    for (int k = 0; k < 9; ++k) {
        const int a = std::abs(k - 4);
        const float g = shape.steep ? 1.0f : static_cast<float>(a - 2);
        Vertex3D& vertex = section[k];
        vertex.y += fixedOf(y);
        if (k == 0 || k == 4) {
            r2 = randomFloat(shape.lo[1], shape.hi[1]);
            r3 = randomFloat(shape.lo[2], shape.hi[2]);
            r4 = randomFloat(shape.lo[3], shape.hi[3]);
        }
        if (k == 4) {
            vertex.y += toFixed11Saturated((squeeze + 1.0f) * 2.0f);
            continue;
        }
        float t = squeeze + (a == 1 ? zig : 0.0f);
        if (k > 4) {
            t = -t;
        }
        moveVertex(vertex, dir, t);
        if (a >= 3) {
            const float w = k > 4 ? -r2 : r2;
            moveVertex(vertex, dir, g * w);
            vertex.y += fixedOf(r3);
        } else if (a == 2) {
            vertex.y += fixedOf(r4);
        }
    }
}

// The five water vertices of one section at the water height, squeezed with the banks.
void shapeFlowSection(Vertex3D* section, const Vector3D& dir, float waterY, float squeeze) {
    for (int j = 0; j < 5; ++j) {
        const int b = std::abs(j - 2);
        Vertex3D& vertex = section[j];
        vertex.y += fixedOf(waterY);
        if (b != 0) {
            float t = squeeze * static_cast<float>(b) * 0.5f;
            if (j >= 2) {
                t = -t;
            }
            moveVertex(vertex, dir, t);
        }
    }
}

} // namespace

void RiverTrack::texturePass() {
    std::vector<Vertex3D>& v = trackMesh->vertices;
    trackLength = 0.0f;
    for (int i = 0; i < n; ++i) {
        const size_t base = static_cast<size_t>(TRACK_VERTICES_PER_SECTION * i);
        // Only every tenth gap is measured; the caller scales the sum by ten.
        if (i % 10 == 1) {
            trackLength +=
                (positionOf(v[base + 4]) - positionOf(v[base + 4 - TRACK_VERTICES_PER_SECTION]))
                    .length();
        }
        const int32_t u = (textureRow(i) * 65536) / 12;
        for (size_t k = 0; k < 9; ++k) {
            v[base + k].u = u;
            v[base + k].v = ACROSS_PROFILE[k];
        }
        if (i % 10 == 0) {
            reportProgress(L"Set up Trail", 100 * (i + 1) / n);
        }
    }
}

void RiverTrack::shapeSections() {
    Properties& properties = canvas->getProperties();
    downhill = properties.getFloat(L"track.downhill", {}, 0.0f);
    const ShapeSettings shape = readShapeSettings(properties);
    std::vector<Vertex3D>& track = trackMesh->vertices;
    std::vector<Vertex3D>& flow = flowMesh->vertices;
    float yPrev = 0.0f;
    float zig = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float y = -downhill * static_cast<float>(i) + sectionRise(shape, markers[0] - i, i);
        const float waterY = 0.75f * y + 0.25f * yPrev + shape.water;
        yPrev = y;
        if (i % 8 == 0) {
            zig = zig <= 0.0f ? (0.4f - shape.hi[0]) * 0.5f : 0.0f;
        }
        const size_t base = static_cast<size_t>(TRACK_VERTICES_PER_SECTION * i);
        Vector3D dir = positionOf(track[base + 4]) - positionOf(track[base + 3]);
        dir.y = 0.0f;
        const float squeeze = randomFloat(shape.lo[0], shape.hi[0]) - 0.2f;
        shapeBankSection(shape, &track[base], dir, y, squeeze, zig);
        shapeFlowSection(&flow[static_cast<size_t>(FLOW_VERTICES_PER_SECTION * i)], dir, waterY,
                         squeeze + zig);
        centreLine[static_cast<size_t>(i)] =
            positionOf(track[base + 4]) + Vector3D{0.0f, 1.0f, 0.0f};
        if (i % 10 == 0) {
            reportProgress(L"Set up Terrain", 100 * (i + 1) / n);
        }
    }
}

} // namespace qn
