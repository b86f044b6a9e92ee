// The desktop icons: square tiles with clear corners, the same pixels on every run, and the
// cover's picture on them (a bright sun high up, the dark paddler low in the middle).
#include "tools/desktop_icons/icon_art.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace qn::icons {
namespace {

int brightness(std::uint32_t argb) {
    return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF)) / 3;
}

TEST(DesktopIconsTest, EverySizeIsARoundedTileShowingTheSunsetAndThePaddler) {
    for (int size : {48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const std::vector<std::uint32_t> icon = iconPicture(size);
        ASSERT_EQ(icon.size(), static_cast<size_t>(size) * static_cast<size_t>(size));
        const auto at = [&](double fx, double fy) {
            return icon[static_cast<size_t>(fy * size) * static_cast<size_t>(size) +
                        static_cast<size_t>(fx * size)];
        };
        for (double corner : {0.0, 0.99}) {
            EXPECT_EQ(at(corner, 0.0) >> 24, 0u);
            EXPECT_EQ(at(corner, 0.99) >> 24, 0u);
        }
        EXPECT_EQ(at(0.5, 0.5) >> 24, 0xFFu);
        EXPECT_GT(brightness(at(150.0 / 240, 84.0 / 240)), 200) << "the sun";
        EXPECT_LT(brightness(at(0.5, 170.0 / 240)), 40) << "the paddler";
    }
}

TEST(DesktopIconsTest, TheSamePixelsOnEveryRun) {
    EXPECT_EQ(iconPicture(64), iconPicture(64));
}

} // namespace
} // namespace qn::icons
