// Per-user files: where the game's writes go when its resources folder is read-only.
#include "platform/resource/user_files.h"

#include "platform/resource/host_path.h"
#include "platform/resource/user_copy.h"
#include "platform/system/home_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace qn {

namespace {

struct UserFiles {
    std::string resources; // the resources folder, host form with trailing '/'
    std::string user;      // the per-user folder, host form with trailing '/'; empty: no routing
};

UserFiles& userFiles() {
    static UserFiles state;
    return state;
}

// "." and ".." segments and doubled '/' resolved by text alone: the paths the game forms
// climb out of its program folder ("bin/../resources/").
std::string lexicalForm(const std::string& path) {
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        if (slash == std::string::npos) {
            slash = path.size();
        }
        std::string part = path.substr(pos, slash - pos);
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (path.empty() || path[0] != '/') {
                parts.push_back(part);
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        pos = slash + 1;
    }
    std::string out = !path.empty() && path[0] == '/' ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        out += (i > 0 ? "/" : "") + parts[i];
    }
    return out;
}

std::string withSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

// $XDG_DATA_HOME/quarnet/, else ~/.local/share/quarnet/; empty when there is no home either.
std::string userDataFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') {
        return withSlash(lexicalForm(data)) + "quarnet/";
    }
    const std::string home = homeFolder();
    return home.empty() ? std::string() : withSlash(lexicalForm(home)) + ".local/share/quarnet/";
}

bool folderWritable(const std::string& folder) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return false;
    }
    struct statvfs system {};
    if (::statvfs(folder.c_str(), &system) == 0 && (system.f_flag & ST_RDONLY) != 0) {
        return false;
    }
    return (info.st_mode & 0222) != 0 && ::access(folder.c_str(), W_OK) == 0;
}

// Starts the player's copy from the installed file, so that appending or updating keeps what
// was there. An installed file that cannot be read leaves no copy.
void copyIfMissing(const std::string& from, const std::string& to) {
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) {
        return;
    }
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (in == nullptr) {
        return;
    }
    std::FILE* out = std::fopen(to.c_str(), "wbx");
    bool ok = out != nullptr;
    char piece[8192];
    size_t count = 0;
    while (ok && (count = std::fread(piece, 1, sizeof piece, in)) > 0) {
        ok = std::fwrite(piece, 1, count, out) == count;
    }
    ok = ok && std::ferror(in) == 0;
    std::fclose(in);
    if (out != nullptr && (std::fclose(out) != 0 || !ok)) {
        ::unlink(to.c_str());
    }
}

} // namespace

void routeUserFiles(const std::wstring& resourcesFolder) {
    UserFiles& state = userFiles();
    state.resources = withSlash(lexicalForm(hostPath(resourcesFolder)));
    state.user.clear();
    if (!folderWritable(state.resources)) {
        state.user = userDataFolder();
    }
}

std::string userFilesFolder() {
    return userFiles().user;
}

bool modifiesFile(std::string_view mode) {
    return mode.find_first_of("wWaA+") != std::string_view::npos;
}

std::optional<std::string> userCopyOf(const std::string& hostPath, std::string_view mode) {
    const UserFiles& state = userFiles();
    if (state.user.empty()) {
        return std::nullopt;
    }
    const std::string path = lexicalForm(hostPath);
    if (path.size() <= state.resources.size() ||
        path.compare(0, state.resources.size(), state.resources) != 0) {
        return std::nullopt;
    }
    std::string copy = state.user + path.substr(state.resources.size());
    if (modifiesFile(mode)) {
        // Per-user data is private to the user.
        makeHostFolders(copy.substr(0, copy.rfind('/')), 0700);
        if (mode.find_first_of("wW") == std::string_view::npos) {
            copyIfMissing(path, copy);
        }
    }
    return copy;
}

} // namespace qn
