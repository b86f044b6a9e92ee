// tools/course_content/course_content.h - public: tools and their tests (race tests too)
#pragma once

#include "tools/writers/max3ds_writer.h"

#include <string>
#include <vector>

namespace qn::course {

// The cross-section of a river before the game shapes it: distances from the middle line
// and heights of the vertices of one side, from the middle (index 0, the bed's middle) to
// the outer edge of the bank (index 4); index 1 is the water's edge. The water surface has
// three vertices per side at the given distances (the middle, halfway, the edge).
struct BankProfile {
    float across[5] = {0.0f, 4.0f, 6.0f, 8.5f, 15.0f};
    float height[5] = {-2.9f, -0.4f, 0.8f, 2.2f, 3.2f};
    float waterAcross[3] = {0.0f, 2.6f, 5.2f};
};

// How a river winds: the heading (radians from +z) is a sum of sines over the section
// index, so the course never turns back on itself while its amplitudes stay below 90
// degrees together.
struct BendPlan {
    float amplitude[3] = {0.75f, 0.25f, 0.0f};
    float period[3] = {48.0f, 20.0f, 1.0f}; // sections
    float phase[3] = {0.0f, 1.3f, 2.1f};
};

// One course's river model: section count, spacing and shape.
struct RiverPlan {
    int sections = 320;
    float spacing = 7.0f;
    BankProfile profile;
    BendPlan bends;
};

// The river model as the game expects it: mesh "track" (9 vertices per section) and mesh
// "flow" (5 per section), sections downstream from 0, in the game's axes.
struct RiverModel {
    writers::Model3ds model;
    std::vector<writers::ModelPoint> centre; // the middle of the bed per section
    float halfExtent = 0.0f;                 // largest half-extent of both meshes
};

RiverModel buildRiverModel(const RiverPlan& plan);

// Writes one complete course into `scenesFolder` (the game's resources\scenes): the
// template "<name>.properties", "<name>_river.3ds", "<name>_track.bmp", "<name>_skybox.jpg",
// "<name>_st.jpg", "Animals_<name>.txt" and the decoration and animal
// pictures it names; the shared files (flow.jpg, common\checkpoint.jpg, common\bb_banner.3ds)
// are written too. The three shipped courses are "Canyon", "Forest" and "Glacier".
// Appends the paths written (relative to the folder, '/' separators) to `written`.
bool writeShippedCourse(const std::string& scenesFolder, const std::string& name,
                        std::vector<std::string>& written);
std::vector<std::string> shippedCourseNames();

// Renders the menu preview "<name>_scrshot.jpg" of a shipped course through the game's own
// painter; needs the course, the shared files and the vehicles already in `resources`.
bool writeCourseScreenshot(const std::string& resources, const std::string& name);

// The files every course shares (flow.jpg, common\checkpoint.jpg, common\bb_banner.3ds).
bool writeSharedCourseFiles(const std::string& scenesFolder, std::vector<std::string>& written);

// A small course for tests: a straight-ish river of `sections` sections with the standard
// vertex layout, its template (every course key, one decoration and two animal kinds) and all
// the files it names, written into `folder` under `name`. Returns false on a write error.
bool buildTestCourse(const std::string& folder, const std::string& name, int sections = 300);

// The vehicle folder: kayak_man.3ds, kayak_woman.3DS, kayak_man_sml.3ds,
// kayak_woman_sml.3ds, the paddler pictures they name, refmap.jpg and the paints
// kayak_<paint>.jpg.
bool writeVehicles(const std::string& vehicleFolder, std::vector<std::string>& written);
std::vector<std::string> paintNames();

// Frees the text drawing caches before a generator exits (no text can be drawn afterwards).
void releaseTextCaches();

} // namespace qn::course
