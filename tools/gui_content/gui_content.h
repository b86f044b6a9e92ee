// tools/gui_content/gui_content.h - public: tools and their tests
#pragma once

#include <string>

namespace qn::gui {

class ContentSet;

// Draws and synthesises everything the menu pages and the race screen show and play, into
// out: pictures and sounds under "GUI/", the manual pages (read from manualPagesDir, the
// hand-written templates) with their pictures in the archive "GUI/manual.zip".
// Returns false when a manual page cannot be read.
bool generateGuiContent(ContentSet& out, const std::string& manualPagesDir);

// Runs the generator and writes the result under resourcesDir; PNG previews of every picture
// go to previewDir when it is not empty.
bool writeGuiContent(const std::string& resourcesDir, const std::string& manualPagesDir,
                     const std::string& previewDir);

} // namespace qn::gui
