// Build step: writes the menu and race-screen content into the resources folder.
#include "tools/gui_content/gui_content.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::string out, manual, preview;
    // Arguments are read as flag and value pairs. The bound i + 1 < argc keeps argv[i + 1] in
    // range, so a trailing flag without a value is ignored, and an unknown flag is skipped
    // together with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--out") == 0)
            out = argv[i + 1];
        else if (std::strcmp(argv[i], "--manual") == 0)
            manual = argv[i + 1];
        else if (std::strcmp(argv[i], "--preview") == 0)
            preview = argv[i + 1];
    }
    // Only --preview may be absent; exit code 2 means bad usage, 1 a failed write.
    if (out.empty() || manual.empty()) {
        std::fprintf(stderr, "usage: %s --out RESOURCES --manual PAGES [--preview DIR]\n", argv[0]);
        return 2;
    }
    if (!qn::gui::writeGuiContent(out, manual, preview)) {
        std::fprintf(stderr, "gui content: writing into %s failed\n", out.c_str());
        return 1;
    }
    return 0;
}
