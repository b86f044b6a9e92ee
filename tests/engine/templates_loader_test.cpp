/*
 * Checks how a text template of `name=key:value` entries becomes scenes, sprites, fonts, sounds,
 * lights and native controls on a canvas. Most tests write a page into the test folder, load it
 * through the canvas, then look the results up by entry name and compare fields with worked
 * values. Values a page leaves out or gives out of range are checked as closely as good ones, so
 * the expected numbers record the loader's defaults and limits. Messages are captured around loads
 * that should report something. Two tests without the fixture check the size, path and control
 * style helpers directly.
 */
#include "engine/font/bitmap_font.h"
#include "engine/gui/control_node.h"
#include "engine/scene/group2d.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene2d.h"
#include "engine/scene/scene3d.h"
#include "engine/scene/sprite.h"
#include "engine/templates/template_loader.h"
#include "engine_test_support.h"
#include "platform/draw/drawing_context.h"
#include "platform/resource/resource_file.h"
#include "tests/platform/resource_test_support.h"

#include <gtest/gtest.h>

namespace qn::test {
namespace {

// The canvas is 240 by 320 as far as the expected sizes show: a Scene2D without size keys gets
// exactly that, and 50% of the width is 120.
class TemplateLoaderTest : public EngineFixture {
protected:
    // The base set-up runs first, then the canvas is made, because `load` and `sprite` both go
    // through `canvas()` from the first line of a test.
    void SetUp() override {
        EngineFixture::SetUp();
        makeCanvas();
    }
    // Goes through a real file: the text is written under `name` and the canvas is asked to load
    // that same name. The name is widened one char at a time, which is right only for ASCII names.
    // Two loads with the default name overwrite the same file, so a test that needs both pages
    // afterwards must name them itself. With `replace` false the page is merged into what is
    // already loaded.
    bool load(const std::string& text, const std::string& name = "page.properties",
              bool replace = true) {
        write(name, text);
        return canvas().loadTemplate(folder(), std::wstring(name.begin(), name.end()), replace);
    }
    // Gives null both for a name that is not there and for a node of another kind. The kind is
    // compared before the cast because `static_cast` checks nothing at run time.
    Sprite* sprite(const wchar_t* name) {
        Node* node = canvas().findNode(name);
        return node && node->kind == NODE_SPRITE ? static_cast<Sprite*>(node) : nullptr;
    }
};

class Progress : public ProgressListener {
public:
    // Copies each report into a list, so the order and the number of reports can be checked once
    // the load has returned.
    void progress(const std::wstring& text, const std::wstring& name, int percent) override {
        calls.push_back({text, name, percent});
    }
    struct Call {
        std::wstring text, name;
        int percent;
    };
    std::vector<Call> calls;
};

// The second argument is the whole that a percentage refers to, the third the result for an empty
// text. 33% of 240 is 79.2 and gives 79. The -9 for -10 fits adding 0.5 and then cutting toward
// zero: -9.5 becomes -9, so negative values come out one nearer to zero.
TEST(TemplateSize, PercentagesAndScaling) {
    EXPECT_EQ(templateSize(L"50%", 240, 7), 120);
    EXPECT_EQ(templateSize(L"33%", 240, 7), 79);
    EXPECT_EQ(templateSize(L"", 240, 7), 7);
    EXPECT_EQ(templateSize(L"100", 240, 7), 100);
    EXPECT_EQ(templateSize(L"-10", 240, 7), -9); // the template rounding at scale 1.0
    // A backslash is put between folder and file only when the folder does not end in one, so both
    // spellings give the same path.
    EXPECT_EQ(templateFilePath(L"a\\", L"b.bmp"), L"a\\b.bmp");
    EXPECT_EQ(templateFilePath(L"a", L"b.bmp"), L"a\\b.bmp");
}

TEST_F(TemplateLoaderTest, ScenesWithTheirKeys) {
    // One page holds the good and the bad entries together, so this also shows that a bad size
    // does not make the load fail. `tiny` stands before `deep`, which names it as its depth buffer
    // provider.
    ASSERT_TRUE(load("half=type:SceneSprite, width:50%, height:33%, x:-10, bkgColor:(1;2;3)\n"
                     "full=type:Scene2D, visible:0, buffered:1, transparentColor:(255;0;255)\n"
                     "tiny=type:Scene3D, width:3, height:5, frontClip:2.5, backClip:90\n"
                     "deep=type:Scene3D, zBufferProviderScene:tiny, ambient:(10;20;30)\n"
                     "awt=type:SceneAWT, x:50, y:50, width:10, height:10\n"
                     "bad=type:SceneSprite, width:-5%, height:1000000\n"));
    Scene* half = canvas().findScene(L"half");
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->kind, SCENE_SPRITE);
    EXPECT_EQ(half->width, 120);
    EXPECT_EQ(half->height, 106); // 33% of 320: 105.6 + 0.5
    EXPECT_EQ(half->x, -9);
    // Colours are packed with the first number highest: (1;2;3) is 1 * 65536 + 2 * 256 + 3, or
    // 0x010203.
    EXPECT_EQ(half->bkgColor, 0x010203);
    EXPECT_EQ(half->canvas, &canvas());

    Scene* full = canvas().findScene(L"full");
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->kind, SCENE_2D);
    EXPECT_EQ(full->width, 240);
    EXPECT_EQ(full->height, 320);
    EXPECT_FALSE(full->visible);
    EXPECT_TRUE(full->buffered);
    EXPECT_EQ(full->transparentColor, 0xFF00FFu);
    // Without a bkgColor key the field holds -1, which no packed colour can equal, so "not given"
    // stays distinct from black.
    EXPECT_EQ(full->bkgColor, -1);

    auto* tiny = static_cast<Scene3D*>(canvas().findScene(L"tiny"));
    ASSERT_NE(tiny, nullptr);
    // A 3D scene asked to be 3 by 5 comes out as 8 by 8, whereas the SceneSprite `bad` below gets
    // 0 for its negative width.
    EXPECT_EQ(tiny->width, 8);
    EXPECT_EQ(tiny->height, 8);
    EXPECT_FLOAT_EQ(tiny->frontClip, 2.5f);
    EXPECT_FLOAT_EQ(tiny->backClip, 90.0f);
    auto* deep = static_cast<Scene3D*>(canvas().findScene(L"deep"));
    // Compares pointers: the provider must be the very scene on the canvas, not another one of the
    // same size.
    EXPECT_EQ(deep->zBufferProvider, tiny);
    EXPECT_EQ(deep->ambient, 0x0A141Eu);
    EXPECT_FLOAT_EQ(deep->backClip, 1000.0f);

    Scene* awt = canvas().findScene(L"awt");
    // A SceneAWT covers the whole canvas; the position 50, 50 and the size 10 by 10 in its entry
    // have no effect.
    EXPECT_EQ(awt->x, 0);
    EXPECT_EQ(awt->width, 240);
    EXPECT_EQ(awt->height, 320);

    Scene* bad = canvas().findScene(L"bad");
    // A negative percentage ends at 0 and a height of 1000000 at the upper limit; neither drops
    // the scene.
    EXPECT_EQ(bad->width, 0);
    EXPECT_EQ(bad->height, TEMPLATE_MAX_SCENE_SIDE);
}

TEST_F(TemplateLoaderTest, SpriteKeysAndDefaults) {
    // In the C++ literal `a\\nb^cc` is a backslash and an n in the file, not a line break, so the
    // entry stays on one line.
    ASSERT_TRUE(load("gui=type:SceneSprite\n"
                     "btnOk=type:Sprite, container:gui, GUIType:Button, textAlignment:center, "
                     "textSize:8, textWeight:1000, text:a\\nb^cc, x:5, y:6, width:20, height:10\n"
                     "lnk=type:Sprite, container:gui, GUIType:HyperLink, href:next.properties, "
                     "textAlignment:RIGHT, width:1, height:1\n"
                     "chk=type:Sprite, container:gui, GUIType:checkbox, group:grp, "
                     "persistent:1, status:1, width:1, height:1\n"
                     "odd=type:Sprite, container:gui, GUIType:slider, textUnderline:1, "
                     "frame:(255;0;0), color:(0;0;255), brightColor:(0;255;0)\n"));
    Sprite* button = sprite(L"btnOk");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->guiType, GUI_BUTTON);
    // The page says `center` and the result is left, while `RIGHT` on the link below is taken as
    // right.
    EXPECT_EQ(button->textAlignment, ALIGN_LEFT);
    // The stored text values need not be those of the page: size 8 gives 11 and weight 1000 gives
    // 900.
    EXPECT_EQ(button->textSize, 11);
    EXPECT_EQ(button->textWeight, 900);
    EXPECT_FALSE(button->textUnderline);
    // Backslash and n turn into a line feed followed by a carriage return, and `^c` into a colon
    // and a space; the second c is plain text. The escape matters because a bare colon separates
    // key from value in an entry.
    EXPECT_EQ(button->getText(), L"a\n\rb: c");
    EXPECT_EQ(button->x, 5);
    EXPECT_EQ(button->width, 20);
    EXPECT_TRUE(button->textFormatted);

    Sprite* link = sprite(L"lnk");
    EXPECT_EQ(link->guiType, GUI_HYPERLINK);
    // `guiParameter` serves two keys: a hyperlink keeps its href there, the checkbox below its
    // group name. Read it only together with `guiType`.
    EXPECT_EQ(link->guiParameter, L"next.properties");
    EXPECT_EQ(link->textAlignment, ALIGN_RIGHT);
    // The link is underlined although its entry has no textUnderline key; the button, also without
    // one, is not.
    EXPECT_TRUE(link->textUnderline);

    Sprite* box = sprite(L"chk");
    EXPECT_EQ(box->guiType, GUI_CHECKBOX);
    EXPECT_EQ(box->guiParameter, L"grp");
    EXPECT_TRUE(box->persistent);
    EXPECT_EQ(box->status, 1);

    Sprite* odd = sprite(L"odd");
    // An unknown GUIType leaves a plain sprite, and the other keys of the entry still apply.
    EXPECT_EQ(odd->guiType, GUI_NONE);
    EXPECT_TRUE(odd->textUnderline);
    EXPECT_EQ(odd->frame, 0xFF0000);
    EXPECT_EQ(odd->color, 0x0000FF);
    EXPECT_EQ(odd->brightColor, 0x00FF00);
    EXPECT_EQ(odd->width, -9999); // no size and no picture: stays unset
}

TEST_F(TemplateLoaderTest, SpriteSizeFromItsFirstPicture) {
    writeBmp("pic.bmp", 40, 20, [](int, int) { return 0x808080u; });
    // The scale has to be set before the load, since the sizes are worked out while the entries
    // are read.
    setLayoutScale(1.5f);
    ASSERT_TRUE(load("gui=type:SceneSprite\n"
                     "a=type:Sprite, container:gui, texture:pic.bmp\n"
                     "b=type:Sprite, container:gui, bright:pic.bmp, width:30\n"
                     "c=type:Sprite, container:gui, mask:pic.bmp, width:30, height:8\n"
                     "d=type:Sprite, container:gui, texture:pic.bmp, clipX:1, clipY:2, "
                     "clipW:3, clipH:4\n"));
    // The 40 by 20 picture at scale 1.5 gives 60 by 30. The clip below stays at 40 because it
    // counts picture pixels, not screen pixels.
    EXPECT_EQ(sprite(L"a")->width, 60);
    EXPECT_EQ(sprite(L"a")->height, 30);
    EXPECT_EQ(sprite(L"a")->clipW, 40);
    // A width of 30 would have given 45; the 60 shows that the picture decides both sides as soon
    // as one of them is missing.
    EXPECT_EQ(sprite(L"b")->width, 60); // width alone is not enough
    EXPECT_EQ(sprite(L"b")->height, 30);
    EXPECT_EQ(sprite(L"c")->width, 45); // scaleRound(30) at 1.5
    EXPECT_EQ(sprite(L"c")->height, 12);
    // Equal pointers prove the sharing even across roles: the file is a texture in `a` and a mask
    // in `c`.
    EXPECT_EQ(sprite(L"c")->mask, sprite(L"a")->texture); // one texture per file
    Sprite* d = sprite(L"d");
    // Explicit clip keys are taken as written, without the 1.5 that sizes get.
    EXPECT_EQ(d->clipX, 1);
    EXPECT_EQ(d->clipH, 4);
}

TEST_F(TemplateLoaderTest, NumberedCopies) {
    std::string text;
    auto messages = capturedMessages([&] {
        // A failed ASSERT leaves only the lambda it stands in, not the test, which is why the
        // scene is checked again before it is used.
        ASSERT_TRUE(load("gui=type:SceneSprite\n"
                         "star=type:Sprite, container:gui, number:3, color:(1;1;1), status:1, "
                         "width:2, height:2\n"
                         "many=type:Sprite, container:gui, number:100000, width:1, height:1\n"
                         "one=type:Sprite, container:gui, number:-4, width:1, height:1\n"));
    });
    Scene* gui = canvas().findScene(L"gui");
    ASSERT_NE(gui, nullptr);
    // With `number:3` the bare name is not a node; the copies are `star0` to `star2`, each with
    // the keys of the one entry.
    EXPECT_EQ(gui->findNode(L"star"), nullptr);
    for (const wchar_t* name : {L"star0", L"star1", L"star2"}) {
        Sprite* s = sprite(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(s->color, 0x010101);
        EXPECT_EQ(s->status, 1);
    }
    // Three stars, the capped `many` copies, and one node for `number:-4`.
    EXPECT_EQ(gui->nodeCount(), 3 + TEMPLATE_MAX_COPIES + 1);
    // Suffixes start at 0, so a last name of `many1023` puts the limit at 1024 copies.
    EXPECT_NE(sprite(L"many1023"), nullptr);
    EXPECT_EQ(sprite(L"many1024"), nullptr);
    // A negative number still makes one sprite, and it keeps its plain name without a suffix.
    EXPECT_NE(sprite(L"one"), nullptr);
    EXPECT_NE(messages.find("Warning:"), std::string::npos);
    // Copies have no entry of their own, so their status cannot be written back.
    canvas().writeStatus(*sprite(L"star1"));
    EXPECT_FALSE(canvas().getProperties().getProperty(L"star1"));
}

TEST_F(TemplateLoaderTest, ContainersMustExistEarlier) {
    // Entries are handled in file order, so a container must stand above what it holds. `early`
    // and `late` differ only in that. A sprite whose container is not found is left out, and the
    // load still succeeds.
    ASSERT_TRUE(load("early=type:Sprite, container:gui, width:1, height:1\n"
                     "gui=type:SceneSprite\n"
                     "nowhere=type:Sprite, container:missing, width:1, height:1\n"
                     "late=type:Sprite, container:gui, width:1, height:1\n"
                     "fog=type:Fog, container:gui\n"
                     "plain=GUIType:checkboxGroup, selected:2\n"));
    EXPECT_EQ(canvas().findNode(L"early"), nullptr);
    EXPECT_EQ(canvas().findNode(L"nowhere"), nullptr);
    EXPECT_NE(canvas().findNode(L"late"), nullptr);
    // The group has no type and so makes no node; its selection is still found under the entry
    // name. An unknown group reads as 0, the same as one with its first member selected.
    EXPECT_EQ(canvas().getSelectedIndex(L"plain"), 2);
    EXPECT_EQ(canvas().getSelectedIndex(L"absent"), 0);
}

TEST_F(TemplateLoaderTest, LightsAndFog) {
    ASSERT_TRUE(load("world=type:Scene3D\n"
                     "sun=type:Light, container:world\n"
                     "lamp=type:Light, container:world, dir:(3;0;4), color:(10;20;30)\n"
                     "mist=type:Fog, container:world, front:5, color:(1;2;3)\n"
                     "plain=type:Scene3D\n"
                     "haze=type:Fog, container:plain\n"));
    auto* world = static_cast<Scene3D*>(canvas().findScene(L"world"));
    // Lights keep the order of their entries, which the indexes below rely on.
    ASSERT_EQ(world->lights.size(), 2u);
    EXPECT_EQ(world->lights[0].name, L"sun");
    // Without a dir key the light points straight down.
    EXPECT_FLOAT_EQ(world->lights[0].light.direction.y, -1.0f);
    EXPECT_FLOAT_EQ(world->lights[0].light.direction.x, 0.0f);
    EXPECT_EQ(world->lights[0].light.diffuse, 0xFFFFFFu);
    // Directions are brought to length 1: (3;0;4) has length 5, which gives 0.6 and 0.8.
    EXPECT_FLOAT_EQ(world->lights[1].light.direction.x, 0.6f);
    EXPECT_FLOAT_EQ(world->lights[1].light.direction.z, 0.8f);
    EXPECT_EQ(world->lights[1].light.specular, 0x0A141Eu);
    // `lamp` names neither intensity nor sharpness, so 320 and 120 are defaults.
    EXPECT_EQ(world->lights[1].light.intensity, 320);
    EXPECT_EQ(world->lights[1].light.sharpness, 120);
    ASSERT_NE(world->fog, nullptr);
    // Each fog key falls back on its own: front is the 5 from the page, back the default 200.
    EXPECT_EQ(world->fog->front, 5);
    EXPECT_EQ(world->fog->back, 200);
    EXPECT_EQ(world->fog->color, 0x010203u);
    // A fog entry without keys: from 100 to 200 units.
    auto* plain = static_cast<Scene3D*>(canvas().findScene(L"plain"));
    ASSERT_NE(plain->fog, nullptr);
    EXPECT_EQ(plain->fog->front, 100);
    EXPECT_EQ(plain->fog->back, 200);
}

TEST_F(TemplateLoaderTest, ProgressAndHooks) {
    Progress progress;
    canvas().setProgressListener(&progress);
    ASSERT_TRUE(load("a=type:SceneSprite\nb=type:Thing\nc=x:1\n"));
    // One report for each of the three entries and one at the end. The percentage is that of the
    // entries already done, cut to a whole number: 0, 33, 66, then 100.
    ASSERT_EQ(progress.calls.size(), 4u);
    EXPECT_EQ(progress.calls[0].text, L"Load a");
    EXPECT_EQ(progress.calls[0].percent, 0);
    EXPECT_EQ(progress.calls[1].percent, 33);
    EXPECT_EQ(progress.calls[2].percent, 66);
    // The closing report has no entry name after "Load"; its name field carries the template file.
    EXPECT_EQ(progress.calls[3].text, L"Load");
    EXPECT_EQ(progress.calls[3].percent, 100);
    EXPECT_EQ(progress.calls[3].name, L"page.properties");
    // `b` has a type the loader does not know, so it is handed on as a custom type. `c` has no
    // type key at all and is not.
    EXPECT_EQ(canvas().customTypes, std::vector<std::wstring>{L"b"});
    EXPECT_EQ(canvas().templatesLoaded, 1);
    EXPECT_EQ(canvas().templatesReplacing, 1);
    EXPECT_EQ(canvas().getTemplateName(), L"page.properties");

    progress.calls.clear();
    ASSERT_TRUE(load("averyveryverylongentryname1234=type:Nothing\n"));
    EXPECT_EQ(progress.calls[0].text,
              L"Load averyveryverylongent"); // at most 20 characters of the key
}

TEST_F(TemplateLoaderTest, MissingFileShowsTheMessageAndEmptiesTheCanvas) {
    // Puts a scene on the canvas first; otherwise the empty scene list below would prove nothing.
    ASSERT_TRUE(load("a=type:SceneSprite\n"));
    // Starts as true so that the false below can only come from the call.
    bool result = true;
    std::string messages = capturedMessages(
        [&] { result = canvas().loadTemplate(folder(), L"absent.properties", true); });
    EXPECT_FALSE(result);
    EXPECT_NE(messages.find("Error: Can not find the template file: "), std::string::npos);
    EXPECT_NE(messages.find("absent.properties."), std::string::npos);
    EXPECT_TRUE(canvas().scenes().empty());
    // The name changes even though the load failed, so it tells which template was asked for, not
    // which one is shown.
    EXPECT_EQ(canvas().getTemplateName(), L"absent.properties");
    EXPECT_FALSE(canvas().loadTemplate(L"", L"x", true));
}

TEST_F(TemplateLoaderTest, MergeRecreatesOnlyRedefinedEntries) {
    ASSERT_TRUE(load("gui=type:SceneSprite\n"
                     "keep=type:Sprite, container:gui, width:1, height:1, x:1\n"
                     "again=type:Sprite, container:gui, width:1, height:1, x:1\n",
                     "first.properties"));
    // The address is kept so that the check after the merge can tell an untouched node from one
    // made anew with the same values.
    Node* kept = canvas().findNode(L"keep");
    ASSERT_TRUE(load("again=type:Sprite, container:gui, width:1, height:1, x:7\n"
                     "extra=type:SceneSprite\n",
                     "second.properties", false));
    EXPECT_EQ(canvas().findNode(L"keep"), kept);
    EXPECT_EQ(kept->x, 1);
    Scene* gui = canvas().findScene(L"gui");
    // Before the merge `gui` held two nodes, with `again` at index 1. The new `again` stands at
    // index 2 and the count is 3, so node indexes must not be carried across a merge; look nodes
    // up by name.
    ASSERT_EQ(gui->nodeCount(), 3);
    EXPECT_EQ(gui->nodeAt(2)->name, L"again");
    EXPECT_EQ(gui->nodeAt(2)->x, 7);
    EXPECT_NE(canvas().findScene(L"extra"), nullptr);
    // A merge leaves the template name alone, which decides the file that `saveTemplate` writes
    // below.
    EXPECT_EQ(canvas().getTemplateName(), L"first.properties");
    // `gui`, `keep`, `again` and `extra`: a redefined entry counts once.
    EXPECT_EQ(canvas().loadedEntries().size(), 4u);
    // Both loads raise `templatesLoaded`, only the replacing one raises `templatesReplacing`.
    EXPECT_EQ(canvas().templatesReplacing, 1);
    EXPECT_EQ(canvas().templatesLoaded, 2);
    // Saving writes the first template, with the merged entries in it.
    ASSERT_TRUE(canvas().saveTemplate());
    EXPECT_NE(read("first.properties").find("extra=type:SceneSprite"), std::string::npos);
    EXPECT_EQ(read("second.properties").find("keep"), std::string::npos);
}

TEST_F(TemplateLoaderTest, SoundsShareOneObjectPerFile) {
    // beep.wav is not written by this test, so the load reports an I/O error. The sound object
    // exists all the same, and both entries share it.
    std::string messages = capturedMessages([&] {
        ASSERT_TRUE(load("a=type:WaveSound, src:beep.wav\n"
                         "b=type:WaveSound, src:beep.wav\n"
                         "c=type:WaveSound\n"));
    });
    EXPECT_NE(canvas().getSound(L"a"), nullptr);
    EXPECT_EQ(canvas().getSound(L"a"), canvas().getSound(L"b"));
    // Without a src there is no file to stand for, so the entry makes no sound object.
    EXPECT_EQ(canvas().getSound(L"c"), nullptr);
    EXPECT_EQ(canvas().getSoundBank().size(), 1);
    EXPECT_NE(messages.find("File I/O Error"), std::string::npos);
    std::string missing = capturedMessages([&] { canvas().playSound(&canvas(), L"nothing", 2); });
    EXPECT_NE(missing.find("Error: Can not find the wave sound file: nothing."), std::string::npos);
}

// A bitmap font entry makes a font only with a picture that can be read and at least one
// column and row; a sprite naming an entry that made none draws with the platform font.
TEST_F(TemplateLoaderTest, BitmapFontEntriesNeedAReadablePictureAndCells) {
    // 64 by 24 pixels divided into 16 columns and 6 rows gives the 4 by 4 cells expected below.
    writeBmp("font.bmp", 64, 24, [](int x, int) { return x < 32 ? 0xFFFFFFu : 0u; });
    write("broken.bmp", "not a picture");
    struct Case {
        const char* keys;
        bool made;
    };
    const Case cases[] = {
        {"bitmap:font.bmp, columns:16, rows:6", true},
        {"bitmap:font.bmp, columns:0, rows:6", false},
        {"bitmap:font.bmp, columns:16", false},
        {"bitmap:font.bmp, rows:6", false},
        {"columns:16, rows:6", false},
        {"bitmap:broken.bmp, columns:16, rows:6", false},
        {"bitmap:absent.bmp, columns:16, rows:6", false},
    };
    // Every case loads the same page name with replacing on, so a font made by one case must be
    // gone before the next is checked.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        capturedMessages([&] {
            ASSERT_TRUE(load(std::string("f=type:BitmapFont, ") + c.keys +
                             "\ngui=type:SceneSprite\n"
                             "txt=type:Sprite, container:gui, BitmapFontNormal:f, "
                             "BitmapFontBright:f, width:1, height:1\n"));
        });
        BitmapFont* font = canvas().getBitmapFont(L"f");
        EXPECT_EQ(font != nullptr, c.made);
        // Holds for both outcomes: the sprite points at the font on the canvas, or at null when
        // the entry made none.
        EXPECT_EQ(sprite(L"txt")->bitmapFontNormal, font);
        EXPECT_EQ(sprite(L"txt")->bitmapFontBright, font);
        if (font) {
            EXPECT_EQ(font->cellWidth(), 4);
            EXPECT_EQ(font->cellHeight(), 4);
            // Neither value is in the page: codes start at 32, the space, unless the entry says
            // otherwise.
            EXPECT_EQ(font->startCode(), 32);
            EXPECT_EQ(font->caseConvertion(), 1);
        }
    }
}

TEST_F(TemplateLoaderTest, Group2DRectangles) {
    // The two pictures differ in width only, 64 against 32, which is enough for `mixed` to be
    // refused.
    writeBmp("wide.bmp", 64, 32, [](int, int) { return 0xFF0000u; });
    writeBmp("square.bmp", 32, 32, [](int, int) { return 0x00FF00u; });
    std::string messages = capturedMessages([&] {
        ASSERT_TRUE(load("flat=type:Scene2D\n"
                         "rect=type:Group2D, container:flat, texture:wide.bmp, scale:2.0, "
                         "color:(1;2;3), detailLevel:3\n"
                         "empty=type:Group2D, container:flat\n"
                         "mixed=type:Group2D, container:flat, texture:wide.bmp, "
                         "mask:square.bmp\n"));
    });
    Scene* flat = canvas().findScene(L"flat");
    // The two refused groups still count as nodes; they are just left without a mesh.
    ASSERT_EQ(flat->nodeCount(), 3);
    auto* rect = static_cast<Group2D*>(flat->findNode(L"rect"));
    ASSERT_EQ(rect->meshes().size(), 1u);
    const auto& v = rect->meshes()[0]->vertices;
    // The rectangle is centred on the origin: 64 by 32 at scale 2 is 128 by 64, so x runs from -64
    // to 64 and y from 32 down to -32. Vertices 0 and 2 are opposite corners.
    EXPECT_FLOAT_EQ(v[0].x, -64.0f);
    EXPECT_FLOAT_EQ(v[0].y, 32.0f);
    EXPECT_FLOAT_EQ(v[2].x, 64.0f);
    EXPECT_FLOAT_EQ(v[2].y, -32.0f);
    EXPECT_EQ(v[2].u, 65536);
    EXPECT_EQ(rect->materials()[0]->color, 0x010203u);
    EXPECT_EQ(rect->materials()[0]->detailLevel, 3);
    EXPECT_EQ(rect->meshes()[0]->name, L"rectangle");
    EXPECT_EQ(rect->materials()[0]->name, L"rectMtl");
    EXPECT_TRUE(static_cast<Group2D*>(flat->findNode(L"empty"))->meshes().empty());
    EXPECT_TRUE(static_cast<Group2D*>(flat->findNode(L"mixed"))->meshes().empty());
    EXPECT_NE(messages.find("The Rect2D should have either texture or mask."), std::string::npos);
    EXPECT_NE(messages.find("The texture should have same dimension as mask."), std::string::npos);
}

TEST_F(TemplateLoaderTest, NativeControls) {
    // `EDIT` and `edit` differ only in case; the second is not recognised and becomes a button, as
    // the checks on `wrong` show.
    ASSERT_TRUE(load("awt=type:SceneAWT\n"
                     "name=type:AWTComponent, container:awt, AWTType:EDIT, id:7, text:Bob, "
                     "x:10, y:20\n"
                     "wrong=type:AWTComponent, container:awt, AWTType:edit, visible:0\n"
                     "lost=type:AWTComponent, container:none\n"
                     "big=type:AWTComponent, container:awt, fontSize:20, fontWeight:700, "
                     "fontItalic:1, fontFace:Courier\n"));
    auto* edit = static_cast<ControlNode*>(canvas().findNode(L"name"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->type(), ControlType::Edit);
    // Without size keys the control is 32 by 16.
    EXPECT_EQ(edit->width, 32);
    EXPECT_EQ(edit->height, 16);
    // Stops the test here if there is no window, since the lines below use it without asking
    // again.
    ASSERT_TRUE(edit->isCreated());
    EXPECT_EQ(edit->window()->className(), L"EDIT");
    EXPECT_EQ(edit->window()->controlId(), 7);
    EXPECT_EQ(edit->window()->getText(100), L"Bob");
    // The id from the page is also the key under which the canvas finds the control.
    EXPECT_EQ(canvas().findChild(7), edit->window());
    // The control's font: 16 pixels, normal weight, upright Arial unless the entry says.
    EXPECT_EQ(edit->window()->font(), (Font{16, 400, false, false, L"Arial"}));
    auto* big = static_cast<ControlNode*>(canvas().findNode(L"big"));
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->window()->font(), (Font{20, 700, true, false, L"Courier"}));
    auto* wrong = static_cast<ControlNode*>(canvas().findNode(L"wrong"));
    EXPECT_EQ(wrong->type(), ControlType::Button);
    EXPECT_FALSE(wrong->visible);
    EXPECT_FALSE(wrong->window()->isVisible());
    EXPECT_EQ(canvas().findNode(L"lost"), nullptr);
    // A replacing load takes the controls off the canvas.
    ASSERT_TRUE(load("x=type:SceneSprite\n"));
    EXPECT_EQ(canvas().findChild(7), nullptr);
}

TEST_F(TemplateLoaderTest, CanvasGoesWithItsControlsAlive) {
    ASSERT_TRUE(load("awt=type:SceneAWT\n"
                     "name=type:AWTComponent, container:awt, AWTType:TEXTAREA, id:3, wrap:1\n"));
    ASSERT_NE(canvas().findChild(3), nullptr);
    // Destroys the canvas while a control still has its window. The parent must then have no
    // children left, so the canvas has to take its windows down with it. Nothing after this line
    // may go through `canvas()`.
    canvas_.reset();
    EXPECT_TRUE(parent_->children().empty());
}

TEST_F(TemplateLoaderTest, OutOfRangeSelectionsAreClampedToOneChosenMember) {
    // The status values contradict each other on purpose: two members claim to be on with an
    // absurd number and one is negative. The group's selection has to win over them.
    const std::string members =
        "a=type:Sprite, container:s, GUIType:checkbox, group:grp, status:99999\n"
        "b=type:Sprite, container:s, GUIType:checkbox, group:grp, status:99999\n"
        "c=type:Sprite, container:s, GUIType:checkbox, group:grp, status:-7\n";
    // With three members the valid indexes are 0 to 2, so 99999 becomes 2 and -4 becomes 0. The
    // group's entry stands above its members, so the upper bound is not known when that entry is
    // read.
    const struct Case {
        const char* selected;
        int chosen;
    } cases[] = {{"99999", 2}, {"-4", 0}, {"1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        ASSERT_TRUE(load("s=type:SceneSprite\ngrp=GUIType:checkboxGroup, selected:" +
                         std::string(c.selected) + "\n" + members));
        const wchar_t* names[] = {L"a", L"b", L"c"};
        for (int k = 0; k < 3; ++k) {
            ASSERT_NE(sprite(names[k]), nullptr);
            EXPECT_EQ(sprite(names[k])->status, k == c.chosen ? 1 : 0) << k;
        }
        EXPECT_EQ(canvas().getSelectedIndex(L"grp"), c.chosen);
        // The corrected status must reach the entry as well as the sprite. The fallback of -1
        // matches neither expected value, so a lost key would show.
        EXPECT_EQ(canvas().getProperties().getInt(L"a", L"status", -1), c.chosen == 0 ? 1 : 0);
    }
}

TEST_F(TemplateLoaderTest, ADamagedPageGivesWayToItsShippedCopyOnce) {
    const std::string good = "scene=type:SceneSprite\nbtnOut=type:Sprite, container:scene\n";
    // 17 of the 59 bytes remain, `scene=type:SceneS`: the cut falls inside the type name, so
    // neither of the two required names can be made.
    const std::string damaged = good.substr(0, good.size() * 3 / 10);
    write("page.properties", damaged);
    // Without a shipped copy the page stays as it is.
    std::string shown = capturedMessages([&] {
        // The result is true although both required names are absent: a damaged page alone does
        // not count as a failed load.
        EXPECT_TRUE(loadTemplateOrShippedCopy(canvas(), folder(), L"page.properties",
                                              {L"scene", L"btnOut"}));
    });
    EXPECT_EQ(canvas().findNode(L"btnOut"), nullptr);
    EXPECT_EQ(read("page.properties"), damaged);
    EXPECT_EQ(shown.find("Warning"), std::string::npos) << shown;
    // With one, the damaged file is kept aside and the shipped page is the one shown.
    test::writeZip(hostFolder() / "shipped.zip", {{"page.properties", good}});
    // The archive is added only now, so the two calls differ in nothing but the presence of a
    // shipped copy.
    ASSERT_TRUE(addArchive(L"shipped.zip", folder()));
    shown = capturedMessages([&] {
        EXPECT_TRUE(loadTemplateOrShippedCopy(canvas(), folder(), L"page.properties",
                                              {L"scene", L"btnOut"}));
    });
    closeArchives();
    EXPECT_NE(canvas().findNode(L"btnOut"), nullptr);
    EXPECT_EQ(read("page.properties.bad"), damaged);
    size_t warnings = 0;
    // Counts the warnings instead of just finding one; searching on from `at + 1` keeps the loop
    // from meeting the same match again.
    for (size_t at = shown.find("Warning:"); at != std::string::npos;
         at = shown.find("Warning:", at + 1)) {
        ++warnings;
    }
    EXPECT_EQ(warnings, 1u) << shown;
    EXPECT_NE(shown.find("page.properties is damaged"), std::string::npos) << shown;
}

TEST_F(TemplateLoaderTest, HostileEntriesGetDefaultsAndLimits) {
    writeBmp("p.bmp", 4, 4, [](int, int) { return 0xFFFFFFu; });
    std::string longText(3000, 'x');
    std::string messages = capturedMessages([&] {
        // Everything goes into one load, so an entry that is cut or refused must not disturb those
        // after it.
        ASSERT_TRUE(load(
            "s=type:SceneSprite, x:2147483647, y:-2147483648, width:99999999999%, height:nan\n"
            "w=type:Scene3D, width:1000000, height:-5, frontClip:nan\n"
            "f2=type:Scene2D\n"
            "a=type:Sprite, container:s, x:2147483647, width:-2147483648, textSize:2147483647, "
            "textWeight:-5, clipW:99999, texture:p.bmp, text:" +
            longText +
            "\n"
            "g=type:Group2D, container:f2, texture:p.bmp, scale:nan\n"
            "h=type:Group2D, container:f2, texture:p.bmp, scale:1e38\n"
            "font=type:BitmapFont, bitmap:p.bmp, columns:2147483647, rows:2147483647\n"
            "d=type:Light, container:w, dir:(0;0;0)\n"
            "fog=type:Fog, container:w, front:5, back:5\n"
            "snd=type:WaveSound, src:..\\..\\nothing.wav\n"
            "lod=type:LOD, container:a, model:(((\n"
            "m=type:Group3D, container:w, model:missing.3ds, number:2\n"
            "=type:Sprite\n"
            "t=type:\n"));
    });
    Scene* s = canvas().findScene(L"s");
    // Positions are limited on both sides, to plus and minus the same value.
    EXPECT_EQ(s->x, TEMPLATE_MAX_SIDE);
    EXPECT_EQ(s->y, -TEMPLATE_MAX_SIDE);
    EXPECT_EQ(s->width, TEMPLATE_MAX_SCENE_SIDE);
    EXPECT_EQ(s->height, 0); // no digits read as 0
    auto* w = static_cast<Scene3D*>(canvas().findScene(L"w"));
    EXPECT_EQ(w->width, TEMPLATE_MAX_SCENE_SIDE);
    // A negative height for a 3D scene ends at 8, not at 0 as for the SceneSprite above.
    EXPECT_EQ(w->height, 8);
    Sprite* a = sprite(L"a");
    ASSERT_NE(a, nullptr);
    // The properties line limit cut the text; the sprite holds what was read.
    EXPECT_GT(a->getText().size(), 1000u);
    // Weights are held down to 900 but not raised: -5 stays as it is.
    EXPECT_EQ(a->textWeight, -5);
    // The font is made even though it asks for far more columns than the picture has pixels. 4
    // divided by 2147483647 is 0 in whole numbers, so drawing code must cope with cells of width
    // 0.
    ASSERT_NE(canvas().getBitmapFont(L"font"), nullptr);
    EXPECT_EQ(canvas().getBitmapFont(L"font")->cellWidth(), 0);
    EXPECT_EQ(w->nodeCount(), 0); // the model file is not there
    // Prepares the scene that holds the zero-length light direction, the fog with equal front and
    // back and the `nan` front clip, then asks for a projection of the origin, which must still
    // succeed.
    w->prepare(true);
    Projection p;
    EXPECT_TRUE(w->project(0, 0, 0, p));
    // All of it draws without failing.
    canvas().draw(true);
    // No sprite on the page names this font, so it is drawn directly to exercise the cells of
    // width 0.
    canvas().getBitmapFont(L"font")->drawInRect(*canvas().backBufferBitmap(), 0, 0, 100, 100,
                                                L"abc def", 16, 1);
    // An empty type, an empty name and a known type with unusable keys are not passed on as custom
    // types.
    EXPECT_TRUE(canvas().customTypes.empty());
}

TEST(ControlStyles, PerType) {
    // The flag clears the bits 0x100080 from the text area's style and leaves the others as they
    // are.
    EXPECT_EQ(controlStyleOf(ControlType::TextArea, false).style, 0x3010C4u);
    EXPECT_EQ(controlStyleOf(ControlType::TextArea, true).style, 0x201044u);
    EXPECT_EQ(controlStyleOf(ControlType::Edit, false).style, 0xC0u);
    EXPECT_EQ(controlStyleOf(ControlType::Edit, false).exStyle, 0x200u);
    EXPECT_EQ(controlStyleOf(ControlType::ComboBox, false).style, 0x200003u);
    EXPECT_EQ(controlStyleOf(ControlType::ListBox, false).style, 0x200001u);
    EXPECT_EQ(controlStyleOf(ControlType::Static, false).className, L"STATIC");
    EXPECT_EQ(controlTypeOf(L"LABEL"), ControlType::Static);
    // Names are matched by exact case, and one that is not recognised gives a button instead of an
    // error.
    EXPECT_EQ(controlTypeOf(L"edit"), ControlType::Button);
}

} // namespace
} // namespace qn::test
