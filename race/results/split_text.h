// race/results/split_text.h - public: race, app
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qn {

// How a split compares with the best run's split at the same checkpoint.
enum class SplitPace { FirstRun, Faster, Even, Slower };

constexpr uint32_t SPLIT_FASTER_COLOUR = 0x50E050; // green
constexpr uint32_t SPLIT_SLOWER_COLOUR = 0xFF5050; // red
constexpr uint32_t SPLIT_EVEN_COLOUR = 0xFFFFFF;

struct SplitText {
    std::wstring text;
    SplitPace pace = SplitPace::FirstRun;
    uint32_t colour = SPLIT_EVEN_COLOUR;
};

// A race time as "mm:ss.s", rounded to the tenth ("01:00.0" for 59.96 s); below 0 counts as 0.
std::wstring formatRaceTime(float seconds);

// The checkpoint line "km 0.6  01:29.4  -2.3": the checkpoint's label, the race time there and
// the difference to the best run's time there (a minus: faster). Without a best run the
// difference is left out. Differences are compared in tenths, so what the line shows decides
// its colour.
SplitText splitText(std::wstring_view label, float seconds, std::optional<float> best);

} // namespace qn
