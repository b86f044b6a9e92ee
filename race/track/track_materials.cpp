// The river's materials (bank and water textures, the water tint) and its ground grid.
#include "engine/canvas/canvas.h"
#include "engine/scene/scene3d_backend.h"
#include "engine/texture/texture.h"
#include "platform/properties/properties.h"
#include "race/track/river_track.h"
#include "render3d/grid/triangle_grid.h"
#include "render3d/math/color.h"
#include "render3d/model/group3d.h"
#include "render3d/model/texture_map.h"

namespace qn {

namespace {

std::wstring folderWithSeparator(const std::wstring& folder) {
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') {
        return folder + L"\\";
    }
    return folder;
}

} // namespace

void RiverTrack::setUpMaterials() {
    Properties& properties = canvas->getProperties();
    Scene3DBackend* backend = canvas->scene3DBackend();
    TextureCache& textures = canvas->getTextureCache();
    TextureLoader* loader = backend ? backend->textureLoader(textures) : nullptr;
    const std::wstring folder = folderWithSeparator(courseFolder);

    trackMesh->windowEnabled = true;
    Material3D* bank = trackGroup->addMaterial(L"track");
    bank->detailLevel = DETAIL_UNLIT;
    bank->twoSided = false;
    bank->texture = loader ? loader->loadTextureMap(folder, courseName + L"_track.bmp") : nullptr;
    if (properties.getInt(L"track.needMask", {}, 0) != 0) {
        bank->opacityMode = OPACITY_TRANSPARENT_COLOR;
        bank->opacityMap = bank->texture;
        if (bank->texture && bank->texture->transparentColor() >= 0) {
            bank->keyColor = static_cast<uint32_t>(bank->texture->transparentColor());
        }
    }
    trackMesh->material = bank;

    flowMesh->windowEnabled = true;
    Material3D* water = trackGroup->addMaterial(L"flow");
    water->detailLevel = DETAIL_UNLIT;
    water->twoSided = true;
    water->opacityMode = OPACITY_MAP_BLENDS;
    water->texture = loader ? loader->loadTextureMap(folder, L"flow.jpg") : nullptr;
    water->opacityMap = water->texture;
    flowMesh->material = water;

    // The water picture takes the course's tint: brightened by it, or multiplied by it.
    Texture* flow = textures.find(L"flow.jpg");
    if (flow && flow->bitmap() && !flow->bitmap()->empty()) {
        if (properties.getValue(L"track.watercolor").value_or(L"") == L"ADD") {
            addColour(*flow->bitmap(), scaleColor(splash, 72));
        } else {
            modulate(*flow->bitmap(), splash);
        }
    }
}

void RiverTrack::buildGrid() {
    // The ground queries read the face normals, and the furniture is placed by ground queries
    // before the race prepares its scene, so the shaped river is prepared here.
    trackGroup->prepare(true);
    grid = std::make_unique<TriangleGrid>();
    grid->build(*trackGroup, L"track flow", nullptr, 64, 1, 64);
    // Every ground query starts from well above the river.
    grid->max.y = 1000.0f;
}

} // namespace qn
