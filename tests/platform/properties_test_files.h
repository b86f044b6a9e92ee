// tests/platform/properties_test_files.h - tests-internal
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace qn::test {

// A folder of its own for every test, removed afterwards.
class PropertiesFiles : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite and test name together keep tests apart even when they run at the same time in
        // separate processes.
        folder_ = std::filesystem::temp_directory_path() /
                  ("qn_props_" + std::string(info->test_suite_name()) + "_" + info->name());
        // An aborted run never reaches TearDown, so its files may still be here.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::wstring folder() const { return folder_.wstring(); }

    void write(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps line ends and odd bytes as given. The stream is closed on return, so
        // the content is on disk before a test loads it.
        std::ofstream out(folder_ / name, std::ios::binary);
        out << bytes;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(folder_ / name, std::ios::binary);
        // A file that cannot be opened reads as empty text; use exists to tell the two apart.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(folder_ / name); }

private:
    std::filesystem::path folder_;
};

} // namespace qn::test
