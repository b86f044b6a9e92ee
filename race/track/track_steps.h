// race/track/track_steps.h - public: race (the river track and its tests)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "race/track/river_track.h"

namespace qn {

class Bitmap;

// Texture coordinates (16.16) across a section: the track's nine vertices and the water's five.
inline constexpr std::array<int32_t, 9> ACROSS_PROFILE = {512,   16384, 32768, 49152, 65024,
                                                          49152, 32768, 16384, 512};
inline constexpr std::array<int32_t, 5> LANE_OFFSETS = {0, 921, 1638, 2355, 3251};

// Sections of a river model: whole groups of nine track vertices.
int sectionCount(std::size_t trackVertices);

// The bank texture's row counter for section i: 0, 1, ..., 10, 9, ..., 1, 0, 1, ... (period 20).
int textureRow(int i);

// Sections shown ahead of the player for a mean section spacing (the fog's back distance
// divided by the spacing, rounded, less one).
int viewDepthFor(float meanSpacing);

// Start line, ten checkpoints and finish line, spread over the river below the first view depth.
std::array<int, MARKER_COUNT> markerSections(int n, int viewDepth);

// The sections a course needs for its markers (more than 2 viewDepth + 2) and, with
// decorations, for the first frame's decorations (which do not wrap).
int sectionsNeeded(int viewDepth, bool decorations);

// The window around section s (forward: three behind, viewDepth ahead; else the mirror),
// ends ordered with wrapped set when the window runs over the end of the river. The unordered
// ends (the mesh windows) are written to rawFirst and rawLast.
VisibleWindow windowAround(int s, bool forward, int n, int viewDepth, int& rawFirst, int& rawLast);

// Heading of a horizontal unit view direction (fx, fz) in [0, 2 pi].
float skyHeading(float fx, float fz);

// The sky picture's bottom: the lowest 5 rows filled with the background, the lowest 10 rows
// blended towards the haze colour.
void blendSkyBottom(Bitmap& sky, uint32_t background, uint32_t haze);

} // namespace qn
