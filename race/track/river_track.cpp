// The river course: generation in its steps, and the queries the race makes of it.
#include "race/track/river_track.h"

#include <cmath>

#include "engine/canvas/canvas.h"
#include "engine/scene/model_node.h"
#include "engine/scene/scene3d.h"
#include "platform/core/wide_string.h"
#include "platform/properties/properties.h"
#include "platform/system/message_box.h"
#include "race/track/track_steps.h"
#include "render3d/grid/triangle_grid.h"
#include "render3d/model/group3d.h"
#include "render3d/model/object3d.h"

namespace qn {

// Builds a race's river from its course template, then answers questions about sections and ground
// height. Generation runs in a fixed order: settings and fog, finding the meshes, measuring,
// shaping, materials, grid, then furniture, sky and checkpoints. Later steps rely on fields filled
// earlier, such as n, viewDepth and markers, and a failed search or measurement shows a message
// and stops the build. Of the queries, sectionDirection wraps its section number round the river,
// while isSectionVisible compares it as given.
RiverTrack::RiverTrack() : furniture(*this) {}

RiverTrack::~RiverTrack() = default;

void RiverTrack::reportProgress(const std::wstring& label, int percent) const {
    if (progress) {
        progress->trackProgress(label, percent);
    }
}

bool RiverTrack::generate(const TrackSetup& setup) {
    canvas = setup.canvas;
    resourcesFolder = setup.resourcesFolder;
    courseFolder = resourcesFolder + L"scenes";
    courseName = setup.courseName;
    progress = setup.progress;
    if (!canvas) {
        return false;
    }

    // The course template, merged into the race screen.
    canvas->loadTemplate(courseFolder, courseName + L".properties", false);
    Properties& properties = canvas->getProperties();

    // Scene settings and colours.
    mainScene = dynamic_cast<Scene3D*>(canvas->findScene(L"mainScene"));
    // A missing main scene is tolerated here; findRiverModel then has no group to look in and
    // reports the error.
    if (mainScene) {
        mainScene->setTransparentSort(false);
    }
    background =
        static_cast<uint32_t>(parseColor(properties.getValue(L"scene.bkgColor").value_or(L"")));
    ambient =
        static_cast<uint32_t>(parseColor(properties.getValue(L"env.ambientColor").value_or(L"")));
    if (mainScene) {
        mainScene->setFog(static_cast<int>(FOG_FRONT), static_cast<int>(FOG_BACK), ambient);
    }
    if (std::optional<std::wstring> value = properties.getValue(L"env.splashColor")) {
        splash = static_cast<uint32_t>(parseColor(*value));
    }

    // The river model and its sections.
    if (!findRiverModel() || !measureSections()) {
        return false;
    }
    // Shaping reads markers[0], so it must follow measuring, and it moves the vertices, so it must
    // come before the grid is built from them.
    shapeSections();
    setUpMaterials();

    // The whole river counts as visible until the first window update.
    window = VisibleWindow{0, n - 1, false};

    buildGrid();
    furniture.setUpFurniture();
    prepareSkyPicture();
    furniture.setUpCheckpoints();
    return true;
}

bool RiverTrack::findRiverModel() {
    Node* node = mainScene ? mainScene->findNode(L"grpTrack") : nullptr;
    if (node && node->kind == NODE_GROUP3D) {
        trackGroup = static_cast<ModelNode*>(node)->model();
    }
    if (trackGroup) {
        trackMesh = trackGroup->findMesh(L"track");
        flowMesh = trackGroup->findMesh(L"flow");
    }
    if (!trackGroup || !trackMesh || !flowMesh) {
        messageBox(formatWide(L"The course %ls\\%ls.properties has no river model: \"mainScene\" "
                              L"needs a \"grpTrack\" with the meshes \"track\" and \"flow\".",
                              courseFolder.c_str(), courseName.c_str()),
                   L"Error", MB_OK | MB_ICONERROR);
        return false;
    }
    trackGroup->cullingPolicy = CULL_NONE;
    return true;
}

// Sections, centre line, the texture pass, length, view depth and markers. A
// river too short for increasing markers (or, with decorations, for the first frame's
// decorations, which do not wrap) is refused here, before anything indexes past its end.
bool RiverTrack::measureSections() {
    n = sectionCount(trackMesh->vertices.size());
    // Later passes index five water vertices for each bed section, so 200 sections need at least
    // 1000 of them.
    bool enough =
        n >= 3 && flowMesh->vertices.size() >=
                      static_cast<size_t>(FLOW_VERTICES_PER_SECTION) * static_cast<size_t>(n);
    if (enough) {
        centreLine.assign(static_cast<size_t>(n), Vector3D{});
        flowSpeed = 4.0f;
        texturePass();
        // texturePass summed only gaps 1, 11, 21 and so on. With 200 sections 2.0 apart that is 20
        // gaps, or 40, scaled to 400; dividing by 199 gives a mean of about 2.01.
        trackLength *= 10.0f;
        meanSpacing = trackLength / static_cast<float>(n - 1);
        enough = std::isfinite(meanSpacing) && meanSpacing > 0.0f;
    }
    if (enough) {
        viewDepth = viewDepthFor(meanSpacing);
        const bool decorations =
            TrackFurniture::decorationsPerSection(
                canvas->getProperties().getValue(L"track.decor").value_or(L""),
                canvas->getProperties().getInt(L"track.decorPerSeg", {}, 0)) != 0;
        // A spacing of 2.0 gives a view depth of 139, which needs 281 sections, or 296 with
        // decorations. Refusing a depth below 1 also keeps the waveStep division off zero.
        enough = viewDepth >= 1 && n >= sectionsNeeded(viewDepth, decorations);
    }
    if (!enough) {
        messageBox(formatWide(L"The course %ls\\%ls.properties has too few river sections (%d) "
                              L"for its markers and decorations.",
                              courseFolder.c_str(), courseName.c_str(), n),
                   L"Error", MB_OK | MB_ICONERROR);
        return false;
    }
    // A window reaches from three sections behind to viewDepth ahead, hence the extra three.
    savedHeights.assign(static_cast<size_t>((viewDepth + 3) * FLOW_VERTICES_PER_SECTION), 0);
    // The wave phase advances by 8 pi, four full turns, over viewDepth sections.
    waveStep = 8.0f * 3.14159265f / static_cast<float>(viewDepth);
    laneStep = 3.14159265f / 2.0f;
    waveK1 = canvas->getProperties().getFloat(L"track.flowTurbK1", {}, 0.0f);
    waveK2 = canvas->getProperties().getFloat(L"track.flowTurbK2", {}, 0.0f);
    markers = markerSections(n, viewDepth);
    return true;
}

bool RiverTrack::isSectionVisible(int s) const {
    const bool inside = s >= window.first && s <= window.last;
    // A wrapped window stores its ends swapped, so first to last is the hidden middle: with ends
    // 10 and 187, section 195 is visible and 100 is not.
    return window.wrapped ? !inside : inside;
}

Vector3D RiverTrack::sectionDirection(int s) const {
    if (n <= 0) {
        return {};
    }
    // The second modulo handles negative numbers: with n = 200, -1 becomes 199. That last
    // section's direction points back to section 0.
    const int here = ((s % n) + n) % n;
    return centreLine[static_cast<size_t>((here + 1) % n)] - centreLine[static_cast<size_t>(here)];
}

Object3D* RiverTrack::groundBelow(Vector3D& p, Vector3D& normal) {
    // Before the grid is built, p and normal stay untouched and the result is null.
    return grid ? grid->groundBelow(p, normal) : nullptr;
}

} // namespace qn
