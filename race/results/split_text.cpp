// The texts of race times and checkpoint splits.
#include "race/results/split_text.h"

#include <cmath>

#include "platform/core/wide_string.h"

namespace qn {

namespace {

// Turns race times and checkpoint splits into display text by rounding the seconds to whole tenths
// first and doing the rest in integers.
long tenthsOf(float seconds) {
    return std::lround(static_cast<double>(seconds) * 10.0);
}

} // namespace

std::wstring formatRaceTime(float seconds) {
    const long tenths = seconds > 0.0f ? tenthsOf(seconds) : 0;
    const long minutes = tenths / 600;
    const long rest = tenths % 600;
    return formatWide(L"%02ld:%02ld.%ld", minutes, rest / 10, rest % 10);
}

SplitText splitText(std::wstring_view label, float seconds, std::optional<float> best) {
    SplitText out;
    out.text = std::wstring(label) + L"  " + formatRaceTime(seconds);
    if (!best) {
        return out;
    }
    // Each time is rounded before the subtraction: 89.44 s and 89.36 s both become 894 tenths, so
    // the split counts as even.
    const long difference = tenthsOf(seconds) - tenthsOf(*best);
    // The sign is kept apart from the size because -3 tenths has 0 whole seconds, and integer
    // division would lose the minus.
    const long size = difference < 0 ? -difference : difference;
    const wchar_t sign = difference < 0 ? L'-' : L'+';
    out.text += formatWide(L"  %lc%ld.%ld", static_cast<wint_t>(sign), size / 10, size % 10);
    if (difference < 0) {
        out.pace = SplitPace::Faster;
        out.colour = SPLIT_FASTER_COLOUR;
    } else if (difference > 0) {
        out.pace = SplitPace::Slower;
        out.colour = SPLIT_SLOWER_COLOUR;
    } else {
        out.pace = SplitPace::Even;
    }
    return out;
}

} // namespace qn
