// tests/render3d/model_preview_test.cpp - model summary and default-camera rendering
#include "render3d/prepare/chip3d.h"
#include "render3d/render/model_preview.h"

#include <gtest/gtest.h>

namespace qn {
namespace {

// Checks the text summary and the default-camera preview, using a chip built from settings in
// place of a loaded model. One test searches the description for fragments, so text around them
// may change freely. The other renders into a bitmap in two colour depths and judges the picture
// by counts and sample pixels.
TEST(ModelPreview, DescribesMeshesMaterialsAndBounds) {
    Chip3DSettings s;
    s.width = 2;
    s.height = 1;
    Chip3D chip(s);
    chip.name = L"leaf";
    const std::wstring text = describeModel(chip);
    EXPECT_NE(text.find(L"model: leaf"), std::wstring::npos);
    EXPECT_NE(text.find(L"mesh \"chip\": 4 vertices, 2 faces, material \"chipMtl\""),
              std::wstring::npos);
    EXPECT_NE(text.find(L"colour 0x969696, detail level 2"), std::wstring::npos);
    EXPECT_NE(text.find(L"vertices: 4, faces: 2"), std::wstring::npos);
    // Width 2 and height 1 act as half extents, so x runs from -2 to 2 and y from -1 to 1.
    EXPECT_NE(text.find(L"bounds: (-2.000, -1.000, 0.000) - (2.000, 1.000, 0.000)"),
              std::wstring::npos);
}

TEST(ModelPreview, DrawsTheModelInTheMiddleOfTheTarget) {
    for (int bpp : {16, 32}) {
        SCOPED_TRACE(bpp);
        Chip3DSettings s;
        Chip3D chip(s);
        chip.materials[0]->flat = false;
        auto target = createBitmapOfDepth(48, 64, bpp);
        ModelPreviewOptions options;
        Scene3DStatistics st = renderModelPreview(chip, *target, options);
        EXPECT_EQ(st.nodes, 1);
        EXPECT_EQ(st.opaqueFaces, 2);
        // Corner (0, 0) supplies the background colour, so no particular colour is assumed; (47,
        // 63) is the opposite corner of the 48 by 64 target and (24, 32) its middle.
        const std::uint32_t bg = target->getPixel(0, 0);
        EXPECT_EQ(bg, target->getPixel(47, 63));
        EXPECT_NE(target->getPixel(24, 32), bg);
        EXPECT_GT(st.pixels, 100u);
    }
}

} // namespace
} // namespace qn
