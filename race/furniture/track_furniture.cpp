// Animals along the river, the common bank placement, visibility and the photo target.
#include "race/furniture/track_furniture.h"

#include <cmath>
#include <utility>

#include "engine/canvas/canvas.h"
#include "engine/scene/model_node.h"
#include "engine/scene/scene3d.h"
#include "engine/scene/scene3d_backend.h"
#include "engine/texture/texture.h"
#include "platform/core/wide_string.h"
#include "platform/properties/properties.h"
#include "race/track/river_track.h"
#include "render3d/grid/triangle_grid.h"
#include "render3d/math/random.h"
#include "render3d/model/object3d.h"
#include "render3d/model/texture_map.h"
#include "render3d/prepare/chip3d.h"

namespace qn {

namespace {

// Fills the river banks with picture quads and decides which animals show and which one can be
// photographed. setUpFurniture reads the kinds, builds the pick tables, loads the pictures and
// then places the animals; decorations use the same addQuad and placeOnSection later. The scene
// owns the nodes, and the placed objects only borrow them. Afterwards updateVisibility works out
// photoTarget afresh on each call, and a side of SIDE_PHOTOGRAPHED takes an animal out of that
// choice for good.
std::wstring withSeparator(const std::wstring& folder) {
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') {
        return folder + L"\\";
    }
    return folder;
}

} // namespace

// Only the reference is kept, so the track must outlive this object.
TrackFurniture::TrackFurniture(RiverTrack& track) : track_(track) {}

TrackFurniture::~TrackFurniture() = default;

// Follows the same rule as setUpFurniture: a list without one complete kind gives 0, whatever
// number the course asks for.
int TrackFurniture::decorationsPerSection(const std::wstring& decorValue, int decorPerSegValue) {
    return parseDecorKinds(contentsTokens(decorValue)).empty() ? 0 : decorPerSegValue;
}

// The range check also covers -1, the value for no target. The pointer goes into the animals
// vector, so it must not be kept across a change to that vector's size.
PlacedObject* TrackFurniture::target() {
    if (photoTarget < 0 || photoTarget >= static_cast<int>(animals.size())) {
        return nullptr;
    }
    return &animals[static_cast<size_t>(photoTarget)];
}

const AnimalKind* TrackFurniture::targetKind() const {
    if (photoTarget < 0 || photoTarget >= static_cast<int>(animals.size())) {
        return nullptr;
    }
    // Strips the flying mark to get back the index: 1003 becomes 3, and 3 stays 3.
    int kind = animals[static_cast<size_t>(photoTarget)].kind % FLYING_KIND_BASE;
    if (kind < 0 || kind >= static_cast<int>(animalKinds.size())) {
        return nullptr;
    }
    return &animalKinds[static_cast<size_t>(kind)];
}

void TrackFurniture::setUpFurniture() {
    Properties& properties = track_.canvas->getProperties();
    decorKinds = parseDecorKinds(contentsTokens(properties.getValue(L"track.decor").value_or(L"")));
    // Without a complete kind there is nothing to pick from, so no decorations either.
    decorPerSeg = decorKinds.empty() ? 0 : properties.getInt(L"track.decorPerSeg", {}, 0);
    if (decorPerSeg != 0) {
        // Equal weights, so each decoration kind is about equally likely: four kinds get about 25
        // of the 100 slots each.
        std::vector<int> weights(decorKinds.size(), 1);
        decorTable = buildPickTable(weights, static_cast<int>(decorKinds.size()));
    }
    animalKinds =
        parseAnimalKinds(contentsTokens(properties.getValue(L"track.animal").value_or(L"")));
    totalWeight = 0;
    std::vector<int> weights;
    for (const AnimalKind& kind : animalKinds) {
        totalWeight += kind.weight;
        // Pushed in the order of animalKinds, so a slot of the pick table is directly an index
        // into that list.
        weights.push_back(kind.weight);
    }
    if (!animalKinds.empty()) {
        animalTable = buildPickTable(weights, totalWeight);
    }
    // Must come before placeAnimals, which hands the texture pointers to the quads as it creates
    // them.
    loadKindTextures();
    if (!animalKinds.empty()) {
        placeAnimals();
    }
}

void TrackFurniture::loadKindTextures() {
    Canvas& canvas = *track_.canvas;
    Scene3DBackend* backend = canvas.scene3DBackend();
    if (!backend) {
        return;
    }
    TextureLoader* loader = backend->textureLoader(canvas.getTextureCache());
    std::wstring folder = withSeparator(track_.courseFolder);
    if (decorPerSeg != 0) {
        for (DecorKind& kind : decorKinds) {
            kind.texture = loader->loadTextureMap(folder, L"decor\\" + kind.image);
        }
    }
    for (AnimalKind& kind : animalKinds) {
        for (int i = 0; i < 2; ++i) {
            kind.textures[i] = loader->loadTextureMap(
                folder, formatWide(L"animal\\%ls%d.bmp", kind.name.c_str(), i + 1));
        }
    }
}

// Returns a borrowed pointer, or null without a backend or main scene. Callers still record an
// object whose node is null, so code that uses the node has to check it.
ModelNode* TrackFurniture::addQuad(const std::wstring& nodeName, int w, int h, float scale,
                                   TextureMap* image, int side) {
    Scene3DBackend* backend = track_.canvas->scene3DBackend();
    if (!backend || !track_.mainScene) {
        return nullptr;
    }
    Chip3DSettings settings;
    settings.width = w;
    settings.height = h;
    settings.orientation = 2;
    settings.scale = scale;
    settings.texture = image;
    // One picture serves as both colour and opacity; the materials below are set to the
    // transparent colour mode to go with it.
    settings.alpha = image;
    settings.mirror = false;
    auto chip = std::make_unique<Chip3D>(settings);
    chip->billboard = BILLBOARD_CAMERA_SPACE;
    if (side == 1 && !chip->meshes.empty() && chip->meshes[0]->vertices.size() >= 4) {
        // The far bank shows the picture mirrored, so both banks face the river.
        static const int mirrored[4][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
        std::vector<Vertex3D>& v = chip->meshes[0]->vertices;
        for (size_t i = 0; i < 4; ++i) {
            v[i].u = mirrored[i][0] * UV_ONE;
            v[i].v = mirrored[i][1] * UV_ONE;
        }
    }
    for (Material3D* material : chip->materials) {
        material->detailLevel = DETAIL_UNLIT;
        material->twoSided = true;
        material->opacityMode = OPACITY_TRANSPARENT_COLOR;
    }
    std::unique_ptr<ModelNode> node = backend->wrapModel(std::move(chip));
    // Taken before the scene receives ownership, because the unique_ptr is empty after the move.
    ModelNode* raw = node.get();
    track_.mainScene->addNode(nodeName, std::move(node));
    // Objects made after the scene was prepared are prepared on their own.
    if (track_.mainScene->isPrepared()) {
        raw->prepare(true);
    }
    return raw;
}

void TrackFurniture::placeAnimals() {
    int pick[ANIMAL_COUNT];
    for (int& p : pick) {
        p = randomPick(animalTable);
    }
    // One ordering pass: the more common kinds (higher indices) tend to come first.
    for (int i = 0; i < ANIMAL_COUNT - 1; ++i) {
        for (int j = i + 1; j < ANIMAL_COUNT; ++j) {
            // Swaps only when the later pick is at least 5 higher: 2 and 7 change places, 2 and 6
            // do not. The result is therefore a tendency and not a sorted list.
            if (pick[i] + 4 < pick[j]) {
                std::swap(pick[i], pick[j]);
            }
        }
    }
    const int span = track_.markers[11] - track_.markers[1];
    animals.reserve(ANIMAL_COUNT);
    for (int k = 0; k < ANIMAL_COUNT; ++k) {
        // Spreads the animals evenly from marker 1 towards marker 11, with a small random shift.
        // With a span of 360 and marker 1 at section 30, animal 5 lands around 100 + 30 = 130.
        int s = randomInt(-2, 2) + (k * span) / ANIMAL_COUNT + track_.markers[1];
        int side = randomInt(0, 100) & 1;
        const AnimalKind& kind = animalKinds[static_cast<size_t>(pick[k])];
        bool second = randomInt(0, 100) >= 50;
        // In double, as the list's numbers are written: 1.5 gives 1.35 and a quad of 135.
        const float size = static_cast<float>(std::fabs(static_cast<double>(kind.size)) * 0.9);
        const int quadSize = static_cast<int>(static_cast<double>(size) * 100.0);
        PlacedObject animal;
        animal.node =
            addQuad(L"animal", quadSize, quadSize, 0.01f, kind.textures[second ? 1 : 0], side);
        // The quad size has lost the minus sign that marks a flying kind, so the mark is carried
        // on in this field.
        animal.kind = pick[k] + (kind.flying() ? FLYING_KIND_BASE : 0);
        animal.offset = static_cast<int>(kind.bankOffset * 100.0f);
        animal.side = side;
        animal.value = kind.aimValue;
        animal.size = quadSize;
        animals.push_back(animal);
        // Placed after the push, so that the section is written to the stored entry and not to the
        // local copy.
        placeOnSection(s, randomFloat(0.2f, 0.8f) / track_.meanSpacing, animals.back());
        if (k % 4 == 0) {
            track_.reportProgress(L"Set up animals", 100 * (k + 1) / ANIMAL_COUNT);
        }
    }
}

// The order of steps matters: the point is first shifted across and along the river, then dropped
// to the ground there, and only then raised, since the drop replaces its height. An object of size
// 135 is raised by 1.35 x 0.95, about 1.28, and a flying one by 45 more.
void TrackFurniture::placeOnBank(int section, float along, PlacedObject& object,
                                 const Vector3D& bankA, const Vector3D& bankB,
                                 const Vector3D& centre, const Vector3D& dir, bool drop) {
    const bool flying = object.flying();
    const float frac = static_cast<float>(object.offset) * 0.01f;
    const float h = static_cast<float>(object.size) * 0.01f;
    Vector3D p = object.side == 1 ? bankA : bankB;
    // The offset is in hundredths, so 60 means 0.6. The random part is drawn on every call, so
    // placing an object again on the same section does not give exactly the same spot.
    moveToward(p, centre, frac + randomFloat(-0.05f, 0.05f));
    p.addScaled(dir, along);
    if (drop && track_.grid) {
        Vector3D normal;
        track_.grid->groundBelow(p, normal);
    }
    p.y += h * 0.95f + (flying ? 45.0f : 0.0f);
    if (object.node) {
        object.node->model()->matrix = Matrix3D::translationMatrix(p);
    }
    // Set even when there is no node, because visibility and the moving of decorations both look
    // objects up by section.
    object.section = section;
}

void TrackFurniture::placeOnSection(int s, float along, PlacedObject& object) {
    // The check for an empty track also protects the modulo below. With 200 sections, -1 becomes
    // 199 and 203 becomes 3.
    const int n = track_.n;
    if (n <= 0) {
        return;
    }
    // Window arithmetic near the end of the river can name a section past the last one.
    s = ((s % n) + n) % n;
    const std::vector<Vertex3D>& v = track_.trackMesh->vertices;
    const Vertex3D& a = v[static_cast<size_t>(TRACK_VERTICES_PER_SECTION * s + 2)];
    const Vertex3D& b = v[static_cast<size_t>(TRACK_VERTICES_PER_SECTION * s + 6)];
    const Vector3D& centre = track_.centreLine[static_cast<size_t>(s)];
    // Points from the next section back to this one and is not normalised, so `along` counts in
    // gaps between sections and a positive value moves the object away from the next section. The
    // last section takes section 0 as its next.
    Vector3D dir = centre - track_.centreLine[static_cast<size_t>((s + 1) % n)];
    placeOnBank(s, along, object, vectorFromFixed(a.x, a.y, a.z), vectorFromFixed(b.x, b.y, b.z),
                centre, dir, true);
}

void TrackFurniture::updateVisibility(bool forward) {
    for (Banner& banner : banners) {
        banner.setVisible(track_.isSectionVisible(banner.section));
    }
    const VisibleWindow& w = track_.window;
    // Animals show in a narrower band than the window: going forward with the window's first
    // section at 100, that is sections 104 to 109. Otherwise the band is measured back from the
    // window's last section.
    const int lo = forward ? w.first + 4 : w.last - 9;
    const int hi = forward ? w.first + 9 : w.last - 4;
    photoTarget = -1;
    for (size_t i = 0; i < animals.size(); ++i) {
        PlacedObject& animal = animals[i];
        const int s = animal.section;
        const bool inside = s >= lo && s <= hi;
        const bool shown = animal.side != SIDE_PHOTOGRAPHED && (w.wrapped ? !inside : inside);
        animal.setVisible(shown);
        const int index = static_cast<int>(i);
        // The lowest shown index wins. When not going forward nothing is chosen, so photoTarget
        // stays -1.
        if (shown && forward && (photoTarget == -1 || photoTarget > index)) {
            photoTarget = index;
        }
    }
}

// updateVisibility resets both the visibility and the target, so this has to be called after it to
// have an effect. An index out of range, or an animal already photographed, changes nothing.
void TrackFurniture::holdTarget(int index) {
    if (index < 0 || index >= static_cast<int>(animals.size())) {
        return;
    }
    PlacedObject& animal = animals[static_cast<size_t>(index)];
    if (animal.side == SIDE_PHOTOGRAPHED) {
        return;
    }
    animal.setVisible(true);
    photoTarget = index;
}

void TrackFurniture::markDone() {
    if (PlacedObject* animal = target()) {
        animal->setVisible(false);
        // Overwrites the bank number, which updateVisibility then reads as never to be shown.
        // photoTarget still names this animal until the next updateVisibility.
        animal->side = SIDE_PHOTOGRAPHED;
    }
}

} // namespace qn
