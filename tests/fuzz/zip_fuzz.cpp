// Feeds archives to the resource files: an input that begins with "PK" is the archive itself;
// any other input is a list of entry names, one a line, from which an archive is built (each
// entry holds its own name). Every entry is then opened through openResource. Extracted copies
// must land directly in the extraction folder and nowhere else, and closing the archives must
// leave nothing behind.
#include "platform/resource/resource_file.h"
#include "tests/fuzz/fuzz_support.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unzip.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int MAX_ENTRIES = 8;

// An archive in memory for minizip: the harness builds and lists archives there, so only the
// product's own reads go through the files.
struct MemoryFile {
    std::string bytes;
    size_t at = 0;
};

voidpf memoryOpen(voidpf opaque, const void*, int mode) {
    auto* file = static_cast<MemoryFile*>(opaque);
    if (mode & ZLIB_FILEFUNC_MODE_CREATE) {
        file->bytes.clear();
    }
    file->at = 0;
    return file;
}

uLong memoryRead(voidpf, voidpf stream, void* buffer, uLong size) {
    auto* file = static_cast<MemoryFile*>(stream);
    const size_t left = file->bytes.size() - std::min(file->at, file->bytes.size());
    const size_t count = std::min<size_t>(size, left);
    if (count == 0) {
        return 0;
    }
    std::memcpy(buffer, file->bytes.data() + file->at, count);
    file->at += count;
    return static_cast<uLong>(count);
}

uLong memoryWrite(voidpf, voidpf stream, const void* buffer, uLong size) {
    auto* file = static_cast<MemoryFile*>(stream);
    if (file->at > SIZE_MAX / 4) {
        return 0;
    }
    if (file->bytes.size() < file->at + size) {
        file->bytes.resize(file->at + size);
    }
    std::memcpy(file->bytes.data() + file->at, buffer, size);
    file->at += size;
    return size;
}

ZPOS64_T memoryTell(voidpf, voidpf stream) {
    return static_cast<MemoryFile*>(stream)->at;
}

long memorySeek(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* file = static_cast<MemoryFile*>(stream);
    ZPOS64_T base = 0;
    if (origin == ZLIB_FILEFUNC_SEEK_CUR) {
        base = file->at;
    } else if (origin == ZLIB_FILEFUNC_SEEK_END) {
        base = file->bytes.size();
    }
    // Past the end is allowed, as for a file: reads there give nothing.
    file->at = static_cast<size_t>(std::min<ZPOS64_T>(base + offset, SIZE_MAX / 2));
    return 0;
}

int memoryClose(voidpf, voidpf) {
    return 0;
}

int memoryError(voidpf, voidpf) {
    return 0;
}

zlib_filefunc64_def memoryFunctions(MemoryFile& file) {
    return zlib_filefunc64_def{memoryOpen, memoryRead,  memoryWrite, memoryTell,
                               memorySeek, memoryClose, memoryError, &file};
}

// The archive for a list of entry names, one a line (each entry holds its own name).
std::string buildArchive(const uint8_t* data, size_t size) {
    MemoryFile file;
    zlib_filefunc64_def functions = memoryFunctions(file);
    zipFile zip = zipOpen2_64("fuzz.zip", APPEND_STATUS_CREATE, nullptr, &functions);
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
    return std::move(file.bytes);
}

std::vector<std::string> entryNames(const std::string& bytes) {
    std::vector<std::string> names;
    MemoryFile file{bytes, 0};
    zlib_filefunc64_def functions = memoryFunctions(file);
    unzFile archive = unzOpen2_64("fuzz.zip", &functions);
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

// The names in a folder (no "." and ".."), each with whether it is a plain file (links are
// not). Read straight from the host: this runs after every entry opened.
std::vector<std::pair<std::string, bool>> listFolder(const fs::path& folder) {
    std::vector<std::pair<std::string, bool>> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        bool plain = entry->d_type == DT_REG;
        if (entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            plain = ::fstatat(::dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISREG(info.st_mode);
        }
        names.emplace_back(name, plain);
    }
    ::closedir(dir);
    return names;
}

// Nothing but the archive in its folder, and nothing but plain files in the extraction folder;
// the root holds those two folders only. (Flat copy names cannot make folders of their own.)
void checkTree(const fs::path& root, const fs::path& archive, const fs::path& extraction) {
    const fs::path folder = archive.parent_path();
    for (const auto& [name, plain] : listFolder(root)) {
        if (name != folder.filename() && name != extraction.filename()) {
            std::fprintf(stderr, "outside the extraction folder: %s\n", name.c_str());
            qn::fuzz::fail("a file landed outside the extraction folder");
        }
    }
    for (const auto& [name, plain] : listFolder(folder)) {
        if (name != archive.filename()) {
            std::fprintf(stderr, "beside the archive: %s\n", name.c_str());
            qn::fuzz::fail("a file landed outside the extraction folder");
        }
    }
    for (const auto& [name, plain] : listFolder(extraction)) {
        if (!plain) {
            std::fprintf(stderr, "not a plain copy: %s\n", name.c_str());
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
    ::mkdir(folder.c_str(), 0700); // the root is made once; this folder must stay
    const std::string bytes = size >= 2 && data[0] == 'P' && data[1] == 'K'
                                  ? std::string(reinterpret_cast<const char*>(data), size)
                                  : buildArchive(data, size);
    qn::fuzz::writeBytes(archive, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    qn::setExtractionFolder(qn::fuzz::systemFolder(extraction));
    if (!qn::addArchive(L"fuzz.zip", qn::fuzz::systemFolder(folder))) {
        qn::closeArchives();
        return 0;
    }
    for (const std::string& name : entryNames(bytes)) {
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
