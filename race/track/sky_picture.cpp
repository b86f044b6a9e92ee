// The sky panorama: prepared once (background band, haze at the horizon, scaled to the
// screen) and copied behind the 3D scene every frame at the camera's heading and pitch.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/canvas/canvas.h"
#include "engine/layout/layout_scale.h"
#include "engine/texture/texture.h"
#include "platform/image/bitmap.h"
#include "platform/properties/properties.h"
#include "race/track/river_track.h"
#include "race/track/track_steps.h"

namespace qn {

// Reads background, so that colour must be set before this runs. When the picture can't be loaded,
// skyPicture stays null and drawSky draws nothing.
void RiverTrack::prepareSkyPicture() {
    skyPicture = nullptr;
    haze = static_cast<uint32_t>(
        parseColor(canvas->getProperties().getValue(L"scene.haze").value_or(L"")));
    Texture* sky =
        canvas->getTextureCache().load(courseFolder, courseName + L"_skybox.jpg", false, false);
    if (!sky || !sky->bitmap() || sky->bitmap()->empty()) {
        return;
    }
    const int w = sky->bitmap()->width;
    const int h = sky->bitmap()->height;
    // Blended before scaling because the bands are a fixed 5 and 10 rows; they then grow with the
    // picture.
    blendSkyBottom(*sky->bitmap(), background, haze);
    sky->resize(scaleInt(2 * w), scaleInt(2 * h), false);
    skyPicture = sky->bitmap();
}

void RiverTrack::drawSky(Bitmap& frame, const Vector3D& eye, const Vector3D& target) const {
    if (!skyPicture || skyPicture->empty() || frame.empty()) {
        return;
    }
    Vector3D f = target - eye;
    f.normalize();
    // Pitch is taken while f still has its vertical part; flattening and normalising again gives
    // skyHeading the horizontal unit vector it expects.
    const float pitch = f.y;
    f.y = 0.0f;
    f.normalize();
    const float heading = skyHeading(f.x, f.z);
    const int w = skyPicture->width;
    const int h = skyPicture->height;
    const int xOff = static_cast<int>(heading * (1.0f / (2.0f * std::numbers::pi_v<float>)) *
                                      static_cast<float>(w));
    const float base = scaleFloat(downhill * 20.0f + 50.0f);
    const int yOff = static_cast<int>(base + pitch * 3.5f * static_cast<float>(h));
    // Capped at 0 so no gap opens above the picture. With base 50, pitch -0.1 and h 800, top is
    // -230, and a 600-row frame has its last 30 rows filled with background.
    const int top = std::min(yOff, 0);
    const int below = frame.height - top - h;
    if (below > 0) {
        drawRect(frame, background, 0, top + h, frame.width, below, true);
    }
    copyRect(frame, *skyPicture, -xOff, top, 0, 0, w, h, NO_KEY);
    // The panorama wraps round: its start follows its end.
    if (frame.width + xOff > w) {
        // With w 2000, xOff 1500 and an 800-wide frame, the first copy ends at column 500 and this
        // one continues there.
        copyRect(frame, *skyPicture, w - xOff, top, 0, 0, w, h, NO_KEY);
    }
}

} // namespace qn
