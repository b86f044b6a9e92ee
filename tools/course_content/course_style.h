// tools/course_content/course_style.h - tools-internal (course_content)
#pragma once

#include "tools/course_content/course_content.h"
#include "tools/course_content/raster.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qn::course {

// How a bank picture is painted: rock strata, grass and earth, or ice and snow.
enum class Ground { Rock, Grass, Ice };
// What stands on the skyline of the panorama.
enum class Skyline { Mesas, Forest, Peaks };

// The shapes the wildlife painter knows; each animal kind picks one with its colours.
enum class Creature { Hoofed, Canine, Bear, Rodent, Lizard, Frog, Wader, Soarer, Flapper };
// Decoration shapes.
enum class Prop {
    Conifer,
    Broadleaf,
    Bush,
    Rock,
    Cactus,
    Reeds,
    IceBlock,
    SnowPine,
    DeadTree,
    Ledge
};

struct DecorSpec {
    std::string file; // bare name in decor\ (the game adds the folder)
    Prop prop;
    float width, height, offset; // as written in the template (the game scales by 0.8)
    uint32_t main, accent;
    int pixelsWide, pixelsHigh; // powers of two, so the game never resamples the picture
};

struct AnimalSpec {
    std::string name; // '_' shows as a blank in the game
    Creature creature;
    float size; // negative: flying
    float offset;
    int aim;
    uint32_t coat, belly, detail;
    bool horns = false;
};

struct CourseStyle {
    std::string name; // the course's one name (course_names.h): files, pages, pictures
    RiverPlan plan;
    uint32_t bkgColor, ambientColor, splashColor, haze;
    float downhill, upanddown, waterlevel;
    int steepbank;
    float zigzag[4][2];
    float flowTurbK1, flowTurbK2;
    int needMask;
    bool waterAdd;
    int decorPerSeg;
    std::vector<DecorSpec> decor;
    std::vector<AnimalSpec> animals;
    // Bank picture.
    Ground ground;
    uint32_t bankTop, bankSlope, bankWet, bankBed, bankAccent;
    uint32_t seed;
    // Sky panorama.
    Skyline skyline;
    uint32_t skyTop, skyHorizon, farLand, nearLand;
    bool clouds;
    // Course light (added to the race screen's two).
    float lightDir[3];
    uint32_t lightColor;
    // River ambience character: rush (0..1), gurgle (0..1), birds, wind.
    float rush, gurgle;
    bool birds, wind;
};

std::vector<CourseStyle> shippedStyles();
CourseStyle testStyle(const std::string& name, int sections);

// Pictures of a course (course_art.cpp, sky_art.cpp, wildlife_art.cpp, menu_art.cpp).
RasterImage paintBank(const CourseStyle& style);
RasterImage paintSky(const CourseStyle& style);
RasterImage paintDecor(const DecorSpec& decor, uint32_t seed);
RasterImage paintAnimal(const AnimalSpec& animal, int pose, uint32_t seed);
RasterImage paintScreenshot(const CourseStyle& style, const RasterImage& sky,
                            const RasterImage& bank);
// The menu preview from a rendered view: reduced to the menu's size (the menu prints the course's
// name under it).
RasterImage finishScreenshot(const CourseStyle& style, const RasterImage& view);
RasterImage paintScoreTable(const CourseStyle& style, const RiverModel& river);
RasterImage paintFlow();
RasterImage paintCheckpointBoard();
std::vector<int16_t> synthRiverSound(const CourseStyle& style, int samplesPerSecond);

// Models (banner_model.cpp, kayak_model.cpp).
writers::Model3ds buildBannerModel();
writers::Model3ds buildKayakModel(bool man, bool withStrokes);
RasterImage paintPaint(const std::string& paint);
RasterImage paintPaddler(bool man);
RasterImage paintReflectionMap();

// The template text of a course (course_template.cpp).
std::string courseTemplate(const CourseStyle& style, const RiverModel& river);
std::string animalsPage(const CourseStyle& style);

} // namespace qn::course
