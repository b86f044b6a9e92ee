#include "render3d/math/color.h"

namespace qn {

std::uint32_t greyLevel(std::uint32_t c) {
    return (redOf(c) + greenOf(c) + blueOf(c)) / 3;
}

std::uint32_t invertColor(std::uint32_t c) {
    return ~c & 0x00FFFFFFu;
}

std::uint32_t scaleColor(std::uint32_t c, std::uint32_t f) {
    return packColor((redOf(c) * f) >> 8, (greenOf(c) * f) >> 8, (blueOf(c) * f) >> 8);
}

std::uint32_t modulateColor(std::uint32_t c1, std::uint32_t c2) {
    return packColor((redOf(c1) * redOf(c2)) >> 8, (greenOf(c1) * greenOf(c2)) >> 8,
                     (blueOf(c1) * blueOf(c2)) >> 8);
}

std::uint32_t addColorSaturate(std::uint32_t c1, std::uint32_t c2) {
    // Clearing the lowest bit of red and green leaves room for the carries out of green and
    // blue; each carry bit k then turns into a full 0xFF mask over its channel.
    const std::uint32_t sum = (c1 & 0x00FEFEFFu) + (c2 & 0x00FEFEFFu);
    const std::uint32_t carries = sum & 0x01010100u;
    return sum | (carries - (carries >> 8));
}

} // namespace qn
