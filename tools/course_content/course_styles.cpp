// tools/course_content/course_styles.cpp - the shipped courses and the small test course
#include "tools/course_content/course_names.h"
#include "tools/course_content/course_style.h"

namespace qn::course {

namespace {

// Starts from a default CourseStyle, so a field not set here keeps the struct's own default. The
// profile pairs distances from the river's middle with heights: between 5.2 and 6.2 out the ground
// climbs from 2.6 to 8.5, which makes the wall. The distances must keep rising, because
// paintScreenshot divides by the gap between neighbours.
CourseStyle canyon() {
    CourseStyle s;
    s.name = CANYON.name;
    // Sections times spacing gives the length on the score table: 300 * 7 / 1000 prints as 2.1 KM.
    // At this spacing raceMarkers keeps 39 sections free at each end, so the count also decides
    // where the checkpoints fall.
    s.plan.sections = 300;
    s.plan.spacing = 7.0f;
    // Narrow water between steep red walls.
    s.plan.profile = {
        {0.0f, 4.4f, 5.2f, 6.2f, 11.5f}, {-2.9f, -0.5f, 2.6f, 8.5f, 10.5f}, {0.0f, 2.6f, 5.0f}};
    // Tight turns along one long S.
    s.plan.bends = {{0.6f, 0.35f, 0.35f}, {41.0f, 17.0f, 260.0f}, {0.4f, 2.2f, 0.0f}};
    s.bkgColor = 0xB0806A;
    // Serves as fog too: paintScreenshot fades the distance into an even mix of this and haze, so
    // a change to either shifts the far river in the menu picture.
    s.ambientColor = 0xE0B898;
    s.splashColor = 0xB4D2C4;
    s.haze = 0xE8C0A0;
    s.downhill = 0.13f;
    s.upanddown = 0.5f;
    s.waterlevel = 0.55f;
    s.steepbank = 1;
    s.zigzag[0][0] = 0.15f;
    s.zigzag[0][1] = 0.3f;
    s.zigzag[1][0] = -0.1f;
    s.zigzag[1][1] = 0.25f;
    s.zigzag[2][0] = -0.8f;
    s.zigzag[2][1] = 1.6f;
    s.zigzag[3][0] = -0.3f;
    s.zigzag[3][1] = 0.6f;
    s.flowTurbK1 = 0.12f;
    s.flowTurbK2 = 0.18f;
    s.needMask = 0;
    s.waterAdd = false;
    // Fallen shelves and scrub at the foot of the walls (the walls overhang, so anything
    // placed further up stands on the top), cacti, rocks and dead trees on the top.
    s.decorPerSeg = 3;
    // A positive offset moves a prop from the bank towards the middle of the river and a negative
    // one away from it, as bankPoint in the preview applies it. That is why the bush and the two
    // ledges are positive here, while the props on top of the walls are negative.
    s.decor = {
        {"cactus.bmp", Prop::Cactus, 1.0f, 2.0f, -0.35f, 0x4E7A3A, 0xE8D070, 64, 128},
        {"redrock.bmp", Prop::Rock, 1.6f, 1.6f, -0.3f, 0xA4523A, 0x6E3424, 64, 64},
        {"sagebush.bmp", Prop::Bush, 1.2f, 1.2f, 0.22f, 0x8A9A6A, 0x5E6E48, 64, 64},
        {"deadtree.bmp", Prop::DeadTree, 1.5f, 3.0f, -0.45f, 0x8A7260, 0x5A4638, 64, 128},
        {"ledge.bmp", Prop::Ledge, 2.4f, 1.2f, 0.18f, 0xB0603E, 0xE0B080, 128, 64},
        {"shelf.bmp", Prop::Ledge, 3.2f, 1.6f, 0.14f, 0x9A4C34, 0xD89868, 128, 64},
    };
    // The sign of the size carries meaning: the preview takes its absolute value as the size and
    // reads a negative one as a flying animal, so Condor at -2.2 hangs above the bank. Soarers and
    // flappers need the minus. The name is also the stem of the picture files.
    s.animals = {
        {"Mountain_Lion", Creature::Canine, 1.5f, -0.3f, 30, 0xC09060, 0xE8D0B0, 0x503020},
        {"Condor", Creature::Soarer, -2.2f, -0.2f, 30, 0x2E2A2A, 0xE8E0D8, 0xD07060},
        {"Bighorn_Sheep", Creature::Hoofed, 1.4f, -0.3f, 35, 0x9A7A5A, 0xE8DCC8, 0x4A3828, true},
        {"Raven", Creature::Flapper, -1.2f, -0.1f, 30, 0x262830, 0x404858, 0x707880},
        {"Coyote", Creature::Canine, 1.1f, -0.2f, 30, 0xB08A60, 0xE0C8A0, 0x5A4030},
        {"Roadrunner", Creature::Wader, 0.8f, -0.1f, 30, 0x6A5A48, 0xD8C8B0, 0x3050A0},
        {"Jackrabbit", Creature::Rodent, 0.7f, -0.1f, 25, 0xA89070, 0xE0D0B8, 0x604830},
        {"Lizard", Creature::Lizard, 0.6f, -0.1f, 20, 0x9A8A50, 0xC8B878, 0x4A4028},
    };
    s.ground = Ground::Rock;
    s.bankTop = 0xC08050;
    s.bankSlope = 0xA8503A;
    s.bankWet = 0x6A4A3A;
    s.bankBed = 0x8A7A62;
    s.bankAccent = 0xE0A070;
    // Drives the score table's grain (seed + 90) and the river noise (seed + 300). Another number
    // changes both, while the same number reproduces them exactly.
    s.seed = 11;
    s.skyline = Skyline::Mesas;
    s.skyTop = 0x3A6AB8;
    s.skyHorizon = 0xF0C8A0;
    s.farLand = 0xC48A70;
    s.nearLand = 0x9A4A34;
    s.clouds = false;
    s.lightDir[0] = 0.2f;
    s.lightDir[1] = -0.9f;
    s.lightDir[2] = 0.3f;
    s.lightColor = 0x302010;
    // Weighs the rushing noise against the other sounds. synthRiverSound scales the finished loop
    // to a fixed peak, so a higher value alters the mix and not the peak level.
    s.rush = 0.8f;
    s.gurgle = 0.4f;
    s.birds = false;
    s.wind = true;
    return s;
}

// Low, open banks compared with the canyon: from 6.0 to 8.6 out the ground rises only from 0.9 to
// 2.4, and the outer edge ends at 3.6 instead of 10.5.
CourseStyle forest() {
    CourseStyle s;
    s.name = FOREST.name;
    s.plan.sections = 320;
    s.plan.spacing = 7.0f;
    s.plan.profile = {
        {0.0f, 4.2f, 6.0f, 8.6f, 16.0f}, {-2.9f, -0.4f, 0.9f, 2.4f, 3.6f}, {0.0f, 2.8f, 5.4f}};
    // Lazy loops around one wide arc.
    s.plan.bends = {{0.75f, 0.25f, 0.4f}, {48.0f, 20.0f, 640.0f}, {1.9f, 0.5f, 1.57f}};
    s.bkgColor = 0x6A8A70;
    s.ambientColor = 0xB8CCC0;
    s.splashColor = 0xA8CCC4;
    s.haze = 0xC8D8D0;
    s.downhill = 0.08f;
    s.upanddown = 0.35f;
    s.waterlevel = 0.5f;
    s.steepbank = 0;
    s.zigzag[0][0] = 0.1f;
    s.zigzag[0][1] = 0.3f;
    s.zigzag[1][0] = -0.1f;
    s.zigzag[1][1] = 0.2f;
    s.zigzag[2][0] = -0.4f;
    s.zigzag[2][1] = 0.8f;
    s.zigzag[3][0] = -0.2f;
    s.zigzag[3][1] = 0.4f;
    s.flowTurbK1 = 0.08f;
    s.flowTurbK2 = 0.12f;
    s.needMask = 0;
    s.waterAdd = false;
    // Pines and birches up the banks, ferns, brambles and reeds down to the water.
    s.decorPerSeg = 3;
    // The last two numbers are the picture's pixel size and share the proportions of the width and
    // height before them: 1.8 by 3.6 goes with 64 by 128. Powers of two also pass through the
    // preview's loader without being shrunk.
    s.decor = {
        {"pine.bmp", Prop::Conifer, 1.8f, 3.6f, -0.6f, 0x2E5A34, 0x5A3E2A, 64, 128},
        {"birch.bmp", Prop::Broadleaf, 1.8f, 3.6f, -0.7f, 0x5A8A3A, 0xE0DCD0, 64, 128},
        {"fern.bmp", Prop::Bush, 1.0f, 1.0f, -0.25f, 0x4A7A30, 0x2E5220, 64, 64},
        {"mossrock.bmp", Prop::Rock, 1.2f, 1.2f, -0.2f, 0x7A7A70, 0x5A7A3A, 64, 64},
        {"reeds.bmp", Prop::Reeds, 0.9f, 1.8f, 0.05f, 0x7A8A40, 0x8A5A30, 64, 128},
        {"spruce.bmp", Prop::Conifer, 2.4f, 4.8f, -0.9f, 0x24482C, 0x4A3424, 64, 128},
        {"bramble.bmp", Prop::Bush, 1.2f, 1.2f, 0.0f, 0x3E6A2A, 0x7A3A4A, 64, 64},
    };
    // testStyle picks entries 1 and 4 of this list by position, so reordering or shortening it
    // changes the test course.
    s.animals = {
        {"Black_Bear", Creature::Bear, 1.6f, -0.3f, 35, 0x2E2A28, 0x4A4440, 0x8A7A60},
        {"Eagle", Creature::Soarer, -2.0f, -0.2f, 30, 0x4A3424, 0xF0F0EC, 0xE0B030},
        {"Deer", Creature::Hoofed, 1.5f, -0.35f, 35, 0x9A6A40, 0xE8DCC8, 0x3A2818, true},
        {"Owl", Creature::Flapper, -1.2f, -0.1f, 30, 0x8A6A48, 0xD8C8A8, 0xE8B030},
        {"Red_Fox", Creature::Canine, 1.0f, -0.2f, 30, 0xC8602A, 0xF0E8E0, 0x302020},
        {"Grey_Heron", Creature::Wader, 1.2f, 0.05f, 35, 0x8A94A0, 0xE8ECF0, 0x303438},
        {"Beaver", Creature::Rodent, 0.8f, -0.05f, 25, 0x6A4A30, 0x8A6A4A, 0x302018},
        {"Frog", Creature::Frog, 0.45f, 0.0f, 20, 0x4A8A3A, 0xC8D890, 0x284018},
    };
    s.ground = Ground::Grass;
    s.bankTop = 0x4E7A34;
    s.bankSlope = 0x6A5A3A;
    s.bankWet = 0x4A4438;
    s.bankBed = 0x7A7462;
    s.bankAccent = 0x8AA850;
    s.seed = 23;
    s.skyline = Skyline::Forest;
    s.skyTop = 0x4C80C8;
    s.skyHorizon = 0xD8E4E0;
    s.farLand = 0x6A8A80;
    s.nearLand = 0x2E4A34;
    s.clouds = true;
    s.lightDir[0] = -0.3f;
    s.lightDir[1] = -0.8f;
    s.lightDir[2] = 0.4f;
    s.lightColor = 0x182818;
    s.rush = 0.5f;
    // Sets the number of blips in the 24 second loop: 0.7 * 10 * 24 = 168. With birds on, 30 songs
    // of three chirps are added.
    s.gurgle = 0.7f;
    s.birds = true;
    s.wind = false;
    return s;
}

// Banks between the other two in steepness: from 5.8 to 8.0 out they rise from 1.4 to 4.0, and the
// edge ends at 7.5.
CourseStyle glacier() {
    CourseStyle s;
    s.name = GLACIER.name;
    s.plan.sections = 306;
    s.plan.spacing = 7.0f;
    s.plan.profile = {
        {0.0f, 4.0f, 5.8f, 8.0f, 15.0f}, {-2.9f, -0.4f, 1.4f, 4.0f, 7.5f}, {0.0f, 2.6f, 5.2f}};
    // Long legs zigzagging down the valley.
    s.plan.bends = {{0.65f, 0.3f, 0.3f}, {45.0f, 19.0f, 150.0f}, {2.6f, 1.1f, 0.8f}};
    s.bkgColor = 0xB8C8D8;
    s.ambientColor = 0xD8E4EE;
    s.splashColor = 0x84B4D4; // blue meltwater
    s.haze = 0xE4ECF4;
    // Taken as the fall per section, 0.16 over 306 sections drops the river by about 49 units,
    // against about 26 for the forest's 0.08 over 320.
    s.downhill = 0.16f;
    s.upanddown = 0.6f;
    s.waterlevel = 0.55f;
    s.steepbank = 0;
    s.zigzag[0][0] = 0.12f;
    s.zigzag[0][1] = 0.32f;
    s.zigzag[1][0] = -0.15f;
    s.zigzag[1][1] = 0.25f;
    s.zigzag[2][0] = -0.6f;
    s.zigzag[2][1] = 1.4f;
    s.zigzag[3][0] = -0.2f;
    s.zigzag[3][1] = 0.5f;
    s.flowTurbK1 = 0.16f;
    s.flowTurbK2 = 0.2f;
    s.needMask = 0;
    s.waterAdd = false;
    // Ice shelves and boulders on the banks, snowy pines and scrub above them.
    s.decorPerSeg = 2;
    s.decor = {
        {"snowpine.bmp", Prop::SnowPine, 1.6f, 3.2f, -0.6f, 0x2E4A44, 0xF4F8FC, 64, 128},
        {"iceblock.bmp", Prop::IceBlock, 1.4f, 1.4f, -0.25f, 0xA8D0E8, 0xE8F4FC, 64, 64},
        {"boulder.bmp", Prop::Rock, 1.3f, 1.3f, -0.3f, 0x70747A, 0xF0F4F8, 64, 64},
        {"snowbush.bmp", Prop::Bush, 1.0f, 1.0f, -0.3f, 0x5A6A5A, 0xF0F4F8, 64, 64},
        {"iceshelf.bmp", Prop::Ledge, 3.2f, 1.6f, -0.1f, 0x8AB4D0, 0xF4F8FC, 128, 64},
    };
    s.animals = {
        {"Brown_Bear", Creature::Bear, 1.7f, -0.3f, 35, 0x6A4A30, 0x8A6A4A, 0x2A2018},
        {"Golden_Eagle", Creature::Soarer, -2.1f, -0.2f, 30, 0x5A4028, 0x8A6A40, 0xE0B030},
        {"Ibex", Creature::Hoofed, 1.4f, -0.35f, 35, 0x8A7A68, 0xD8CCB8, 0x3A3028, true},
        {"Ptarmigan", Creature::Flapper, -1.0f, -0.1f, 30, 0xF4F4F0, 0xE8E4DC, 0x303030},
        {"Mountain_Goat", Creature::Hoofed, 1.4f, -0.35f, 35, 0xF0F0E8, 0xFAFAF4, 0x303030, true},
        {"Arctic_Fox", Creature::Canine, 1.0f, -0.2f, 30, 0xE4E8EC, 0xFAFAFA, 0x283038},
        {"Marmot", Creature::Rodent, 0.7f, -0.1f, 25, 0x8A6A4A, 0xC8A880, 0x302418},
        {"Snow_Hare", Creature::Rodent, 0.6f, -0.1f, 25, 0xECF0F4, 0xFCFCFC, 0x303840},
    };
    s.ground = Ground::Ice;
    s.bankTop = 0xF2F6FA;
    s.bankSlope = 0xA8C8DC;
    s.bankWet = 0x5A6A78;
    s.bankBed = 0x7A8690;
    s.bankAccent = 0x80B8E0;
    s.seed = 37;
    s.skyline = Skyline::Peaks;
    s.skyTop = 0x5A86BC;
    s.skyHorizon = 0xE8F0F8;
    s.farLand = 0xB8CCE0;
    s.nearLand = 0x7890A8;
    s.clouds = true;
    s.lightDir[0] = 0.4f;
    s.lightDir[1] = -0.7f;
    s.lightDir[2] = -0.3f;
    s.lightColor = 0x202838;
    s.rush = 1.0f;
    s.gurgle = 0.3f;
    s.birds = false;
    s.wind = true;
    return s;
}

} // namespace

// Builds the styles afresh on each call and returns them by value, so a caller may change its
// copies without touching later calls.
std::vector<CourseStyle> shippedStyles() {
    return {canyon(), forest(), glacier()};
}

// Derived from shippedStyles, so names and order cannot drift from it. The temporary vector lives
// until the loop ends, which keeps the reference valid.
std::vector<std::string> shippedCourseNames() {
    std::vector<std::string> names;
    for (const CourseStyle& s : shippedStyles())
        names.push_back(s.name);
    return names;
}

// A cut-down forest that keeps its seed, colours and profile. The markers need room: with 90
// sections raceMarkers puts the first checkpoint at 42, behind the start at 43, and from 114
// sections on it lies beyond the start.
CourseStyle testStyle(const std::string& name, int sections) {
    CourseStyle s = forest();
    s.name = name;
    s.plan.sections = sections;
    // Gentle bends only, so a short river still has its markers in order.
    s.plan.bends = {{0.3f, 0.1f, 0.0f}, {50.0f, 21.0f, 1.0f}, {0.0f, 1.0f, 0.0f}};
    // Keeps just the pine, the first entry, so every decoration in a preview of this course is of
    // one kind.
    s.decor.resize(1);
    s.decorPerSeg = 1;
    // Keeps Eagle and Red_Fox, one flying and one walking animal, so both signs of the size stay
    // covered. The braces copy the two entries before the old list is replaced.
    s.animals = {s.animals[1], s.animals[4]};
    return s;
}

} // namespace qn::course
