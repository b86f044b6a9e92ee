// A page described only by templates, driven by a script on the headless host.
#include "engine/scene/sprite.h"
#include "engine_test_support.h"
#include "tests/platform/test_host_options.h"

#include <gtest/gtest.h>

namespace qn::test {
namespace {

class PageScript : public EngineFixture {};

// The script plays inside messageLoop(), so the checks after it look at what the run left behind:
// the loaded template, the saved file, the captures and the screen.
TEST_F(PageScript, TapsChangeStateSaveItAndFollowTheLink) {
    write("first.properties", fixture("script_first.properties"));
    write("second.properties", fixture("script_second.properties"));
    write("run.script", fixture("script_run.script"));
    std::string captures = (hostFolder() / "captures").string();
    HostOptions options = testHostOptions();
    options.scriptFile = (hostFolder() / "run.script").wstring();
    options.captureDir = std::wstring(captures.begin(), captures.end());
    startHost(options);

    Window page(L"scriptPage", 0, false);
    page.setSkipInstanceTest(true);
    ASSERT_TRUE(page.create(0, 0, 240, 320));
    TestCanvas canvas;
    ASSERT_TRUE(page.addChild(canvas, 0, 0, 240, 320));
    ASSERT_TRUE(canvas.loadTemplate(folder(), L"first.properties", true));
    // The timer is set up before setRunning(), so the page runs in fixed mode at the low target
    // rate from its start.
    canvas.frameTimer().mode = FrameTimer::MODE_FIXED;
    canvas.frameTimer().targetFrameRate = 10;
    canvas.frameTimer().measurementPeriod = 200;
    canvas.setRunning(true);
    EXPECT_EQ(messageLoop(page), 0);

    // The link replaced the page; the tapped checkbox state reached the first template's file.
    EXPECT_EQ(canvas.getTemplateName(), L"second.properties");
    EXPECT_GE(canvas.templatesLoaded, 2);
    std::string saved = read("first.properties");
    EXPECT_NE(saved.find("selected:1"), std::string::npos) << saved;
    size_t on = saved.find("chkOn=");
    size_t off = saved.find("chkOff=");
    ASSERT_NE(on, std::string::npos);
    ASSERT_NE(off, std::string::npos);
    // The slice from chkOn to chkOff holds the first box's entry, which relies on chkOn being
    // saved first. In the other order off - on would wrap round and the slice would run to the end
    // of the file.
    EXPECT_NE(saved.substr(on, off - on).find("status:0"), std::string::npos);
    EXPECT_NE(saved.substr(off).find("status:1"), std::string::npos);
    EXPECT_EQ(saved.find("star0"), std::string::npos);

    namespace fs = std::filesystem;
    for (const char* name : {"start.png", "checked.png", "second.png"}) {
        EXPECT_TRUE(fs::exists(fs::path(captures) / name)) << name;
    }
    // A file that cannot be opened gives an empty string, so two missing captures would compare
    // equal and fail the checks below.
    auto bytes = [&](const char* name) {
        std::ifstream in(fs::path(captures) / name, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    // Neighbouring captures must differ: the first pair shows that the tap was drawn, the second
    // that the page changed.
    EXPECT_NE(bytes("start.png"), bytes("checked.png"));
    EXPECT_NE(bytes("checked.png"), bytes("second.png"));
    // The last picture shown is the second page.
    Bitmap& screen = host().screenBitmap();
    EXPECT_EQ(screen.getPixel(200, 100), 0x800000u);
    // Full blue reads back as 0xF8 from a channel that keeps five bits.
    EXPECT_EQ(screen.getPixel(20, 210), 0x0000F8u);
}

} // namespace
} // namespace qn::test
