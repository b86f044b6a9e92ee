// tools/course_content/wildlife_art.cpp - animal and decoration billboards over key black
#include "tools/course_content/course_style.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qn::course {

namespace {

// Paints animal and decoration sprites onto a black canvas, where black means transparent. The two
// entry functions at the end pick a painter by creature or prop, and that painter stacks
// hard-edged shapes from back to front, so a later fill overwrites whatever lies under it and the
// order of calls decides what is visible. The small colour makers that come first build the
// callbacks which the fills run for each pixel, and these pass their result through notKey so that
// a painted pixel cannot become transparent. Animals get a dark rim as a last step, which depends
// on that same rule. Variation comes from the seed alone, so equal input gives equal pictures.
constexpr double PI = 3.14159265358979;

// A shaded fill: lit from the top left, darker towards the lower edge of each shape.
auto lit(uint32_t base, uint32_t seed, double strength = 0.35) {
    // The captures are by value, so the callback stays valid after this function has returned.
    // Image y grows downwards, so ly is 1 at the lower edge of an upright ellipse: with the
    // default strength the factor runs from about 1.4 at the top to 0.7 at the bottom. A rotated
    // ellipse turns its light with it. fillPolygon passes zero for lx and ly, which leaves a
    // polygon with the grain alone around 1.05.
    return [base, seed, strength](int x, int y, double lx, double ly) {
        // The low eight bits of the hash become a value from 0 to 1. It depends on the pixel's
        // position and the seed, so shapes that share a seed have matching speckle where they
        // meet.
        const double grain = (hash3(x, y, seed) & 0xFF) / 255.0;
        const double k = 1.05 - strength * ly - 0.1 * lx + 0.12 * (grain - 0.5);
        return notKey(shade(base, std::clamp(k, 0.35, 1.4)));
    };
}

// Capsule shading: lighter along the middle of the limb.
auto limb(uint32_t base, uint32_t seed) {
    // fillCapsule hands over the distance from the axis divided by the local radius as its last
    // argument. The factor therefore falls from 1.0 on the axis to 0.65 at the rim, with the grain
    // adding or taking at most 0.05.
    return [base, seed](int x, int y, double, double r) {
        const double grain = (hash3(x, y, seed) & 0xFF) / 255.0;
        return notKey(shade(base, 1.0 - 0.35 * r + 0.1 * (grain - 0.5)));
    };
}

// Ignores every coordinate, so it works with all three fills. Even a fixed colour goes through
// notKey, since a caller may pass a very dark one from a spec.
auto flat(uint32_t c) {
    return [c](int, int, double, double) { return notKey(c); };
}

// The highlight comes second because it has to overwrite the dark disc. Its radius is only 0.35 of
// r, so for an eye of radius 1 it shows only if a pixel centre happens to fall inside it.
void eye(RasterImage& img, double x, double y, double r) {
    fillEllipse(img, {x, y, r, r}, flat(0x101010));
    fillEllipse(img, {x - r * 0.3, y - r * 0.3, r * 0.35, r * 0.35}, flat(0xF0F0F0));
}

// Four-legged animals seen from the side, facing right, feet on the bottom row.
void paintQuadruped(RasterImage& img, const AnimalSpec& a, int pose, uint32_t seed) {
    // Hoofed has no flag of its own: it is the case where both flags are false, and the last value
    // in each choice below belongs to it.
    const bool bear = a.creature == Creature::Bear;
    const bool canine = a.creature == Creature::Canine;
    const double ground = 62.0;
    const double legLen = bear ? 14.0 : (canine ? 17.0 : 21.0);
    const double bodyRy = bear ? 13.0 : (canine ? 8.5 : 9.0);
    const double bodyRx = bear ? 20.0 : (canine ? 17.0 : 17.0);
    // Works upwards from the ground, since y grows downwards. For a bear this is 62 - 14 - 7.8 =
    // 40.2; with a half height of 13 the body then reaches down to 53.2, well below the leg tops
    // at 43.2, so no gap opens between them.
    const double bodyY = ground - legLen - bodyRy * 0.6;
    const double bodyX = 30.0;
    const double stride = pose == 2 ? 5.0 : 0.0;
    // Far legs first (darker), then the body, then near legs.
    const uint32_t farLeg = shade(a.coat, 0.7);
    const double legR = bear ? 4.0 : 2.2;
    // Runs the far pair first so that the near pair covers it where they cross. The far pair is
    // also darker and shifted two pixels to the right, which keeps it visible when the animal
    // stands still.
    for (int far = 1; far >= 0; --far) {
        const uint32_t c = far ? farLeg : a.coat;
        const double fx = bodyX + bodyRx * 0.62 + (far ? 2.0 : 0.0);
        const double bx = bodyX - bodyRx * 0.62 + (far ? 2.0 : 0.0);
        // In the second pose the near front foot moves 5 pixels forward and the near hind foot 5
        // back, while the far pair does the opposite. Only the foot ends move; the hips and
        // shoulders stay under the body.
        const double swing = far ? -stride : stride;
        fillCapsule(img, {fx, bodyY + 3}, {fx + swing, ground - 1.5}, legR + 0.8, legR * 0.8,
                    limb(c, seed + 1));
        fillCapsule(img, {bx, bodyY + 3}, {bx - swing, ground - 1.5}, legR + 1.2, legR * 0.8,
                    limb(c, seed + 2));
        // The hooves are drawn inside the loop, straight after their legs, so they cover the round
        // leg ends and the near hooves still land on top of the far ones.
        if (!bear && !canine) {
            // Hooves.
            fillEllipse(img, {fx + swing, ground - 1.5, legR, 1.5}, flat(shade(a.detail, 0.8)));
            fillEllipse(img, {bx - swing, ground - 1.5, legR, 1.5}, flat(shade(a.detail, 0.8)));
        }
    }
    // Tail.
    if (canine)
        fillCapsule(img, {bodyX - bodyRx + 2, bodyY - 2}, {bodyX - bodyRx - 12, bodyY + 8}, 2.5,
                    4.0, limb(a.coat, seed + 3));
    else
        fillCapsule(img, {bodyX - bodyRx + 2, bodyY - 3}, {bodyX - bodyRx - 3, bodyY + 3}, 2.0, 1.5,
                    limb(a.coat, seed + 3));
    // Both pairs of legs and the tail are on the canvas by now, so the body hides their upper ends
    // and no joint shows.
    fillEllipse(img, {bodyX, bodyY, bodyRx, bodyRy}, lit(a.coat, seed + 4));
    // Belly.
    fillEllipse(img, {bodyX + 2, bodyY + bodyRy * 0.55, bodyRx * 0.7, bodyRy * 0.4},
                lit(a.belly, seed + 5, 0.2));
    // Neck and head; the second pose lowers the head (grazing, sniffing).
    const double neckBaseX = bodyX + bodyRx * 0.75, neckBaseY = bodyY - bodyRy * 0.3;
    // For a hoofed animal the neck starts at x 42.75, which puts the head at 51.75, 21.6 when
    // standing. In the second pose it moves to 55.75, 50, close to the ground. The bear's head
    // sinks only to 4 pixels below the body centre.
    double headX = neckBaseX + (bear ? 8.0 : 9.0), headY = bodyY - (bear ? 4.0 : 14.0);
    if (pose == 2) {
        headX += 4.0;
        headY = bear ? bodyY + 4.0 : ground - 12.0;
    }
    fillCapsule(img, {neckBaseX, neckBaseY}, {headX - 2, headY + 1}, bear ? 8.0 : 5.0, 3.8,
                limb(a.coat, seed + 6));
    const double headR = bear ? 6.5 : 5.0;
    fillEllipse(img, {headX, headY, headR + 1.0, headR, pose == 2 ? 0.6 : 0.15},
                lit(a.coat, seed + 7));
    // Muzzle.
    const double dir = pose == 2 ? 0.9 : 0.25;
    // Steps from the head centre along dir, a positive angle pointing downwards because y grows
    // downwards. The muzzle ellipse is turned by the same angle and the nose lies further along
    // it, so a change to dir moves all three together.
    const double mx = headX + std::cos(dir) * (headR + 2.0),
                 my = headY + std::sin(dir) * (headR + 1.0);
    fillEllipse(img, {mx, my, canine ? 4.5 : 3.5, 2.6, dir},
                lit(bear ? a.detail : a.belly, seed + 8));
    fillEllipse(img, {mx + std::cos(dir) * 3.0, my + std::sin(dir) * 2.0 - 0.5, 1.3, 1.1},
                flat(0x181818));
    eye(img, headX + 1.5, headY - 1.5, 1.2);
    // Ears.
    const double earH = canine ? 6.0 : 3.5;
    fillPolygon(img,
                {{headX - 3, headY - headR + 2},
                 {headX - 1, headY - headR - earH},
                 {headX + 1.5, headY - headR + 1}},
                flat(shade(a.coat, 0.8)));
    // The name decides between the two shapes: "Deer" anywhere in it, with that capital, gives
    // branched antlers, and any other name gives the curl. Renaming an animal can therefore change
    // its picture.
    if (a.horns) {
        // Curled horns or antlers.
        if (a.name.find("Deer") != std::string::npos) {
            const Pt base{headX - 1, headY - headR};
            fillCapsule(img, base, {base.x - 4, base.y - 12}, 1.2, 0.8, limb(a.detail, seed + 9));
            fillCapsule(img, {base.x - 2, base.y - 6}, {base.x + 4, base.y - 11}, 1.0, 0.7,
                        limb(a.detail, seed + 9));
            fillCapsule(img, {base.x - 3.5, base.y - 10}, {base.x - 9, base.y - 14}, 1.0, 0.7,
                        limb(a.detail, seed + 9));
        } else {
            // Eight overlapping discs form the horn. The angle goes from -108 to -306 degrees,
            // that is from above the head backwards, down and then forwards again, while the
            // distance grows from 3 to 6.5 and the disc radius shrinks from 2.2 to 1.2. Dividing
            // by 7 lets t reach exactly 1 at the last disc.
            for (int k = 0; k < 8; ++k) {
                const double t = k / 7.0;
                const double ang = -PI * 0.6 - t * PI * 1.1;
                const double r = 3.0 + t * 3.5;
                fillEllipse(img,
                            {headX - 3 + std::cos(ang) * r, headY - headR + 1 + std::sin(ang) * r,
                             2.2 - t, 2.2 - t},
                            lit(a.detail, seed + 10, 0.2));
            }
        }
    }
}

// Draws a sitting animal whose ears and tail depend on its name: "Hare" or "rabbit", matched with
// exactly that case, gives long ears, and "Beaver" adds a flat tail. A name with none of them gets
// small round ears and no tail.
void paintRodent(RasterImage& img, const AnimalSpec& a, int pose, uint32_t seed) {
    const double ground = 62.0;
    const bool hare =
        a.name.find("Hare") != std::string::npos || a.name.find("rabbit") != std::string::npos;
    const bool beaver = a.name.find("Beaver") != std::string::npos;
    const double upright = pose == 1 ? 1.0 : 0.4;
    // Sitting up makes the body taller and narrower: the half sizes are 16 by 12 in pose 1 and
    // 13.6 by 13.8 otherwise. Because bodyY is derived from bodyRy, the lower edge stays at 63
    // before the slight tilt, whatever the pose.
    const double bodyRy = 12.0 + 4.0 * upright, bodyRx = 15.0 - 3.0 * upright;
    const double bodyX = 28.0, bodyY = ground - bodyRy + 1;
    if (beaver)
        fillEllipse(img, {bodyX - bodyRx - 4, ground - 3, 9.0, 3.0, -0.2}, lit(a.detail, seed + 1));
    fillEllipse(img, {bodyX, bodyY, bodyRx, bodyRy, 0.2 * upright}, lit(a.coat, seed + 2));
    fillEllipse(img, {bodyX + 4, bodyY + 4, bodyRx * 0.55, bodyRy * 0.6},
                lit(a.belly, seed + 3, 0.2));
    fillEllipse(img, {bodyX + 6, ground - 2, 7.0, 2.5}, lit(a.coat, seed + 4)); // foot
    const double headX = bodyX + bodyRx * 0.6 + 4, headY = bodyY - bodyRy * 0.8;
    // The ears go down before the head, whose ellipse then covers their lower ends. The second
    // long ear is a little darker so that the two can be told apart where they overlap.
    if (hare) {
        fillEllipse(img, {headX - 3, headY - 11, 2.6, 8.5, -0.25}, lit(a.coat, seed + 5));
        fillEllipse(img, {headX - 0.5, headY - 11, 2.6, 8.5, 0.15},
                    lit(shade(a.coat, 0.92), seed + 5));
    } else {
        fillEllipse(img, {headX - 2, headY - 6, 2.5, 2.5}, lit(shade(a.coat, 0.85), seed + 5));
    }
    fillEllipse(img, {headX, headY, 7.0, 6.0}, lit(a.coat, seed + 6));
    fillEllipse(img, {headX + 6, headY + 1.5, 1.4, 1.2}, flat(0x201818));
    eye(img, headX + 2, headY - 1.5, 1.3);
    if (pose == 1) // front paws held up
        fillCapsule(img, {bodyX + 8, bodyY - 2}, {bodyX + 12, bodyY + 4}, 2.2, 1.8,
                    limb(a.coat, seed + 7));
}

void paintLowCreature(RasterImage& img, const AnimalSpec& a, int pose, uint32_t seed) {
    const double ground = 62.0;
    // The frog is finished inside this branch and returns; any other creature sent here is drawn
    // as the lizard below.
    if (a.creature == Creature::Frog) {
        const double lift = pose == 2 ? 8.0 : 0.0;
        // Only the body end of each leg follows the lift, and the feet stay at ground - 1. In the
        // jump the front leg thus stretches from 7 to 15 pixels of height rather than leaving the
        // ground.
        fillCapsule(img, {18, ground - 3 - lift * 0.3}, {8, ground - 1}, 3.5, 2.5,
                    limb(a.coat, seed));
        fillEllipse(img, {30, ground - 12 - lift, 17, 11, -0.25}, lit(a.coat, seed + 1));
        fillEllipse(img, {32, ground - 7 - lift, 12, 5}, lit(a.belly, seed + 2, 0.2));
        fillCapsule(img, {40, ground - 8 - lift}, {44, ground - 1}, 2.6, 2.0,
                    limb(a.coat, seed + 3));
        eye(img, 40, ground - 22 - lift, 3.2);
        for (int k = 0; k < 5; ++k)
            fillEllipse(img, {20 + k * 4.0, ground - 17 - lift + (k % 2) * 3.0, 1.8, 1.5},
                        flat(shade(a.detail, 1.0)));
        return;
    }
    // A lizard on a stone, tail curled; the second pose raises the head.
    const double sway = pose == 2 ? 3.0 : -2.0;
    // The tail is 14 discs from x 6 to 26, each about 1.5 pixels after the last and wider than
    // that step, so they merge. The sine is zero at both ends, so the sway bends only the middle
    // and the thick end always meets the body, which starts at x 25.
    for (int k = 0; k < 14; ++k) {
        const double t = k / 13.0;
        fillEllipse(
            img, {6 + t * 20, ground - 3 - std::sin(t * PI) * sway, 2.5 + t * 2.0, 1.5 + t * 1.5},
            lit(a.coat, seed + 1));
    }
    fillEllipse(img, {36, ground - 6, 11, 4.5}, lit(a.coat, seed + 2));
    // k / 2 chooses the rear or front pair and k % 2 the foot behind or ahead of its hip, which
    // puts the feet at x 27, 33, 39 and 45.
    for (int k = 0; k < 4; ++k) // legs
        fillCapsule(img, {30 + (k / 2) * 12.0, ground - 5},
                    {27 + (k / 2) * 12.0 + (k % 2) * 6.0, ground - 1}, 1.6, 1.2,
                    limb(shade(a.coat, 0.8), seed + 3));
    const double hy = ground - (pose == 2 ? 12.0 : 7.0);
    fillEllipse(img, {50, hy, 6.0, 3.4, pose == 2 ? -0.4 : 0.0}, lit(a.coat, seed + 4));
    eye(img, 51, hy - 1, 1.1);
    for (int k = 0; k < 6; ++k)
        fillEllipse(img, {28 + k * 3.5, ground - 8.5, 1.2, 1.0}, flat(a.belly));
}

void paintWader(RasterImage& img, const AnimalSpec& a, int pose, uint32_t seed) {
    // "Road" in the name selects a short-legged running bird with a long raised tail and a crest;
    // other names give the tall heron shape. The runner's neck is the same in both poses, so only
    // its legs move.
    const bool runner = a.name.find("Road") != std::string::npos;
    const double ground = 62.0;
    const double legLen = runner ? 14.0 : 24.0;
    const double bodyY = ground - legLen - 6;
    const double step = pose == 2 ? 4.0 : 0.0;
    fillCapsule(img, {30, bodyY + 4}, {28 - step, ground - 1}, 1.2, 1.0, limb(a.detail, seed));
    fillCapsule(img, {32, bodyY + 4}, {34 + step, ground - 1}, 1.2, 1.0,
                limb(shade(a.detail, 0.8), seed));
    if (runner)
        fillCapsule(img, {22, bodyY}, {4, bodyY - 10}, 3.0, 2.0, limb(a.coat, seed + 1));
    else
        fillPolygon(img, {{18, bodyY - 2}, {10, bodyY + 4}, {22, bodyY + 3}},
                    flat(shade(a.coat, 0.8)));
    fillEllipse(img, {28, bodyY, 11, 7, runner ? -0.3 : -0.15}, lit(a.coat, seed + 2));
    fillEllipse(img, {30, bodyY + 3, 7, 3.5}, lit(a.belly, seed + 3, 0.2));
    // Neck: the heron stretches it in pose 1 and folds it in pose 2.
    const double neckTopX = runner ? 40.0 : (pose == 1 ? 44.0 : 40.0);
    // With legs of 24 the heron's body is at y 32, so the neck top is at 12 when stretched and at
    // 22 when folded. The head and beak are placed from this point and follow it.
    const double neckTopY = runner ? bodyY - 10 : (pose == 1 ? bodyY - 20 : bodyY - 10);
    fillCapsule(img, {35, bodyY - 3}, {neckTopX, neckTopY}, 3.0, 2.2, limb(a.belly, seed + 4));
    fillEllipse(img, {neckTopX + 1, neckTopY - 1, 4.5, 3.8}, lit(a.coat, seed + 5));
    fillPolygon(img,
                {{neckTopX + 4, neckTopY - 2},
                 {neckTopX + (runner ? 12 : 16), neckTopY + 0.5},
                 {neckTopX + 4, neckTopY + 1.5}},
                flat(runner ? 0x504840 : 0xD8B040));
    if (runner) // crest
        fillPolygon(img,
                    {{neckTopX - 2, neckTopY - 3},
                     {neckTopX - 3, neckTopY - 9},
                     {neckTopX + 2, neckTopY - 4}},
                    flat(shade(a.coat, 0.7)));
    eye(img, neckTopX + 2, neckTopY - 2, 1.0);
}

// Flying birds, seen from below and a little to the side, wings spread.
void paintFlyer(RasterImage& img, const AnimalSpec& a, int pose, uint32_t seed) {
    const bool soarer = a.creature == Creature::Soarer;
    const double cx = 32, cy = 34;
    // A negative lift raises the wing tips. A flapping bird swings them from y 20 to y 44, a
    // soaring one only from 32 to 38, which reads as gliding.
    const double lift = pose == 1 ? (soarer ? -2.0 : -14.0) : (soarer ? 4.0 : 10.0);
    const double span = soarer ? 30.0 : 22.0;
    // Mirrors every wing point by the sign of side. That also reverses the winding, which does no
    // harm because the polygon fill uses the even-odd rule.
    for (int side = -1; side <= 1; side += 2) {
        std::vector<Pt> wing = {{cx + side * 3.0, cy - 4},
                                {cx + side * span * 0.55, cy - 5 + lift * 0.5},
                                {cx + side * span, cy + lift},
                                {cx + side * span * 0.9, cy + 3 + lift},
                                {cx + side * span * 0.5, cy + 7 + lift * 0.4},
                                {cx + side * 3.0, cy + 6}};
        fillPolygon(img, wing, lit(a.coat, seed + 1, 0.2));
        if (soarer) // primary feathers spread at the tip
            for (int f = 0; f < 4; ++f)
                fillCapsule(img, {cx + side * span * 0.85, cy + lift + f * 1.5},
                            {cx + side * (span + 3), cy + lift + f * 2.5 + 1}, 1.2, 0.6,
                            limb(shade(a.coat, 0.8), seed + 2));
        // Light bar under the wing.
        fillPolygon(img,
                    {{cx + side * 6.0, cy + 1},
                     {cx + side * span * 0.6, cy + 1 + lift * 0.5},
                     {cx + side * span * 0.55, cy + 4 + lift * 0.45},
                     {cx + side * 6.0, cy + 4}},
                    lit(a.belly, seed + 3, 0.15));
    }
    // Painted after both wings to close the gap between their roots, which begin 3 pixels either
    // side of the centre line.
    fillEllipse(img, {cx, cy + 2, 5.5, 10}, lit(a.coat, seed + 4));
    fillPolygon(img, {{cx - 4, cy + 10}, {cx + 4, cy + 10}, {cx + 6, cy + 19}, {cx - 6, cy + 19}},
                lit(shade(a.coat, 0.9), seed + 5));
    fillEllipse(img, {cx, cy - 8, 4.5, 4.5}, lit(soarer ? a.belly : a.coat, seed + 6));
    fillPolygon(img, {{cx - 1.5, cy - 6}, {cx + 1.5, cy - 6}, {cx, cy - 1}}, flat(a.detail));
    eye(img, cx - 2, cy - 9, 1.0);
    eye(img, cx + 2, cy - 9, 1.0);
}

// --- decorations -------------------------------------------------------------------------

void paintConifer(RasterImage& img, const DecorSpec& d, uint32_t seed, bool snow) {
    const double w = img.width, h = img.height;
    // The accent is the trunk colour for ordinary trees but the snow colour for white ones. An
    // exact match with that one pale value swaps in brown, so changing the snow colour in a spec
    // without changing it here would give a white trunk.
    fillCapsule(img, {w / 2, h - 1}, {w / 2, h * 0.6}, 3.0, 2.0,
                limb(d.accent == 0xF4F8FC ? 0x4A3424 : d.accent, seed));
    const int tiers = 5;
    for (int t = 0; t < tiers; ++t) {
        // Each tier starts above the lower edge of the one before: the second begins at 0.19 of
        // the height and the first ends at 0.30. Lower tiers are painted later and overlap the
        // upper ones, and the last is 0.92 of the image wide.
        const double top = h * (0.04 + 0.15 * t), bottom = h * (0.3 + 0.14 * t);
        const double half = w * (0.16 + 0.075 * t);
        Stream st(seed + static_cast<uint32_t>(t));
        std::vector<Pt> tri = {{w / 2, top},
                               {w / 2 + half, bottom},
                               {w / 2 + half * 0.3, bottom - 3},
                               {w / 2 - half * 0.4, bottom - 2},
                               {w / 2 - half, bottom}};
        const uint32_t green = d.main;
        // Polygon fills supply no local coordinates, so the shading is worked out from x and y:
        // side is -1 at the left corner and 1 at the right, which makes the left brighter.
        // Capturing by reference is fine here because the callback is used only during this call.
        fillPolygon(img, tri, [&](int x, int y, double, double) {
            const double side = (x - w / 2) / half;
            const double grain = (hash3(x, y, seed + 7) & 0xFF) / 255.0;
            double k =
                1.0 - 0.35 * side + 0.25 * (grain - 0.5) - 0.15 * ((y - top) / (bottom - top));
            uint32_t c = shade(green, std::clamp(k, 0.4, 1.3));
            // Snow covers the upper part of every tier. The grain moves its limit between 0.45 and
            // 0.75 of the tier's height from pixel to pixel, giving a ragged edge.
            if (snow && (y - top) / (bottom - top) < 0.45 + 0.3 * grain)
                c = mixColor(c, d.accent, 0.85);
            return notKey(c);
        });
        (void)st;
    }
}

void paintBroadleaf(RasterImage& img, const DecorSpec& d, uint32_t seed) {
    const double w = img.width, h = img.height;
    fillCapsule(img, {w / 2, h - 1}, {w / 2 - 2, h * 0.35}, 3.2, 2.2,
                [&](int x, int y, double, double r) {
                    // Birch bark: white with dark dashes.
                    const bool dash = (hash3(x / 3, y / 2, seed) & 7) == 0;
                    return notKey(dash ? 0x303030 : shade(d.accent, 1.0 - 0.3 * r));
                });
    fillCapsule(img, {w / 2 - 1, h * 0.55}, {w / 2 + 12, h * 0.4}, 1.3, 0.8,
                limb(d.accent, seed + 1));
    // Each clump takes four draws in a fixed order: x, y, radius and brightness. Adding, removing
    // or swapping a draw shifts the stream and changes every clump after it.
    Stream st(seed + 2);
    for (int k = 0; k < 16; ++k) {
        const double cx = w / 2 + st.range(-w * 0.3, w * 0.3), cy = h * st.range(0.08, 0.5);
        const double r = st.range(7, 11);
        fillEllipse(img, {cx, cy, r, r * 0.9},
                    lit(shade(d.main, st.range(0.8, 1.15)), seed + 3 + k, 0.4));
    }
}

void paintBush(RasterImage& img, const DecorSpec& d, uint32_t seed) {
    const double w = img.width, h = img.height;
    Stream st(seed);
    for (int k = 0; k < 14; ++k) {
        const double cx = w / 2 + st.range(-w * 0.32, w * 0.32);
        const double cy = h * st.range(0.45, 0.8);
        const double r = st.range(8, 12);
        // k is captured by value for the grain seed and the colour choice; clumps 0, 3, 6, 9 and
        // 12 take the accent colour.
        fillEllipse(img, {cx, cy, r, r * 0.85}, [&, k](int x, int y, double lx, double ly) {
            const double grain = (hash3(x, y, seed + static_cast<uint32_t>(k)) & 0xFF) / 255.0;
            uint32_t c = shade(k % 3 == 0 ? d.accent : d.main,
                               1.05 - 0.3 * ly - 0.1 * lx + 0.3 * (grain - 0.5));
            // This exact accent value marks a snowy bush. Only pixels above ly -0.3 in each clump
            // are whitened, so snow lies on every clump and not just on the top of the bush.
            if (d.accent == 0xF0F4F8 && ly < -0.3) // snow on top
                c = mixColor(c, d.accent, 0.8);
            return notKey(c);
        });
    }
}

void paintRock(RasterImage& img, const DecorSpec& d, uint32_t seed) {
    const double w = img.width, h = img.height;
    Stream st(seed);
    std::vector<Pt> poly;
    const int corners = 9;
    for (int k = 0; k < corners; ++k) {
        // The angles run from PI to 2 PI, where the sine is not positive, so the points go from
        // the left foot over the top to the right foot. The edge that closes the polygon is then
        // the flat base at h - 2.
        const double a = PI + PI * k / (corners - 1);
        const double r = st.range(0.8, 1.0);
        poly.push_back({w / 2 + std::cos(a) * w * 0.46 * r, h - 2 + std::sin(a) * h * 0.8 * r});
    }
    fillPolygon(img, poly, [&](int x, int y, double, double) {
        const double fx = (x - w / 2) / (w / 2), fy = (h - y) / h;
        // Scaling by 0.15 spreads one noise cell over nearly 7 pixels, so this gives soft patches
        // instead of single-pixel grain. The same value drives the tone and the accent, so the
        // moss or snow settles on the lighter patches.
        const double grain = fbm(x * 0.15, y * 0.15, seed + 1, 3);
        double k = 0.75 + 0.4 * fy - 0.25 * fx + 0.5 * (grain - 0.5);
        uint32_t c = shade(d.main, std::clamp(k, 0.35, 1.35));
        // Moss, lichen or snow on the upper face.
        if (fy > 0.55 && grain > 0.45)
            c = mixColor(c, d.accent, 0.6);
        return notKey(c);
    });
}

// A shelf of rock jutting from the bank: a lit top face, the front face in the rock's colour
// with cracks, and a shadowed underside, so the long walls of a river break into ledges.
void paintLedge(RasterImage& img, const DecorSpec& d, uint32_t seed) {
    const double w = img.width, h = img.height;
    Stream st(seed);
    std::vector<Pt> poly;
    const int corners = 12;
    // Along the top from left to right, then back along the underside.
    for (int k = 0; k <= corners; ++k) {
        const double fx = static_cast<double>(k) / corners;
        poly.push_back({w * (0.02 + 0.96 * fx), h * (0.2 + st.range(-0.06, 0.06))});
    }
    // The underside runs from right to left so that the outline forms one ring; in the other
    // direction its edges would cross and the even-odd rule would leave holes. The top stays
    // within 0.14 to 0.26 of the height and the underside starts at 0.70, so the random offsets
    // cannot make them meet.
    for (int k = corners; k >= 0; --k) {
        const double fx = static_cast<double>(k) / corners;
        const double sag = 0.75 + 0.2 * std::sin(fx * PI) + st.range(-0.05, 0.05);
        poly.push_back({w * (0.04 + 0.92 * fx), h * std::min(sag, 0.99)});
    }
    fillPolygon(img, poly, [&](int x, int y, double, double) {
        const double fy = y / h, fx = x / w;
        const double grain = fbm(x * 0.06, y * 0.1, seed + 1, 3);
        // Top face, front face, underside.
        double k = fy < 0.32 ? 1.3 : (fy < 0.62 ? 0.95 : 0.62 - 0.2 * (fy - 0.62));
        k += 0.3 * (grain - 0.5) - 0.1 * std::fabs(fx - 0.5);
        uint32_t c = shade(d.main, std::clamp(k, 0.3, 1.45));
        if (fy < 0.3 && grain > 0.55)
            c = mixColor(c, d.accent, 0.55); // dust, moss or snow on the shelf
        // Joints: a few upright cracks through the front face, two or three pixels wide.
        const double joint = std::fabs(std::sin((fx * 5.0 + 0.3 * grain) * PI));
        if (fy > 0.32 && fy < 0.7 && joint < 0.06)
            c = shade(c, 0.7);
        return notKey(c);
    });
}

void paintCactus(RasterImage& img, const DecorSpec& d, uint32_t seed) {
    const double w = img.width, h = img.height;
    auto skin = [&](int x, int y, double, double r) {
        // Every fourth image column is darker. The ribs follow the image and not the limb, so they
        // stay upright on the sideways parts of the arms too.
        const bool rib = ((x + 64) % 4) == 0;
        return notKey(shade(d.main, (rib ? 0.8 : 1.05) - 0.4 * r +
                                        0.1 * ((hash3(x, y, seed) & 0xFF) / 255.0)));
    };
    fillCapsule(img, {w / 2, h - 1}, {w / 2, h * 0.1}, 7.0, 6.0, skin);
    // Each arm is a sideways piece and an upright one that share an end point, and the round ends
    // form the elbow. The offsets are in pixels while the heights scale with the image: this arm
    // reaches 22 pixels left of the middle, so an image less than 44 wide would cut it off.
    fillCapsule(img, {w / 2 - 6, h * 0.55}, {w / 2 - 18, h * 0.55}, 4.0, 4.0, skin);
    fillCapsule(img, {w / 2 - 18, h * 0.55}, {w / 2 - 18, h * 0.3}, 4.0, 3.5, skin);
    fillCapsule(img, {w / 2 + 6, h * 0.45}, {w / 2 + 16, h * 0.45}, 4.0, 4.0, skin);
    fillCapsule(img, {w / 2 + 16, h * 0.45}, {w / 2 + 16, h * 0.24}, 4.0, 3.5, skin);
    fillEllipse(img, {w / 2, h * 0.08, 3, 2.5}, flat(d.accent)); // flower
}

void paintReeds(RasterImage& img, const DecorSpec& d, uint32_t seed) {
    const double w = img.width, h = img.height;
    Stream st(seed);
    for (int k = 0; k < 14; ++k) {
        const double x = w / 2 + st.range(-w * 0.35, w * 0.35);
        const double top = h * st.range(0.05, 0.45);
        const double lean = st.range(-6, 6);
        fillCapsule(img, {x, h - 1}, {x + lean, top}, 1.4, 0.6,
                    limb(shade(d.main, st.range(0.8, 1.2)), seed + k));
        // Five of the 14 stems, each third one from the first, carry a thick head just below the
        // tip. It is placed at 0.9 to 0.95 of the lean so that it follows the slant of its stem.
        if (k % 3 == 0)
            fillCapsule(img, {x + lean * 0.9, top + 6}, {x + lean * 0.95, top + 16}, 2.4, 2.4,
                        limb(d.accent, seed + 20 + k));
    }
}

void paintIceBlock(RasterImage& img, const DecorSpec& d, uint32_t seed) {
    const double w = img.width, h = img.height;
    std::vector<Pt> poly = {{w * 0.08, h - 1},    {w * 0.14, h * 0.35}, {w * 0.42, h * 0.1},
                            {w * 0.78, h * 0.22}, {w * 0.94, h * 0.6},  {w * 0.9, h - 1}};
    fillPolygon(img, poly, [&](int x, int y, double, double) {
        const double fx = x / w, fy = y / h;
        // Facets: the face a pixel lies on decides its tone.
        const double facet = fx + 0.6 * fy < 0.75 ? 1.15 : (fx - 0.3 * fy > 0.45 ? 0.8 : 0.95);
        const double grain = fbm(x * 0.2, y * 0.05, seed, 3);
        uint32_t c = shade(mixColor(d.main, d.accent, grain), facet);
        // Draws the ridge along the first of those dividing lines, about 0.024 of the image width
        // across. The 0.6 and 0.75 must match the facet test, or the ridge leaves the border
        // between the faces.
        if (std::fabs(fx + 0.6 * fy - 0.75) < 0.012)
            c = d.accent;
        return notKey(c);
    });
    fillPolygon(img, {{w * 0.08, h - 1}, {w * 0.9, h - 1}, {w * 0.9, h - 6}, {w * 0.1, h - 8}},
                flat(0xF4F8FC)); // snow drift at the foot
}

void paintDeadTree(RasterImage& img, const DecorSpec& d, uint32_t seed) {
    const double w = img.width, h = img.height;
    // One callback serves all the branches. Its grain depends on the pixel position, so the bark
    // runs on unbroken where they overlap.
    auto bark = limb(d.main, seed);
    fillCapsule(img, {w / 2, h - 1}, {w / 2 + 2, h * 0.25}, 4.0, 1.8, bark);
    fillCapsule(img, {w / 2 + 1, h * 0.55}, {w / 2 - 16, h * 0.3}, 2.2, 1.0, bark);
    fillCapsule(img, {w / 2 - 10, h * 0.38}, {w / 2 - 20, h * 0.36}, 1.2, 0.8, bark);
    fillCapsule(img, {w / 2 + 2, h * 0.45}, {w / 2 + 18, h * 0.22}, 2.0, 1.0, bark);
    fillCapsule(img, {w / 2 + 12, h * 0.3}, {w / 2 + 20, h * 0.3}, 1.1, 0.8, bark);
    fillCapsule(img, {w / 2 + 2, h * 0.25}, {w / 2 - 4, h * 0.08}, 1.6, 0.8, bark);
    fillEllipse(img, {w / 2, h - 3, 10, 3}, lit(d.accent, seed + 1));
}

// A dark rim one pixel wide around the animal: it keeps the outline readable in the race
// against snow and rock and on the menu's plates, whatever the coat's colour.
void outline(RasterImage& img) {
    // The test reads this untouched copy while the rim is written to img. Reading img itself would
    // count fresh rim pixels as part of the animal, and the rim would spread to the right and
    // downwards.
    const RasterImage shape = img;
    const uint32_t rim = 0x141414;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            if (shape.at(x, y) != 0)
                continue;
            bool edge = false;
            for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                const int nx = x + dx, ny = y + dy;
                // Only the four direct neighbours count, and those outside the image are skipped,
                // so a shape that touches the border gets no rim on that side.
                edge = edge || (nx >= 0 && ny >= 0 && nx < img.width && ny < img.height &&
                                shape.at(nx, ny) != 0);
            }
            if (edge)
                img.at(x, y) = rim;
        }
}

} // namespace

RasterImage paintAnimal(const AnimalSpec& animal, int pose, uint32_t seed) {
    // The size is fixed because the animal painters use absolute coordinates, such as a ground
    // line at y 62. Another size would need changes in all of them.
    RasterImage img(64, 64, 0x000000);
    switch (animal.creature) {
    case Creature::Hoofed:
    case Creature::Canine:
    case Creature::Bear:
        paintQuadruped(img, animal, pose, seed);
        break;
    case Creature::Rodent:
        paintRodent(img, animal, pose, seed);
        break;
    case Creature::Lizard:
    case Creature::Frog:
        paintLowCreature(img, animal, pose, seed);
        break;
    case Creature::Wader:
        paintWader(img, animal, pose, seed);
        break;
    case Creature::Soarer:
    case Creature::Flapper:
        paintFlyer(img, animal, pose, seed);
        break;
    }
    // Has to come after the painter, since it finds the animal by looking for pixels that are not
    // black.
    outline(img);
    return img;
}

RasterImage paintDecor(const DecorSpec& decor, uint32_t seed) {
    // The spec sets the size, and the painters place their shapes mostly by fractions of it. Many
    // radii are plain pixel counts, though, so a larger image gives relatively thinner trunks and
    // stems. Decorations get no rim.
    RasterImage img(decor.pixelsWide, decor.pixelsHigh, 0x000000);
    switch (decor.prop) {
    case Prop::Conifer:
        paintConifer(img, decor, seed, false);
        break;
    case Prop::SnowPine:
        paintConifer(img, decor, seed, true);
        break;
    case Prop::Broadleaf:
        paintBroadleaf(img, decor, seed);
        break;
    case Prop::Bush:
        paintBush(img, decor, seed);
        break;
    case Prop::Rock:
        paintRock(img, decor, seed);
        break;
    case Prop::Cactus:
        paintCactus(img, decor, seed);
        break;
    case Prop::Reeds:
        paintReeds(img, decor, seed);
        break;
    case Prop::IceBlock:
        paintIceBlock(img, decor, seed);
        break;
    case Prop::DeadTree:
        paintDeadTree(img, decor, seed);
        break;
    case Prop::Ledge:
        paintLedge(img, decor, seed);
        break;
    }
    return img;
}

} // namespace qn::course
