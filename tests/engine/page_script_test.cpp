// A page described only by templates, driven by a script on the headless host.
#include "engine/scene/sprite.h"
#include "engine_test_support.h"

#include <gtest/gtest.h>

namespace qn::test {
namespace {

const char* FIRST = "gui=type:SceneSprite, bkgColor:(0;0;128)\n"
                    "grpSound=GUIType:checkboxGroup, selected:0\n"
                    "chkOn=type:Sprite, container:gui, GUIType:checkbox, group:grpSound, "
                    "status:1, persistent:1, x:10, y:10, width:40, height:20, "
                    "color:(64;64;64), brightColor:(0;255;0)\n"
                    "chkOff=type:Sprite, container:gui, GUIType:checkbox, group:grpSound, "
                    "persistent:1, x:60, y:10, width:40, height:20, color:(64;64;64), "
                    "brightColor:(0;255;0)\n"
                    "star=type:Sprite, container:gui, number:3, x:10, y:100, width:8, "
                    "height:8, color:(255;255;0)\n"
                    "lnkNext=type:Sprite, container:gui, GUIType:hyperlink, "
                    "href:second.properties, x:10, y:200, width:100, height:30, "
                    "color:(255;0;0), brightColor:(255;128;0)\n";

const char* SECOND = "gui=type:SceneSprite, bkgColor:(128;0;0)\n"
                     "lnkBack=type:Sprite, container:gui, GUIType:hyperlink, "
                     "href:first.properties, x:10, y:200, width:100, height:30, "
                     "color:(0;0;255)\n";

const char* SCRIPT = "wait 3\n"
                     "capture start\n"
                     "tap 70 20\n"
                     "wait 2\n"
                     "capture checked\n"
                     "tap 20 210\n"
                     "wait 3\n"
                     "capture second\n"
                     "quit\n";

class PageScript : public EngineFixture {};

TEST_F(PageScript, TapsChangeStateSaveItAndFollowTheLink) {
    write("first.properties", FIRST);
    write("second.properties", SECOND);
    write("run.script", SCRIPT);
    std::string captures = (hostFolder() / "captures").string();
    HostOptions options;
    options.headless = true;
    options.fixedStepMs = 10;
    options.screenWidth = 240;
    options.screenHeight = 320;
    options.scriptFile = (hostFolder() / "run.script").wstring();
    options.captureDir = std::wstring(captures.begin(), captures.end());
    startHost(options);

    Window page(L"scriptPage", 0, false);
    page.setSkipInstanceTest(true);
    ASSERT_TRUE(page.create(0, 0, 240, 320));
    TestCanvas canvas;
    ASSERT_TRUE(page.addChild(canvas, 0, 0, 240, 320));
    ASSERT_TRUE(canvas.loadTemplate(folder(), L"first.properties", true));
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
    EXPECT_NE(saved.substr(on, off - on).find("status:0"), std::string::npos);
    EXPECT_NE(saved.substr(off).find("status:1"), std::string::npos);
    EXPECT_EQ(saved.find("star0"), std::string::npos);

    namespace fs = std::filesystem;
    for (const char* name : {"start.png", "checked.png", "second.png"}) {
        EXPECT_TRUE(fs::exists(fs::path(captures) / name)) << name;
    }
    auto bytes = [&](const char* name) {
        std::ifstream in(fs::path(captures) / name, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    };
    EXPECT_NE(bytes("start.png"), bytes("checked.png"));
    EXPECT_NE(bytes("checked.png"), bytes("second.png"));
    // The last picture shown is the second page.
    Bitmap& screen = host().screenBitmap();
    EXPECT_EQ(screen.getPixel(200, 100), 0x800000u);
    EXPECT_EQ(screen.getPixel(20, 210), 0x0000F8u);
}

} // namespace
} // namespace qn::test
