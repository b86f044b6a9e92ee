#include "platform/resource/resource_file.h"

#include "platform/core/letter_case.h"
#include "platform/core/path.h"
#include "platform/core/utf8.h"
#include "platform/resource/host_path.h"
#include "platform/resource/user_copy.h"
#include "platform/system/message_box.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace qn {

namespace {

constexpr size_t LOOKUP_CHARS = 259;     // the longest normalised path looked up in the archives
constexpr size_t ENTRY_NAME_CHARS = 255; // the longest entry name an archive holds
constexpr int COPY_PIECE = 8192;         // bytes decompressed per read
constexpr int CASE_INSENSITIVE = 2;      // minizip: compare names ignoring the case of a-z

struct ArchiveEntry {
    unzFile archive = nullptr;
    std::wstring fileName;
    std::wstring folder; // normal form: '/' separators, trailing '/'
};

// A stream opened for writing: it writes into tempPath, which replaces targetPath on close.
struct PendingWrite {
    std::string tempPath;
    std::string targetPath;
};

struct ResourceState {
    std::vector<ArchiveEntry> archives;
    std::unordered_map<std::FILE*, std::string> openFiles; // stream -> extracted copy it reads
    std::unordered_map<std::FILE*, PendingWrite> pendingWrites;
    std::optional<std::wstring> extractionFolder; // '/' separators, trailing '/'
    bool extractionFolderMarked = false;          // made by the game: may be emptied
};

ResourceState& resources() {
    static ResourceState state;
    return state;
}

bool isWriteMode(std::string_view mode) {
    return mode.find_first_of("wW") != std::string_view::npos;
}

// The mode as fopen takes it (an upper-case letter is accepted as its lower-case form).
std::string hostMode(std::string_view mode) {
    return asciiLowered(mode);
}

std::wstring withSlashes(std::wstring text) {
    for (wchar_t& c : text) {
        if (c == L'\\') {
            c = L'/';
        }
    }
    return text;
}

std::wstring withTrailingSlash(std::wstring text) {
    if (text.empty() || text.back() != L'/') {
        text += L'/';
    }
    return text;
}

// "\..\" resolved, '/' separators, trailing '/'.
std::wstring normalFolder(std::wstring folder) {
    normalizePath(folder);
    return withTrailingSlash(withSlashes(std::move(folder)));
}

std::string folderPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Opens a file for reading or appending. A folder is not a file, even where the host would
// hand out a stream for it.
std::FILE* openHostFile(const std::string& path, const std::string& mode) {
    std::FILE* stream = std::fopen(path.c_str(), mode.c_str());
    if (stream == nullptr) {
        return nullptr;
    }
    struct stat info {};
    if (::fstat(::fileno(stream), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(stream);
        return nullptr;
    }
    return stream;
}

mode_t creationMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Opens a stream that writes into a new temporary file beside the target; closeResource puts
// it in place of the target. The target's own permissions carry over; a target that is a
// symbolic link is replaced where the link points.
std::FILE* openReplacement(const std::string& path, const std::string& mode) {
    std::string target = path;
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        std::unique_ptr<char, decltype(&std::free)> real(::realpath(target.c_str(), nullptr),
                                                         &std::free);
        if (real) {
            target = real.get();
        }
    }
    const bool exists = ::stat(target.c_str(), &info) == 0;
    // A file that could not be opened for writing in place is not replaced either.
    if (exists && (!S_ISREG(info.st_mode) || ::access(target.c_str(), W_OK) != 0)) {
        return nullptr;
    }
    const std::string folder = folderPart(target);
    const std::string name = target.substr(folder.size());
    if (name.empty()) {
        return nullptr;
    }
    std::string temp = folder + "." + name + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    // Held until the stream is closed (or the process ends): a temporary nobody holds is
    // left over from an interrupted save.
    ::flock(fd, LOCK_EX);
    ::fchmod(fd, exists ? (info.st_mode & 07777) : creationMode());
    std::FILE* stream = ::fdopen(fd, mode.c_str());
    if (stream == nullptr) {
        ::close(fd);
        ::unlink(temp.c_str());
        return nullptr;
    }
    resources().pendingWrites[stream] = PendingWrite{temp, target};
    return stream;
}

// Removes the temporaries that interrupted saves of target left beside it (".name.XXXXXX"),
// but none that a save still under way holds.
void removeStaleTemporaries(const std::string& target) {
    const std::string folder = folderPart(target);
    const std::string prefix = "." + target.substr(folder.size()) + ".";
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) {
            continue;
        }
        const std::string path = folder + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) {
            continue;
        }
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.c_str());
        }
        ::close(fd);
    }
    ::closedir(dir);
}

std::FILE* openWithMode(const std::string& path, std::string_view mode) {
    const std::string host = hostMode(mode);
    return isWriteMode(mode) ? openReplacement(path, host) : openHostFile(path, host);
}

// Opens an extracted copy for reading or appending without following a link put in its place.
std::FILE* openCopy(const std::string& path, std::string_view mode) {
    const std::string host = hostMode(mode);
    if (isWriteMode(mode)) {
        return openReplacement(path, host);
    }
    const bool update = host.find('+') != std::string::npos;
    int flags = O_CLOEXEC | O_NOFOLLOW;
    if (!host.empty() && host[0] == 'a') {
        flags |= (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    } else if (!host.empty() && host[0] == 'r') {
        flags |= update ? O_RDWR : O_RDONLY;
    } else {
        return nullptr;
    }
    const int fd = ::open(path.c_str(), flags, creationMode());
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    std::FILE* stream = nullptr;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        stream = ::fdopen(fd, host.c_str());
    }
    if (stream == nullptr) {
        ::close(fd);
    }
    return stream;
}

// The file that marks a folder the game made for its extracted copies: only such a folder is
// ever emptied, so a wrong folder name never costs anybody their files.
constexpr const char* FOLDER_MARK = EXTRACTION_FOLDER_MARK;

// Deletes the files directly in the folder (links themselves, never what they point at), the
// mark too unless keepMark. A folder that is a link is not entered at all.
void deleteFilesIn(const std::string& folder, bool keepMark) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        ::close(fd);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        names.emplace_back(entry->d_name);
    }
    for (const std::string& name : names) {
        if (name.empty() || name == "." || name == ".." || (keepMark && name == FOLDER_MARK)) {
            continue;
        }
        struct stat info {};
        if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            !S_ISDIR(info.st_mode)) {
            ::unlinkat(fd, name.c_str(), 0);
        }
    }
    ::closedir(dir); // closes fd
}

// True when path is a real folder (not a link) of this user's own.
bool isOwnFolder(const std::string& path, struct stat& info) {
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

// What the set-up of an extraction folder found.
enum class FolderCheck {
    Refused, // a link, not a folder, another user's, or open to others' writing
    Foreign, // a folder of this user's that the game did not make: used, never emptied
    Marked,  // made by the game (now or earlier): used and emptied
};

bool hasMark(const std::string& path) {
    struct stat info {};
    return ::lstat((path + "/" + FOLDER_MARK).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Makes the extraction folder exist as a private folder of this user's, inside a folder of
// this user's: missing folders are created with mode 0700 and the new one is marked as the
// game's. Refused when the folder or the one holding it is a link, not a folder, or another
// user's, or when others may write in the folder: nothing may be deleted or written through it.
FolderCheck preparePrivateFolder(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    // Never the root or a folder straight under it: emptying one of those would delete the
    // system's own links (a folder name gone wrong must not cost the machine).
    if (path.empty() || path == "/" || path.find('/', 1) == std::string::npos) {
        return FolderCheck::Refused;
    }
    std::string parent = folderPart(path);
    while (parent.size() > 1 && parent.back() == '/') {
        parent.pop_back(); // "link/" would be the folder the link points at
    }
    if (!parent.empty()) {
        makeHostFolders(parent, 0700);
    }
    struct stat info {};
    if (!parent.empty() && parent != "/" && !isOwnFolder(parent, info)) {
        return FolderCheck::Refused;
    }
    const bool made = ::mkdir(path.c_str(), 0700) == 0;
    if (!made && errno != EEXIST) {
        return FolderCheck::Refused;
    }
    if (!isOwnFolder(path, info) || (info.st_mode & 022) != 0) {
        return FolderCheck::Refused;
    }
    if (made) {
        const int mark = ::open((path + "/" + FOLDER_MARK).c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (mark >= 0) {
            ::close(mark);
        }
    }
    return hasMark(path) ? FolderCheck::Marked : FolderCheck::Foreign;
}

std::wstring refusedFolderText(const std::wstring& folder) {
    return L"Can not use the folder " + folder +
           L" for extracted files: it is a link, or not a folder of this user's own. Nothing in "
           L"it is deleted or written.";
}

// The file name an entry is extracted to: flat in the target folder, '/' becoming '_'. Empty
// when the entry's name could not stay inside the folder ("", ".", "..", a NUL character).
std::string flatName(const std::wstring& entryName) {
    std::wstring flat = entryName;
    for (wchar_t& c : flat) {
        if (c == L'/' || c == L'\\') {
            c = L'_';
        }
    }
    std::string name = toUtf8(flat);
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string_view("/\0", 2)) != std::string::npos) {
        return {};
    }
    return name;
}

// The host path of an extracted copy: the target folder followed by the flat entry name.
std::string extractedPath(const std::wstring& targetFolder, const std::string& flat) {
    std::string folder = hostPath(targetFolder);
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder + flat;
}

std::FILE* createOutput(const std::string& path) {
    // Never follows a link planted in the target folder out of it.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, creationMode());
    if (fd < 0) {
        return nullptr;
    }
    std::FILE* stream = ::fdopen(fd, "wb");
    if (stream == nullptr) {
        ::close(fd);
    }
    return stream;
}

// Decompresses one entry into the host file output. Returns minizip's result (UNZ_OK on
// success). A copy that could not be written whole is deleted, so it is never taken for the
// entry.
int extractEntry(unzFile archive, const std::wstring& entryName, const std::string& output) {
    if (entryName.size() > ENTRY_NAME_CHARS) {
        return UNZ_PARAMERROR;
    }
    int result = unzLocateFile(archive, toUtf8(entryName).c_str(), CASE_INSENSITIVE);
    if (result != UNZ_OK) {
        return result;
    }
    result = unzOpenCurrentFile(archive);
    if (result != UNZ_OK) {
        return result;
    }
    std::FILE* file = createOutput(output);
    if (file == nullptr && errno == ELOOP) {
        ::unlink(output.c_str()); // a link in the copy's place goes, its target stays as it is
        file = createOutput(output);
    }
    if (file == nullptr) {
        makeHostFolders(folderPart(output), 0700);
        file = createOutput(output);
    }
    if (file == nullptr) {
        unzCloseCurrentFile(archive);
        return UNZ_ERRNO;
    }
    std::array<char, COPY_PIECE> piece{};
    for (;;) {
        const int count = unzReadCurrentFile(archive, piece.data(), COPY_PIECE);
        if (count <= 0) {
            const bool closed = std::fclose(file) == 0;
            const int closeResult = unzCloseCurrentFile(archive);
            result = count < 0 ? count : closeResult;
            if (result == UNZ_OK && !closed) {
                result = UNZ_ERRNO;
            }
            break;
        }
        if (std::fwrite(piece.data(), 1, static_cast<size_t>(count), file) !=
            static_cast<size_t>(count)) {
            std::fclose(file);
            unzCloseCurrentFile(archive);
            result = -1;
            break;
        }
    }
    if (result != UNZ_OK) {
        ::unlink(output.c_str());
    }
    return result;
}

// Doubled backslashes become one.
void collapseBackslashes(std::wstring& path) {
    size_t at = 0;
    while ((at = path.find(L"\\\\", at)) != std::wstring::npos) {
        path.erase(at, 1);
    }
}

std::FILE* openFromArchives(const std::wstring& path, std::string_view mode) {
    std::wstring lookup = path;
    normalizePath(lookup);
    lookup = withSlashes(std::move(lookup));
    if (lookup.size() > LOOKUP_CHARS) {
        return nullptr;
    }
    ResourceState& state = resources();
    for (auto it = state.archives.rbegin(); it != state.archives.rend(); ++it) {
        const ArchiveEntry& entry = *it;
        if (lookup.compare(0, entry.folder.size(), entry.folder) != 0) {
            continue;
        }
        const std::wstring entryName = lookup.substr(entry.folder.size());
        const std::string flat = flatName(entryName);
        if (flat.empty()) {
            continue;
        }
        // Mapping the folder to the host reads directories: done once for the copy's path.
        const std::string extracted =
            extractedPath(state.extractionFolder ? *state.extractionFolder : entry.folder, flat);
        extractEntry(entry.archive, entryName, extracted);
        std::FILE* stream = openCopy(extracted, mode);
        if (stream == nullptr) {
            continue;
        }
        if (!isWriteMode(mode)) {
            state.openFiles[stream] = extracted;
        }
        return stream;
    }
    return nullptr;
}

// The archive that holds an entry for the path (the last added first), or none.
const ArchiveEntry* archiveHolding(const std::wstring& path) {
    std::wstring lookup = path;
    normalizePath(lookup);
    lookup = withSlashes(std::move(lookup));
    ResourceState& state = resources();
    for (auto it = state.archives.rbegin(); it != state.archives.rend(); ++it) {
        if (lookup.compare(0, it->folder.size(), it->folder) != 0) {
            continue;
        }
        const std::wstring entryName = lookup.substr(it->folder.size());
        if (entryName.size() <= ENTRY_NAME_CHARS &&
            unzLocateFile(it->archive, toUtf8(entryName).c_str(), CASE_INSENSITIVE) == UNZ_OK) {
            return &*it;
        }
    }
    return nullptr;
}

std::optional<std::string> narrowMode(std::wstring_view mode) {
    std::string out;
    for (wchar_t c : mode) {
        if (c <= 0 || c > 0x7F) {
            return std::nullopt;
        }
        out += static_cast<char>(c);
    }
    return out;
}

} // namespace

bool addArchive(const std::wstring& archiveFileName, const std::wstring& folder) {
    const std::wstring normal = normalFolder(folder);
    unzFile archive = unzOpen64(hostPath(normal + archiveFileName).c_str());
    if (archive == nullptr) {
        return false;
    }
    resources().archives.push_back(ArchiveEntry{archive, archiveFileName, normal});
    return true;
}

bool setExtractionFolder(const std::wstring& folder) {
    ResourceState& state = resources();
    state.extractionFolder.reset();
    state.extractionFolderMarked = false;
    if (folder.empty()) {
        return true; // no folder: extracted copies go beside their archives
    }
    const std::wstring normal = withTrailingSlash(withSlashes(folder));
    const std::string host = hostPath(normal);
    const FolderCheck check = preparePrivateFolder(host);
    if (check == FolderCheck::Refused) {
        messageBox(refusedFolderText(folder), L"Warning", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    state.extractionFolder = normal;
    state.extractionFolderMarked = check == FolderCheck::Marked;
    if (state.extractionFolderMarked) {
        deleteFilesIn(host, true); // leftovers of an earlier run of this folder
    }
    return true;
}

std::FILE* openResource(std::wstring& path, std::string_view mode) {
    const std::string host = hostPath(path);
    // A file routed to the per-user folder is read there first and changed only there.
    const std::optional<std::string> copy = userCopyOf(host, mode);
    if (copy) {
        if (std::FILE* stream = openWithMode(*copy, mode)) {
            return stream;
        }
    }
    if (!(copy && modifiesFile(mode))) {
        if (std::FILE* stream = openWithMode(host, mode)) {
            return stream;
        }
    }
    collapseBackslashes(path);
    return openFromArchives(path, mode);
}

std::FILE* openResource(std::wstring& path, std::wstring_view mode) {
    const std::optional<std::string> narrow = narrowMode(mode);
    return narrow ? openResource(path, std::string_view(*narrow)) : nullptr;
}

std::FILE* openResource(const std::wstring& path, std::string_view mode) {
    std::wstring copy = path;
    return openResource(copy, mode);
}

std::FILE* openResource(const std::wstring& path, std::wstring_view mode) {
    std::wstring copy = path;
    return openResource(copy, mode);
}

namespace {

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The file on disk that a reading openResource takes: the player's own copy when files are
// routed and one exists, else the file at the path itself.
std::string fileRead(const std::string& host) {
    const std::optional<std::string> copy = userCopyOf(host, "r");
    return copy && isRegularFile(*copy) ? *copy : host;
}

} // namespace

bool keepAsBad(const std::wstring& path) {
    const std::string damaged = fileRead(hostPath(path));
    return isRegularFile(damaged) && ::rename(damaged.c_str(), (damaged + ".bad").c_str()) == 0;
}

bool setAsideForShippedCopy(const std::wstring& path) {
    const std::string host = hostPath(path);
    const std::string damaged = fileRead(host);
    // The shipped copy: the installed file under the player's own, or an archive's entry.
    std::wstring lookup = path;
    collapseBackslashes(lookup);
    const bool shipped =
        (damaged != host && isRegularFile(host)) || archiveHolding(lookup) != nullptr;
    if (!shipped) {
        return false;
    }
    if (!isRegularFile(damaged)) {
        return true; // nothing on disk: the shipped copy is taken already
    }
    return keepAsBad(path);
}

int closeResource(std::FILE* stream) {
    if (stream == nullptr) {
        return EOF;
    }
    ResourceState& state = resources();
    if (auto pending = state.pendingWrites.find(stream); pending != state.pendingWrites.end()) {
        const PendingWrite write = pending->second;
        state.pendingWrites.erase(pending);
        // The data must be on the disk before the new file takes the old one's place.
        // A write that failed earlier leaves only the error indicator behind.
        bool ok = std::fflush(stream) == 0 && std::ferror(stream) == 0;
        ok = ::fsync(::fileno(stream)) == 0 && ok;
        ok = std::fclose(stream) == 0 && ok;
        ok = ok && ::rename(write.tempPath.c_str(), write.targetPath.c_str()) == 0;
        if (!ok) {
            ::unlink(write.tempPath.c_str());
            return EOF;
        }
        const std::string folder = folderPart(write.targetPath);
        const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd); // makes the rename itself durable
            ::close(dirFd);
        }
        removeStaleTemporaries(write.targetPath);
        return 0;
    }
    std::string extracted;
    if (auto open = state.openFiles.find(stream); open != state.openFiles.end()) {
        extracted = open->second;
        state.openFiles.erase(open);
    }
    const int result = std::fclose(stream);
    if (!extracted.empty()) {
        ::unlink(extracted.c_str());
    }
    return result;
}

void closeArchives() {
    ResourceState& state = resources();
    while (!state.archives.empty()) {
        unzClose(state.archives.back().archive);
        state.archives.pop_back();
    }
    state.openFiles.clear();
    if (state.extractionFolder) {
        std::string folder = hostPath(*state.extractionFolder);
        if (state.extractionFolderMarked) {
            // Only the game's own folder goes; another stays with what was in it.
            deleteFilesIn(folder, false);
            while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) {
                folder.pop_back();
            }
            ::rmdir(folder.c_str());
        }
        state.extractionFolder.reset();
        state.extractionFolderMarked = false;
    }
}

} // namespace qn
