/*
 * Runs the whole content build. generateGuiContent fills a ContentSet with fonts, art and sound
 * and then adds the manual pages from disk; writeGuiContent wraps it, saves the result and
 * releases the drawing caches. Nothing is written unless generation succeeds.
 */
#include "tools/gui_content/art.h"
#include "tools/gui_content/bitmap_fonts.h"
#include "tools/gui_content/content_set.h"
#include "tools/gui_content/gui_content.h"
#include "tools/gui_content/painter.h"
#include "tools/writers/file_output.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace qn::gui {

bool generateGuiContent(ContentSet& out, const std::string& manualPagesDir) {
    // Comes first because files are routed to the folder or the archive at the moment they are
    // added.
    out.setArchive("GUI/manual.zip", "GUI/manual.zip/");
    addBitmapFonts(out);
    addCoverArt(out);
    addIntroArt(out);
    addMenuArt(out);
    addManualArt(out);
    addRaceArt(out);
    addSoundEffects(out);
    addMusic(out);

    // The hand-written manual templates go into the archive beside their pictures, in name
    // order so the archive never depends on the order the folder lists them.
    std::error_code ec;
    std::vector<std::string> pages;
    for (const auto& entry : std::filesystem::directory_iterator(manualPagesDir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".properties")
            pages.push_back(entry.path().filename().string());
    // An unreadable folder sets ec and skips the loop; a folder without any page is a failure as
    // well.
    if (ec || pages.empty())
        return false;
    std::sort(pages.begin(), pages.end());
    for (const std::string& page : pages) {
        std::vector<uint8_t> bytes = writers::readFile(manualPagesDir + "/" + page);
        // An empty page counts as unreadable.
        if (bytes.empty())
            return false;
        out.addArchiveEntry("manual/" + page, std::move(bytes));
    }
    return true;
}

bool writeGuiContent(const std::string& resourcesDir, const std::string& manualPagesDir,
                     const std::string& previewDir) {
    bool ok = false;
    {
        // The inner scope destroys the ContentSet before the drawing caches are released.
        ContentSet out;
        ok = generateGuiContent(out, manualPagesDir) && out.write(resourcesDir, previewDir);
    }
    releaseDrawingCaches();
    return ok;
}

} // namespace qn::gui
