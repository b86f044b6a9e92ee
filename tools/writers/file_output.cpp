/*
 * Reads and writes whole files for the tools. writeFileIfChanged compares with the present content
 * first and creates the parent folder only when it has to write.
 */
#include "tools/writers/file_output.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace qn::writers {

bool makeFolders(const std::string& path) {
    std::error_code ec;
    // The return value is ignored because it is false for a folder that already exists; the check
    // below decides.
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    uint8_t buffer[8192];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

bool writeFileIfChanged(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && readFile(path) == bytes)
        return true;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty() && !makeFolders(parent.string()))
        return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes buffered bytes and can fail itself. It stands first so the file is closed
    // even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}

} // namespace qn::writers
