// Every label of every page stays inside its button or plate, at both screen sizes: the texts
// of the page templates measured with the font the sprite draws them in, and the labels drawn
// into the button pictures measured again with their face.
#include "engine/canvas/canvas.h"
#include "engine/font/bitmap_font.h"
#include "engine/layout/layout_scale.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "platform/draw/drawing_context.h"
#include "platform/host/host.h"
#include "platform/image/bitmap.h"
#include "platform/properties/properties.h"
#include "platform/resource/resource_file.h"
#include "platform/window/window.h"
#include "tests/tools/tools_test_support.h"
#include "tools/course_content/course_content.h"
#include "tools/gui_content/content_set.h"
#include "tools/gui_content/gui_content.h"
#include "tools/gui_content/painter.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <unistd.h>

namespace qn {
namespace {

using testing::widen;

std::wstring guiFolder() {
    std::wstring folder = widen(testing::builtGuiFolder());
    for (wchar_t& c : folder)
        if (c == L'/')
            c = L'\\';
    return folder + L"\\";
}

std::string narrow(const std::wstring& s) {
    return std::string(s.begin(), s.end());
}

// A page: its template, what is merged into it, and the texts the game sets at run time.
struct Page {
    std::wstring file;
    std::vector<std::wstring> merged;
    std::map<std::wstring, std::vector<std::wstring>> runTimeTexts;
};

std::vector<std::wstring> wide(const std::vector<std::string>& list, const std::string& cut = "") {
    std::vector<std::wstring> out;
    for (const std::string& s : list)
        out.push_back(widen(s.substr(cut.size())));
    return out;
}

std::vector<Page> pages() {
    const std::vector<std::wstring> courses = wide(course::shippedCourseNames());
    std::vector<Page> all = {
        {L"cover.properties", {}, {}},
        {L"intro.properties", {}, {}},
        {L"MainMenu.properties",
         {},
         {{L"txtTrackName", courses}, {L"txtPaintingName", wide(course::paintNames())}}},
        {L"gsetting.properties", {}, {}},
        {L"back.properties", {}, {}},
        {L"scoreboard.properties", {}, {{L"track", courses}}},
        {L"scores.properties", {}, {}},
        {L"QNCanvas.properties", {}, {}},
    };
    for (const wchar_t* manual : {L"index", L"controls", L"photos", L"race", L"setup"})
        all.push_back({std::wstring(L"manual\\") + manual + L".properties", {}, {}});
    for (const std::wstring& course : courses)
        all.push_back(
            {L"PlayingMenu.properties", {L"..\\scenes\\Animals_" + course + L".txt"}, {}});
    return all;
}

// Why the text does not fit the sprite as the sprite draws it (empty: it fits).
std::string misfit(const Sprite& sprite, const std::wstring& text) {
    const int size = sprite.textSize == 0 ? 16 : sprite.textSize;
    // Formatted text is laid out from one pixel in to two pixels before the right edge;
    // a single line starts one pixel in and is not clipped.
    const int room = sprite.width - (sprite.textFormatted ? 3 : 1);
    const std::string what = "\"" + narrow(text) + "\" in " + narrow(sprite.name) + " (" +
                             std::to_string(sprite.width) + " x " + std::to_string(sprite.height) +
                             ")";
    if (BitmapFont* font = sprite.bitmapFontNormal) {
        const int cell = font->cellHeight() > 0 ? font->cellWidth() * size / font->cellHeight() : 0;
        const int wide = cell * static_cast<int>(text.size());
        if (wide > room)
            return what + ": " + std::to_string(wide) + " pixels of bitmap font in " +
                   std::to_string(room);
        if (size > sprite.height)
            return what + ": bitmap font " + std::to_string(size) + " high";
        return "";
    }
    auto scratch =
        createBitmapOfDepth(std::max(sprite.width, 1), 4 * std::max(sprite.height, 1), 32);
    DrawingContext& dc = scratch->drawingContext();
    const wchar_t* face = sprite.getTextFont().empty() ? nullptr : sprite.getTextFont().c_str();
    dc.selectFont(
        createFont(size, sprite.textWeight, sprite.textItalic, sprite.textUnderline, face));
    if (!sprite.textFormatted) {
        const Size extent = dc.textExtent(text);
        if (extent.width > room || extent.height > sprite.height)
            return what + ": " + std::to_string(extent.width) + " x " +
                   std::to_string(extent.height);
        return "";
    }
    // Word-wrapped: no word wider than a line, and all the lines within the height.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(L" \r\n", start);
        if (end == std::wstring::npos)
            end = text.size();
        const int word = dc.textExtent(std::wstring_view(text).substr(start, end - start)).width;
        if (word > room)
            return what + ": a word " + std::to_string(word) + " wide";
        start = end + 1;
    }
    const Rect box{0, 0, room, 1 << 20};
    const int high = dc.drawTextInRect(box, text, TEXT_WORD_WRAP | TEXT_NO_CLIP);
    if (high > sprite.height)
        return what + ": " + std::to_string(high) + " high";
    return "";
}

class PageLabels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setExtractionFolder(widen((std::filesystem::temp_directory_path() /
                                   ("qn_tools_labels_" + std::to_string(::getpid())))
                                      .string()));
        addArchive(L"manual.zip", guiFolder());
    }
    static void TearDownTestSuite() { closeArchives(); }

    // Loads every page at the screen width and hands each sprite of it to check.
    void forEverySprite(int width,
                        const std::function<void(const Page&, Canvas&, Sprite&)>& check) {
        const int height = width * 4 / 3;
        if (!hostStarted()) {
            HostOptions options;
            options.headless = true;
            options.screenWidth = 480;
            options.screenHeight = 640;
            startHost(options);
        }
        Window app(L"Quarnet");
        app.setSkipInstanceTest(true);
        ASSERT_TRUE(app.create(0, 0, width, height));
        for (const Page& page : pages()) {
            const bool race = page.file == L"QNCanvas.properties";
            setLayoutScale(static_cast<float>(width) / (race ? 320.0f : 240.0f));
            Canvas canvas(L"gamePage");
            app.addChild(canvas, 0, 0, width, height);
            ASSERT_TRUE(canvas.loadTemplate(guiFolder(), page.file, true)) << narrow(page.file);
            for (const std::wstring& more : page.merged)
                ASSERT_TRUE(canvas.loadTemplate(guiFolder(), more, false)) << narrow(more);
            for (const auto& scene : canvas.scenes())
                for (const auto& node : scene->nodes())
                    if (node->kind == NODE_SPRITE)
                        check(page, canvas, static_cast<Sprite&>(*node));
            canvas.destroyWindow();
            app.removeChild(canvas);
        }
        setLayoutScale(1.0f);
    }
};

class PageTexts : public PageLabels, public ::testing::WithParamInterface<int> {};

// The template's own texts and every text the game puts into a sprite at run time.
TEST_P(PageTexts, EveryTextFitsItsSprite) {
    int measured = 0;
    forEverySprite(GetParam(), [&](const Page& page, Canvas&, Sprite& sprite) {
        std::vector<std::wstring> texts;
        if (!sprite.getText().empty())
            texts.push_back(sprite.getText());
        if (auto shown = page.runTimeTexts.find(sprite.name); shown != page.runTimeTexts.end())
            texts.insert(texts.end(), shown->second.begin(), shown->second.end());
        for (const std::wstring& text : texts) {
            ++measured;
            const std::string why = misfit(sprite, text);
            EXPECT_TRUE(why.empty()) << narrow(page.file) << " at " << GetParam() << ": " << why;
        }
    });
    EXPECT_GT(measured, 40); // the pages' headings, names, worths and manual paragraphs
}

// The labels drawn into the pictures of the pages' buttons, options and tabs (the large
// screen shows the same pictures at twice the size).
TEST_F(PageLabels, EveryButtonLabelFitsInsideItsRim) {
    gui::ContentSet content;
    ASSERT_TRUE(gui::generateGuiContent(content, QN_MANUAL_PAGES_DIR));
    gui::Painter painter(8, 8);
    int measured = 0;
    forEverySprite(240, [&](const Page& page, Canvas& canvas, Sprite& sprite) {
        auto entry = canvas.getProperties().getProperty(sprite.name);
        if (!entry)
            return;
        ItemMap items(*entry);
        for (const wchar_t* key : {L"texture", L"bright"}) {
            const auto file = items.get(key);
            if (!file)
                continue;
            std::string path = narrow(*file);
            for (char& c : path)
                if (c == '\\')
                    c = '/';
            auto label = content.labels().find("GUI/" + path);
            if (label == content.labels().end())
                label = content.labels().find("GUI/manual.zip/" + path);
            if (label == content.labels().end())
                continue;
            gui::TextStyle style;
            style.bold = true;
            style.px = label->second.px;
            double w = 0, h = 0;
            gui::measureText(painter.cr(), label->second.text, style, w, h);
            ++measured;
            EXPECT_LE(w, label->second.room)
                << narrow(page.file) << ": \"" << label->second.text << "\" on " << narrow(*file);
        }
    });
    EXPECT_GT(measured, 20);
}

INSTANTIATE_TEST_SUITE_P(BothScreens, PageTexts, ::testing::Values(240, 480),
                         [](const auto& info) { return "width" + std::to_string(info.param); });

} // namespace
} // namespace qn
