// Photo scoring: zoom until the animal looks 38 pixels tall; worth by kind, quality by framing.
#include "race/photo/photo_rules.h"

#include <algorithm>
#include <cmath>

namespace qn {

// Kind 0 is worth 100 and kind 3 is worth 70; from kind 9 up to the flying kinds the floor of 10
// holds.
int photoPointsOf(int kind) {
    if (kind >= FLYING_KIND) {
        return 250;
    }
    return std::max(10, (10 - kind % FLYING_KIND) * 10);
}

PhotoValue photoValue(int kind, float sizeHundredths, float x, float y, float z, int focal,
                      float fov, float dt) {
    PhotoValue v;
    const bool flying = kind >= FLYING_KIND;
    // A size of 200 at depth 20 with focal length 400 looks 2 / 20 * 400 = 40 pixels tall, so err
    // is 2 and the field of view widens by 2 degrees a second.
    v.err = ((sizeHundredths * 0.01f) / z) * static_cast<float>(focal) - PHOTO_TARGET_PIXELS;
    v.fov = std::max(fov + v.err * dt, PHOTO_MIN_FOV);
    v.photoPoints = photoPointsOf(kind);
    // The cast drops the fraction: err 2, x 1 and y 0.5 add up to 2.3, which counts as 2 misses
    // and costs 0.2 of quality.
    const int misses = static_cast<int>(0.4f * std::fabs(v.err) + std::fabs(y) + std::fabs(x));
    float quality = 1.0f - 0.1f * static_cast<float>(misses);
    if (flying) {
        quality += 0.3f;
    }
    v.quality = std::clamp(quality, 0.0f, 1.0f);
    v.picturePoints = static_cast<int>(static_cast<float>(v.photoPoints) * v.quality);
    return v;
}

// A value of 100 and a size of 200 give 0.39 * 2 = 0.78 units.
float aimHeight(int aimValue, int sizeHundredths) {
    return (static_cast<float>(aimValue) * 0.004f - 0.01f) * static_cast<float>(sizeHundredths) *
           0.01f;
}

std::wstring sightingText(const std::wstring& displayName) {
    // The empty test must come first, as it guards the read of the first letter.
    const bool vowel = !displayName.empty() &&
                       std::wstring(L"aeiouAEIOU").find(displayName[0]) != std::wstring::npos;
    return std::wstring(vowel ? L"An " : L"A ") + displayName + L" out there!";
}

bool targetInView(int sx, int sy, int depth, int width, int height, bool flying, int depthAt) {
    // Flying animals count anywhere above the view and through the banks.
    const int minY = flying ? -400 : 0;
    const int limit = flying ? (1 << 30) : depthAt;
    return 0 < sx && sx < width && minY < sy && sy < height && 0 < depth && depth <= limit;
}

} // namespace qn
