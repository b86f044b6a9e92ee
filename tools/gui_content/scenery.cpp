/*
 * Paints the pieces of the river scenes: sky, ridges, ground, trees, water, figures, logo and
 * panels. Callers layer them from back to front, as each piece draws over what is already on the
 * surface. Outlined shapes go straight through Cairo paths, while ground and water are computed
 * pixel by pixel from noise and then drawn as images. Random detail comes from the caller's seed,
 * so equal arguments repeat the same scene. Several painters leave their colour, line width or cap
 * set on the context, so callers should set their own before drawing.
 */
#include "tools/gui_content/scenery.h"

#include "tools/gui_content/noise.h"

#include <algorithm>
#include <cmath>

namespace qn::gui {

// The gradient ends at the horizon but the rectangle goes one unit further, where the last colour
// continues, so no gap opens under the horizon. With a horizon at 250, the middle colour falls at
// y 137.5.
void paintSky(cairo_t* cr, double w, double horizonY, uint32_t top, uint32_t middle,
              uint32_t horizon) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, horizonY);
    addStop(p, 0, top);
    addStop(p, 0.55, middle);
    addStop(p, 1, horizon);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, w, horizonY + 1);
    cairo_fill(cr);
    // The context holds its own reference to the source pattern, so this releases just the local
    // one. The other gradients here follow the same order.
    cairo_pattern_destroy(p);
}

// Fills from a noisy skyline down to h, so nearer layers have to cover its lower part. The noise
// is read along a single row, one point per unit of x, and a larger detail value gives more peaks.
void paintRidge(cairo_t* cr, double w, double h, double baseY, double amplitude, double detail,
                uint32_t colour, uint32_t seed, double alpha) {
    cairo_move_to(cr, 0, h);
    for (double x = 0; x <= w; x += 1) {
        double n = fbm(x * detail, 0.5, seed, 5);
        // The power flattens low ground and keeps the peaks sharp. With amplitude 40 and noise
        // 0.5, the point rises 40 * 0.379 * 1.6, about 24 units above baseY. The noise must not be
        // negative, or the power has no real result.
        double y = baseY - amplitude * std::pow(n, 1.4) * 1.6;
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    setColour(cr, colour, alpha);
    cairo_fill(cr);
}

void paintGround(Painter& p, double topY, uint32_t far, uint32_t near, uint32_t seed) {
    const int w = p.width(), h = p.height();
    // The fractional top is cut to a whole row and held at 0 or more. When it lies at or below the
    // bottom edge the function returns, so the image has at least one row.
    const int top = std::max(0, static_cast<int>(topY));
    if (top >= h)
        return;
    RasterImage ground(w, h - top);
    for (int y = top; y < h; ++y) {
        // Perspective: the noise is stretched sideways and finer toward the horizon.
        const double t = static_cast<double>(y - top) / std::max(1, h - top);
        // The scale falls from 0.1 at the top row to almost 0.02 at the bottom, which makes the
        // near texture coarser.
        const double scale = 0.02 + 0.08 * (1 - t);
        for (int x = 0; x < w; ++x) {
            double n = fbm(x * scale * 0.6, y * scale * 2.2, seed, 4);
            double patch = fbm(x * 0.015, y * 0.04, seed + 3, 2);
            // The power brings the near colour in early: halfway down it already has about 62
            // percent. The next two steps darken by up to 35 percent and lighten by up to 8
            // percent, for noise within 0 to 1.
            uint32_t c = mixColour(far, near, std::pow(t, 0.7));
            c = mixColour(c, 0x000000, 0.35 * (1 - n));
            c = mixColour(c, 0xFFFFFF, 0.08 * patch);
            // The image starts at the ground's top row, so the surface row is shifted by top.
            ground.at(x, y - top) = c;
        }
    }
    cairo_t* cr = p.cr();
    cairo_save(cr);
    // Alpha rises from 0 to 1 over the first ten rows, which blends the ground into what lies
    // behind it.
    cairo_pattern_t* fade = cairo_pattern_create_linear(0, top, 0, top + 10);
    addStop(fade, 0, 0x000000, 0.0);
    addStop(fade, 1, 0x000000, 1.0);
    // The image is drawn into a temporary group, which then becomes the source and is painted
    // through the fade. Drawing it directly would leave a hard upper edge.
    cairo_push_group(cr);
    p.drawImage(ground, 0, top, w, h - top);
    cairo_pop_group_to_source(cr);
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
    cairo_restore(cr);
}

// Plants trees from left to right until x1. The step is a share of the tree's width, so height
// must be above zero or x would not advance. Adding, removing or reordering random calls changes
// the trees that follow.
void paintPines(cairo_t* cr, double x0, double x1, double baseY, double height, uint32_t colour,
                uint32_t seed) {
    Lcg rng(seed);
    setColour(cr, colour);
    for (double x = x0; x < x1;) {
        double th = height * rng.range(0.6, 1.15);
        double tw = th * rng.range(0.28, 0.36);
        double by = baseY + rng.range(-1.5, 1.5);
        // Three triangles overlap from the tip down. Measured above the base, they span 1.0 to
        // 0.45, 0.78 to 0.23 and 0.56 to 0.01 of the tree height, with widths of 0.5, 0.75 and 1.0
        // of tw. They run in the same direction as the trunk, so one fill covers the overlaps
        // without holes.
        for (int tier = 0; tier < 3; ++tier) {
            double top = by - th + tier * th * 0.22;
            double bottom = by - th * (0.45 - tier * 0.22);
            double half = tw * (0.5 + tier * 0.25) * 0.5;
            cairo_move_to(cr, x, top);
            cairo_line_to(cr, x + half, bottom);
            cairo_line_to(cr, x - half, bottom);
            cairo_close_path(cr);
        }
        cairo_rectangle(cr, x - th * 0.03, by - th * 0.25, th * 0.06, th * 0.25);
        cairo_fill(cr);
        x += tw * rng.range(0.45, 0.9);
    }
}

void paintRiver(cairo_t* cr, double w, double h, double horizonY, double nearWidth, uint32_t deep,
                uint32_t shine, uint32_t seed) {
    // The river winds: its centre swings more toward the viewer, its width grows with the
    // square of the distance down the picture (a cheap perspective).
    const double swing = (hash2(1, 2, seed) & 1) ? 1.0 : -1.0;
    // Here t is 0 at the horizon and 1 at the bottom edge. The swing limit grows from 5 to 25
    // percent of the width, and one bit of the seed's hash decides which way the first bend goes.
    auto centre = [&](double t) {
        return w * 0.5 + swing * std::sin(t * 4.4 + 0.9) * w * (0.05 + 0.2 * t);
    };
    // The width starts at 3 units. With nearWidth 340, the half width is 44 at t = 0.5 and 171.5
    // at the bottom.
    auto half = [&](double t) { return 1.5 + nearWidth * 0.5 * t * t; };
    // Traces the left bank down and the right bank back up as one closed shape. The extra margin
    // is multiplied by t, so the wet bank is nothing at the horizon and 6 units wide at the
    // bottom.
    auto outline = [&](double grow) {
        cairo_new_path(cr);
        const int steps = 96;
        for (int i = 0; i <= steps; ++i) {
            double t = static_cast<double>(i) / steps;
            double y = horizonY + (h - horizonY) * t;
            double x = centre(t) - half(t) - grow * t;
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        for (int i = steps; i >= 0; --i) {
            double t = static_cast<double>(i) / steps;
            double y = horizonY + (h - horizonY) * t;
            cairo_line_to(cr, centre(t) + half(t) + grow * t, y);
        }
        cairo_close_path(cr);
    };
    // A darker wet bank just outside the water.
    outline(6);
    setColour(cr, 0x000000, 0.35);
    cairo_fill(cr);
    outline(0);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, horizonY, 0, h);
    addStop(p, 0, shine);
    addStop(p, 0.3, mixColour(shine, deep, 0.5));
    addStop(p, 1, deep);
    cairo_set_source(cr, p);
    // The path is kept because the clip below uses it. The streak and ripples then stay inside the
    // water, even where a ripple reaches past the bank.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_clip(cr);
    // The sky's reflection: a soft bright streak down the middle of the water.
    for (int i = 0; i < 24; ++i) {
        // The streak is cut into 24 bands so that its alpha can fall from 0.18 to almost nothing.
        // Each band starts where the previous one ended and covers 35 percent of the river's
        // width.
        double t0 = i / 24.0, t1 = (i + 1) / 24.0;
        double y0 = horizonY + (h - horizonY) * t0, y1 = horizonY + (h - horizonY) * t1;
        double c0 = centre(t0), c1 = centre(t1);
        double s0 = half(t0) * 0.35, s1 = half(t1) * 0.35;
        cairo_move_to(cr, c0 - s0, y0);
        cairo_line_to(cr, c0 + s0, y0);
        cairo_line_to(cr, c1 + s1, y1);
        cairo_line_to(cr, c1 - s1, y1);
        cairo_close_path(cr);
        setColour(cr, shine, 0.18 * (1 - t0));
        cairo_fill(cr);
    }
    // Ripples: thin wavy strokes, longer and fainter toward the viewer.
    Lcg rng(seed);
    for (int i = 0; i < 150; ++i) {
        // The power moves ripples toward the viewer: a random 0.5 becomes about 0.62.
        double t = std::pow(rng.uniform(), 0.7);
        double y = horizonY + (h - horizonY) * t;
        double cx = centre(t) + rng.range(-0.9, 0.9) * half(t);
        double len = 3 + 22 * t * rng.range(0.5, 1.0);
        setColour(cr, shine, (0.10 + 0.25 * rng.uniform()) * (1.1 - t * 0.6));
        cairo_set_line_width(cr, 0.5 + 0.9 * t);
        cairo_move_to(cr, cx - len / 2, y);
        // The two control points lie on opposite sides of the line, so the stroke bends up first
        // and then down.
        cairo_curve_to(cr, cx - len / 6, y - 1.2 * t - 0.4, cx + len / 6, y + 1.2 * t + 0.4,
                       cx + len / 2, y);
        cairo_stroke(cr);
    }
    // Ends the clip before the foam is drawn; otherwise the outer half of the foam lines would be
    // cut off.
    cairo_restore(cr);
    // Foam along both banks.
    for (int side = -1; side <= 1; side += 2) {
        cairo_new_path(cr);
        // Uses the same number of steps as the outline, so the foam follows the water's edge
        // exactly.
        const int steps = 96;
        for (int i = 0; i <= steps; ++i) {
            double t = static_cast<double>(i) / steps;
            double y = horizonY + (h - horizonY) * t;
            double x = centre(t) + side * half(t);
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        setColour(cr, 0xFFFFFF, 0.35);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
    }
}

// Returns an image that is lighter at the top and deeper toward the bottom, with swell and caustic
// lines mixed in. A caustics value of 0 leaves the lines out.
RasterImage waterField(int w, int h, uint32_t seed, uint32_t deep, uint32_t light,
                       double caustics) {
    RasterImage out(w, h);
    for (int y = 0; y < h; ++y) {
        const double depth = static_cast<double>(y) / h;
        for (int x = 0; x < w; ++x) {
            // Warped noise gives the slow swell; a ridged second layer the caustic lines.
            double warp = fbm(x * 0.02, y * 0.02, seed, 3);
            // Adding the warp to x bends the swell, so it does not run in straight bands. The seed
            // offsets keep the noise layers different from one another.
            double swell = fbm(x * 0.012 + warp * 1.5, y * 0.03, seed + 11, 4);
            // This peaks at 1 where the noise crosses 0.5 and falls off on both sides. The eighth
            // power thins the peak to a line: 0.9 becomes 0.43, but 0.7 just 0.06.
            double r =
                1.0 - std::fabs(2.0 * fbm(x * 0.05 + warp * 2.0, y * 0.07, seed + 23, 3) - 1.0);
            double line = std::pow(r, 8.0) * caustics;
            double t = 0.55 * (1.0 - depth) + 0.35 * swell + line;
            // The clamp matters where bright lines meet the light top: with caustics 0.35 the sum
            // can reach 1.25.
            out.at(x, y) = mixColour(deep, light, std::clamp(t, 0.0, 1.0));
        }
    }
    return out;
}

// Draws a kayaker facing right, with (x, y) at the middle of the hull. The coordinates below are
// in local units, with negative y upward, and s scales line widths as well. A silhouette uses flat
// colours: hull for the boat and body for everything else.
void paintKayaker(cairo_t* cr, double x, double y, double s, uint32_t hull, uint32_t body,
                  double paddleAngle, bool silhouette) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    // Hull: a long pointed shape with a deck line.
    cairo_move_to(cr, -30, 0);
    cairo_curve_to(cr, -18, -5, 18, -5, 32, -1);
    cairo_curve_to(cr, 18, 5, -18, 5, -30, 0);
    cairo_close_path(cr);
    if (silhouette) {
        setColour(cr, hull);
        cairo_fill(cr);
    } else {
        // The gradient spans the local height of the hull, so it scales along with the boat.
        cairo_pattern_t* p = cairo_pattern_create_linear(0, -5, 0, 5);
        addStop(p, 0, mixColour(hull, 0xFFFFFF, 0.45));
        addStop(p, 0.5, hull);
        addStop(p, 1, mixColour(hull, 0x000000, 0.5));
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        setColour(cr, 0xFFFFFF, 0.6);
        cairo_set_line_width(cr, 0.6);
        cairo_move_to(cr, -24, -1.5);
        cairo_curve_to(cr, -10, -3.6, 12, -3.6, 28, -1.2);
        cairo_stroke(cr);
    }
    // Paddler: torso leaning forward, head, arms on the paddle shaft.
    const uint32_t skin = silhouette ? body : 0xE0A878;
    setColour(cr, body);
    cairo_move_to(cr, -6, -3);
    cairo_curve_to(cr, -6, -10, -3, -15, 1, -16);
    cairo_line_to(cr, 4, -15);
    cairo_curve_to(cr, 4, -10, 3, -6, 3, -3);
    cairo_close_path(cr);
    cairo_fill(cr);
    setColour(cr, silhouette ? body : 0xD8402A); // helmet
    cairo_arc(cr, 2.5, -19.5, 3.4, 0, 2 * M_PI);
    cairo_fill(cr);
    setColour(cr, skin);
    // A partial circle, closed by a straight chord when filled. It sits right of and below the
    // helmet's centre and is drawn after it, so the face shows at the front.
    cairo_arc(cr, 3.2, -18.4, 2.4, -0.5, 2.2);
    cairo_fill(cr);
    // Paddle: a shaft through the hands with two blades.
    const double c = std::cos(paddleAngle), sn = std::sin(paddleAngle);
    const double len = 17;
    setColour(cr, silhouette ? body : 0x2A2A2A);
    cairo_set_line_width(cr, 1.3);
    cairo_move_to(cr, 2 - c * len, -11 - sn * len);
    cairo_line_to(cr, 2 + c * len, -11 + sn * len);
    cairo_stroke(cr);
    setColour(cr, silhouette ? body : 0xF2C230);
    for (int end = -1; end <= 1; end += 2) {
        double bx = 2 + end * c * len, by = -11 + end * sn * len;
        cairo_save(cr);
        cairo_translate(cr, bx, by);
        cairo_rotate(cr, paddleAngle);
        // The rotation comes before the scale, so the ellipse's long axis lies along the shaft.
        cairo_scale(cr, 4.2, 1.6);
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    // Arms from the shoulder to the shaft.
    setColour(cr, body);
    cairo_set_line_width(cr, 2.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 1.5, -13);
    // The hands are 6 units from the shaft's middle along the same angle, so they stay on the
    // paddle however it is turned.
    cairo_line_to(cr, 2 - c * 6, -11 - sn * 6);
    cairo_move_to(cr, 1.5, -13);
    cairo_line_to(cr, 2 + c * 6, -11 + sn * 6);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Draws a shadow, a gradient body and two outlines. Alpha affects the shadow and the body, while
// the outlines keep fixed strengths.
void paintPanel(cairo_t* cr, double x, double y, double w, double h, double alpha) {
    roundedRect(cr, x + 1.5, y + 2.5, w, h, 7);
    setColour(cr, 0x000000, alpha * 0.5);
    cairo_fill(cr);
    roundedRect(cr, x, y, w, h, 7);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    addStop(p, 0, 0x1A4A66, alpha);
    addStop(p, 1, 0x06141F, alpha + 0.15);
    cairo_set_source(cr, p);
    // Keeps the body's path so that the border stroke follows the same edge.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, colours::AQUA, 0.55);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    roundedRect(cr, x + 2, y + 2, w - 4, h - 4, 5);
    setColour(cr, 0xFFFFFF, 0.08);
    cairo_stroke(cr);
}

// Outline, shadow and swoosh are fractions of px, so the logo keeps its proportions: at px 50 the
// outline is 4.5 and the shadow offset 4.
void paintLogo(cairo_t* cr, double cx, double y, double px) {
    TextStyle s;
    s.family = "Liberation Sans";
    s.bold = true;
    s.italic = true;
    s.px = px;
    s.outline = px * 0.09;
    s.outlineColour = colours::INK;
    s.shadow = px * 0.08;
    s.shadowAlpha = 0.55;
    double w = 0, h = 0;
    // The style has no alignment width, so the text is measured first and then moved left by half
    // its width to centre it on cx.
    measureText(cr, "QUARNET", s, w, h);
    const double x = cx - w / 2;
    drawGradientText(cr, "QUARNET", x, y, s, 0xFFF3C4, colours::ORANGE);
    // A wave swoosh under the letters.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double wy = y + h * 0.92;
    // The same curve is stroked twice, first wide and dark, then half as wide in colour. At px 50
    // the widths are 8 and 4, leaving a 2-unit dark edge on both sides.
    for (int pass = 0; pass < 2; ++pass) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + w * 0.05, wy);
        cairo_curve_to(cr, x + w * 0.3, wy - px * 0.22, x + w * 0.55, wy + px * 0.22, x + w * 0.95,
                       wy - px * 0.08);
        if (pass == 0) {
            setColour(cr, colours::INK, 0.9);
            cairo_set_line_width(cr, px * 0.16);
        } else {
            setColour(cr, colours::AQUA);
            cairo_set_line_width(cr, px * 0.08);
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Darkens outward from a point slightly above the middle. At 320 x 427 it is clear up to radius
// 112 and would reach full strength at about 331, beyond the corners. The paint call covers the
// whole surface or clip, not just w by h.
void paintVignette(cairo_t* cr, double w, double h, double strength) {
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h * 0.45, std::min(w, h) * 0.35, w / 2,
                                                     h * 0.45, std::hypot(w, h) * 0.62);
    addStop(p, 0, 0x000000, 0.0);
    addStop(p, 1, 0x000000, strength);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
}

void paintMenuBackdrop(Painter& p, uint32_t seed, uint32_t deep, uint32_t light) {
    cairo_t* cr = p.cr();
    RasterImage water = waterField(p.width(), p.height(), seed, deep, light, 0.35);
    p.drawImage(water, 0, 0, p.width(), p.height());
    // Shafts of light from the top left.
    Lcg rng(seed * 31 + 5);
    for (int i = 0; i < 6; ++i) {
        // Starting as far left as -40 lets some shafts enter from outside. They lean right by 35
        // percent of the height and fade out at the bottom; where they cross, their light adds up.
        double x = rng.range(-40, p.width());
        double wdt = rng.range(10, 30);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, p.height());
        addStop(g, 0, 0xFFFFFF, 0.10);
        addStop(g, 1, 0xFFFFFF, 0.0);
        cairo_set_source(cr, g);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + wdt, 0);
        cairo_line_to(cr, x + wdt + p.height() * 0.35, p.height());
        cairo_line_to(cr, x + p.height() * 0.35, p.height());
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    paintVignette(cr, p.width(), p.height(), 0.55);
}

// Draws a one-colour deer facing right, with (x, y) at the middle of the body. The legs reach down
// to local y 12, so to stand it on a ground line, pass a y that is 12 * s above that line.
void paintDeer(cairo_t* cr, double x, double y, double s, uint32_t c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    setColour(cr, c);
    // The inner save limits the squash to the body's path, leaving the legs and neck in the outer
    // scale.
    cairo_save(cr);
    cairo_scale(cr, 1.0, 0.55);
    cairo_arc(cr, 0, 0, 9, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.8);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (double lx : {-6.0, -3.5, 4.0, 6.5}) {
        cairo_move_to(cr, lx, 2);
        cairo_line_to(cr, lx + 0.5, 12);
    }
    cairo_stroke(cr);
    cairo_move_to(cr, 6, -2);
    cairo_line_to(cr, 10, -11);
    cairo_line_to(cr, 13, -10);
    cairo_line_to(cr, 10, -1);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 13, -12);
    cairo_scale(cr, 1.0, 0.6);
    cairo_arc(cr, 0, 0, 3.4, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    // The antlers use a thinner line but keep the round caps set for the legs.
    cairo_set_line_width(cr, 0.9);
    cairo_move_to(cr, 12, -14);
    cairo_line_to(cr, 10, -20);
    cairo_line_to(cr, 7, -23);
    cairo_move_to(cr, 10, -20);
    cairo_line_to(cr, 13, -23);
    cairo_move_to(cr, 14, -14);
    cairo_line_to(cr, 17, -19);
    cairo_line_to(cr, 20, -21);
    cairo_move_to(cr, 17, -19);
    cairo_line_to(cr, 16, -23);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Draws a gliding bird as one closed shape: along the upper edge of both wings from left to right,
// then back along the lower edge. The wings meet at (x, y) and span 28 * s.
void paintBird(cairo_t* cr, double x, double y, double s, uint32_t c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    setColour(cr, c);
    cairo_move_to(cr, -14, -3);
    cairo_curve_to(cr, -8, -8, -3, -4, 0, 0);
    cairo_curve_to(cr, 3, -4, 8, -8, 14, -3);
    cairo_curve_to(cr, 8, -4, 3, 0, 0, 3);
    cairo_curve_to(cr, -3, 0, -8, -4, -14, -3);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

} // namespace qn::gui
