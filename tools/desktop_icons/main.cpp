// qn_icon_gen OUT APP_ID SIZE...: writes OUT/<S>x<S>/apps/<APP_ID>.png for every size.
#include "tools/desktop_icons/icon_art.h"
#include "tools/gui_content/painter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// At least one size must follow OUT and APP_ID. Bad usage or a bad size returns 2 and a failed
// write 1. Sizes are handled one by one, so icons before a bad argument are already on disk.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: qn_icon_gen OUT APP_ID SIZE...\n");
        return 2;
    }
    const std::string out = argv[1];
    const std::string appId = argv[2];
    for (int i = 3; i < argc; ++i) {
        // atoi gives 0 for text without a leading number, which the lower limit then rejects.
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "qn_icon_gen: bad size '%s'\n", argv[i]);
            return 2;
        }
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(out) / sizeName / "apps";
        std::error_code error;
        // The error is not checked here: a folder that could not be made shows up as a failed
        // write below.
        std::filesystem::create_directories(folder, error);
        const std::string file = (folder / (appId + ".png")).string();
        if (!qn::icons::writeIconPng(file, size)) {
            std::fprintf(stderr, "qn_icon_gen: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    qn::gui::releaseDrawingCaches();
    return 0;
}
