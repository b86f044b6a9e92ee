// quarnet-tool: the content makers' checks, through the game's own code.
//   image FILE OUT.png [--depth 16|32] [--frames]   decode a picture, print it, write PNG(s)
//   model FILE.3ds [--radius R] [--render OUT.png]  print a model, render it from a default camera
//   page GUI_FOLDER TEMPLATE OUT.png [W H] [show=NODE] [hide=NODE] [text=NODE=TEXT]
//        [m2d=NODE=SX,SY,TX,TY]                      show one page template on the headless host
#include "engine/canvas/canvas.h"
#include "engine/layout/layout_scale.h"
#include "engine/scene/group2d.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "platform/core/utf8.h"
#include "platform/host/host.h"
#include "platform/image/bitmap.h"
#include "platform/image/image_loader.h"
#include "platform/resource/resource_file.h"
#include "platform/window/window.h"
#include "render3d/model/max3ds_loader.h"
#include "render3d/model/texture_map.h"
#include "render3d/render/model_preview.h"
#include "tools/gui_content/painter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using qn::writers::RasterImage;

// Reads through getPixel and copies one pixel at a time, so a 16-bit and a 32-bit bitmap reach
// savePng by the same path.
RasterImage toRaster(const qn::Bitmap& bitmap) {
    RasterImage image(bitmap.width, bitmap.height);
    for (int y = 0; y < bitmap.height; ++y)
        for (int x = 0; x < bitmap.width; ++x)
            image.at(x, y) = bitmap.getPixel(x, y);
    return image;
}

// Replaces whatever follows the last dot, so "out.png" with index 2 becomes "out_2.png".
std::string indexedName(const std::string& out, size_t index) {
    size_t dot = out.rfind('.');
    std::string stem = dot == std::string::npos ? out : out.substr(0, dot);
    return stem + "_" + std::to_string(index) + ".png";
}

// The arguments start after the word "image": argv[0] is the picture and argv[1] the output.
// Returns 2 for wrong usage and 1 when decoding or writing fails.
int imageCommand(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: quarnet-tool image FILE OUT.png [--depth 16|32] [--frames]\n");
        return 2;
    }
    int depth = 32;
    bool frames = false;
    // Words that are not recognised are passed over, and so is a final --depth without a value.
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--depth") == 0 && i + 1 < argc)
            depth = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--frames") == 0)
            frames = true;
    }
    // atoi yields 0 for text that is not a number, so this test turns that away too.
    if (depth != 16 && depth != 32) {
        std::fprintf(stderr, "quarnet-tool: --depth must be 16 or 32\n");
        return 2;
    }
    const std::wstring path = qn::fromUtf8(argv[0]);
    // A single picture becomes a list of one, so the checks and the writing loop below serve both
    // loaders.
    std::vector<std::unique_ptr<qn::Bitmap>> list;
    if (frames)
        list = qn::loadGifFramesOfDepth(path, depth);
    else
        list.push_back(qn::loadImageOfDepth(path, depth));
    if (list.empty() || list[0]->empty()) {
        std::fprintf(stderr, "quarnet-tool: %s could not be decoded\n", argv[0]);
        return 1;
    }
    std::printf("%s: %d x %d, %d bits, %zu frame(s)\n", argv[0], list[0]->width, list[0]->height,
                list[0]->bitsPerPixel, list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const qn::Bitmap& b = *list[i];
        // "(none)" is printed before the key for a frame that has a time but no transparency.
        if (b.transparent || b.frameTime > 0)
            std::printf("  frame %zu: key %s0x%06X, %.2f s\n", i, b.transparent ? "" : "(none) ",
                        b.keyColour, static_cast<double>(b.frameTime));
        // The number is added only for several frames; a one-frame GIF read with --frames keeps
        // the name as given.
        const std::string out = list.size() > 1 ? indexedName(argv[1], i) : argv[1];
        if (!qn::gui::savePng(out, toRaster(b))) {
            std::fprintf(stderr, "quarnet-tool: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    return 0;
}

// Texture maps for the preview: each picture decoded once at the target's depth.
class PreviewTextures : public qn::TextureLoader {
public:
    // The returned map stays owned by this object, so the loader must outlive its users. The map
    // is built on the bitmap's address, which stays the same when the unique_ptr moves into the
    // vector.
    qn::TextureMap* loadTextureMap(const std::wstring& folder,
                                   const std::wstring& bareName) override {
        auto bitmap = qn::loadImageOfDepth(folder + bareName, 32);
        if (bitmap->empty())
            return nullptr;
        maps_.push_back(std::make_unique<qn::BitmapTextureMap>(bitmap.get()));
        bitmaps_.push_back(std::move(bitmap));
        return maps_.back().get();
    }

private:
    // Declared before maps_ because members are destroyed in reverse order: the maps go first,
    // while their bitmaps still exist.
    std::vector<std::unique_ptr<qn::Bitmap>> bitmaps_;
    std::vector<std::unique_ptr<qn::BitmapTextureMap>> maps_;
};

// Printing the description always happens once the model has loaded; the preview is drawn only
// when --render names an output.
int modelCommand(int argc, char** argv) {
    if (argc < 1) {
        std::fprintf(stderr, "usage: quarnet-tool model FILE.3ds [--radius R] [--render OUT]\n");
        return 2;
    }
    float radius = 1.0f;
    std::string render;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--radius") == 0 && i + 1 < argc)
            radius = static_cast<float>(std::atof(argv[++i]));
        else if (std::strcmp(argv[i], "--render") == 0 && i + 1 < argc)
            render = argv[++i];
    }
    // Cuts after the last separator of either kind: "a/b/car.3ds" gives "a/b/" and "car.3ds". The
    // folder keeps its separator because the texture loader joins folder and name directly. A bare
    // file name leaves the folder empty.
    std::wstring file = qn::fromUtf8(argv[0]);
    std::wstring folder;
    size_t cut = file.find_last_of(L"/\\");
    if (cut != std::wstring::npos) {
        folder = file.substr(0, cut + 1);
        file = file.substr(cut + 1);
    }
    // Declared before the model, so it is destroyed after it; the texture maps handed out during
    // loading belong to this object.
    PreviewTextures textures;
    auto model = qn::loadMax3ds(folder, file, radius, &textures, nullptr, nullptr);
    if (!model) {
        std::fprintf(stderr, "quarnet-tool: %s could not be loaded\n", argv[0]);
        return 1;
    }
    std::printf("%s", qn::toUtf8(qn::describeModel(*model)).c_str());
    if (!render.empty()) {
        // The target has 32 bits, the depth at which PreviewTextures decodes its pictures.
        auto target = qn::createBitmapOfDepth(320, 240, 32);
        qn::Scene3DStatistics stats = qn::renderModelPreview(*model, *target);
        std::printf("rendered %d meshes, %d faces, %llu pixels\n", stats.meshes,
                    stats.opaqueFaces + stats.transparentFaces,
                    static_cast<unsigned long long>(stats.pixels));
        if (!qn::gui::savePng(render, toRaster(*target)))
            return 1;
    }
    return 0;
}

// Starts the host, opens a window, loads the template, applies the options and captures the
// result, in that order.
int pageCommand(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: quarnet-tool page GUI_FOLDER TEMPLATE OUT.png [W H] ...\n");
        return 2;
    }
    int w = 240, h = 320;
    int next = 3;
    // The size counts only when both words are there and the first is a positive number. With
    // "show=title" in that place atoi gives 0, so the default 240 x 320 stays and the word is read
    // as an option.
    if (argc >= 5 && std::atoi(argv[3]) > 0) {
        w = std::atoi(argv[3]);
        h = std::atoi(argv[4]);
        next = 5;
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
    // The game names its folders with '\' and a trailing '\'.
    std::wstring gui = qn::fromUtf8(argv[0]);
    for (wchar_t& c : gui)
        if (c == L'/')
            c = L'\\';
    if (gui.empty() || gui.back() != L'\\')
        gui.push_back(L'\\');
    qn::addArchive(L"manual.zip", gui);
    const std::wstring name = qn::fromUtf8(argv[1]);
    // The race lays its screen out on 320 units, the menu pages on 240.
    const bool race = name.find(L"QNCanvas") != std::wstring::npos;
    // The scale is the screen width over the design width: 480 gives 2.0 for a menu page and 1.5
    // for the race. It is set before the template is loaded.
    qn::setLayoutScale(static_cast<float>(w) / (race ? 320.0f : 240.0f));
    int result = 0;
    {
        // The canvas has a scope of its own so that it is gone before closeArchives runs.
        qn::Canvas canvas(L"gamePage");
        app.addChild(canvas, 0, 0, w, h);
        canvas.loadTemplate(gui, name, true);
        for (int i = next; i < argc; ++i) {
            const std::wstring arg = qn::fromUtf8(argv[i]);
            // Options are applied in the order given, so a later hide of the same node overrides
            // an earlier show.
            const size_t eq = arg.find(L'=');
            if (eq == std::wstring::npos)
                continue;
            const std::wstring verb = arg.substr(0, eq), rest = arg.substr(eq + 1);
            // "text=title=Hello" splits into verb "text", target "title" and the value "Hello".
            // For "show=title" there is no second '=', and substr up to npos takes the whole rest
            // as the target.
            const size_t eq2 = rest.find(L'=');
            const std::wstring target = rest.substr(0, eq2);
            // Both lookups use the same name; show and hide prefer the node and turn to the scene
            // only when no node was found.
            qn::Node* node = canvas.findNode(target);
            qn::Scene* scene = canvas.findScene(target);
            if (verb == L"show" || verb == L"hide") {
                if (node)
                    node->visible = verb == L"show";
                else if (scene)
                    scene->visible = verb == L"show";
            } else if (verb == L"text" && eq2 != std::wstring::npos) {
                // The cast gives null for an unknown name or another node type, and the option
                // then has no effect. Further '=' signs stay part of the text.
                if (auto* sprite = dynamic_cast<qn::Sprite*>(node))
                    sprite->setText(rest.substr(eq2 + 1));
            } else if (verb == L"m2d" && eq2 != std::wstring::npos) {
                // These defaults remain for numbers that are left out: "2,2" scales by two and
                // keeps the translation at zero.
                float sx = 1, sy = 1, tx = 0, ty = 0;
                std::swscanf(rest.c_str() + eq2 + 1, L"%f,%f,%f,%f", &sx, &sy, &tx, &ty);
                if (auto* group = dynamic_cast<qn::Group2D*>(node)) {
                    group->matrix.setScale(sx, sy);
                    group->matrix.setTranslation(tx, ty);
                }
            }
        }
        // Drawn after the last option, so that the capture includes all of the changes.
        canvas.redrawNow();
        if (!qn::host().writeCapture(argv[2]))
            result = 1;
        // The canvas is a local that was given to app as a child, so it is detached before its
        // scope ends.
        canvas.destroyWindow();
        app.removeChild(canvas);
    }
    // Reached after a failed capture too, since that only sets the result.
    qn::closeArchives();
    return result;
}

} // namespace

// Each command receives the arguments after its own name, so its argv[0] is its first operand and
// not the program.
int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "image") == 0)
        return imageCommand(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "model") == 0)
        return modelCommand(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "page") == 0)
        return pageCommand(argc - 2, argv + 2);
    std::fprintf(stderr, "usage: quarnet-tool image|model|page ...\n");
    return 2;
}
