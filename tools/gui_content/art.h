// tools/gui_content/art.h - tools-internal (gui_content)
#pragma once

#include "tools/gui_content/content_set.h"

namespace qn::gui {

// Each adds the pictures of one group of pages under "GUI/".
void addCoverArt(ContentSet& out);
void addIntroArt(ContentSet& out);
void addMenuArt(ContentSet& out);
void addManualArt(ContentSet& out);
void addRaceArt(ContentSet& out);
// Hub slide k (0..4) drawn undistorted at the given size, caption included.
RasterImage slideScene(int k, int width, int height);
// Effects and music, 22050 Hz 16-bit mono.
void addSoundEffects(ContentSet& out);
void addMusic(ContentSet& out);

} // namespace qn::gui
