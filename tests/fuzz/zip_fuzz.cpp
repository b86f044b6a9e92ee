// Feeds archives to the resource files: an input that begins with "PK" is the archive itself;
// any other input is a list of entry names, one a line, from which an archive is built (each
// entry holds its own name). Every entry is then opened through openResource. Extracted copies
// must land directly in the extraction folder and nowhere else, and closing the archives must
// leave nothing behind.
#include "platform/resource/resource_file.h"
#include "tests/fuzz/fuzz_support.h"

#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int MAX_ENTRIES = 8;

void buildArchive(const fs::path& path, const uint8_t* data, size_t size) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (zip == nullptr) {
        qn::fuzz::fail("cannot make the archive");
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (int count = 0; start <= text.size() && count < MAX_ENTRIES; ++count) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string name = text.substr(start, end - start);
        start = end + 1;
        zip_fileinfo info{};
        if (zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                (count & 1) ? Z_DEFLATED : 0,
                                (count & 1) ? Z_DEFAULT_COMPRESSION : 0) == ZIP_OK) {
            zipWriteInFileInZip(zip, name.data(), static_cast<unsigned>(name.size()));
            zipCloseFileInZip(zip);
        }
    }
    zipClose(zip, nullptr);
}

std::vector<std::string> entryNames(const fs::path& archivePath) {
    std::vector<std::string> names;
    unzFile archive = unzOpen64(archivePath.c_str());
    if (archive == nullptr) {
        return names;
    }
    for (int result = unzGoToFirstFile(archive);
         result == UNZ_OK && static_cast<int>(names.size()) < MAX_ENTRIES;
         result = unzGoToNextFile(archive)) {
        char name[512] = {};
        unz_file_info info{};
        // The name is not terminated when it fills the buffer: its length says how much is there.
        if (unzGetCurrentFileInfo(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) ==
            UNZ_OK) {
            names.emplace_back(name, std::min<size_t>(info.size_filename, sizeof name));
        }
    }
    unzClose(archive);
    return names;
}

// Nothing but the archive in its folder, and nothing but plain files in the extraction folder;
// the root holds those two folders only. (Flat copy names cannot make folders of their own.)
void checkTree(const fs::path& root, const fs::path& archive, const fs::path& extraction) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(root, error)) {
        if (entry.path() != archive.parent_path() && entry.path() != extraction) {
            std::fprintf(stderr, "outside the extraction folder: %s\n", entry.path().c_str());
            qn::fuzz::fail("a file landed outside the extraction folder");
        }
    }
    for (const auto& entry : fs::directory_iterator(archive.parent_path(), error)) {
        if (entry.path() != archive) {
            std::fprintf(stderr, "beside the archive: %s\n", entry.path().c_str());
            qn::fuzz::fail("a file landed outside the extraction folder");
        }
    }
    for (const auto& entry : fs::directory_iterator(extraction, error)) {
        if (!fs::is_regular_file(fs::symlink_status(entry.path()))) {
            std::fprintf(stderr, "not a plain copy: %s\n", entry.path().c_str());
            qn::fuzz::fail("the extraction folder holds something other than copies");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path& root = qn::fuzz::scratchFolder();
    static const fs::path folder = root / "res";
    static const fs::path extraction = root / "x";
    static const fs::path archive = folder / "fuzz.zip";
    std::error_code error;
    fs::create_directories(folder, error);
    if (size >= 2 && data[0] == 'P' && data[1] == 'K') {
        qn::fuzz::writeBytes(archive, data, size);
    } else {
        buildArchive(archive, data, size);
    }
    qn::setExtractionFolder(qn::fuzz::systemFolder(extraction));
    if (!qn::addArchive(L"fuzz.zip", qn::fuzz::systemFolder(folder))) {
        qn::closeArchives();
        return 0;
    }
    for (const std::string& name : entryNames(archive)) {
        std::wstring path = qn::fuzz::systemFolder(folder);
        for (unsigned char c : name) {
            path += static_cast<wchar_t>(c); // names as the archive keeps them, byte by byte
        }
        if (std::FILE* stream = qn::openResource(path, "rb")) {
            char piece[256];
            while (std::fread(piece, 1, sizeof piece, stream) == sizeof piece) {
            }
            checkTree(root, archive, extraction);
            qn::closeResource(stream);
        }
    }
    checkTree(root, archive, extraction);
    qn::closeArchives();
    if (fs::exists(extraction, error)) {
        qn::fuzz::fail("the extraction folder outlived closeArchives");
    }
    return 0;
}
