// Feeds arbitrary bytes to the scene-template loader as a page template, then draws one frame
// of the canvas it filled. Loading must keep every entry within its limits and the frame must
// draw without reading or writing outside the canvas's buffers. The canvas is small (60 x 80,
// a quarter of the template's 240-pixel width) and pictures are held to the fuzzing limit, so
// that each input stays quick.
#include "engine/canvas/canvas.h"
#include "engine/layout/layout_scale.h"
#include "platform/host/host.h"
#include "platform/image/image_loader.h"
#include "platform/window/window.h"
#include "tests/fuzz/fuzz_support.h"

#include <memory>

namespace {

constexpr int CANVAS_WIDTH = 60;
constexpr int CANVAS_HEIGHT = 80;

void startOnce() {
    static const bool started = [] {
        qn::HostOptions options;
        options.headless = true;
        options.fixedStepMs = 10;
        options.screenWidth = CANVAS_WIDTH;
        options.screenHeight = CANVAS_HEIGHT;
        qn::startHost(options);
        qn::setLayoutScale(static_cast<float>(CANVAS_WIDTH) / 240.0f);
        qn::setImageByteLimit(qn::fuzz::FUZZ_IMAGE_BYTES);
        return true;
    }();
    (void)started;
}

class FuzzCanvas : public qn::Canvas {
public:
    FuzzCanvas() : qn::Canvas(L"fuzzCanvas", true) {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startOnce();
    const std::filesystem::path& folder = qn::fuzz::scratchFolder();
    qn::fuzz::writeBytes(folder / "page.properties", data, size);
    qn::Window page(L"fuzzPage", 0, false);
    page.setSkipInstanceTest(true);
    if (!page.create(0, 0, CANVAS_WIDTH, CANVAS_HEIGHT)) {
        qn::fuzz::fail("no page window");
    }
    auto canvas = std::make_unique<FuzzCanvas>();
    if (!page.addChild(*canvas, 0, 0, CANVAS_WIDTH, CANVAS_HEIGHT)) {
        qn::fuzz::fail("no canvas window");
    }
    canvas->loadTemplate(qn::fuzz::systemFolder(folder), L"page.properties", true);
    canvas->drawScenes();
    canvas.reset();
    return 0;
}
