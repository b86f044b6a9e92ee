// engine/templates/template_loader.h - public: any layer
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/templates/template_file_path.h"

namespace qn {

class Canvas;
class ItemMap;
class Properties;
class Scene;
class Texture;

// Most objects one "number" item may create; larger counts are cut with a message.
constexpr int TEMPLATE_MAX_COPIES = 1024;
// Largest node side or position a template may ask for, in pixels after scaling.
constexpr int TEMPLATE_MAX_SIDE = 16384;
// Largest scene side (a 3D scene keeps a depth buffer of its size: at most 64 MiB).
constexpr int TEMPLATE_MAX_SCENE_SIDE = 4096;

// A "width"/"height" scene size: an int (scaleRound) or an int followed by '%' of the canvas
// dimension. Empty or absent text gives the default.
int templateSize(const std::wstring& text, int canvasDimension, int defaultValue);

// Loads a page template that must give the named components (nodes or scenes). A file that
// does not (damaged or badly hand-edited) is kept as "<name>.bad" and the copy the game
// shipped with is loaded instead, with one "Warning" box; without a shipped copy the file stays
// and is used as it is. False when no template could be loaded.
bool loadTemplateOrShippedCopy(Canvas& canvas, const std::wstring& folder,
                               const std::wstring& fileName,
                               std::initializer_list<const wchar_t*> required);

// The warning shown when a damaged template gives way to its shipped copy.
std::wstring damagedTemplateText(const std::wstring& folder, const std::wstring& fileName);

// Reads a scene template into a canvas, creating its objects in file order.
class TemplateLoader {
public:
    explicit TemplateLoader(Canvas& canvas) : canvas_(canvas) {}
    virtual ~TemplateLoader() = default;

    // replace: the canvas content is replaced; else the entries are merged in. False when the
    // folder or name is empty or the file cannot be opened.
    bool load(const std::wstring& folder, const std::wstring& fileName, bool replace);

private:
    void settleChoiceGroups();
    void buildEntry(const std::wstring& key, const ItemMap& items);
    void buildScene(const std::wstring& key, const ItemMap& items, std::unique_ptr<Scene> scene);
    void buildControl(const std::wstring& key, const ItemMap& items);
    void buildSprite(const std::wstring& key, const ItemMap& items);
    void buildGroup2D(const std::wstring& key, const ItemMap& items);
    void buildGroup3D(const std::wstring& key, const ItemMap& items, bool chip);
    void buildFog(const ItemMap& items);
    void buildLight(const std::wstring& key, const ItemMap& items);
    void buildLod(const ItemMap& items);
    void buildWaveSound(const std::wstring& key, const ItemMap& items);
    void buildBitmapFont(const std::wstring& key, const ItemMap& items);
    int copyCount(const std::wstring& key, const ItemMap& items) const;
    // The texture a file item names, through the canvas's texture cache; none without the item.
    Texture* picture(const ItemMap& items, const wchar_t* subKey, bool powerOfTwo, bool pad);

    Canvas& canvas_;
};

} // namespace qn
