// What the race keeps and tells of itself: checkpoint splits with their prompt and chime, the
// finish with its fanfare and hold, the paddle and bank sounds, the pictures taken, and the
// best run replayed as a ghost while this one is recorded.
#include "race/canvas/game_canvas.h"

#include "engine/scene/model_node.h"
#include "engine/scene/scene3d.h"
#include "engine/scene/scene3d_backend.h"
#include "platform/sound/wave_sound.h"
#include "race/canvas/race_host.h"
#include "race/hud/console_line.h"
#include "race/kayak/racer.h"
#include "race/results/split_text.h"
#include "render3d/model/material3d.h"
#include "render3d/model/model_cache.h"
#include "render3d/model/texture_map.h"

namespace qn {

namespace {

// The frame of the forward and back strokes where the blade goes in on the other side.
constexpr int OTHER_SIDE_FRAME = 5;

// The flip-book of each paddle state (idle, forward, back, left, right).
constexpr int BOOK_OF_STATE[5] = {-1, 2, 3, 0, 1};

} // namespace

void GameCanvas::setBestRun(GhostPath ghostPath, std::vector<float> splits) {
    ghost.setPath(std::move(ghostPath));
    bestSplits = std::move(splits);
}

void GameCanvas::startResults(bool isMan) {
    if (track) {
        checkpoints.reset(track->markers, track->trackLength, bestSplits);
    }
    cues.reset();
    recorder.reset();
    pictures.clear();
    finishHold = -1.0f;
    if (!ghost.path().empty()) {
        createGhost(isMan);
    }
}

void GameCanvas::createGhost(bool isMan) {
    if (!mainScene || !scene3DBackend() || !getModelCache() || !racer) {
        return;
    }
    ghostRacer = std::make_unique<Racer>(racer->river, isMan, false);
    const std::wstring folder = resourcesFolder + L"vehicle\\";
    Scene3DBackend& backend = *scene3DBackend();
    TextureLoader* loader = backend.textureLoader(getTextureCache());
    std::unique_ptr<Group3D> model = getModelCache()->load(
        folder, isMan ? L"kayak_man.3ds" : L"kayak_woman.3DS", 2.2f, loader, nullptr, nullptr);
    if (!model) {
        ghostRacer.reset();
        return;
    }
    const std::wstring nodeName = L"ghostvehicle";
    mainScene->addNode(nodeName, backend.wrapModel(std::move(model)));
    auto* node = dynamic_cast<ModelNode*>(mainScene->findNode(nodeName));
    if (!node || !node->model()) {
        ghostRacer.reset();
        return;
    }
    node->model()->cullingPolicy = CULL_PER_MESH;
    node->model()->nearClip = 1.0f;
    ghostRacer->attachModel(node->model(), node);
    // Lit and painted like the player's kayak, then see-through.
    if (Material3D* hull = ghostRacer->hullMaterial) {
        if (loader) {
            hull->texture = loader->loadTextureMap(folder, vehicleName + L".jpg");
        }
        hull->detailLevel = DETAIL_UNLIT;
        hull->shininessStrength = 200;
    }
    if (Material3D* paddler = ghostRacer->paddlerMaterial) {
        paddler->detailLevel = DETAIL_UNLIT;
        paddler->shininessStrength = 100;
    }
    ghostRacer->seat();
    ghost.attach(ghostRacer.get());
    ghost.follow(0.0f);
}

void GameCanvas::playEffect(const wchar_t* entryName) {
    // Over the river, which keeps playing: these are short and quiet enough.
    if (WaveSound* sound = getSound(entryName)) {
        sound->playOnce(this);
    }
}

void GameCanvas::resultsStep(float dt) {
    if (!racer) {
        return;
    }
    const float clock = host.raceSeconds();
    ghost.follow(clock);
    if (finishHold >= 0.0f) {
        finishHold += dt;
        return;
    }
    recorder.record(clock, ghostPoseOf(racer->body));
    const int book =
        racer->paddleState > 0 && racer->paddleState < 5 ? BOOK_OF_STATE[racer->paddleState] : -1;
    const int frame = book >= 0 ? racer->animations[book].current() : -1;
    const int otherSide = book >= 2 ? OTHER_SIDE_FRAME : 0;
    cues.step(racer->paddleState, frame, otherSide, racer->onBank, clock);
    if (cues.splash) {
        playEffect(L"paddle");
    }
    if (cues.bump) {
        playEffect(L"bump");
    }
    if (!timerRunning) {
        // The finish: the time, the fanfare, and the view held a moment before the results.
        finishHold = 0.0f;
        const std::wstring text = L"FINISH  " + formatRaceTime(clock);
        hud.showPrompt(text.c_str(), HUD_YELLOW);
        playEffect(L"fanfare");
        return;
    }
    if (track) {
        if (std::optional<int> k = checkpoints.pass(racer->section, clock)) {
            const SplitText split = splitText(checkpoints.label(*k), clock, checkpoints.best(*k));
            hud.showPrompt(split.text.c_str(), split.colour);
            playEffect(L"chime");
        }
    }
}

bool GameCanvas::finishShown() const {
    return finishHold >= FINISH_HOLD_SECONDS;
}

void GameCanvas::notePicture() {
    const AnimalKind* kind = track ? track->furniture.targetKind() : nullptr;
    pictures.push_back({kind ? kind->displayName : std::wstring(), photo.photoPoints(),
                        photo.quality(), photo.picturePoints()});
}

RunSheet GameCanvas::runSheet() const {
    RunSheet sheet;
    sheet.splits = checkpoints.splits();
    sheet.checkpoints.assign(checkpoints.labels().begin(),
                             checkpoints.labels().begin() +
                                 static_cast<std::ptrdiff_t>(checkpoints.splits().size()));
    sheet.pictures = pictures;
    sheet.ghost = recorder.path();
    return sheet;
}

} // namespace qn
