// The menu page canvas: construction, running a page, and the set-up done after each load.
#include "app/menu_pages/game_page.h"

#include <algorithm>
#include <utility>

#include "app/menu_pages/file_list.h"
#include "app/menu_pages/label_fit.h"
#include "app/menu_pages/slide_show.h"
#include "app/records/race_log.h"
#include "app/records/race_record.h"
#include "app/startup/app_window.h"
#include "engine/canvas/fade_transition.h"
#include "engine/gui/control_node.h"
#include "engine/layout/layout_scale.h"
#include "engine/scene/group2d.h"
#include "engine/scene/model_node.h"
#include "engine/scene/scene3d.h"
#include "engine/scene/sprite.h"
#include "engine/templates/template_loader.h"
#include "engine/texture/texture.h"
#include "platform/core/wide_string.h"
#include "platform/sound/wave_sound.h"
#include "platform/system/message_box.h"
#include "race/results/split_text.h"
#include "render3d/model/group3d.h"
#include "render3d/model/material3d.h"
#include "render3d/model/model_cache.h"
#include "render3d/model/texture_map.h"

namespace qn {

namespace {

constexpr float PAGE_FADE_SECONDS = 0.5f;
constexpr int PAGE_FADE_STEPS = 10;
// A full turn takes about 7.9 seconds at this rate.
constexpr float VEHICLE_TURN_RATE = 0.8f; // radians per second
constexpr float VEHICLE_RADIUS = 2.5f;

// Gives null both for a missing node and for one of another kind, so a lookup's result can be
// passed straight in and tested once. The kind check is what makes the static_cast valid.
Group2D* group2DOf(Node* node) {
    return node && node->kind == NODE_GROUP2D ? static_cast<Group2D*>(node) : nullptr;
}

Sprite* spriteOf(Node* node) {
    return node && node->kind == NODE_SPRITE ? static_cast<Sprite*>(node) : nullptr;
}

} // namespace

// race_ is a reference bound to the owner's launch, so the assignment in the body writes into the
// owner's object. It also leaves page_.race at its defaults: later code must read race_, not
// page_.race.
GamePage::GamePage(AppWindow& owner, std::optional<std::wstring> pageText)
    : Canvas(L"gamePage", true), owner_(owner), page_(parsePageText(pageText)),
      race_(owner.launch) {
    // The race the page text names (or shows) is the instance's from here on, held once.
    race_ = std::exchange(page_.race, RaceLaunch{});
    setMouseListener(this);
    vehicleFolder_ = resourceFolder(owner_.programFolder(), L"vehicle");
}

// Once this body has ended, virtual calls no longer reach GamePage's overrides and its members are
// destroyed, so the window has to go here and not in a base destructor.
GamePage::~GamePage() {
    // The destroy slots below must still reach this page.
    destroyWindow();
}

// fadeIn and fadeOut test pageFade_, so they do nothing before this has run or after onDestroy.
void GamePage::onCreate() {
    setCommandListener(this);
    pageFade_ = std::make_unique<FadeTransition>(PAGE_FADE_SECONDS, PAGE_FADE_STEPS, 0x000000);
    FrameTimer& timer = frameTimer();
    timer.mode = FrameTimer::MODE_FIXED;
    // The frame steps are handed the elapsed seconds, so another target changes how smoothly the
    // vehicle turns but not how fast.
    timer.targetFrameRate = 10;
    timer.measurementPeriod = 200;
}

void GamePage::onDestroy() {
    pageFade_.reset();
}

// Both lists are replaced, so an index kept from an earlier build has to be clamped again before
// use, as setUpMainMenu does with boundSelection.
void GamePage::buildLists() {
    trackNames_ = listTracks(owner_.programFolder());
    vehicleNames_ = listVehicles(owner_.programFolder());
}

void GamePage::run() {
    switch (page_.kind) {
    case PageKind::Cover:
        loadPage(std::wstring(COVER_TEMPLATE));
        setNodeVisible(L"smartstylus", true);
        break;
    case PageKind::RaceLaunch:
        // The lists are otherwise filled by the set-up of the main menu or the scores page, and
        // neither has been loaded in this branch.
        buildLists();
        startRaceLaunch();
        break;
    case PageKind::Scoreboard:
        // The results keep the race they show (the launch), so that it can be run again.
        loadPage(L"scoreboard.properties");
        break;
    case PageKind::Menu:
        // A page that does not exist has told so in its error box; the main menu is a way on.
        if (!loadPage(page_.templateName)) {
            loadPage(L"MainMenu.properties");
        }
        redraw(false, nullptr);
        break;
    }
}

const std::wstring& GamePage::guiFolder() const {
    return owner_.guiFolder();
}

// Tests for contained text, not equality, so the file extension need not be given, but a longer
// name holding part counts too.
bool GamePage::isTemplate(const wchar_t* part) const {
    return containsText(getTemplateName(), part);
}

bool GamePage::loadPage(const std::wstring& fileName) {
    if (containsText(fileName, L"gsetting")) {
        // The settings page is also the settings file: a damaged one would leave a page that
        // does nothing and cannot be left.
        return loadTemplateOrShippedCopy(*this, guiFolder(), fileName,
                                         {L"sceneSettings", L"sceneSettingsControls", L"rdoSoundOn",
                                          L"rdoSoundOff", L"btnEnterIntroFromSettings"});
    }
    return loadTemplate(guiFolder(), fileName, true);
}

// ---------------------------------------------------------------------------------------------
// Page set-up after a load

void GamePage::onTemplateLoaded() {
    // By the template's name, the first row of each table whose text it holds. The tables are
    // apart because one name may hold a text of each: the pages that start running, then the
    // pages that show a course's records or pictures.
    static const NameRule<Hook> SET_UPS[] = {
        {L"MainMenu", &GamePage::setUpMainMenu},
        {L"intro", &GamePage::setUpIntro},
    };
    static const NameRule<Hook> DISPLAYS[] = {
        {L"PlayingMenu", &GamePage::setUpPlayingMenu},
        {L"scoreboard", &GamePage::showScoreboard},
        {L"scores", &GamePage::showBestTables},
    };
    // Taking the table by const auto& keeps its length in the type, so one lambda serves tables of
    // two and three rows. A name that matches no row runs nothing.
    auto runFirst = [this](const auto& rules) {
        if (const auto* rule = firstRule(rules, getTemplateName())) {
            (this->*rule->action)();
        }
    };
    // An empty promptV_ tells scrollPrompt to take the quads' coordinates anew. Without this the
    // new page's prompt would be drawn from the coordinates of the page before.
    promptV_.clear();
    runFirst(SET_UPS);
    runFirst(DISPLAYS);
}

// Writes the main menu's choices back into its template before another one takes its place; other
// pages are left alone. The two selections are saved as positions in the sorted lists, not as
// names, and setUpMainMenu reads them back under the same keys.
void GamePage::onTemplateReplacing() {
    if (!isTemplate(L"MainMenu")) {
        return;
    }
    Properties& properties = getProperties();
    properties.setProperty(L"QN_sceneSelected", formatWide(L"%d", race_.trackIndex));
    properties.setProperty(L"QN_vehicleSelected", formatWide(L"%d", race_.vehicleIndex));
    // Without a name sprite shownName_ is not taken over, and the name already in the launch is
    // the one written.
    if (spriteOf(findNode(L"txtPlayerName"))) {
        race_.playerName = shownName_.substr(0, MAX_PLAYER_NAME); // the plate may show it cut
    }
    properties.setItem(L"txtPlayerName", L"text", race_.playerName);
    // Comes after all three values are set, so that the saved template holds them.
    saveTemplate();
}

// The order matters: the lists must exist before the stored selections are clamped to them and
// shown, and playerSex must be read before showVehicleModel, which picks the model file by it.
// Otherwise the first turnVehicleFrame would see a difference and load the model a second time.
void GamePage::setUpMainMenu() {
    buildLists();
    Properties& properties = getProperties();
    int tracks = static_cast<int>(trackNames_.size());
    // A stored 7 with 4 tracks becomes 3. With no tracks it becomes 0, which showTrack still turns
    // down because 0 is not below the size.
    race_.trackIndex = boundSelection(properties.getInt(L"QN_sceneSelected", {}, 0), tracks);
    showTrack(race_.trackIndex);
    // The cast below rests on the kind check; a template without this scene, or with another kind
    // of scene under the name, just skips the camera set-up.
    if (Scene* found = findScene(L"sceneVehicle"); found && found->kind == SCENE_3D) {
        auto& scene = static_cast<Scene3D&>(*found);
        scene.ambient = 0x646464;
        scene.camera.setEye(0.0f, 1.0f, -8.5f);
        scene.camera.setLookAt(0.0f, -0.4f, 0.0f);
        scene.camera.setFieldOfView(60.0f);
        scene.prepare(false);
    }
    // The switch as the template shows it (it keeps its state when the page is saved).
    race_.musicOn = getSelectedIndex(L"musicSwitch") == 0;
    // A name saved before the name rule forbade some of its characters loses them here.
    if (Sprite* name = spriteOf(findNode(L"txtPlayerName"))) {
        showPlayerName(cleanPlayerName(name->getText()));
    }
    race_.playerSex = getSelectedIndex(L"playerSex") != 0;
    int vehicles = static_cast<int>(vehicleNames_.size());
    race_.vehicleIndex = boundSelection(properties.getInt(L"QN_vehicleSelected", {}, 0), vehicles);
    showVehicleModel(race_.vehicleIndex);
    setRunning(true);
}

void GamePage::setUpIntro() {
    // Padded, not scaled: the five pictures keep their rows, which the slide share assumes
    // (100 of the 512 rows each).
    slideTexture_ = getTextureCache().load(guiFolder(), L"slide.jpg", true, true);
    Scene* scene = findScene(L"sceneGUI2D");
    Group2D* slide = scene ? group2DOf(scene->findNode(L"slide")) : nullptr;
    Group2D* background = scene ? group2DOf(scene->findNode(L"slideBKG")) : nullptr;
    // Either node may be missing from the template; the other one is still set up.
    for (Group2D* node : {slide, background}) {
        if (!node) {
            continue;
        }
        showSlidePicture(*node, 0);
        // The shift below is 8 percent of the page height. With a height of 600 and a layout scale
        // of 1.25, 48 pixels become 38.4 layout units.
        node->matrix.setScale(0.6f, 0.8f);
        // In layout units: the 2D painter scales the translation by the layout scale itself.
        node->matrix.setTranslation(0.0f, 0.08f * static_cast<float>(height()) / layoutScale());
    }
    // slideFrame hands the material's current transparency to stepSlideShow, so this is the value
    // the show starts from. The background's material is left as it is.
    if (slide && !slide->materials().empty()) {
        slide->materials().front()->transparency = 255;
    }
    fadeIn();
    playLooping(L"introSound");
    setRunning(true);
}

void GamePage::setUpPlayingMenu() {
    // Relies on lists built by an earlier page; none are built here. An index past the end gives
    // an empty name, and if no usable picture comes back for it the sprite keeps the one from the
    // template.
    std::wstring track = race_.trackIndex < static_cast<int>(trackNames_.size())
                             ? trackNames_[static_cast<size_t>(race_.trackIndex)]
                             : std::wstring();
    Texture* table = getTextureCache().load(
        guiFolder(), formatWide(L"..\\scenes\\%ls_st.jpg", track.c_str()), false, false);
    Sprite* sprite = spriteOf(findNode(L"sptScoreTable"));
    if (sprite && table && table->bitmap() && !table->bitmap()->empty()) {
        // The picture is fitted to the sprite and not the sprite to the picture, so the template
        // decides the layout.
        if (table->width != sprite->width || table->height != sprite->height) {
            table->resize(sprite->width, sprite->height, false);
        }
        // The new picture is attached before the old one is released, so the sprite does not point
        // at a released texture in between. The cache may hand back the very texture already
        // shown, which must then not be released.
        Texture* old = sprite->texture;
        sprite->attachPictures(table, nullptr, nullptr, -1, -1, -1, -1);
        if (old && old != table) {
            getTextureCache().release(old);
        }
    }
    fadeIn();
}

// Node names are built from the prefix, the column and the row: "ww" and 3 give "wwracer3", while
// an empty prefix gives "racer3". Only the racer's name is fitted to its sprite; the other columns
// are set as they are.
void GamePage::showRecordRow(const std::wstring& prefix, int n, const RaceRecord& record) {
    setFittedText(formatWide(L"%lsracer%d", prefix.c_str(), n).c_str(), record.racer);
    // Two digits, but no points at all are a plain 0.
    setSpriteText(formatWide(L"%lsscore%d", prefix.c_str(), n).c_str(),
                  record.speed == 0 ? std::wstring(L"0") : formatWide(L"%02d", record.speed));
    setSpriteText(formatWide(L"%lstime%d", prefix.c_str(), n).c_str(), formatRaceTime(record.time));
    setSpriteText(formatWide(L"%lsdate%d", prefix.c_str(), n).c_str(), record.date);
}

void GamePage::showScoreboard() {
    std::vector<RaceRecord> records;
    std::optional<RaceRecord> last = readRecords(guiFolder(), records);
    // An unsaved race takes the place of the file's last one, and the board is then shown even
    // when the file gave no records. Without one, both a last race and some records are needed.
    if (page_.unsavedRace) {
        last = page_.unsavedRace; // the race just run, which the score file could not keep
    } else if (!last || records.empty()) {
        return;
    }
    setSpriteText(L"track", page_.trackName);
    if (page_.frameRate > 0.0f) {
        setSpriteText(L"txtFPS", formatWide(L"Average FPS:%3.1f", page_.frameRate));
    }
    const std::wstring mode = modeName(page_.boardMode);
    // n moves on only after a record of this track and mode is shown. A matching last race comes
    // first and gets the row -1 (nodes such as "racer-1"), and the matching records follow from
    // "racer0". Rows without nodes in the template are passed over by setSpriteText.
    int n = -1;
    auto show = [&](const RaceRecord& record) {
        if (record.track != page_.trackName || record.vehicle != mode) {
            return;
        }
        showRecordRow(L"", n, record);
        ++n;
    };
    show(*last);
    for (const RaceRecord& record : records) {
        show(record);
    }
    // The log holds details of its last race only, so there is nothing to add when the last race
    // was on another track or in another mode.
    if (last->track == page_.trackName && last->vehicle == mode) {
        showRaceDetails(*last);
    }
    playLooping(L"scoreboard");
}

void GamePage::showRaceDetails(const RaceRecord& lastRace) {
    RaceLog log = readRaceLog(guiFolder(), page_.trackName);
    // Only the details of this very race: the log's last race of the same mode and time.
    const LastRun* run = log.last ? &*log.last : nullptr;
    // A board mode other than 1 is compared as 0. The times are compared as formatted text, so two
    // values that print alike count as the same race even if their raw numbers differ slightly.
    if (!run || run->mode != (page_.boardMode == 1 ? 1 : 0) ||
        formatRaceTime(run->time) != formatRaceTime(lastRace.time)) {
        return;
    }
    // Both limits are needed: the log may hold fewer pictures than the page has rows, or more, and
    // the surplus is not shown.
    for (std::size_t k = 0; k < run->pictures.size() && k < RESULT_PICTURE_ROWS; ++k) {
        setSpriteText(formatWide(L"picture%d", static_cast<int>(k)).c_str(),
                      pictureRowText(run->pictures[k]));
    }
    for (std::size_t k = 0; k < run->splits.size() && k < RESULT_SPLIT_ROWS; ++k) {
        // A split without a checkpoint name is labelled with its number counted from 1, while its
        // node is counted from 0: k = 2 fills "split2" with the label "3".
        const std::wstring label = k < run->checkpoints.size()
                                       ? run->checkpoints[k]
                                       : formatWide(L"%d", static_cast<int>(k + 1));
        // Stays empty when the log has fewer best splits than splits, which is how splitText
        // learns that there is nothing to compare with.
        std::optional<float> best;
        if (k < run->bestSplits.size()) {
            best = run->bestSplits[k];
        }
        SplitText split = splitText(label, run->splits[k], best);
        if (Sprite* sprite =
                spriteOf(findNode(formatWide(L"split%d", static_cast<int>(k)).c_str()))) {
            sprite->setText(split.text);
            sprite->textColor = static_cast<int>(split.colour);
        }
    }
}

// Fills one table for each of the two modes from a single reading of the records. Nothing is
// sorted here: the rows follow the order readRecords gives. The lists are rebuilt first because
// the course is a position in trackNames_.
void GamePage::showBestTables() {
    buildLists();
    const int courses = static_cast<int>(trackNames_.size());
    if (courses == 0) {
        return;
    }
    // Needs the return above: with no courses the upper bound would be -1, below the lower one,
    // which std::clamp does not allow.
    boardCourse_ = std::clamp(boardCourse_, 0, courses - 1);
    const std::wstring& course = trackNames_[static_cast<std::size_t>(boardCourse_)];
    setSpriteText(L"course", course);
    std::vector<RaceRecord> records;
    readRecords(guiFolder(), records);
    const wchar_t* prefixes[2] = {L"ww", L"ar"};
    for (int mode = 0; mode < 2; ++mode) {
        int row = 0;
        for (const RaceRecord& record : records) {
            if (record.track == course && record.vehicle == modeName(mode) &&
                row < RECORDS_PER_GROUP) {
                showRecordRow(prefixes[mode], row++, record);
            }
        }
        // Unused rows are blanked, or they would go on showing the texts of the course shown
        // before. With 3 records found, clearing starts at row 3.
        for (; row < RECORDS_PER_GROUP; ++row) {
            for (const wchar_t* column : {L"racer", L"score", L"time", L"date"}) {
                setSpriteText(formatWide(L"%ls%ls%d", prefixes[mode], column, row).c_str(), L"");
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Track, vehicle model and paint

void GamePage::showTrack(int k) {
    // Only the upper end is tested, so k must not be negative; boundSelection sees to that in
    // setUpMainMenu. An empty list ends here even for 0.
    if (k >= static_cast<int>(trackNames_.size())) {
        noTrack_ = true;
        setSpriteText(L"txtTrackName", L"");
        return;
    }
    noTrack_ = false;
    const std::wstring& name = trackNames_[static_cast<size_t>(k)];
    TextureCache& cache = getTextureCache();
    Texture* picture = cache.load(
        guiFolder(), formatWide(L"..\\scenes\\%ls_scrshot.jpg", name.c_str()), false, false);
    float scale = layoutScale();
    // Scaled only when this load brought the picture into the cache. One that was already there
    // has been resized before, and doing it again would make 320 wide at a scale of 1.5 first 480
    // and then 720.
    if (picture && !cache.wasPresent() && scale != 1.0f && picture->bitmap() &&
        !picture->bitmap()->empty()) {
        picture->resize(static_cast<int>(static_cast<float>(picture->width) * scale),
                        static_cast<int>(static_cast<float>(picture->height) * scale), false);
    }
    if (Sprite* preview = spriteOf(findNode(L"sptTrackPreview")); preview && picture) {
        // As with the score table, the old picture is released only after the new one is attached,
        // and not at all when both are the same texture.
        Texture* old = preview->texture;
        preview->attachPictures(picture, nullptr, nullptr, -1, -1, -1, -1);
        if (old && old != picture) {
            cache.release(old);
        }
    }
    setSpriteText(L"txtTrackName", name);
}

// Replacing a vehicle comes here twice, through removeVehicleNode and then applyPaint. The pointer
// is cleared so that one paint is not released twice.
void GamePage::releasePaint() {
    if (paintTexture_) {
        getTextureCache().release(paintTexture_);
        paintTexture_ = nullptr;
    }
}

void GamePage::removeVehicleNode() {
    Scene* scene = findScene(L"sceneVehicle");
    if (!scene || !scene->findNode(L"vehicle")) {
        return;
    }
    releasePaint();
    scene->removeNode(L"vehicle"); // destroyed here
}

void GamePage::showVehicleModel(int k) {
    Scene* scene = findScene(L"sceneVehicle");
    setNodeVisible(L"txtLoading", true);
    if (scene) {
        scene->visible = false;
    }
    // The model is loaded within this call, before another frame can be drawn, so the loading text
    // has to be put on screen now to be seen at all.
    redrawNow();
    // The old node goes first, so the name "vehicle" is free when the new one is added.
    removeVehicleNode();
    if (k >= static_cast<int>(vehicleNames_.size())) {
        noVehicle_ = true;
        return;
    }
    noVehicle_ = false;
    Scene3DBackend* backend = scene3DBackend();
    ModelCache* models = getModelCache();
    // Without a scene, a 3D backend or a model cache, or when the load gives no model, the preview
    // stays empty, but the loading text is still taken down below.
    if (scene && backend && models) {
        TextureLoader* maps = backend->textureLoader(getTextureCache());
        const wchar_t* file = race_.playerSex ? L"kayak_man_sml.3ds" : L"kayak_woman_sml.3ds";
        std::unique_ptr<Group3D> model =
            models->load(vehicleFolder_, file, VEHICLE_RADIUS, maps, nullptr, nullptr);
        if (model) {
            if (Material3D* racer = model->findMaterial(L"racer")) {
                racer->detailLevel = DETAIL_LIT;
            }
            if (Material3D* body = model->findMaterial(L"body")) {
                body->detailLevel = DETAIL_FULL;
                body->shininessStrength = 150;
                body->reflectionMap =
                    maps ? maps->loadTextureMap(vehicleFolder_ + L"\\", L"refmap.jpg") : nullptr;
                body->reflectionStrength = 75;
            }
            // Ownership passes from model to the node and then to the scene. Later code finds the
            // model through the scene by the name "vehicle", which is why applyPaint has to come
            // after addNode.
            std::unique_ptr<ModelNode> node = backend->wrapModel(std::move(model));
            node->prepare(false);
            scene->addNode(L"vehicle", std::move(node));
            applyPaint(k);
        }
    }
    setNodeVisible(L"txtLoading", false);
    if (scene) {
        scene->visible = true;
    }
}

// Changes the paint of the model already in the scene without loading the model again. The paint's
// name is shown even when there is no model to paint; only an index outside the list leaves the
// label alone.
void GamePage::applyPaint(int k) {
    if (k < 0 || k >= static_cast<int>(vehicleNames_.size())) {
        return;
    }
    Scene* scene = findScene(L"sceneVehicle");
    Node* node = scene ? scene->findNode(L"vehicle") : nullptr;
    Scene3DBackend* backend = scene3DBackend();
    const std::wstring& name = vehicleNames_[static_cast<size_t>(k)];
    if (node && node->kind == NODE_GROUP3D && backend) {
        Group3D* model = static_cast<ModelNode*>(node)->model();
        if (Material3D* body = model ? model->findMaterial(L"body") : nullptr) {
            releasePaint();
            std::wstring file = name + L".jpg";
            TextureLoader* maps = backend->textureLoader(getTextureCache());
            body->texture = maps ? maps->loadTextureMap(vehicleFolder_ + L"\\", file) : nullptr;
            // releasePaint needs the cache's own texture, so it is looked up here, by the bare
            // file name without the folder.
            paintTexture_ = getTextureCache().find(file);
        }
    }
    setSpriteText(L"txtPaintingName", paintName(name));
}

// ---------------------------------------------------------------------------------------------
// Frames

void GamePage::update(float seconds) {
    // By the template's name: the first row whose text it holds.
    static const NameRule<FrameStep> FRAMES[] = {
        {L"MainMenu", &GamePage::turnVehicleFrame},
        {L"back", &GamePage::promptFrame},
        {L"intro", &GamePage::slideFrame},
    };
    // A page whose name holds none of these texts has no frame step.
    if (const auto* rule = firstRule(FRAMES, getTemplateName())) {
        (this->*rule->action)(seconds);
    }
}

// The sex switch is read on each frame, since the two sexes are separate model files and a change
// means a reload. playerSex is set before that, so the next frame finds no difference.
void GamePage::turnVehicleFrame(float seconds) {
    bool sex = getSelectedIndex(L"playerSex") != 0;
    if (sex != race_.playerSex) {
        race_.playerSex = sex;
        showVehicleModel(race_.vehicleIndex);
    }
    // Looked up after the possible reload: showVehicleModel destroys the old node, and a pointer
    // taken before it would be left dangling.
    Scene* scene = findScene(L"sceneVehicle");
    Node* node = scene ? scene->findNode(L"vehicle") : nullptr;
    if (node && node->kind == NODE_GROUP3D) {
        if (Group3D* model = static_cast<ModelNode*>(node)->model()) {
            // The turn is added to what the matrix already holds: a frame of 0.1 seconds adds 0.08
            // radians.
            model->matrix.postMultiply(Matrix3D::rotationY(seconds * VEHICLE_TURN_RATE));
        }
    }
}

// The prompt pages and the intro share slideClock_; the template's name decides which of the two
// steps it.
void GamePage::promptFrame(float seconds) {
    slideClock_ = stepPromptClock(slideClock_, seconds);
    scrollPrompt();
}

void GamePage::slideFrame(float seconds) {
    Scene* scene = findScene(L"sceneGUI2D");
    Group2D* slide = scene ? group2DOf(scene->findNode(L"slide")) : nullptr;
    Group2D* background = scene ? group2DOf(scene->findNode(L"slideBKG")) : nullptr;
    Material2D* material =
        slide && !slide->materials().empty() ? slide->materials().front().get() : nullptr;
    // stepSlideShow only works out the step; the clock, pictures and transparency are applied
    // here. Without a material it is given 0 and the clock still runs. Pictures change only on
    // newPicture, the transparency on every frame.
    SlideStep step = stepSlideShow(slideClock_, seconds, material ? material->transparency : 0);
    slideClock_ = step.clock;
    if (step.newPicture) {
        if (step.showBackground && background) {
            background->visible = true;
            showSlidePicture(*background, step.backgroundPicture);
        }
        if (slide) {
            showSlidePicture(*slide, step.picture);
        }
    }
    if (material) {
        material->transparency = step.transparency;
    }
}

void GamePage::scrollPrompt() {
    Scene* scene = findScene(L"scenePrompt");
    Group2D* prompt = scene ? group2DOf(scene->findNode(L"rectPrompt")) : nullptr;
    // The material serves only as a test that this is the prompt's own rectangle; it is not
    // changed.
    if (!prompt || !prompt->findMaterial(L"rectMtl")) {
        return;
    }
    // The quads' own coordinates are kept; the offset is added to them every frame.
    auto offset = static_cast<int32_t>(slideClock_ * 65536.0f);
    // i counts the vertices across all meshes, and the walk has the same order on each call, so
    // promptV_[i] belongs to the same vertex every time. In 16.16 form a clock of 0.25 adds 16384.
    // Starting from the stored value keeps the offsets of earlier frames from piling up.
    size_t i = 0;
    // Read once before the loops, because promptV_ is no longer empty after the first vertex is
    // stored.
    bool first = promptV_.empty();
    for (const auto& mesh : prompt->meshes()) {
        for (Vertex2D& vertex : mesh->vertices) {
            if (first) {
                promptV_.push_back(vertex.v);
            }
            if (i < promptV_.size()) {
                vertex.v = promptV_[i] + offset;
            }
            ++i;
        }
    }
}

// All pictures lie in the one slide texture, and k is chosen by moving the quad's u and v to its
// part of it. The corners go to the first four vertices of each mesh in order, so the template's
// quad must list them in the order slideCorners uses.
void GamePage::showSlidePicture(Group2D& node, int k) {
    if (node.materials().empty()) {
        return;
    }
    if (slideTexture_) {
        node.materials().front()->texture = slideTexture_;
    }
    std::array<SlideTexel, 4> corners = slideCorners(k);
    for (const auto& mesh : node.meshes()) {
        for (size_t i = 0; i < mesh->vertices.size() && i < corners.size(); ++i) {
            mesh->vertices[i].u = corners[i].u;
            mesh->vertices[i].v = corners[i].v;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Helpers

void GamePage::setSpriteText(const wchar_t* nodeName, const std::wstring& text) {
    // A missing node, or one that is not a sprite, is passed over silently; the result pages count
    // on this for rows their template may not have.
    if (Sprite* sprite = spriteOf(findNode(nodeName))) {
        sprite->setText(text);
    }
}

void GamePage::setFittedText(const wchar_t* nodeName, const std::wstring& text) {
    Sprite* sprite = spriteOf(findNode(nodeName));
    if (!sprite) {
        return;
    }
    // Fitting needs a drawing context to measure the text with. Before there is a back buffer the
    // text is set whole.
    Bitmap* back = backBufferBitmap();
    if (!back || back->empty()) {
        sprite->setText(text);
        return;
    }
    // A text size of 0 is taken as 16. The smallest size allowed is seven tenths of the sprite's,
    // but not under 8: 16 may go down to 11, while 10 would give 7 and is held at 8.
    const int size = sprite->textSize == 0 ? 16 : sprite->textSize;
    sprite->setText(fitLabel(*sprite, text, back->drawingContext(), std::max(8, size * 7 / 10)));
}

void GamePage::showPlayerName(const std::wstring& name) {
    shownName_ = name;
    setFittedText(L"txtPlayerName", name);
}

void GamePage::setNodeVisible(const wchar_t* nodeName, bool visible) {
    if (Node* node = findNode(nodeName)) {
        node->visible = visible;
    }
}

// Looks through the control scenes only and takes the first control with the identifier. The node
// stays owned by its scene, so the pointer should not be kept across a page load.
ControlNode* GamePage::nameField() const {
    for (const auto& scene : scenes()) {
        if (scene->kind != SCENE_AWT) {
            continue;
        }
        for (const auto& node : scene->nodes()) {
            if (node->kind == NODE_CONTROL) {
                auto* control = static_cast<ControlNode*>(node.get());
                if (control->id() == NAME_FIELD_ID) {
                    return control;
                }
            }
        }
    }
    return nullptr;
}

void GamePage::showNameField(bool shown) {
    if (ControlNode* field = nameField()) {
        field->setVisible(shown);
    }
}

void GamePage::playLooping(const wchar_t* entryName) {
    WaveSound* sound = getSound(entryName);
    // A missing sound is reported and the page goes on without it, so setUpIntro still starts
    // running afterwards.
    if (!sound) {
        messageBox(formatWide(L"Can not find the wave sound file: %ls.", entryName), L"Error",
                   MB_OK | MB_ICONERROR);
        return;
    }
    sound->playLooped(this, -1);
}

void GamePage::fadeOut() {
    if (pageFade_) {
        playTransition(*pageFade_, false, false);
    }
}

void GamePage::fadeIn() {
    if (pageFade_) {
        playTransition(*pageFade_, true, false);
    }
}

} // namespace qn
