// race/furniture/banner_label.h - public: race
#pragma once

#include <cstdint>
#include <string>

namespace qn {

class Bitmap;

// "START" for marker 0, "FINISH" for marker 11, else "km %.1f" of k x trackLength / 24000.
std::wstring bannerLabel(int k, float trackLength);

// Draws text centred on a board picture: transparent background, a font of height h, an
// optional frame of width fw (0: none), the text shifted down by dy.
void drawBoardLabel(Bitmap& board, const std::wstring& text, uint32_t textColour, int h,
                    uint32_t frameColour, int fw, int dy);

} // namespace qn
