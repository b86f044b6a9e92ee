/*
 * Formats one picture's row: animal, points, quality as a rounded percentage (0.8 gives 80%) and
 * score.
 */
#include "race/results/run_sheet.h"

#include <cmath>

#include "platform/core/wide_string.h"

namespace qn {

std::wstring pictureRowText(const PictureRow& row) {
    const long percent = std::lround(static_cast<double>(row.quality) * 100.0);
    return formatWide(L"%ls %d %ld%% %d", row.animal.c_str(), row.points, percent, row.score);
}

} // namespace qn
