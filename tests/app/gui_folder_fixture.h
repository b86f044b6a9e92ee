// tests/app/gui_folder_fixture.h - tests-internal (app tests)
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace qn::test {

// A GUI folder of the test's own under the system's temporary folder, named after the build
// and the test so that parallel runs never share one; empty at the start, gone at the end.
class GuiFolderTest : public ::testing::Test {
protected:
    explicit GuiFolderTest(const char* prefix) : prefix_(prefix) {}

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ =
            std::filesystem::temp_directory_path() /
            (prefix_ + std::to_string(std::hash<std::string>{}(QN_BUILD_DIR)) + "_" + info->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::string text = folder_.string() + "/";
        gui_ = std::wstring(text.begin(), text.end());
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    std::wstring gui_; // the folder in the game's form, with its trailing separator

private:
    std::string prefix_;
};

} // namespace qn::test
