// tests/engine/engine_test_support.h - tests-internal
#pragma once

#include "engine/canvas/canvas.h"
#include "engine/layout/layout_scale.h"
#include "platform/host/host.h"
#include "platform/image/bitmap.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace qn::test {

// A canvas that records its hooks.
class TestCanvas : public Canvas {
public:
    explicit TestCanvas(bool buffered = true) : Canvas(L"testCanvas", buffered) {}
    ~TestCanvas() override = default;

    void update(float seconds) override { updates.push_back(seconds); }
    void afterDraw(float seconds) override { afterDraws.push_back(seconds); }
    void onFrameRate(float period) override { frameRates.push_back(period); }
    void onTemplateLoaded() override { ++templatesLoaded; }
    void onTemplateReplacing() override { ++templatesReplacing; }
    void onCustomType(Properties& properties, const std::wstring& key) override {
        (void)properties;
        customTypes.push_back(key);
    }

    std::vector<float> updates, afterDraws, frameRates;
    int templatesLoaded = 0;
    int templatesReplacing = 0;
    std::vector<std::wstring> customTypes;
};

// A headless 240 x 320 host on the virtual clock, a folder for files, and a page window.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        HostOptions options;
        options.headless = true;
        options.fixedStepMs = 10;
        options.screenWidth = 240;
        options.screenHeight = 320;
        startHost(options);
        setLayoutScale(1.0f);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("qn_engine_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        canvas_.reset();
        parent_.reset();
        resetWindowSystem();
        stopHost(0);
        setLayoutScale(1.0f);
        std::filesystem::remove_all(folder_);
    }

    // The folder as the system names it, with a trailing separator.
    std::wstring folder() const { return folder_.wstring() + L"/"; }
    std::filesystem::path hostFolder() const { return folder_; }

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream out(folder_ / name, std::ios::binary);
        out << bytes;
    }
    // A file of tests/data/engine.
    static std::string fixture(const std::string& name) {
        std::ifstream in(std::filesystem::path(QN_TEST_DATA) / "engine" / name, std::ios::binary);
        EXPECT_TRUE(in.good()) << name;
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string read(const std::string& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A 24-bit BMP whose pixel (x, y) is colour(x, y) as 0x00RRGGBB.
    void writeBmp(const std::string& name, int w, int h,
                  const std::function<uint32_t(int, int)>& colour) const {
        int rowBytes = (w * 3 + 3) & ~3;
        uint32_t dataSize = static_cast<uint32_t>(rowBytes * h);
        std::string bytes(54 + dataSize, '\0');
        auto put32 = [&](size_t at, uint32_t v) {
            for (int i = 0; i < 4; ++i) {
                bytes[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
            }
        };
        auto put16 = [&](size_t at, uint32_t v) {
            bytes[at] = static_cast<char>(v & 0xFF);
            bytes[at + 1] = static_cast<char>((v >> 8) & 0xFF);
        };
        bytes[0] = 'B';
        bytes[1] = 'M';
        put32(2, 54 + dataSize);
        put32(10, 54);
        put32(14, 40);
        put32(18, static_cast<uint32_t>(w));
        put32(22, static_cast<uint32_t>(h));
        put16(26, 1);
        put16(28, 24);
        put32(34, dataSize);
        for (int y = 0; y < h; ++y) {
            size_t row = 54 + static_cast<size_t>((h - 1 - y) * rowBytes);
            for (int x = 0; x < w; ++x) {
                uint32_t c = colour(x, y);
                size_t at = row + static_cast<size_t>(x * 3);
                bytes[at] = static_cast<char>(c & 0xFF);
                bytes[at + 1] = static_cast<char>((c >> 8) & 0xFF);
                bytes[at + 2] = static_cast<char>((c >> 16) & 0xFF);
            }
        }
        write(name, bytes);
    }

    // A page window with the canvas as its child (so the canvas has its back buffer).
    TestCanvas& makeCanvas(int width = 240, int height = 320, bool buffered = true) {
        parent_ = std::make_unique<Window>(L"enginePage", 0, false);
        parent_->setSkipInstanceTest(true);
        EXPECT_TRUE(parent_->create(0, 0, width, height));
        canvas_ = std::make_unique<TestCanvas>(buffered);
        EXPECT_TRUE(parent_->addChild(*canvas_, 0, 0, width, height));
        return *canvas_;
    }
    TestCanvas& canvas() { return *canvas_; }

    std::unique_ptr<Window> parent_;
    std::unique_ptr<TestCanvas> canvas_;

private:
    std::filesystem::path folder_;
};

// What the headless message boxes print while a block runs.
inline std::string capturedMessages(const std::function<void()>& run) {
    ::testing::internal::CaptureStderr();
    run();
    return ::testing::internal::GetCapturedStderr();
}

} // namespace qn::test
