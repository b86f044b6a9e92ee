#include "engine/layout/layout_scale.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

// The scale is process-wide: every test puts back the 1.0 it found.
class LayoutScaleTest : public ::testing::Test {
protected:
    void TearDown() override { setLayoutScale(1.0f); }
};

TEST_F(LayoutScaleTest, AtExactlyOneNothingIsRounded) {
    ASSERT_EQ(layoutScale(), 1.0f);
    EXPECT_EQ(scaleInt(-10), -10);
    EXPECT_EQ(scaleInt(7), 7);
    EXPECT_FLOAT_EQ(scaleFloat(-2.75f), -2.75f);
    EXPECT_EQ(scaleRound(-10), -9); // the template form still adds 0.5 and truncates
    EXPECT_EQ(scaleRound(10), 10);
}

TEST_F(LayoutScaleTest, OtherScalesRoundHalfUpThenTruncate) {
    setLayoutScale(1.5f);
    const std::pair<int, int> cases[] = {{3, 5}, {-3, -4}, {0, 0}, {1, 2}, {-1, -1}, {240, 360}};
    for (const auto& [v, scaled] : cases) {
        EXPECT_EQ(scaleInt(v), scaled) << v;
        EXPECT_EQ(scaleRound(v), scaled) << v;
    }
    EXPECT_FLOAT_EQ(scaleFloat(55.0f), 82.5f);
    setLayoutScale(480.0f / 240.0f);
    EXPECT_EQ(scaleInt(50), 100);
    setLayoutScale(240.0f * 0.003125f); // the race's width / 320
    EXPECT_EQ(scaleInt(4), 3);
}

TEST_F(LayoutScaleTest, OnlyPositiveScalesAreAccepted) {
    setLayoutScale(2.0f);
    setLayoutScale(0.0f);
    setLayoutScale(-1.0f);
    EXPECT_EQ(layoutScale(), 2.0f);
    EXPECT_EQ(scaleInt(2147483647), 2147483647); // saturates instead of overflowing
    EXPECT_EQ(scaleInt(-2147483647), -2147483647 - 1);
}

} // namespace
} // namespace qn
