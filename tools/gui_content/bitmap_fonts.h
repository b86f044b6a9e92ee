// tools/gui_content/bitmap_fonts.h - tools-internal (gui_content)
#pragma once

#include "tools/gui_content/content_set.h"

#include <cstdint>
#include <string>

namespace qn::gui {

// The layout every font picture shares: 16 columns by 6 rows of cells for the codes 32..127.
inline constexpr int FONT_COLUMNS = 16;
inline constexpr int FONT_ROWS = 6;
inline constexpr int FONT_START_CODE = 32;
// The key colour of the font pictures (the templates name it as their transparentColor).
inline constexpr uint32_t FONT_KEY = 0xFF00FF;

struct BitmapFontStyle {
    int cellWidth;
    int cellHeight;
    double px;        // font size in pixels
    uint32_t fillTop; // vertical gradient of the letters
    uint32_t fillBottom;
    uint32_t outline; // rim around every letter
    double outlineWidth;
    bool condensed; // squeeze wide letters into the cell
};

// Renders Liberation Sans Bold into a character grid with the key colour around the letters.
RasterImage renderBitmapFont(const BitmapFontStyle& style);

// Adds the menu fonts: fnt_title.bmp, fnt_title_hi.bmp and fnt_label.bmp.
void addBitmapFonts(ContentSet& out);

} // namespace qn::gui
