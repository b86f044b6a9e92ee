// tests/tools/tools_test_support.h - tests-internal (tools)
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

namespace qn::testing {

// A fresh scratch folder for one test, removed when the test ends.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("qn_tools_" + name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

inline std::wstring widen(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

// Where the build put the generated resources.
inline std::string builtGuiFolder() {
    return std::string(QN_BUILD_DIR) + "/resources/GUI";
}

} // namespace qn::testing
