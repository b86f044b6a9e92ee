// race/photo/photo_rules.h - public: race
#pragma once

#include <string>

namespace qn {

constexpr int FLYING_KIND = 1000; // animal kinds from here up fly
constexpr float PHOTO_TARGET_PIXELS = 38.0f;
constexpr float PHOTO_MIN_FOV = 10.0f;

// What a picture of the target is worth now.
struct PhotoValue {
    float err = 0.0f; // apparent size in pixels minus 38
    float fov = 0.0f; // the zoomed field of view
    int photoPoints = 0;
    float quality = 0.0f;
    int picturePoints = 0;
};

// Zoom, points and quality for a target at camera-space (x, y, z) of sizeHundredths size.
PhotoValue photoValue(int kind, float sizeHundredths, float x, float y, float z, int focal,
                      float fov, float dt);

// How far above an animal's position the photo camera aims: the aim value sets a fraction
// (value x 0.004 - 0.01) of the animal's height, the size in hundredths of a world unit.
float aimHeight(int aimValue, int sizeHundredths);

// Points an animal kind is worth.
int photoPointsOf(int kind);

// "An" before a display name starting with a lower-case vowel, else "A".
std::wstring sightingText(const std::wstring& displayName);

// Whether a projected target counts as in view.
bool targetInView(int sx, int sy, int depth, int width, int height, bool flying, int depthAt);

} // namespace qn
