// render3d/render/model_preview.cpp - model summaries and a default-camera rendering
#include "render3d/render/model_preview.h"

#include "render3d/model/texture_map.h"
#include "render3d/prepare/mesh_preparation.h"
#include "render3d/render/scene3d_painter.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace qn {

namespace {

// The pattern must take exactly three doubles, and the finished text has to fit in 128 wide
// characters including its terminator.
std::wstring format(const wchar_t* pattern, double a, double b, double c) {
    wchar_t buffer[128];
    std::swprintf(buffer, 128, pattern, a, b, c);
    return buffer;
}

} // namespace

std::wstring describeModel(const Group3D& model) {
    std::wstring out = L"model: " + model.name + L"\n";
    out += L"meshes: " + std::to_wstring(model.meshes.size()) + L"\n";
    std::size_t vertices = 0, faces = 0;
    Fixed11 lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    // Stays false until a mesh yields bounds. The first one replaces the zeros in lo and hi
    // instead of being merged with them; otherwise a model spanning x = 5 to 7 would report a
    // lower bound of 0.
    bool any = false;
    for (const Object3D* mesh : model.meshes) {
        vertices += mesh->vertices.size();
        faces += mesh->faces.size();
        out += L"  mesh \"" + mesh->name + L"\": " + std::to_wstring(mesh->vertices.size()) +
               L" vertices, " + std::to_wstring(mesh->faces.size()) + L" faces, material " +
               (mesh->material ? L"\"" + mesh->material->name + L"\"" : std::wstring(L"none")) +
               L"\n";
        Fixed11 mlo[3], mhi[3];
        if (meshBounds(*mesh, mlo, mhi)) {
            for (int a = 0; a < 3; ++a) {
                lo[a] = any ? std::min(lo[a], mlo[a]) : mlo[a];
                hi[a] = any ? std::max(hi[a], mhi[a]) : mhi[a];
            }
            any = true;
        }
    }
    out += L"materials: " + std::to_wstring(model.materials.size()) + L"\n";
    for (const Material3D* m : model.materials) {
        wchar_t colour[16];
        // Pads to six hex digits, so 0xFF prints as 0x0000FF; even an eight-digit value fits in
        // the 16 characters.
        std::swprintf(colour, 16, L"0x%06X", static_cast<unsigned>(m->color));
        out += L"  material \"" + m->name + L"\": colour " + colour + L", detail level " +
               std::to_wstring(m->detailLevel) + L", transparency " +
               std::to_wstring(m->transparency) + (m->texture ? L", texture" : L"") +
               (m->opacityMap ? L", opacity map" : L"") +
               (m->reflectionMap ? L", reflection map" : L"") +
               (m->twoSided ? L", two-sided" : L"") + (m->flat ? L", flat" : L"") + L"\n";
    }
    out +=
        L"vertices: " + std::to_wstring(vertices) + L", faces: " + std::to_wstring(faces) + L"\n";
    // Without any mesh bounds the line is left out, so the zeros are not shown as a real box.
    if (any)
        out += L"bounds: " +
               format(L"(%.3f, %.3f, %.3f)", fromFixed11(lo[0]), fromFixed11(lo[1]),
                      fromFixed11(lo[2])) +
               L" - " +
               format(L"(%.3f, %.3f, %.3f)", fromFixed11(hi[0]), fromFixed11(hi[1]),
                      fromFixed11(hi[2])) +
               L"\n";
    return out;
}

Scene3DStatistics renderModelPreview(Group3D& model, Bitmap& target,
                                     const ModelPreviewOptions& options) {
    if (target.empty())
        return {};
    drawRect(target, options.background, 0, 0, -1, -1, true);
    const int w = target.width, h = target.height;
    Scene3DPainter painter(w, h);
    Light3D light;
    light.direction = Vector3D{0.3f, -0.7f, 0.6f};
    light.direction.normalize();
    std::vector<Group3D*> nodes = {&model};
    // Comes before the radius is read below, because the meshes' bounds are computed here.
    painter.prepare(nodes, true, {light}, options.ambient, nullptr, target.bitsPerPixel);

    // Distance from the largest mesh extent (the model radius when it was normalised).
    float radius = model.radius;
    // Grows a sphere about the origin, where the camera looks: a mesh of radius 2 centred 3 units
    // away needs a radius of 5.
    for (const Object3D* mesh : model.meshes)
        radius = std::max(radius, mesh->radius + mesh->centre.length());
    // Written as a negated comparison so that NaN, like zero or a negative radius, also falls back
    // to 1.
    if (!(radius > 0.0f))
        radius = 1.0f;
    // The limits keep the sine below away from zero and the tangent finite.
    const float fov = std::clamp(options.fieldOfView, 5.0f, 170.0f);
    const double halfAngle = fov * 0.017453292 * 0.5;
    // The bounding sphere fits the smaller side with a margin.
    const float distance = radius / static_cast<float>(std::sin(halfAngle)) * 1.6f;

    Scene3DFrame frame;
    frame.target = rasterTargetOf(target, 0, 0);
    frame.viewWidth = w;
    frame.viewHeight = h;
    // At 45 degrees the distance is about 4.18 radii, giving planes at 2.18 and 6.18 radii. Above
    // roughly 106 degrees the subtraction turns negative, and the 0.01 floor takes over.
    frame.nearClip = std::max(0.01f, distance - 2.0f * radius);
    frame.farClip = distance + 2.0f * radius;
    CameraView3D& c = frame.camera;
    const Vector3D eye{0.0f, distance * 0.35f, -distance * 0.94f};
    c.view = Matrix3D::lookAt(eye, Vector3D{0, 0, 0}, Vector3D{0, 1, 0}, true);
    c.width = w;
    c.height = h;
    c.halfWidth = w / 2;
    c.halfHeight = h / 2;
    // 45 degrees gives truncate(0.41421 * 1024) = 424. The floor of 1 protects the division in the
    // next step.
    c.tangentTerm = std::max(1, static_cast<int>(std::tan(halfAngle) * 1024.0));
    c.focalLength = (std::min(w, h) << 10) / c.tangentTerm;
    frame.nodes = nodes;
    // Zero seconds leaves the painter's frame counter where it is, so the preview shows a still
    // moment.
    painter.paint(0.0f, frame);
    return painter.statistics();
}

} // namespace qn
