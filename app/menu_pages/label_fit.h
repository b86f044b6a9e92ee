// app/menu_pages/label_fit.h - public: app
#pragma once

#include <string>

namespace qn {

class DrawingContext;
class Sprite;

// Makes a one-line label of a sprite hold text inside the sprite's width: the text size goes
// down one pixel at a time, not below smallestSize, and a text still too wide then loses
// characters from its end for "..". Returns the text to show; the sprite's size is set.
std::wstring fitLabel(Sprite& sprite, const std::wstring& text, DrawingContext& context,
                      int smallestSize);

} // namespace qn
