// What GUI sprites do when the stylus presses and releases them.
#include "engine/gui/gui_reactions.h"

#include "engine/canvas/canvas.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "platform/core/letter_case.h"
#include "platform/system/message_box.h"

namespace qn {

namespace {

// A non-empty guiParameter makes the checkbox one of a group: the scene's checkboxes with the same
// text are all cleared, and the clicked one's position among them is stored in the property of
// that name.
void reactAsCheckbox(Canvas& canvas, Sprite& clicked) {
    if (!clicked.guiParameter.empty()) {
        const std::wstring& group = clicked.guiParameter;
        int index = -1;
        int counted = 0;
        if (Scene* scene = canvas.findSceneOfNode(clicked.name)) {
            for (const auto& node : scene->nodes()) {
                if (node->kind != NODE_SPRITE) {
                    continue;
                }
                auto& member = static_cast<Sprite&>(*node);
                if (member.guiType != GUI_CHECKBOX || member.guiParameter != group) {
                    continue;
                }
                // The index counts group members only, in node order: with nodes image, box A, box
                // B, a click on B stores 1.
                if (&member == &clicked) {
                    index = counted;
                }
                // The clicked box is cleared too, so the toggle at the end turns it to 1 even if
                // it was already selected.
                member.status = 0;
                canvas.writeStatus(member);
                ++counted;
            }
        }
        Properties& properties = canvas.getProperties();
        if (properties.getProperty(group)) {
            properties.setItem(group, L"selected", std::to_wstring(index));
        } else {
            messageBox(L"The property \"grpName=GUIType:checkboxGroup, selected:0\" need to be "
                       L"added into template.",
                       L"Error", MB_OK | MB_ICONERROR);
        }
    }
    // A grouped checkbox was just cleared, so it always ends checked; a lone one toggles.
    clicked.status = clicked.status == 1 ? 0 : 1;
    canvas.writeStatus(clicked);
    // Only the clicked sprite's flag decides about saving; those of the other cleared members are
    // not consulted.
    if (clicked.persistent) {
        canvas.saveTemplate();
    }
}

} // namespace

int guiTypeOf(const std::wstring& guiTypeText) {
    const std::wstring lower = asciiLowered(guiTypeText);
    if (lower == L"button") {
        return GUI_BUTTON;
    }
    if (lower == L"checkbox") {
        return GUI_CHECKBOX;
    }
    if (lower == L"hyperlink") {
        return GUI_HYPERLINK;
    }
    if (lower == L"tiplink") {
        return GUI_TIPLINK;
    }
    if (lower == L"editbox") {
        return GUI_EDITBOX;
    }
    return GUI_NONE;
}

void reactToStylus(Canvas& canvas, Sprite& sprite, bool down) {
    switch (sprite.guiType) {
    case GUI_BUTTON:
        sprite.status = down ? 1 : 0;
        break;
    case GUI_CHECKBOX:
        // The release is ignored, otherwise it would toggle a lone box straight back.
        if (down) {
            reactAsCheckbox(canvas, sprite);
        }
        break;
    case GUI_HYPERLINK:
        // Set before the load, because the sprite is gone afterwards. With an empty guiParameter
        // the status is all that changes.
        sprite.status = down ? 1 : 0;
        if (!down && !sprite.guiParameter.empty()) {
            // The load destroys this sprite: work from copies only from here on.
            std::wstring target = sprite.guiParameter;
            std::wstring folder = canvas.getTemplateFolder();
            canvas.loadTemplate(folder, target, true);
        }
        break;
    case GUI_TIPLINK:
        // guiParameter names the node shown while the stylus is held; if it is not found, the
        // status stays unchanged too.
        if (Node* tip = canvas.findNode(sprite.guiParameter)) {
            sprite.status = down ? 1 : 0;
            tip->visible = down;
        }
        break;
    default:
        break;
    }
}

} // namespace qn
