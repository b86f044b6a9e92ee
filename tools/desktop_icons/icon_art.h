// tools/desktop_icons/icon_art.h - tools-internal (desktop_icons and its tests)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qn::icons {

// A square icon of size x size pixels: straight-alpha 0xAARRGGBB words, top-down rows. The
// cover's sunset river with the paddler, on a tile with rounded corners.
std::vector<std::uint32_t> iconPicture(int size);

// Writes the icon as a PNG file; false when it cannot be written.
bool writeIconPng(const std::string& path, int size);

} // namespace qn::icons
