// race/photo/photo_mode.h - public: race
#pragma once

#include <cstdint>

#include "render3d/math/vector3d.h"

namespace qn {

class Camera;
class RiverTrack;
class Scene3D;

// How the camera button looks.
enum class CameraButtonLook { Disabled, Lit, Photo };

// What photo mode needs of the race around it; the race canvas implements it.
class PhotoRace {
public:
    virtual ~PhotoRace() = default;

    virtual RiverTrack* photoTrack() = 0;
    virtual Camera* photoCamera() = 0;
    virtual Scene3D* photoScene() = 0;
    virtual int viewWidth() const = 0;
    virtual int viewHeight() const = 0;
    // Shows text in colour (0xRRGGBB), or hides the prompt without text.
    virtual void showPrompt(const wchar_t* text, uint32_t colour) = 0;
    // Mutes the river for muteSeconds and plays the sound.
    virtual void cue(float muteSeconds, const wchar_t* sound) = 0;
    virtual void setCameraButton(CameraButtonLook look) = 0;
    // The camera aims at the animal, the kayak hidden.
    virtual void aimCamera() = 0;
    // The chase camera again behind the kayak, shown again.
    virtual void chaseAgain() = 0;
    // The view once more, without the overlays, into the picture.
    virtual void framePicture() = 0;
    // The picture kept in the run with its points, added to the score, overlays back.
    virtual void keepPicture(int points) = 0;
    // The picture on show in its frame instead of the view, or the view back.
    virtual void showPicture(bool shown) = 0;
};

// Photo mode: aim at the animal in view, zoom and shake, take the picture and show it.
class PhotoMode {
public:
    explicit PhotoMode(PhotoRace& race) : race_(race) {}

    // The new race's figures: no points, no pictures.
    void reset();
    // The camera key or button once photo mode may act: enters, takes the picture, or closes it.
    void command(bool pictureShown);
    // The camera key or button: photo mode opens only on an animal in view at that moment.
    void pressed(bool pictureShown);
    // Every frame in photo mode: zoom, values and shake.
    void step(float dt);
    void closePicture();
    void leave();
    // The 2-s sighting: prompt, bell and the button as the animal comes and goes.
    void sighting();
    // Whether the photo target is on screen now, in front of what the last frame drew there.
    bool targetInViewNow();
    // Every frame: the camera button lights exactly while the target is in view.
    void refreshButton();
    // A frame-rate call while the picture shows: it closes after more than 4 s.
    void pictureShownLonger();

    bool active() const { return active_; }
    int animal() const { return animal_; }
    int photoPoints() const { return photoPoints_; }
    float quality() const { return quality_; }
    int picturePoints() const { return picturePoints_; }
    int picturesTaken() const { return picturesTaken_; }
    float pictureTime() const { return pictureTime_; }
    const Vector3D& aimOffset() const { return aimOffset_; }
    bool targetLit() const { return targetLit_; }
    int targetX() const { return targetX_; }
    int targetY() const { return targetY_; }

    // For tests: the state as a set-up puts it.
    void setActive(bool active) { active_ = active; }
    void setPhotoPoints(int points) { photoPoints_ = points; }
    void setQuality(float quality) { quality_ = quality; }
    void setPicturesTaken(int count) { picturesTaken_ = count; }

private:
    void enter();
    void takePicture();

    PhotoRace& race_;
    bool active_ = false;
    int animal_ = -1; // the animal photo mode opened on, held while it lasts
    int photoPoints_ = 0;
    float quality_ = 0.0f;
    int picturePoints_ = 0;
    Vector3D aimOffset_;
    float pictureTime_ = 0.0f;
    int picturesTaken_ = 0;
    bool targetLit_ = false; // the button is lit for the target in view (refreshed each frame)
    int targetX_ = 0, targetY_ = 0; // where the target is on screen while lit
    bool sightedLit_ = false;       // the button as the last 2-s sighting left it: rings the bell
};

} // namespace qn
