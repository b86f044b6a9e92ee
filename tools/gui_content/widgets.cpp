/*
 * Paints the pictures for push buttons, option pills, arrows and tabs with cairo and stores them
 * in a ContentSet as BMPs: two state pictures and one shared mask per widget. Each make function
 * runs its loop once per state: choose a Face, paint the body, add the label, mark or arrow, then
 * hand the result to emit. Mask, label size and room are declared outside the loop, and what the
 * second pass leaves in them is stored after it. That holds because the outline and label
 * measurements depend on size and text, not on the state. The icon functions draw around a given
 * centre and scale with the given size.
 */
#include "tools/gui_content/widgets.h"

#include "tools/gui_content/scenery.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qn::gui {
namespace {

// Colours are 0xRRGGBB. The tables below fill this struct by position, so changing the field order
// would silently swap colours in each of them.
struct Face {
    uint32_t top, bottom, rim, text;
};

// The bright variant ends up in the "_hi" picture. Normal shares its branch with default, so an
// unlisted style value still gets a complete face.
Face faceFor(ButtonStyle style, bool bright) {
    switch (style) {
    case ButtonStyle::Primary:
        return bright ? Face{0xFFE27A, 0xF08A1E, 0x3A1A06, 0xFFFFFF}
                      : Face{0xFFA548, 0xC4501A, 0x2A1206, 0xFFFFFF};
    case ButtonStyle::Quiet:
        return bright ? Face{0x3E7F92, 0x1B4658, 0x04121A, 0xFFFFFF}
                      : Face{0x22465A, 0x0E2634, 0x04121A, colours::CREAM};
    case ButtonStyle::Normal:
    default:
        return bright ? Face{0xFFB45E, 0xD8641F, 0x2A1206, 0xFFFFFF}
                      : Face{0x3AA6AE, 0x145866, 0x06202A, 0xFFFFFF};
    }
}

// Paints the rim as a full shape and covers it with one inset by another pixel, so a one-pixel
// edge stays visible. The inner shapes use radius - 1 and radius - 2, so the radius should be
// above 2; a button gets that from a height of 7 (7 * 0.3 = 2.1).
void drawFace(cairo_t* cr, double w, double h, const Face& f, double radius) {
    roundedRect(cr, 0.5, 0.5, w - 1, h - 1, radius);
    setColour(cr, f.rim);
    cairo_fill(cr);
    roundedRect(cr, 1.5, 1.5, w - 3, h - 3, radius - 1);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 1, 0, h - 1);
    addStop(p, 0, f.top);
    // The two middle stops lie only 4% apart, which makes a crease at half height: on a face 30
    // high the colour jumps between about y = 14.4 and y = 15.6.
    addStop(p, 0.48, mixColour(f.top, f.bottom, 0.45));
    addStop(p, 0.52, mixColour(f.top, f.bottom, 0.7));
    addStop(p, 1, f.bottom);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this releases the one from the create
    // call; without it each face would leak a pattern.
    cairo_pattern_destroy(p);
    // A soft gloss over the upper half.
    roundedRect(cr, 2.5, 2.0, w - 5, h * 0.42, radius - 2);
    setColour(cr, 0xFFFFFF, 0.18);
    cairo_fill(cr);
}

// The largest bold size up to px (in half-pixel steps, not below 7) at which the label
// stays within room.
double fittingPx(cairo_t* cr, const std::string& label, double px, double room) {
    TextStyle s;
    s.bold = true;
    // Stops at the first size that fits, or as soon as px is 7 or less. That last size is returned
    // unmeasured: from 13.8 the steps go down to 7.3 and then 6.8. A start of 7 or less comes back
    // unchanged.
    for (; px > 7.0; px -= 0.5) {
        s.px = px;
        double tw = 0, th = 0;
        measureText(cr, label, s, tw, th);
        if (tw <= room)
            break;
    }
    return px;
}

// Every state of a widget carries the same label; the tests measure it again.
void noteLabel(ContentSet& out, const std::string& base, const std::vector<std::string>& states,
               const std::string& label, double px, double room) {
    // A widget without text leaves no entry. Otherwise each state suffix is joined to base, giving
    // the same path under which emit stored the picture.
    if (label.empty())
        return;
    for (const std::string& state : states)
        out.noteLabel(base + state, {label, px, room});
}

// Centres the text in the slot that starts at x and is w wide; wider text sticks out equally on
// both sides. The style must stay bold, as in fittingPx, or the fitted size no longer matches the
// drawn width.
void labelCentred(cairo_t* cr, const std::string& label, double x, double w, double h,
                  uint32_t colour, double px) {
    TextStyle s;
    s.bold = true;
    s.px = px;
    s.colour = colour;
    s.shadow = 1;
    s.shadowAlpha = 0.7;
    double tw = 0, th = 0;
    measureText(cr, label, s, tw, th);
    drawText(cr, label, x + (w - tw) / 2, (h - th) / 2, s);
}

// Stores the picture at once but only hands the mask back, so each pass overwrites the caller's
// copy and the caller stores the last one for both states.
void emit(ContentSet& out, const std::string& path, const Painter& p, RasterImage* maskOut,
          uint32_t rim) {
    RasterImage pic, mask;
    p.spritePair(pic, mask, rim);
    out.addBmp(path, pic);
    if (maskOut)
        *maskOut = mask;
}

} // namespace

void makeButton(ContentSet& out, const std::string& base, const std::string& label, int w, int h,
                ButtonStyle style, const IconPainter& icon) {
    RasterImage mask;
    double px = 0.0, room = 0.0;
    for (int bright = 0; bright < 2; ++bright) {
        Painter p(w, h);
        Face f = faceFor(style, bright != 0);
        // The corner radius grows with the height up to 8: a height of 20 gives 6, a height of 30
        // would give 9 and is capped.
        const double radius = std::min(8.0, h * 0.3);
        drawFace(p.cr(), w, h, f, radius);
        // The label keeps a few pixels clear of the rim on both sides, and of the icon.
        const double size = icon ? h * 0.52 : 0.0;
        const double gap = icon && !label.empty() ? 4.0 : 0.0;
        // For w = 100, h = 30 with icon and label: margins of 4.8 on each side, an icon of 15.6
        // and a gap of 4 leave 70.8 for the text, whose size search starts at 13.8.
        room = w - 2 * std::max(4.0, radius * 0.6) - size - gap;
        px = fittingPx(p.cr(), label, std::min(15.0, h * 0.46), room);
        TextStyle s;
        s.bold = true;
        s.px = px;
        double tw = 0, th = 0;
        measureText(p.cr(), label, s, tw, th);
        // Without a label the text must count as zero width, so that a lone icon sits in the
        // middle.
        if (label.empty())
            tw = 0;
        // Icon, gap and label are centred as one row. With w = 100, size 15.6, gap 4 and a text
        // width of 40, the row starts at 20.2 and the label at 39.8.
        const double x0 = (w - (size + gap + tw)) / 2;
        if (icon) {
            // The black copy, one pixel right and down, is the shadow and must be drawn before the
            // coloured icon, which covers most of it.
            icon(p.cr(), x0 + size / 2 + 1, h / 2.0 + 1, size, 0x000000);
            icon(p.cr(), x0 + size / 2, h / 2.0, size, f.text);
        }
        if (!label.empty())
            labelCentred(p.cr(), label, x0 + size + gap, tw, h, f.text, px);
        emit(out, base + (bright ? "_hi.bmp" : ".bmp"), p, &mask, f.rim);
    }
    out.addBmp(base + "_mask.bmp", mask);
    noteLabel(out, base, {".bmp", "_hi.bmp"}, label, px, room);
}

void makeOption(ContentSet& out, const std::string& base, const std::string& label, int w, int h,
                bool radio, const IconPainter& icon) {
    RasterImage mask;
    double px = 0.0, room = 0.0;
    for (int on = 0; on < 2; ++on) {
        Painter p(w, h);
        cairo_t* cr = p.cr();
        Face f = on ? Face{0x52C6BE, 0x17707A, 0x04181F, 0xFFFFFF}
                    : Face{0x24465A, 0x0C2230, 0x04121A, 0xB8CCD0};
        // A radius of half the height turns the body into a pill with round ends.
        drawFace(cr, w, h, f, h * 0.5);
        // The mark: a ring (radio) or a box (checkbox) with its state.
        const double r = h * 0.26;
        const double mx = h * 0.5 + 1;
        const double my = h * 0.5;
        if (radio) {
            cairo_arc(cr, mx, my, r, 0, 2 * M_PI);
            setColour(cr, 0x04121A, 0.8);
            // Keeps the path after filling, so that the same circle can be stroked as the ring.
            cairo_fill_preserve(cr);
            setColour(cr, on ? 0xFFFFFF : colours::AQUA);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            if (on) {
                cairo_arc(cr, mx, my, r * 0.55, 0, 2 * M_PI);
                setColour(cr, colours::GOLD);
                cairo_fill(cr);
            }
        } else {
            roundedRect(cr, mx - r, my - r, 2 * r, 2 * r, 2);
            setColour(cr, 0x04121A, 0.8);
            cairo_fill_preserve(cr);
            setColour(cr, on ? 0xFFFFFF : colours::AQUA);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            if (on) {
                setColour(cr, colours::GOLD);
                cairo_set_line_width(cr, 2.0);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                // The tick in three points: start at the left, dip below the middle, then rise to
                // the upper right; y grows downward.
                cairo_move_to(cr, mx - r * 0.6, my);
                cairo_line_to(cr, mx - r * 0.1, my + r * 0.55);
                cairo_line_to(cr, mx + r * 0.75, my - r * 0.6);
                cairo_stroke(cr);
            }
        }
        double textX = mx + r + 4;
        if (icon) {
            double size = h * 0.62;
            icon(cr, textX + size / 2, my, size, f.text);
            textX += size + 3;
        }
        // Leaves 0.3 of the height free for the round right end. For w = 120, h = 24 without an
        // icon, textX is 23.24 and room is 89.56; an icon takes another 17.88.
        room = w - textX - h * 0.3;
        TextStyle s;
        s.bold = true;
        // Also sets the outer px, which noteLabel needs after the loop.
        s.px = px = fittingPx(cr, label, std::min(12.0, h * 0.5), room);
        s.colour = f.text;
        s.shadow = 1;
        double tw = 0, th = 0;
        measureText(cr, label, s, tw, th);
        // A label wider than room starts at textX and runs over to the right, instead of moving
        // left onto the mark or icon.
        drawText(cr, label, textX + std::max(0.0, (room - tw) / 2), (h - th) / 2, s);
        emit(out, base + (on ? "_on.bmp" : "_off.bmp"), p, &mask, f.rim);
    }
    out.addBmp(base + "_mask.bmp", mask);
    noteLabel(out, base, {"_on.bmp", "_off.bmp"}, label, px, room);
}

// dir mirrors the triangle by multiplying its x offsets, so it has to be 1 or -1; 0 would collapse
// the triangle to a line. There is no text, hence no label note.
void makeArrow(ContentSet& out, const std::string& base, int dir, int w, int h) {
    RasterImage mask;
    for (int bright = 0; bright < 2; ++bright) {
        Painter p(w, h);
        cairo_t* cr = p.cr();
        Face f = faceFor(ButtonStyle::Normal, bright != 0);
        drawFace(cr, w, h, f, 6);
        // The arrow is sized from the width alone and is 2.6 * s high, about 0.73 of w, so h must
        // be larger than that. For w = 20 and dir 1 the tip is at x = 15.6 and the back at 5.52.
        const double cx = w / 2.0, cy = h / 2.0, s = w * 0.28;
        // The first pass draws a half-transparent black shadow offset by one pixel, the second the
        // white arrow over it.
        for (int pass = 0; pass < 2; ++pass) {
            double o = pass == 0 ? 1 : 0;
            cairo_move_to(cr, cx + dir * s + o, cy + o);
            cairo_line_to(cr, cx - dir * s * 0.8 + o, cy - s * 1.3 + o);
            cairo_line_to(cr, cx - dir * s * 0.8 + o, cy + s * 1.3 + o);
            cairo_close_path(cr);
            setColour(cr, pass == 0 ? 0x000000 : 0xFFFFFF, pass == 0 ? 0.5 : 1.0);
            cairo_fill(cr);
        }
        emit(out, base + (bright ? "_hi.bmp" : ".bmp"), p, &mask, f.rim);
    }
    out.addBmp(base + "_mask.bmp", mask);
}

void makeTab(ContentSet& out, const std::string& base, const std::string& label, int w, int h) {
    RasterImage mask;
    double px = 0.0, room = 0.0;
    for (int bright = 0; bright < 2; ++bright) {
        Painter p(w, h);
        cairo_t* cr = p.cr();
        Face f = bright ? Face{0xFFC070, 0xD86A22, 0x2A1206, 0xFFFFFF}
                        : Face{0x2B6272, 0x123444, 0x04121A, colours::CREAM};
        // Rounded top corners only.
        const double r = 5;
        cairo_new_path(cr);
        // The outline starts and ends on the bottom edge of the picture. cairo joins the arcs with
        // straight lines, which form the sides and the top.
        cairo_move_to(cr, 0.5, h);
        cairo_arc(cr, r + 0.5, r + 0.5, r, M_PI, 1.5 * M_PI);
        cairo_arc(cr, w - r - 0.5, r + 0.5, r, 1.5 * M_PI, 2 * M_PI);
        cairo_line_to(cr, w - 0.5, h);
        cairo_close_path(cr);
        setColour(cr, f.rim);
        cairo_fill(cr);
        cairo_new_path(cr);
        // The inner shape also reaches down to y = h, so the rim shows at the left, top and right
        // but not along the bottom.
        cairo_move_to(cr, 1.5, h);
        cairo_arc(cr, r + 1.5, r + 1.5, r - 1, M_PI, 1.5 * M_PI);
        cairo_arc(cr, w - r - 1.5, r + 1.5, r - 1, 1.5 * M_PI, 2 * M_PI);
        cairo_line_to(cr, w - 1.5, h);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
        addStop(g, 0, f.top);
        addStop(g, 1, f.bottom);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // Long labels get a smaller face so they stay inside their tab.
        room = w - 2 * (r + 1);
        px = fittingPx(cr, label, std::min(11.0, h * 0.52), room);
        labelCentred(cr, label, 0, w, h, f.text, px);
        emit(out, base + (bright ? "_hi.bmp" : ".bmp"), p, &mask, f.rim);
    }
    out.addBmp(base + "_mask.bmp", mask);
    noteLabel(out, base, {".bmp", "_hi.bmp"}, label, px, room);
}

void iconPencil(cairo_t* cr, double cx, double cy, double size, uint32_t c) {
    cairo_save(cr);
    // Moving the origin before rotating makes the pencil turn about (cx, cy). It is drawn lying
    // flat with its tip at the left; the turn of -45 degrees brings the tip to the lower left, for
    // size 20 about 7.1 pixels left of and below the centre.
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -M_PI / 4);
    const double l = size * 0.5, t = size * 0.13;
    setColour(cr, c);
    cairo_rectangle(cr, -l * 0.55, -t, l * 1.3, 2 * t);
    cairo_fill(cr);
    // The tip starts at 0.6 of l while the shaft ends at 0.55, which leaves a thin gap between
    // them.
    cairo_move_to(cr, -l * 0.6, -t);
    cairo_line_to(cr, -l, 0);
    cairo_line_to(cr, -l * 0.6, t);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Coordinates are on a grid of 20 units across the icon size, so at size 10 each unit is half a
// pixel. The figure reaches from 9.3 units above the centre to 9.5 below.
static void figure(cairo_t* cr, double cx, double cy, double size, uint32_t c, bool woman) {
    const double s = size / 20.0;
    setColour(cr, c);
    cairo_arc(cr, cx, cy - 6.5 * s, 2.8 * s, 0, 2 * M_PI);
    cairo_fill(cr);
    if (woman) {
        // Long hair and a flared top.
        cairo_arc(cr, cx + 1.6 * s, cy - 5.2 * s, 2.2 * s, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_move_to(cr, cx - 2.5 * s, cy - 3 * s);
        cairo_line_to(cr, cx + 2.5 * s, cy - 3 * s);
        cairo_line_to(cr, cx + 5 * s, cy + 5 * s);
        cairo_line_to(cr, cx - 5 * s, cy + 5 * s);
        cairo_close_path(cr);
    } else {
        roundedRect(cr, cx - 4 * s, cy - 3 * s, 8 * s, 8.5 * s, 2 * s);
    }
    // Fills the body path that either branch left open.
    cairo_fill(cr);
    cairo_rectangle(cr, cx - 3 * s, cy + 5 * s, 2.2 * s, 4.5 * s);
    cairo_rectangle(cr, cx + 0.8 * s, cy + 5 * s, 2.2 * s, 4.5 * s);
    cairo_fill(cr);
}

void iconWoman(cairo_t* cr, double cx, double cy, double size, uint32_t c) {
    figure(cr, cx, cy, size, c, true);
}
void iconMan(cairo_t* cr, double cx, double cy, double size, uint32_t c) {
    figure(cr, cx, cy, size, c, false);
}

void iconNote(cairo_t* cr, double cx, double cy, double size, uint32_t c) {
    const double s = size / 20.0;
    setColour(cr, c);
    cairo_save(cr);
    cairo_translate(cr, cx - 4 * s, cy + 5 * s);
    cairo_scale(cr, 3.2 * s, 2.4 * s);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // The path keeps its transformed points, so restoring here does not undo the ellipse; it
    // brings back the even scale for what follows.
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx + 5 * s, cy + 3 * s);
    cairo_scale(cr, 3.2 * s, 2.4 * s);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.6 * s);
    // One line climbs from the left head, crosses as the slanted beam and descends to the right
    // head. Each stem lies just inside the right edge of its head: -1.2 against an edge at -0.8.
    cairo_move_to(cr, cx - 1.2 * s, cy + 5 * s);
    cairo_line_to(cr, cx - 1.2 * s, cy - 8 * s);
    cairo_line_to(cr, cx + 7.8 * s, cy - 10 * s);
    cairo_line_to(cr, cx + 7.8 * s, cy + 3 * s);
    cairo_stroke(cr);
}

void iconMute(cairo_t* cr, double cx, double cy, double size, uint32_t c) {
    const double s = size / 20.0;
    setColour(cr, c);
    cairo_move_to(cr, cx - 8 * s, cy - 3 * s);
    cairo_line_to(cr, cx - 4 * s, cy - 3 * s);
    cairo_line_to(cr, cx + 1 * s, cy - 8 * s);
    cairo_line_to(cr, cx + 1 * s, cy + 8 * s);
    cairo_line_to(cr, cx - 4 * s, cy + 3 * s);
    cairo_line_to(cr, cx - 8 * s, cy + 3 * s);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.8 * s);
    cairo_move_to(cr, cx + 4 * s, cy - 4 * s);
    cairo_line_to(cr, cx + 9 * s, cy + 4 * s);
    // A second move_to starts a separate line, so one stroke call draws both bars of the cross.
    cairo_move_to(cr, cx + 9 * s, cy - 4 * s);
    cairo_line_to(cr, cx + 4 * s, cy + 4 * s);
    cairo_stroke(cr);
}

void iconCamera(cairo_t* cr, double cx, double cy, double size, uint32_t c) {
    const double s = size / 20.0;
    setColour(cr, c);
    // Body with the viewfinder hump, a big lens and the flash window.
    roundedRect(cr, cx - 9.5 * s, cy - 5 * s, 19 * s, 13 * s, 2 * s);
    cairo_fill(cr);
    // The hump reaches one unit into the body, which hides its rounded lower corners.
    roundedRect(cr, cx - 4.5 * s, cy - 8 * s, 9 * s, 4 * s, 1 * s);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy + 1.5 * s, 5.4 * s, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
    cairo_fill(cr);
    cairo_arc(cr, cx, cy + 1.5 * s, 3.6 * s, 0, 2 * M_PI);
    // The dark lens disc replaced the source colour, so c must be set again for the ring. Disc,
    // glint and flash window have fixed colours whatever c is.
    setColour(cr, c);
    cairo_set_line_width(cr, 1.3 * s);
    cairo_stroke(cr);
    cairo_arc(cr, cx - 1.2 * s, cy + 0.3 * s, 1.1 * s, 0, 2 * M_PI);
    setColour(cr, 0xFFFFFF, 0.8);
    cairo_fill(cr);
    cairo_rectangle(cr, cx + 5 * s, cy - 3.5 * s, 3 * s, 2 * s);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
    cairo_fill(cr);
}

void iconPlay(cairo_t* cr, double cx, double cy, double size, uint32_t c) {
    const double s = size / 20.0;
    setColour(cr, c);
    // The triangle reaches 5 units left and 7 right. This shift puts its centroid 1 unit left of
    // cx, where equal reaches of 6 would put it 2 units left.
    cairo_move_to(cr, cx - 5 * s, cy - 7 * s);
    cairo_line_to(cr, cx + 7 * s, cy);
    cairo_line_to(cr, cx - 5 * s, cy + 7 * s);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void iconBack(cairo_t* cr, double cx, double cy, double size, uint32_t c) {
    const double s = size / 20.0;
    setColour(cr, c);
    cairo_set_line_width(cr, 2.6 * s);
    // Round caps and joins soften the open chevron. They stay set on the context afterwards, so
    // later strokes on it inherit them along with the line width.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, cx + 3 * s, cy - 7 * s);
    cairo_line_to(cr, cx - 4 * s, cy);
    cairo_line_to(cr, cx + 3 * s, cy + 7 * s);
    cairo_stroke(cr);
}

} // namespace qn::gui
