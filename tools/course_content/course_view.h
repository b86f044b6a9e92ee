// tools/course_content/course_view.h - public: tools and their tests
#pragma once

#include "tools/writers/raster_image.h"

#include <string>

namespace qn::course {

struct CourseViewOptions {
    int section = 120; // where the kayak floats
    bool man = true;   // which paddler
    std::string paint = "red";
    float turnDegrees = 0.0f; // camera turned from the river's direction
    int width = 480;
    int height = 640;
    int horizon = 170;     // row of the sky picture's lower edge
    float eyeBack = 7.0f;  // camera behind the kayak
    float eyeUp = 2.6f;    // and above it
    float aimAhead = 8.0f; // looking at a point this far ahead
};

// The course in `resources`\scenes seen from behind the kayak, drawn in 16 bits by the game's
// loader and painter over the course's sky, with banks, water, decorations, animals, a banner
// and the kayak. The river gets a simple stand-in for the race's shaping. Empty when the
// course cannot be loaded.
writers::RasterImage renderCourseView(const std::string& resources, const std::string& course,
                                      const CourseViewOptions& options);

} // namespace qn::course

namespace qn::course {

// The main menu's kayak preview as the menu sets it up: the small model at scale 2.5 turned
// by `yaw`, the hull glossy with the reflection map, over the menu's stage picture when
// `stage` names one (else grey), seen by the menu's camera.
writers::RasterImage renderMenuKayak(const std::string& resources, bool man,
                                     const std::string& paint, float yaw, int width, int height);

} // namespace qn::course
