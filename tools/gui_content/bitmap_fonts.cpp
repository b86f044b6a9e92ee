/*
 * Draws the character grids for the menu text, one picture per style. renderBitmapFont walks the
 * shared cell layout and draws each letter in its cell, and addBitmapFonts stores the three
 * finished sheets in the ContentSet as BMPs. A letter's place follows from its code alone, so
 * every cell in a sheet has the same size.
 */
#include "tools/gui_content/bitmap_fonts.h"

#include "tools/gui_content/painter.h"

#include <algorithm>

namespace qn::gui {

RasterImage renderBitmapFont(const BitmapFontStyle& st) {
    const int w = st.cellWidth * FONT_COLUMNS;
    const int h = st.cellHeight * FONT_ROWS;
    Painter p(w, h);
    cairo_t* cr = p.cr();
    TextStyle s;
    s.bold = true;
    s.px = st.px;
    s.outline = st.outlineWidth;
    s.outlineColour = st.outline;
    // One baseline for every cell: the line box of a capital, centred in the cell.
    double lineW = 0, lineH = 0;
    measureText(cr, "H", s, lineW, lineH);
    const double top = (st.cellHeight - lineH) / 2.0;
    for (int code = FONT_START_CODE; code < FONT_START_CODE + FONT_COLUMNS * FONT_ROWS; ++code) {
        // 127 is a control code with no letter to draw, so the last cell stays empty.
        if (code == 127)
            continue;
        // Cells run left to right, then down: 'A' is 65, so index 33, column 1, row 2, which puts
        // it at (14, 40) with 14 x 20 cells.
        const int index = code - FONT_START_CODE;
        const double cx = (index % FONT_COLUMNS) * st.cellWidth;
        const double cy = (index / FONT_COLUMNS) * st.cellHeight;
        const std::string glyph(1, static_cast<char>(code));
        double gw = 0, gh = 0;
        measureText(cr, glyph, s, gw, gh);
        cairo_save(cr);
        cairo_rectangle(cr, cx, cy, st.cellWidth, st.cellHeight);
        cairo_clip(cr);
        // Letters wider than the cell are squeezed rather than cut.
        const double room = st.cellWidth - 2 * st.outlineWidth;
        const double squeeze = (st.condensed && gw > room) ? room / gw : 1.0;
        // With the origin at the middle of the cell, the squeeze acts around that middle, and
        // starting at -gw / 2 centres the letter at any width.
        cairo_translate(cr, cx + st.cellWidth / 2.0, cy);
        cairo_scale(cr, squeeze, 1.0);
        drawGradientText(cr, glyph, -gw / 2.0, top, s, st.fillTop, st.fillBottom);
        cairo_restore(cr);
    }
    return p.keyed(FONT_KEY, st.outline);
}

void addBitmapFonts(ContentSet& out) {
    BitmapFontStyle title{14, 20, 17.0, 0xFFF4C8, 0xF08A2A, 0x101C2A, 1.6, true};
    out.addBmp("GUI/fnt_title.bmp", renderBitmapFont(title));
    BitmapFontStyle bright{14, 20, 17.0, 0xFFFFFF, 0xFFE070, 0x8A2E08, 1.6, true};
    out.addBmp("GUI/fnt_title_hi.bmp", renderBitmapFont(bright));
    BitmapFontStyle label{9, 14, 12.0, 0xD8FFFA, 0x6CCFD0, 0x06141C, 1.2, true};
    out.addBmp("GUI/fnt_label.bmp", renderBitmapFont(label));
}

} // namespace qn::gui
