/*
 * Pins down the two startup checks, on the screen's shape and on free memory. setUpScreen turns a
 * screen size into the content rectangle, or into nothing for landscape. passMemoryCheck compares
 * free bytes with a need in megabytes and calls the question callback only when they fall short.
 * Sizes and byte counts are passed in as plain values, so the cases do not depend on the machine
 * running them.
 */
#include "app/startup/memory_check.h"
#include "app/startup/screen_setup.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

TEST(ScreenSetupTest, ContentRectangleOnTheseScreens) {
    struct Case {
        int width, height;
        int originX, contentWidth, contentHeight;
        ScreenRect window;
    };
    // Apart from the 241 row, the width is three quarters of the height, centred: 480 x 800 gives
    // 800 * 3 / 4 = 600 and an origin of (480 - 600) / 2 = -60, so both sides run off the screen.
    const Case cases[] = {
        {240, 320, 0, 240, 320, {0, 0, 240, 320}},
        {480, 640, 0, 480, 640, {0, 0, 480, 640}},
        {240, 240, 30, 180, 240, {30, 0, 180, 240}},
        {241, 320, 0, 241, 320, {0, 0, 241, 320}}, // 80 = 80: counts as 3:4
        {480, 800, -60, 600, 800, {-60, 0, 600, 800}},
        {300, 320, 30, 240, 320, {30, 0, 240, 320}},
    };
    for (const Case& c : cases) {
        const std::optional<ScreenSetup> setup = setUpScreen(c.width, c.height);
        ASSERT_TRUE(setup) << c.width << "x" << c.height;
        EXPECT_EQ(setup->contentOriginX, c.originX) << c.width << "x" << c.height;
        EXPECT_EQ(setup->contentOriginY, 0);
        EXPECT_EQ(setup->contentWidth, c.contentWidth) << c.width << "x" << c.height;
        EXPECT_EQ(setup->contentHeight, c.contentHeight);
        EXPECT_EQ(setup->window, c.window) << c.width << "x" << c.height;
    }
}

TEST(ScreenSetupTest, LandscapeIsRefused) {
    EXPECT_FALSE(setUpScreen(320, 240));
    EXPECT_FALSE(setUpScreen(641, 640));
    EXPECT_TRUE(setUpScreen(240, 240)); // square is not landscape
    EXPECT_EQ(landscapeErrorText(L"quarnet"),
              L"'quarnet' can not run under landscape mode.\nChange the screen orientation to "
              L"portrait mode and run again.");
}

TEST(MemoryCheckTest, AsksOnlyBelowTheRequirement) {
    const std::uint64_t exactly = 5ull * 1024 * 1024;
    int questions = 0;
    std::wstring asked;
    // The inner lambda copies yes, because that parameter is gone once answer returns.
    const auto answer = [&](bool yes) {
        return [&, yes](const std::wstring& text) {
            ++questions;
            asked = text;
            return yes;
        };
    };
    // The callback would answer no, so a needless question would also turn the result false.
    EXPECT_TRUE(passMemoryCheck(exactly, REQUIRED_MEMORY_MB, L"quarnet", answer(false)));
    EXPECT_TRUE(passMemoryCheck(64ull << 20, REQUIRED_MEMORY_MB, L"quarnet", answer(false)));
    EXPECT_EQ(questions, 0);

    EXPECT_FALSE(passMemoryCheck(exactly - 1, REQUIRED_MEMORY_MB, L"quarnet", answer(false)));
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(passMemoryCheck(3ull << 20, REQUIRED_MEMORY_MB, L"quarnet", answer(true)));
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(asked, L"'quarnet' needs 5.0MB memory. Free memory is now 3.0MB.\nSystem will "
                     L"adjust memory distribution to meet this requirement.\nIngore this warning "
                     L"and continue?");
    EXPECT_TRUE(memoryIsEnough(exactly, 5.0));
    EXPECT_FALSE(memoryIsEnough(0, 5.0));
    EXPECT_DOUBLE_EQ(bytesToMegabytes(1536ull * 1024), 1.5);
}

} // namespace
} // namespace qn
