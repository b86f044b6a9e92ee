// Scene templates: entries of a properties file become scenes, nodes, sounds and fonts.
#include "engine/templates/template_loader.h"

#include <algorithm>

#include "engine/canvas/canvas.h"
#include "engine/font/bitmap_font.h"
#include "engine/gui/control_node.h"
#include "engine/gui/gui_reactions.h"
#include "engine/layout/layout_scale.h"
#include "engine/scene/group2d.h"
#include "engine/scene/model_node.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene2d.h"
#include "engine/scene/scene3d.h"
#include "engine/scene/scene_awt.h"
#include "engine/scene/scene_sprite.h"
#include "engine/scene/sprite.h"
#include "engine/texture/texture.h"
#include "platform/core/wide_string.h"
#include "platform/properties/properties.h"
#include "platform/resource/resource_file.h"
#include "platform/system/message_box.h"
#include "render3d/math/vector3d.h"

namespace qn {

namespace {

// Keeps a side inside what a bitmap, a depth buffer or a stretch may sensibly be given.
int clampSide(int value) {
    // The range is symmetric, so a negative side stays negative; buildSprite relies on that to
    // recognise a size the template left out.
    return std::clamp(value, -TEMPLATE_MAX_SIDE, TEMPLATE_MAX_SIDE);
}

// A missing sub-key and one with an empty value both give an empty string, so callers can pass the
// result on without a check of their own.
std::wstring text(const ItemMap& items, const wchar_t* subKey) {
    std::optional<std::wstring> value = items.get(subKey);
    return value ? *value : std::wstring();
}

// A sub-key that is present but empty counts as absent, so an entry with an empty "texture" asks
// for no picture at all.
bool has(const ItemMap& items, const wchar_t* subKey) {
    std::optional<std::wstring> value = items.get(subKey);
    return value && !value->empty();
}

// The match is exact and case-sensitive; a missing or unknown word means left.
int alignmentOf(const std::wstring& value) {
    if (value == L"CENTER") {
        return ALIGN_CENTER;
    }
    if (value == L"RIGHT") {
        return ALIGN_RIGHT;
    }
    return ALIGN_LEFT;
}

// Adds the entry's node to the scene; with "number" n >= 1, as key0 followed by n - 1 clones
// of it named key1 ... key(n-1).
template <typename NodeType, typename CloneOf>
void addWithCopies(Scene& scene, const std::wstring& key, int number,
                   std::unique_ptr<NodeType> node, CloneOf cloneOf) {
    // With "number" 3 the entry Star becomes Star0, Star1 and Star2, and with 1 it becomes Star0.
    // The plain name exists only when the number is below 1, so entries that refer to the node
    // must use the suffixed name otherwise.
    if (number < 1) {
        scene.addNode(key, std::move(node));
        return;
    }
    // The reference must be taken before the move empties the pointer. Moving a unique_ptr leaves
    // the node at its address, so the clones can still be made from it while the scene owns it.
    const NodeType& first = *node;
    scene.addNode(key + L"0", std::move(node));
    for (int i = 1; i < number; ++i) {
        scene.addNode(key + std::to_wstring(i), cloneOf(first));
    }
}

// The keys "Group3D" and "Chip3D" share.
void readModelKeys(const ItemMap& items, const std::wstring& folder, Model3DEntry& entry) {
    // Both entry types pass their shared Model3DEntry part here; buildGroup3D then adds the keys
    // that belong to one type only.
    entry.folder = folder;
    entry.radius = items.getFloat(L"radius", 1.0f);
    entry.detailLevel = items.getInt(L"detailLevel", DETAIL_LIT);
    entry.environmentEnabled = items.getBool(L"environmentEnabled", true);
    entry.billboard = items.getInt(L"billboard", BILLBOARD_NONE);
    entry.cullingPolicy = items.getInt(L"cullingPolicy", CULL_PER_MODEL);
}

// The checkbox groups of one scene: each group's members in scene order.
std::vector<std::pair<std::wstring, std::vector<Sprite*>>> choiceGroupsOf(const Scene& scene) {
    // A vector of pairs keeps the groups in the order their first member appears. Within a group
    // the position of a sprite is the index that "selected" refers to, so the order of nodes in
    // the scene carries meaning.
    std::vector<std::pair<std::wstring, std::vector<Sprite*>>> groups;
    for (const auto& node : scene.nodes()) {
        if (node->kind != NODE_SPRITE) {
            continue;
        }
        auto& sprite = static_cast<Sprite&>(*node);
        if (sprite.guiType != GUI_CHECKBOX || sprite.guiParameter.empty()) {
            continue;
        }
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& g) { return g.first == sprite.guiParameter; });
        if (group == groups.end()) {
            groups.emplace_back(sprite.guiParameter, std::vector<Sprite*>{});
            // Growing the vector may move its elements and invalidate every iterator, so the
            // position of the new group is taken again.
            group = groups.end() - 1;
        }
        group->second.push_back(&sprite);
    }
    return groups;
}

} // namespace

// A hand-edited or damaged template may select past its group or mark several members: the
// group's "selected" is clamped to its members, and exactly that member shows as chosen. The
// mended values go into the table, so the next save writes them.
void TemplateLoader::settleChoiceGroups() {
    // The group name doubles as the key of the table entry that holds "selected". With three
    // members and a stored "7", last is 2 and index becomes 2: "2" is written back and the members
    // get status 0, 0, 1.
    Properties& properties = canvas_.properties_;
    for (const auto& scene : canvas_.scenes_) {
        for (const auto& [group, members] : choiceGroupsOf(*scene)) {
            const std::optional<std::wstring> selected = properties.getValue(group, L"selected");
            // A group without a stored choice is left alone, and its members keep the status their
            // own entries gave them.
            if (!selected) {
                continue;
            }
            // A group is created only together with its first member, so last is at least 0 and
            // the clamp below has a valid range.
            const int last = static_cast<int>(members.size()) - 1;
            const int stored = parseDecimalInt(*selected);
            const int index = std::clamp(stored, 0, last);
            // The second test also rewrites text that is not the plain form of its number, such as
            // "01" for 1, although the choice itself does not change.
            if (index != stored || *selected != std::to_wstring(stored)) {
                properties.setItem(group, L"selected", std::to_wstring(index));
            }
            for (int k = 0; k <= last; ++k) {
                Sprite& member = *members[static_cast<size_t>(k)];
                const int status = k == index ? 1 : 0;
                // Only members whose status changes are written, so a consistent template leaves
                // their entries in the table untouched.
                if (member.status != status) {
                    member.status = status;
                    canvas_.writeStatus(member);
                }
            }
        }
    }
}

// Turns a template's size text into pixels. A percentage is taken of the canvas dimension and not
// scaled again; a plain number goes through the layout scale; blank text gives defaultValue
// unscaled, which is why buildScene can pass the canvas size itself.
int templateSize(const std::wstring& value, int canvasDimension, int defaultValue) {
    std::wstring t = trimmed(value, L" \t");
    if (t.empty()) {
        return defaultValue;
    }
    int number = parseDecimalInt(t);
    if (t.back() == L'%') {
        // "33%" of a 240 pixel canvas gives 79.2 + 0.5 = 79.7, cut to 79. The product is formed in
        // double so that a huge percentage cannot overflow an int, and it is clamped first because
        // converting an out-of-range double to int is undefined.
        double size = static_cast<double>(number) * canvasDimension * 0.01 + 0.5;
        size = std::clamp(size, -1e9, 1e9);
        return static_cast<int>(size);
    }
    return scaleRound(number);
}

// ---------------------------------------------------------------------------------------------

bool TemplateLoader::load(const std::wstring& folder, const std::wstring& fileName, bool replace) {
    // Reads the file into the canvas's table, builds its entries one by one, then settles the
    // checkbox groups and notifies the canvas. With replace the old content goes first; without it
    // the new entries are merged into what is there. An empty folder or name is refused before
    // anything is touched.
    if (folder.empty() || fileName.empty()) {
        return false;
    }
    std::wstring keptFolder;
    std::wstring keptName;
    if (replace) {
        // The hook runs before the release, while the old content is still in place. Both happen
        // before the file is opened, so a failed replace does not bring the old content back.
        canvas_.onTemplateReplacing();
        canvas_.releaseContent();
    } else {
        keptFolder = canvas_.templateFolder_;
        keptName = canvas_.templateName_;
    }
    // The builders look for pictures, sounds, fonts and models in templateFolder_, so it must name
    // this template during the whole loop, even in a merge that puts the former names back
    // afterwards.
    canvas_.templateName_ = fileName.substr(0, TEMPLATE_NAME_MAX);
    canvas_.templateFolder_ = folder.substr(0, TEMPLATE_FOLDER_MAX);

    Properties& properties = canvas_.properties_;
    std::vector<std::wstring> readKeys;
    if (!properties.load(folder, fileName, &readKeys)) {
        messageBox(formatWide(L"Can not find the template file: %ls%ls.", folder.c_str(),
                              fileName.c_str()),
                   L"Error", MB_OK | MB_ICONERROR);
        return false;
    }

    // The loop works on its own list of keys, so entries that a builder or a custom type handler
    // adds to the table meanwhile do not disturb it.
    std::vector<std::wstring> keys = properties.keys();
    int count = static_cast<int>(keys.size());
    auto contains = [](const std::vector<std::wstring>& list, const std::wstring& key) {
        return std::find(list.begin(), list.end(), key) != list.end();
    };
    // Entries are built in the order of this list, and references are looked up at once. A scene
    // must therefore come before the nodes that name it as container, and a bitmap font before the
    // sprites that use it.
    for (int i = 0; i < count; ++i) {
        const std::wstring& key = keys[static_cast<size_t>(i)];
        bool process = true;
        // Suppose an earlier load built A and B and this file defines B and C. The table then
        // holds all three: A is skipped, B is built again, and C is built and remembered for later
        // loads.
        if (contains(canvas_.loadedEntries_, key)) {
            // Entries of earlier loads are built again only when this file defines them too.
            process = contains(readKeys, key);
        } else {
            canvas_.loadedEntries_.push_back(key);
        }
        if (process) {
            std::optional<std::wstring> value = properties.getProperty(key);
            ItemMap items(value ? *value : std::wstring(), L',', L':');
            // An entry without a type is plain data, such as a checkbox group's "selected"; it
            // stays in the table and builds nothing.
            if (has(items, L"type")) {
                buildEntry(key, items);
            }
        }
        // Skipped entries count too, so the percentage rises steadily: entry 3 of 8 reports 300 /
        // 8 = 37. The loop never reaches 100, hence the closing report after it. An empty table
        // never enters the loop, so count is not zero in the division.
        if (ProgressListener* listener = canvas_.progressListener_) {
            listener->progress(formatWide(L"Load %.20ls", key.c_str()), canvas_.templateName_,
                               i * 100 / count);
        }
    }
    if (ProgressListener* listener = canvas_.progressListener_) {
        listener->progress(L"Load", canvas_.templateName_, 100);
    }
    // A group is known only when all its members are in their scenes, so this waits for the end of
    // the loop. It precedes the notification, so that handlers find the choices already mended.
    settleChoiceGroups();
    canvas_.onTemplateLoaded();
    if (replace) {
        // The pressed component may belong to the content that was released, so the pointer must
        // not outlive a replace. A merge keeps it.
        canvas_.pressedComponent_ = nullptr;
    } else {
        // An empty kept name means no template was loaded before; this file then stays the
        // canvas's own template, and later saves go to it.
        if (!keptName.empty()) {
            canvas_.templateName_ = keptName;
            canvas_.templateFolder_ = keptFolder;
        }
        // A later save writes the canvas's own template, now holding the merged entries too.
        properties.bind(canvas_.templateFolder_, canvas_.templateName_);
    }
    return true;
}

// Scenes of all four kinds share buildScene, which tells them apart by their kind. Type names
// match exactly, and any other name is handed to the canvas with the whole table, so a program can
// define its own entry types.
void TemplateLoader::buildEntry(const std::wstring& key, const ItemMap& items) {
    std::wstring type = text(items, L"type");
    if (type == L"SceneAWT") {
        buildScene(key, items, std::make_unique<SceneAWT>());
    } else if (type == L"SceneSprite") {
        buildScene(key, items, std::make_unique<SceneSprite>());
    } else if (type == L"Scene2D") {
        buildScene(key, items, std::make_unique<Scene2D>());
    } else if (type == L"Scene3D") {
        buildScene(key, items, std::make_unique<Scene3D>());
    } else if (type == L"AWTComponent") {
        buildControl(key, items);
    } else if (type == L"Sprite") {
        buildSprite(key, items);
    } else if (type == L"Group2D") {
        buildGroup2D(key, items);
    } else if (type == L"Group3D") {
        buildGroup3D(key, items, false);
    } else if (type == L"Chip3D") {
        buildGroup3D(key, items, true);
    } else if (type == L"Fog") {
        buildFog(items);
    } else if (type == L"Light") {
        buildLight(key, items);
    } else if (type == L"LOD") {
        buildLod(items);
    } else if (type == L"WaveSound") {
        buildWaveSound(key, items);
    } else if (type == L"BitmapFont") {
        buildBitmapFont(key, items);
    } else {
        canvas_.onCustomType(canvas_.properties_, key);
    }
}

// Returns null when the sub-key is absent or empty. The texture belongs to the canvas's cache and
// is shared, so a change made to it shows wherever the same picture is used.
Texture* TemplateLoader::picture(const ItemMap& items, const wchar_t* subKey, bool powerOfTwo,
                                 bool pad) {
    if (!has(items, subKey)) {
        return nullptr;
    }
    return canvas_.textures_->load(canvas_.templateFolder_, text(items, subKey), powerOfTwo, pad);
}

// Values below 1 pass through and mean one node under its plain name. The builders call this only
// once the container is found, so a dropped entry raises no warning.
int TemplateLoader::copyCount(const std::wstring& key, const ItemMap& items) const {
    int number = items.getInt(L"number", 0);
    if (number > TEMPLATE_MAX_COPIES) {
        messageBox(formatWide(L"The entry %ls asks for %d copies; only %d are made.", key.c_str(),
                              number, TEMPLATE_MAX_COPIES),
                   L"Warning", MB_OK | MB_ICONEXCLAMATION);
        number = TEMPLATE_MAX_COPIES;
    }
    return number;
}

void TemplateLoader::buildScene(const std::wstring& key, const ItemMap& items,
                                std::unique_ptr<Scene> scene) {
    int canvasWidth = canvas_.width();
    int canvasHeight = canvas_.height();
    // A scene of native controls always covers the canvas, so position, size and background keys
    // are not read for it.
    if (scene->kind == SCENE_AWT) {
        scene->x = 0;
        scene->y = 0;
        scene->width = canvasWidth;
        scene->height = canvasHeight;
    } else {
        scene->x = clampSide(scaleRound(items.getInt(L"x", 0)));
        scene->y = clampSide(scaleRound(items.getInt(L"y", 0)));
        // A negative size would mean the whole bitmap to the pixel operations: no area instead.
        scene->width = std::clamp(templateSize(text(items, L"width"), canvasWidth, canvasWidth), 0,
                                  TEMPLATE_MAX_SCENE_SIDE);
        scene->height = std::clamp(templateSize(text(items, L"height"), canvasHeight, canvasHeight),
                                   0, TEMPLATE_MAX_SCENE_SIDE);
        scene->bkgColor = items.getColor(L"bkgColor", -1);
        scene->bkgTexture = picture(items, L"bkgTexture", false, true);
    }
    scene->visible = items.getBool(L"visible", true);
    scene->buffered = items.getBool(L"buffered", false);
    scene->transparentColor = static_cast<uint32_t>(items.getColor(L"transparentColor", 0));
    if (scene->kind == SCENE_3D) {
        auto& scene3d = static_cast<Scene3D&>(*scene);
        scene3d.ambient = static_cast<uint32_t>(items.getColor(L"ambient", 0));
        scene3d.frontClip = items.getFloat(L"frontClip", 1.0f);
        scene3d.backClip = items.getFloat(L"backClip", 1000.0f);
        // The provider must have been built earlier in the loop. An unknown name or a scene of
        // another kind is ignored, and the kind test is what makes the cast valid.
        if (has(items, L"zBufferProviderScene")) {
            Scene* provider = canvas_.findScene(text(items, L"zBufferProviderScene"));
            if (provider && provider->kind == SCENE_3D) {
                scene3d.zBufferProvider = static_cast<Scene3D*>(provider);
            }
        }
        // The clamp above lets a size fall to 0; a 3D scene gets at least 8 by 8 instead.
        scene3d.width = std::max(scene3d.width, 8);
        scene3d.height = std::max(scene3d.height, 8);
    }
    canvas_.addScene(key, std::move(scene));
}

void TemplateLoader::buildControl(const std::wstring& key, const ItemMap& items) {
    ControlFont font;
    font.face = text(items, L"fontFace");
    font.height = scaleInt(items.getInt(L"fontSize", 16));
    font.italic = items.getBool(L"fontItalic", false);
    font.weight = items.getInt(L"fontWeight", 400);
    auto node = std::make_unique<ControlNode>(controlTypeOf(text(items, L"AWTType")),
                                              items.getInt(L"id", -1), text(items, L"text"),
                                              items.getBool(L"wrap", false), font);
    node->x = clampSide(scaleRound(items.getInt(L"x", 0)));
    node->y = clampSide(scaleRound(items.getInt(L"y", 0)));
    node->width = std::clamp(scaleRound(items.getInt(L"width", 32)), 0, TEMPLATE_MAX_SIDE);
    node->height = std::clamp(scaleRound(items.getInt(L"height", 16)), 0, TEMPLATE_MAX_SIDE);
    Scene* scene = canvas_.findScene(text(items, L"container"));
    // Controls live only in a scene of kind SCENE_AWT. For any other container the function
    // returns and the unique_ptr frees the node, which has no window yet.
    if (!scene || scene->kind != SCENE_AWT) {
        return;
    }
    ControlNode& control = *node;
    scene->addNode(key, std::move(node));
    // A scene that has not joined a canvas cannot create windows; its onAdded makes up for it
    // later.
    if (scene->canvas) {
        control.createIn(*scene->canvas);
    }
    control.setVisible(items.getBool(L"visible", true));
}

void TemplateLoader::buildSprite(const std::wstring& key, const ItemMap& items) {
    auto sprite = std::make_unique<Sprite>();
    sprite->x = clampSide(scaleRound(items.getInt(L"x", 0)));
    sprite->y = clampSide(scaleRound(items.getInt(L"y", 0)));
    // The default -10000 marks a missing size. One missing side is enough for attachPictures to
    // take both width and height from the picture.
    sprite->width = clampSide(scaleRound(items.getInt(L"width", -10000)));
    sprite->height = clampSide(scaleRound(items.getInt(L"height", -10000)));
    // This must be noted now, because attachPictures overwrites the negative size and the
    // difference would be lost.
    bool sizeFromPicture = sprite->width < 0 || sprite->height < 0;

    Texture* normal = picture(items, L"texture", false, false);
    Texture* bright = picture(items, L"bright", false, false);
    Texture* mask = picture(items, L"mask", false, false);
    // The key colour is stored in the shared bitmap, so it applies to every sprite that shows this
    // picture. Sprite::draw then leaves that colour out and does not use the mask.
    if (normal && has(items, L"transparentColor") && normal->bitmap()) {
        normal->bitmap()->transparent = true;
        normal->bitmap()->keyColour = static_cast<uint32_t>(items.getColor(L"transparentColor", 0));
    }
    bool animation = items.getBool(L"animationEnabled", true);
    for (Texture* picture : {normal, bright, mask}) {
        if (picture) {
            picture->animationEnabled = animation;
        }
    }
    // All four clip keys must be given and not negative; if one is missing, its -1 makes
    // attachPictures select the whole picture.
    sprite->attachPictures(normal, bright, mask, items.getInt(L"clipX", -1),
                           items.getInt(L"clipY", -1), items.getInt(L"clipW", -1),
                           items.getInt(L"clipH", -1));
    // Sizes from the template were scaled when read, but a size taken from the picture is in raw
    // pixels and is scaled only here. The clip keeps the raw size, so draw stretches the picture
    // whenever the two differ.
    if (sizeFromPicture && (normal || bright || mask)) {
        sprite->width = clampSide(scaleInt(sprite->width));
        sprite->height = clampSide(scaleInt(sprite->height));
    }
    sprite->frame = items.getColor(L"frame", -1);
    sprite->color = items.getColor(L"color", -1);
    sprite->brightColor = items.getColor(L"brightColor", -1);
    sprite->visible = items.getBool(L"visible", true);
    sprite->status = items.getInt(L"status", 0);
    sprite->setText(text(items, L"text"));
    if (has(items, L"textFont")) {
        sprite->setTextFont(text(items, L"textFont"));
    }
    // The lower limit is applied after scaling, so a small layout never gives text below 11. It
    // also means that a size of 0, which drawLabel reads as 16, does not come from a template.
    sprite->textSize = std::max(scaleInt(items.getInt(L"textSize", 16)), 11);
    sprite->textItalic = items.getBool(L"textItalic", false);
    sprite->textWeight = std::min(items.getInt(L"textWeight", 400), 900);
    sprite->textOffsetX = clampSide(scaleRound(items.getInt(L"textOffsetX", 0)));
    sprite->textOffsetY = clampSide(scaleRound(items.getInt(L"textOffsetY", 0)));
    sprite->textFormatted = items.getBool(L"textFormatted", true);
    sprite->textAlignment = alignmentOf(text(items, L"textAlignment"));
    sprite->textColor = items.getColor(L"textColor", 0);
    if (has(items, L"BitmapFontNormal")) {
        sprite->bitmapFontNormal = canvas_.getBitmapFont(text(items, L"BitmapFontNormal"));
    }
    if (has(items, L"BitmapFontBright")) {
        sprite->bitmapFontBright = canvas_.getBitmapFont(text(items, L"BitmapFontBright"));
    }
    sprite->guiType = guiTypeOf(text(items, L"GUIType"));
    // guiParameter holds a group name or a link target depending on the type, and choiceGroupsOf
    // reads it as a group only for checkboxes. Other types leave it empty.
    if (sprite->guiType == GUI_CHECKBOX) {
        sprite->guiParameter = text(items, L"group");
        sprite->persistent = items.getBool(L"persistent", false);
    } else if (sprite->guiType == GUI_HYPERLINK || sprite->guiType == GUI_TIPLINK) {
        sprite->guiParameter = text(items, L"href");
    }
    bool link = sprite->guiType == GUI_HYPERLINK || sprite->guiType == GUI_TIPLINK;
    // Links are underlined by default; an explicit "textUnderline" overrides that either way.
    sprite->textUnderline = items.getBool(L"textUnderline", link);

    Scene* scene = canvas_.findScene(text(items, L"container"));
    if (!scene) {
        return;
    }
    // Sprite::clone clears the GUI parameter and the font face, so of several copies only key0
    // keeps its group or link and its named font.
    addWithCopies(*scene, key, copyCount(key, items), std::move(sprite),
                  [](const Sprite& original) { return original.clone(); });
}

void TemplateLoader::buildGroup2D(const std::wstring& key, const ItemMap& items) {
    // Quads wrap texture coordinates with masks: powers of two, padded to keep the pixels exact.
    Texture* texture = picture(items, L"texture", true, true);
    Texture* mask = picture(items, L"mask", true, true);
    auto group = std::make_unique<Group2D>(items.getFloat(L"scale", 1.0f), texture, mask);
    group->visible = items.getBool(L"visible", true);
    group->setDetailLevel(items.getInt(L"detailLevel", DETAIL_UNLIT));
    group->setColor(static_cast<uint32_t>(items.getColor(L"color", 0xFFFFFF)));
    Scene* scene = canvas_.findScene(text(items, L"container"));
    if (!scene || scene->kind != SCENE_2D) {
        return;
    }
    addWithCopies(*scene, key, copyCount(key, items), std::move(group),
                  [](const Group2D& original) { return original.clone(); });
}

void TemplateLoader::buildGroup3D(const std::wstring& key, const ItemMap& items, bool chip) {
    Scene3DBackend* backend = canvas_.backend_.get();
    Scene* scene = canvas_.findScene(text(items, L"container"));
    if (!backend || !scene || scene->kind != SCENE_3D) {
        // Without a 3D engine or a 3D scene to hold it the model would have no effect.
        return;
    }
    std::unique_ptr<ModelNode> node;
    if (chip) {
        Chip3DEntry entry;
        // The folder is stored in the entry because the backend gets only file names and the
        // texture cache, not the canvas.
        readModelKeys(items, canvas_.templateFolder_, entry);
        entry.width = items.getInt(L"width", 1);
        entry.height = items.getInt(L"height", 1);
        entry.orientation = items.getInt(L"orientation", 2);
        entry.textureFile = text(items, L"texture");
        entry.alphaFile = text(items, L"alpha");
        entry.mirror = items.getBool(L"mirror", false);
        node = backend->buildChip3D(entry, *canvas_.textures_);
    } else {
        Group3DEntry entry;
        readModelKeys(items, canvas_.templateFolder_, entry);
        entry.modelFile = text(items, L"model");
        entry.wantedObjects = text(items, L"wantedObjectsWhenNormalize");
        entry.unwantedObjects = text(items, L"unwantedObjectsWhenNormalize");
        node = backend->buildGroup3D(entry, *canvas_.textures_);
    }
    // The backend may return no node; the entry is then dropped and its name stays unknown to
    // later entries.
    if (!node) {
        return;
    }
    node->visible = items.getBool(L"visible", true);
    addWithCopies(*scene, key, copyCount(key, items), std::move(node),
                  [](const ModelNode& original) { return original.cloneModel(); });
}

// Fog is a property of an existing 3D scene, not a node, so its own key is not needed and its
// container must be built first.
void TemplateLoader::buildFog(const ItemMap& items) {
    Scene* scene = canvas_.findScene(text(items, L"container"));
    if (!scene || scene->kind != SCENE_3D) {
        return;
    }
    static_cast<Scene3D&>(*scene).setFog(items.getInt(L"front", 100), items.getInt(L"back", 200),
                                         static_cast<uint32_t>(items.getColor(L"color", 0xFFFFFF)));
}

void TemplateLoader::buildLight(const std::wstring& key, const ItemMap& items) {
    Scene* scene = canvas_.findScene(text(items, L"container"));
    if (!scene || scene->kind != SCENE_3D) {
        return;
    }
    // parseVector is called only for a value that is present; otherwise the light points along (0,
    // -1, 0).
    Vector3D direction =
        has(items, L"dir") ? parseVector(text(items, L"dir")) : Vector3D{0.0f, -1.0f, 0.0f};
    static_cast<Scene3D&>(*scene).addLight(
        key, direction, static_cast<uint32_t>(items.getColor(L"color", 0xFFFFFF)));
}

void TemplateLoader::buildLod(const ItemMap& items) {
    Scene3DBackend* backend = canvas_.backend_.get();
    // Here "container" names a node, not a scene. A group built with "number" has to be addressed
    // by its suffixed name, such as Tree0, and it must already exist.
    Node* node = canvas_.findNode(text(items, L"container"));
    if (!backend || !node || node->kind != NODE_GROUP3D) {
        return;
    }
    LodEntry entry;
    entry.folder = canvas_.templateFolder_;
    entry.radius = items.getFloat(L"radius", 1.0f);
    entry.levelNum = items.getInt(L"levelNum", 1);
    entry.segment = items.getFloat(L"segment", 1.0f);
    entry.models = text(items, L"model");
    entry.wantedObjects = text(items, L"wantedObjectsWhenNormalize");
    entry.unwantedObjects = text(items, L"unwantedObjectsWhenNormalize");
    backend->setupDetailLevels(static_cast<ModelNode&>(*node), entry, *canvas_.textures_);
}

void TemplateLoader::buildWaveSound(const std::wstring& key, const ItemMap& items) {
    if (!has(items, L"src")) {
        return;
    }
    WaveSound* sound = canvas_.sounds_.registerSound(canvas_.templateFolder_, text(items, L"src"));
    // A later entry with the same key redirects the name to the new sound.
    canvas_.waveSounds_[key] = sound;
}

void TemplateLoader::buildBitmapFont(const std::wstring& key, const ItemMap& items) {
    int columns = items.getInt(L"columns", 0);
    int rows = items.getInt(L"rows", 0);
    // The picture is divided into a grid, which needs at least one column and one row. Returning
    // here leaves a font of an earlier load under this key in use.
    if (!has(items, L"bitmap") || columns < 1 || rows < 1) {
        return;
    }
    auto font = std::make_unique<BitmapFont>(
        templateFilePath(canvas_.templateFolder_, text(items, L"bitmap")), columns, rows,
        items.getInt(L"caseConvertion", 1), items.getInt(L"startCode", 32),
        static_cast<uint32_t>(items.getColor(L"transparentColor", 0)));
    // A picture that cannot be read gives no font, so its sprites use the platform font as
    // for a missing one instead of drawing nothing.
    const bool readable = font->picture() && !font->picture()->empty();
    auto it = canvas_.bitmapFonts_.find(key);
    if (it != canvas_.bitmapFonts_.end()) {
        // Sprites of an earlier template may still point at the font this entry replaces.
        canvas_.replacedFonts_.push_back(std::move(it->second));
        if (readable) {
            it->second = std::move(font);
        } else {
            canvas_.bitmapFonts_.erase(it);
        }
    } else if (readable) {
        canvas_.bitmapFonts_.emplace(key, std::move(font));
    }
}

std::wstring damagedTemplateText(const std::wstring& folder, const std::wstring& fileName) {
    return formatWide(L"The template file %ls%ls is damaged: it is kept as %ls%ls.bad and the "
                      L"copy the game came with is used.",
                      folder.c_str(), fileName.c_str(), folder.c_str(), fileName.c_str());
}

bool loadTemplateOrShippedCopy(Canvas& canvas, const std::wstring& folder,
                               const std::wstring& fileName,
                               std::initializer_list<const wchar_t*> required) {
    // A damaged file can still load yet lack entries, so success is judged by the required names,
    // each of which may be a node or a scene. An empty list counts as whole.
    const bool loaded = canvas.loadTemplate(folder, fileName, true);
    const bool whole = std::all_of(required.begin(), required.end(), [&](const wchar_t* name) {
        return canvas.findNode(name) != nullptr || canvas.findScene(name) != nullptr;
    });
    // A file that could not be loaded is not treated as damaged: load has already reported it, and
    // false goes back to the caller.
    if (!loaded || whole) {
        return loaded;
    }
    std::wstring path = folder;
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') {
        path += L'\\';
    }
    // The message claims that the damaged file was kept, so it is shown only once that has
    // succeeded. Otherwise the incomplete template stays loaded and true is returned.
    if (!setAsideForShippedCopy(path + fileName)) {
        return loaded;
    }
    messageBox(damagedTemplateText(folder, fileName), L"Warning", MB_OK | MB_ICONEXCLAMATION);
    // The second load replaces the first. Its result is returned without testing the names again,
    // so there is at most one retry.
    return canvas.loadTemplate(folder, fileName, true);
}

} // namespace qn
