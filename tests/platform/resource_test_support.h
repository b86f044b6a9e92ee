// tests/platform/resource_test_support.h - tests of platform/resource and platform/sound
#pragma once

#include "platform/resource/resource_file.h"

#include <minizip/zip.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace qn::test {

// A folder of its own for one test, removed afterwards.
class ScratchFolder {
public:
    // The pattern has to be a writable string, since mkdtemp replaces its six trailing X
    // characters in place. ADD_FAILURE is used because a fatal assertion returns from its
    // function, which a constructor does not allow.
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qn_resource_XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a scratch folder";
        }
        root_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        // Entries cannot be removed from a folder without write permission, so the owner's rights
        // are put back first. This reaches the root alone: a test that locks folders below it has
        // to unlock them itself. The error_code overloads keep the destructor from throwing on a
        // filesystem error.
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(root_, ignored);
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Host form of a path inside the folder ('/' separators).
    std::filesystem::path host(const std::string& relative = "") const {
        // Appending an empty path would add a trailing separator, so the root is returned as it
        // is.
        return relative.empty() ? root_ : root_ / relative;
    }
    // System form ('\' separators) of the folder, followed by relative exactly as given.
    std::wstring system(const std::string& relative = "") const {
        std::wstring text = root_.wstring();
        for (wchar_t& c : text) {
            if (c == L'/') {
                c = L'\\';
            }
        }
        // Without a relative part the result has no trailing separator, so callers may append
        // their own.
        if (!relative.empty()) {
            text += L'\\';
            text += std::filesystem::path(relative).wstring();
        }
        return text;
    }

private:
    std::filesystem::path root_;
};

// Missing parent folders are made and an existing file is replaced. The stream closes on return,
// so the bytes can be read back at once.
inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A missing file gives an empty string, not a failure.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Everything left in a stream.
inline std::string readStream(std::FILE* stream) {
    std::string out;
    char piece[4096];
    size_t count = 0;
    // A short count is still appended, and zero ends the loop at the end of the file or on an
    // error. The stream stays open for the caller to close.
    while ((count = std::fread(piece, 1, sizeof piece, stream)) > 0) {
        out.append(piece, count);
    }
    return out;
}

struct ZipItem {
    std::string name;
    std::string bytes;
    bool deflate = true;
    // Such an item is stored uncompressed whatever deflate says.
    bool badChecksum = false; // stored with a checksum that does not match the bytes
};

// Writes a zip archive with minizip's writer.
inline void writeZip(const std::filesystem::path& path, const std::vector<ZipItem>& items) {
    std::filesystem::create_directories(path.parent_path());
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    // A failed assertion returns from this helper only; the calling test goes on.
    ASSERT_NE(zip, nullptr);
    for (const ZipItem& item : items) {
        zip_fileinfo info{};
        const auto size = static_cast<unsigned>(item.bytes.size());
        if (item.badChecksum) {
            // The last argument asks for raw mode, in which minizip takes the size and checksum
            // from the closing call instead of computing them. That is what lets a false checksum
            // in.
            ASSERT_EQ(zipOpenNewFileInZip2(zip, item.name.c_str(), &info, nullptr, 0, nullptr, 0,
                                           nullptr, 0, 0, 1),
                      ZIP_OK);
            ASSERT_EQ(zipWriteInFileInZip(zip, item.bytes.data(), size), ZIP_OK);
            ASSERT_EQ(zipCloseFileInZipRaw(zip, item.bytes.size(), 0x12345678u), ZIP_OK);
            continue;
        }
        ASSERT_EQ(zipOpenNewFileInZip(zip, item.name.c_str(), &info, nullptr, 0, nullptr, 0,
                                      nullptr, item.deflate ? Z_DEFLATED : 0,
                                      item.deflate ? Z_DEFAULT_COMPRESSION : 0),
                  ZIP_OK);
        if (size > 0) {
            ASSERT_EQ(zipWriteInFileInZip(zip, item.bytes.data(), size), ZIP_OK);
        }
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    // Closing writes the central directory, without which the archive cannot be opened.
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// The names in a folder (not recursive), sorted; the mark of an extraction folder left out.
inline std::vector<std::string> folderNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    // A folder that does not exist gives an empty list, the same as an empty folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        if (entry.path().filename() != EXTRACTION_FOLDER_MARK) {
            names.push_back(entry.path().filename().string());
        }
    }
    // Directory iteration has no defined order, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace qn::test
