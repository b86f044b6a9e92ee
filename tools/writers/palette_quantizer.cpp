/*
 * Reduces true-colour pictures to a shared palette and then to indices into it. buildPalette
 * counts the distinct colours of all pictures and keeps cutting that list into boxes, each of
 * which ends up as one averaged entry; mapToPalette then looks up the nearest entry per pixel.
 * Both must be given the same reserved value, because it decides whether index 0 is set aside.
 */
#include "tools/writers/palette_quantizer.h"

#include <algorithm>
#include <map>

namespace qn::writers {
namespace {

struct WeightedColour {
    uint32_t colour;
    uint64_t count;
};

// ch 0 is red (shift 16), 1 green (shift 8), 2 blue (shift 0).
int channel(uint32_t c, int ch) {
    return static_cast<int>((c >> (16 - 8 * ch)) & 0xFF);
}

// A box of the median cut: a range of the colour list.
struct Box {
    // Half-open range [begin, end). The boxes together cover the whole list without overlap, so
    // sorting inside one never disturbs another.
    size_t begin;
    size_t end;
};

int widestChannel(const std::vector<WeightedColour>& colours, const Box& box, int& range) {
    int best = 0;
    range = -1;
    for (int ch = 0; ch < 3; ++ch) {
        int lo = 255, hi = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            lo = std::min(lo, channel(colours[i].colour, ch));
            hi = std::max(hi, channel(colours[i].colour, ch));
        }
        // Strictly greater, so on a tie the earlier channel wins; starting from -1 lets even a
        // flat channel report range 0.
        if (hi - lo > range) {
            range = hi - lo;
            best = ch;
        }
    }
    return best;
}

// Mean weighted by pixel count and rounded to nearest: value 10 three times and 20 once give (50 +
// 2) / 4 = 13. The box must not be empty, or total would be zero.
uint32_t averageColour(const std::vector<WeightedColour>& colours, const Box& box) {
    uint64_t sum[3] = {0, 0, 0};
    uint64_t total = 0;
    for (size_t i = box.begin; i < box.end; ++i) {
        for (int ch = 0; ch < 3; ++ch)
            sum[ch] += static_cast<uint64_t>(channel(colours[i].colour, ch)) * colours[i].count;
        total += colours[i].count;
    }
    uint32_t out = 0;
    for (int ch = 0; ch < 3; ++ch)
        out = (out << 8) | static_cast<uint32_t>((sum[ch] + total / 2) / total);
    return out;
}

} // namespace

Palette buildPalette(const std::vector<const RasterImage*>& images, int maxColours,
                     uint32_t reserved) {
    std::map<uint32_t, uint64_t> histogram; // ordered, so the result never depends on hashing
    for (const RasterImage* image : images)
        for (uint32_t c : image->pixels)
            if (c != reserved)
                ++histogram[c & 0xFFFFFF];
    std::vector<WeightedColour> colours;
    colours.reserve(histogram.size());
    for (const auto& [c, n] : histogram)
        colours.push_back({c, n});

    Palette palette;
    // The reserved colour uses up one slot: a limit of 256 leaves 255 for the rest.
    if (reserved != NO_RESERVED) {
        palette.push_back(reserved & 0xFFFFFF);
        --maxColours;
    }
    if (colours.empty() || maxColours < 1)
        return palette;

    std::vector<Box> boxes{{0, colours.size()}};
    while (static_cast<int>(boxes.size()) < maxColours) {
        // Split the box with the widest channel range at its weighted median.
        size_t pick = boxes.size();
        int pickRange = 0;
        int pickChannel = 0;
        for (size_t b = 0; b < boxes.size(); ++b) {
            if (boxes[b].end - boxes[b].begin < 2)
                continue;
            int range = 0;
            int ch = widestChannel(colours, boxes[b], range);
            if (range > pickRange) {
                pickRange = range;
                pick = b;
                pickChannel = ch;
            }
        }
        // No box has any range left, so each holds a single colour, since distinct colours differ
        // in some channel. Pictures with no more colours than the limit therefore keep them
        // exactly.
        if (pick == boxes.size())
            break;
        Box box = boxes[pick];
        std::stable_sort(colours.begin() + static_cast<std::ptrdiff_t>(box.begin),
                         colours.begin() + static_cast<std::ptrdiff_t>(box.end),
                         [pickChannel](const WeightedColour& a, const WeightedColour& b) {
                             return channel(a.colour, pickChannel) < channel(b.colour, pickChannel);
                         });
        uint64_t total = 0;
        for (size_t i = box.begin; i < box.end; ++i)
            total += colours[i].count;
        uint64_t running = 0;
        size_t split = box.begin + 1;
        // Stops before the last colour so that both halves get at least one. Counts 5, 1, 1, 1
        // split after the first (10 >= 8); counts 1, 1, 6 never reach half and split before the 6.
        for (size_t i = box.begin; i < box.end - 1; ++i) {
            running += colours[i].count;
            split = i + 1;
            if (running * 2 >= total)
                break;
        }
        boxes[pick] = {box.begin, split};
        boxes.push_back({split, box.end});
    }
    for (const Box& box : boxes)
        palette.push_back(averageColour(colours, box));
    return palette;
}

IndexedImage mapToPalette(const RasterImage& image, const Palette& palette, uint32_t reserved) {
    IndexedImage out;
    out.width = image.width;
    out.height = image.height;
    out.indices.resize(image.pixels.size());
    // Skips the reserved entry in the search, so an ordinary pixel is not turned into the reserved
    // colour even when that is the nearest.
    const size_t first = reserved != NO_RESERVED ? 1 : 0;
    // Remembers the answer per colour, so the palette is searched once for each distinct colour,
    // not for each pixel.
    std::map<uint32_t, uint8_t> memo;
    for (size_t p = 0; p < image.pixels.size(); ++p) {
        const uint32_t c = image.pixels[p] & 0xFFFFFF;
        if (reserved != NO_RESERVED && image.pixels[p] == reserved) {
            out.indices[p] = 0;
            continue;
        }
        auto hit = memo.find(c);
        if (hit != memo.end()) {
            out.indices[p] = hit->second;
            continue;
        }
        size_t best = first;
        // Above the largest possible distance, 3 * 255 * 255 = 195075, so the first entry tried is
        // always accepted.
        int bestDistance = 1 << 30;
        for (size_t i = first; i < palette.size(); ++i) {
            int d = 0;
            for (int ch = 0; ch < 3; ++ch) {
                int diff = channel(c, ch) - channel(palette[i], ch);
                d += diff * diff;
            }
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        memo.emplace(c, static_cast<uint8_t>(best));
        out.indices[p] = static_cast<uint8_t>(best);
    }
    return out;
}

} // namespace qn::writers
