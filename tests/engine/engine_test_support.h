// tests/engine/engine_test_support.h - tests-internal
#pragma once

#include "engine/canvas/canvas.h"
#include "engine/layout/layout_scale.h"
#include "platform/host/host.h"
#include "platform/image/bitmap.h"
#include "platform/window/window.h"
#include "tests/platform/test_host_options.h"
#include "tools/writers/bmp_writer.h"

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

    // The hooks just append or count, so a test can check how often and in which order the canvas
    // called them.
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
    // Derived fixtures call this first, since makeCanvas() needs the running host and write()
    // needs the folder.
    void SetUp() override {
        HostOptions options = testHostOptions();
        startHost(options);
        setLayoutScale(1.0f);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name make the folder unique, for example
        // qn_engine_GuiTest_LoneCheckboxToggles, so different tests never share files.
        folder_ = std::filesystem::temp_directory_path() /
                  ("qn_engine_" + std::string(info->test_suite_name()) + "_" + info->name());
        // Files left by an aborted run are removed before the folder is created afresh.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    // Teardown runs against the order of construction: the canvas goes before the window that
    // holds it as a child, and both go before the window system and the host they depend on. The
    // layout scale is global, so it is put back to 1 for the next test.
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
        // Binary mode keeps line feeds and wave bytes unchanged. The stream closes on return, so a
        // load straight after sees the complete file, and an existing file of that name is
        // replaced.
        std::ofstream out(folder_ / name, std::ios::binary);
        out << bytes;
    }
    // A file of tests/data/engine.
    static std::string fixture(const std::string& name) {
        std::ifstream in(std::filesystem::path(QN_TEST_DATA) / "engine" / name, std::ios::binary);
        // A missing data file is reported as a failure but does not stop the test, which goes on
        // with an empty string.
        EXPECT_TRUE(in.good()) << name;
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::string read(const std::string& name) const {
        // Unlike fixture(), a missing file here gives an empty string and no failure.
        std::ifstream in(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        // The bytes are copied one for one into a string, zeros included, because the length comes
        // from the iterators and not from a terminator.
        write(name, std::string(bytes.begin(), bytes.end()));
    }

    // A 24-bit BMP whose pixel (x, y) is colour(x, y) as 0x00RRGGBB.
    void writeBmp(const std::string& name, int w, int h,
                  const std::function<uint32_t(int, int)>& colour) const {
        writers::RasterImage image(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                image.at(x, y) = colour(x, y);
            }
        }
        write(name, writers::encodeBmp(image));
    }

    // A page window with the canvas as its child (so the canvas has its back buffer).
    TestCanvas& makeCanvas(int width = 240, int height = 320, bool buffered = true) {
        // The fixture keeps ownership of both windows, and addChild() receives just a reference.
        // The returned canvas is valid until TearDown() resets it.
        parent_ = std::make_unique<Window>(L"enginePage", 0, false);
        parent_->setSkipInstanceTest(true);
        // EXPECT is used since gtest's ASSERT macros return without a value and cannot compile in
        // a function that returns a reference.
        EXPECT_TRUE(parent_->create(0, 0, width, height));
        canvas_ = std::make_unique<TestCanvas>(buffered);
        EXPECT_TRUE(parent_->addChild(*canvas_, 0, 0, width, height));
        return *canvas_;
    }
    // makeCanvas() must have run, as the pointer is null before that.
    TestCanvas& canvas() { return *canvas_; }

    // Members are destroyed in reverse order, so declaring the parent first makes the canvas go
    // first here too.
    std::unique_ptr<Window> parent_;
    std::unique_ptr<TestCanvas> canvas_;

private:
    std::filesystem::path folder_;
};

// What the headless message boxes print while a block runs.
inline std::string capturedMessages(const std::function<void()>& run) {
    ::testing::internal::CaptureStderr();
    // Standard error is redirected just around this call, so earlier output is not included. gtest
    // allows one such capture at a time, so run() must not start another.
    run();
    return ::testing::internal::GetCapturedStderr();
}

} // namespace qn::test
