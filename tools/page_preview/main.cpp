// Development aid: shows one page template through the engine on the headless host and writes
// the screen as PNG, so pages can be judged before the game's menus run them.
// page_preview GUI_FOLDER TEMPLATE OUT.png [WIDTH HEIGHT] [show=NODE] [hide=NODE] [text=NODE=TEXT]
//              [m2d=NODE=SX,SY,TX,TY] (the 2D placement the game gives a group)
#include "engine/canvas/canvas.h"
#include "engine/layout/layout_scale.h"
#include "engine/scene/group2d.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "platform/core/utf8.h"
#include "platform/host/host.h"
#include "platform/resource/resource_file.h"
#include "platform/window/window.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::wstring wide(const std::string& s) {
    std::wstring w;
    for (unsigned char c : s)
        w.push_back(static_cast<wchar_t>(c));
    return w;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s GUI_FOLDER TEMPLATE OUT.png [W H] [show=N] [text=N=T]\n",
                     argv[0]);
        return 2;
    }
    int w = 240, h = 320;
    int next = 4;
    if (argc >= 6 && std::atoi(argv[4]) > 0) {
        w = std::atoi(argv[4]);
        h = std::atoi(argv[5]);
        next = 6;
    }
    qn::HostOptions options;
    options.headless = true;
    options.screenWidth = w;
    options.screenHeight = h;
    qn::startHost(options);

    qn::Window app(L"Quarnet");
    app.setSkipInstanceTest(true);
    if (!app.create(0, 0, w, h))
        return 1;
    const std::string name = argv[2];
    // The race lays its screen out on 320 units, the menu pages on 240.
    const bool race = name.find("QNCanvas") != std::string::npos;
    qn::setLayoutScale(static_cast<float>(w) / (race ? 320.0f : 240.0f));
    // The game names its folders with '\' and a trailing '\'.
    std::wstring gui = wide(argv[1]);
    for (wchar_t& c : gui)
        if (c == L'/')
            c = L'\\';
    if (gui.empty() || gui.back() != L'\\')
        gui.push_back(L'\\');
    qn::addArchive(L"manual.zip", gui);
    qn::Canvas canvas(L"gamePage");
    app.addChild(canvas, 0, 0, w, h);
    canvas.loadTemplate(gui, wide(name), true);
    for (int i = next; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("show=", 0) == 0) {
            if (qn::Node* n = canvas.findNode(wide(arg.substr(5))))
                n->visible = true;
            else if (qn::Scene* s = canvas.findScene(wide(arg.substr(5))))
                s->visible = true;
        } else if (arg.rfind("hide=", 0) == 0) {
            if (qn::Node* n = canvas.findNode(wide(arg.substr(5))))
                n->visible = false;
            else if (qn::Scene* s = canvas.findScene(wide(arg.substr(5))))
                s->visible = false;
        } else if (arg.rfind("m2d=", 0) == 0) {
            std::string rest = arg.substr(4);
            size_t eq = rest.find('=');
            float sx = 1, sy = 1, tx = 0, ty = 0;
            std::sscanf(rest.c_str() + eq + 1, "%f,%f,%f,%f", &sx, &sy, &tx, &ty);
            if (auto* g = dynamic_cast<qn::Group2D*>(canvas.findNode(wide(rest.substr(0, eq))))) {
                g->matrix.setScale(sx, sy);
                g->matrix.setTranslation(tx, ty);
            }
        } else if (arg.rfind("text=", 0) == 0) {
            std::string rest = arg.substr(5);
            size_t eq = rest.find('=');
            if (auto* sprite = dynamic_cast<qn::Sprite*>(canvas.findNode(wide(rest.substr(0, eq)))))
                sprite->setText(wide(rest.substr(eq + 1)));
        }
    }
    canvas.redrawNow();
    bool ok = qn::host().writeCapture(argv[3]);
    return ok ? 0 : 1;
}
