// tools/gui_content/widgets.h - tools-internal (gui_content)
#pragma once

#include "tools/gui_content/content_set.h"
#include "tools/gui_content/painter.h"

#include <functional>
#include <string>

namespace qn::gui {

enum class ButtonStyle { Normal, Primary, Quiet };

// Draws an icon of the given size centred at (cx, cy) in the given colour.
using IconPainter = std::function<void(cairo_t*, double cx, double cy, double size, uint32_t)>;

// A push button: base.bmp (normal), base_hi.bmp (pressed) and base_mask.bmp, the label
// drawn into the pictures.
void makeButton(ContentSet& out, const std::string& base, const std::string& label, int w, int h,
                ButtonStyle style, const IconPainter& icon = nullptr);
// A choice pill for checkbox groups: base_off.bmp (status 0), base_on.bmp (status 1) and
// base_mask.bmp; round marks for group members, a square tick box for lone checkboxes.
void makeOption(ContentSet& out, const std::string& base, const std::string& label, int w, int h,
                bool radio, const IconPainter& icon = nullptr);
// A tall arrow button pointing left (dir -1) or right (dir 1).
void makeArrow(ContentSet& out, const std::string& base, int dir, int w, int h);
// A tab for the manual pages: base.bmp, base_hi.bmp, base_mask.bmp.
void makeTab(ContentSet& out, const std::string& base, const std::string& label, int w, int h);

// Icons.
void iconPencil(cairo_t* cr, double cx, double cy, double size, uint32_t c);
void iconWoman(cairo_t* cr, double cx, double cy, double size, uint32_t c);
void iconMan(cairo_t* cr, double cx, double cy, double size, uint32_t c);
void iconNote(cairo_t* cr, double cx, double cy, double size, uint32_t c);
void iconMute(cairo_t* cr, double cx, double cy, double size, uint32_t c);
void iconCamera(cairo_t* cr, double cx, double cy, double size, uint32_t c);
void iconPlay(cairo_t* cr, double cx, double cy, double size, uint32_t c);
void iconBack(cairo_t* cr, double cx, double cy, double size, uint32_t c);

} // namespace qn::gui
