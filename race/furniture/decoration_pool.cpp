// The decoration pool: created in the first frame of a race, then moved section by section
// from the part of the river that dropped out of view to the part that came into it.
#include <algorithm>

#include "race/furniture/track_furniture.h"
#include "race/track/river_track.h"
#include "render3d/math/random.h"

namespace qn {

void TrackFurniture::moveDecorations(int oldFirst, int oldLast, int first, int last,
                                     bool fullSpan) {
    if (decorPerSeg == 0) {
        return;
    }
    int g[4] = {oldFirst, oldLast, first, last};
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j < 4; ++j) {
            if (g[j] < g[i]) {
                std::swap(g[i], g[j]);
            }
        }
    }
    if (fullSpan) {
        createDecorations(g[1], g[2] - g[1]);
    } else if (first >= oldFirst) {
        relocateDecorations(g[0], g[2], g[1] - g[0]);
    } else {
        relocateDecorations(g[2], g[0], g[3] - g[2]);
    }
}

void TrackFurniture::createDecorations(int base, int count) {
    const int firstSection = base + 15;
    // Decoration sections do not wrap; a course is checked to be long enough for them, and
    // nothing is placed past the last section.
    const int end = std::min(firstSection + count, track_.n);
    for (int s = firstSection; s < end; ++s) {
        const int m = decorPerSeg + randomInt(-1, 1);
        const float step = (1.0f / track_.meanSpacing) / static_cast<float>(m + 1);
        for (int j = 0; j < m; ++j) {
            const int kindIndex = randomPick(decorTable);
            const DecorKind& kind = decorKinds[static_cast<size_t>(kindIndex)];
            const int side = randomInt(0, 100) & 1;
            const int w = static_cast<int>(kind.width * 100.0f);
            const int h = static_cast<int>(kind.height * 100.0f);
            const float scale = 0.01f + randomFloat(-0.001f, 0.001f);
            PlacedObject decoration;
            decoration.node = addQuad(L"decor", w, h, scale, kind.texture, side);
            decoration.kind = kindIndex;
            decoration.side = side;
            decoration.offset = static_cast<int>(kind.bankOffset * 100.0f);
            decoration.size = h;
            decoration.value = w;
            decorations.push_back(decoration);
            placeOnSection(s, static_cast<float>(j) * step, decorations.back());
        }
        if (s % 2 == 0 && count > 0) {
            track_.reportProgress(L"Set up decors", 100 * (s - base - 14) / count);
        }
    }
}

void TrackFurniture::relocateDecorations(int from, int to, int count) {
    for (int k = 0; k < count; ++k) {
        const int t = to + k;
        const int source = from + k;
        collected_.clear();
        for (auto it = decorations.rbegin(); it != decorations.rend(); ++it) {
            if (it->section == source) {
                collected_.push_back(&*it);
            }
        }
        const float step = (1.0f / track_.meanSpacing) / static_cast<float>(collected_.size() + 1);
        for (size_t j = 0; j < collected_.size(); ++j) {
            placeOnSection(t, static_cast<float>(j) * step, *collected_[j]);
        }
    }
}

} // namespace qn
