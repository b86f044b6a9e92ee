// race/furniture/track_furniture.h - public: race
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "race/furniture/furniture_kinds.h"
#include "render3d/math/vector3d.h"

namespace qn {

class BitmapTextureMap;
class ModelNode;
class RiverTrack;
class Texture;

constexpr int ANIMAL_COUNT = 18;
constexpr int BANNER_KIND = 1;
constexpr int SIDE_PHOTOGRAPHED = -1;

// A banner, decoration or animal placed along the river: its scene node (owned by
// "mainScene") and its race fields.
struct PlacedObject {
    ModelNode* node = nullptr;
    int section = 0;
    int kind = 0;   // animals: kind index (+ 1000 flying); decorations: kind index; banners: 1
    int side = 0;   // bank 0 or 1; an animal photographed: -1
    int offset = 0; // hundredths of the bank offset
    int size = 0;   // hundredths of the quad's height
    int value = 0;  // animals: aim value; decorations: hundredths of the width
    bool flying() const { return kind >= FLYING_KIND_BASE; }
    bool visible() const;
    void setVisible(bool on);
    // The node's world position (its model's translation).
    Vector3D position() const;
};

// A checkpoint banner with its own copy of the board texture and the label drawn on it.
struct Banner : PlacedObject {
    std::unique_ptr<Texture> board;
    std::unique_ptr<BitmapTextureMap> boardMap;
    std::wstring label;
    Banner();
    ~Banner();
    Banner(Banner&&) noexcept;
    Banner& operator=(Banner&&) noexcept;
};

// The objects along the river: banners at the markers, the decoration pool that moves with the
// visible window, the eighteen animals, and the animal that can be photographed now.
class TrackFurniture {
public:
    explicit TrackFurniture(RiverTrack& track);
    virtual ~TrackFurniture();
    TrackFurniture(const TrackFurniture&) = delete;
    TrackFurniture& operator=(const TrackFurniture&) = delete;

    // After the grid exists: reads both lists, builds the pick tables and places the animals.
    void setUpFurniture();
    // At the end of generation: the twelve banners.
    void setUpCheckpoints();
    // Decorations follow the window (created in the first frame, then relocated).
    void moveDecorations(int oldFirst, int oldLast, int first, int last, bool fullSpan);
    // Banner and animal visibility and the photo target.
    void updateVisibility(bool forward);
    // The current photo target is hidden and never shows again.
    void markDone();
    // Photo mode keeps the animal it opened on: shown and the target however the window has
    // moved since (a photographed animal stays done).
    void holdTarget(int index);

    // Puts node on the bank of section's side, moved towards centre, along dir by `along`, and
    // (drop) onto the ground.
    void placeOnBank(int section, float along, PlacedObject& object, const Vector3D& bankA,
                     const Vector3D& bankB, const Vector3D& centre, const Vector3D& dir, bool drop);
    // placeOnBank with the bank points of section s.
    void placeOnSection(int s, float along, PlacedObject& object);

    // The decorations a course asks for before any exist (read with the course properties).
    static int decorationsPerSection(const std::wstring& decorValue, int decorPerSegValue);

    std::vector<Banner> banners;
    std::vector<PlacedObject> animals; // creation order
    std::vector<PlacedObject> decorations;
    std::vector<DecorKind> decorKinds;
    std::vector<AnimalKind> animalKinds;
    PickTable decorTable{};
    PickTable animalTable{};
    int decorPerSeg = 0;
    int totalWeight = 0;
    int photoTarget = -1; // index into animals, or -1

    // The photo target's entry, or null.
    PlacedObject* target();
    const AnimalKind* targetKind() const;

private:
    void loadKindTextures();
    void placeAnimals();
    void createDecorations(int base, int count);
    void relocateDecorations(int from, int to, int count);
    ModelNode* addQuad(const std::wstring& nodeName, int w, int h, float scale, TextureMap* image,
                       int side);

    RiverTrack& track_;
    std::vector<PlacedObject*> collected_; // scratch of relocate, kept to avoid allocations
};

} // namespace qn
