// engine/gui/gui_reactions.h - public: any layer
#pragma once

#include <string>

namespace qn {

class Canvas;
class Sprite;

// GUI type code of a "GUIType" value, compared in lower case; 0 for anything else.
int guiTypeOf(const std::wstring& guiTypeText);

// The reaction of a GUI sprite to stylus down (down = true) or up; the caller redraws afterwards.
void reactToStylus(Canvas& canvas, Sprite& sprite, bool down);

} // namespace qn
