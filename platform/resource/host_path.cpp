#include "platform/resource/host_path.h"

#include "platform/core/letter_case.h"
#include "platform/core/utf8.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

namespace qn {

namespace {

bool pathExists(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a link whose target is gone still counts as an existing
    // name.
    return ::lstat(path.c_str(), &info) == 0;
}

bool sameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (unicodeLower(a[i]) != unicodeLower(b[i])) {
            return false;
        }
    }
    return true;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// The name of the entry of folder that equals name without regard to case, or "" when none.
// The first match in directory order wins when several differ only in case.
std::string findIgnoringCase(const std::string& folder, const std::string& name) {
    // An empty folder stands for a relative path at its first component, hence ".".
    std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.empty() ? "." : folder.c_str()));
    if (!dir) {
        return {};
    }
    const std::wstring wanted = fromUtf8(name);
    while (const dirent* entry = ::readdir(dir.get())) {
        if (sameIgnoringCase(fromUtf8(entry->d_name), wanted)) {
            return entry->d_name;
        }
    }
    return {};
}

} // namespace

bool isHostFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool makeHostFolders(const std::string& path, unsigned permissions) {
    // The recursion ends at the first folder that exists: for "a/b/c" with only "a" present, "a/b"
    // is made before "a/b/c".
    if (path.empty() || isHostFolder(path)) {
        return true;
    }
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 &&
        !makeHostFolders(path.substr(0, slash), permissions)) {
        return false;
    }
    // Another process may create the folder between the check above and this call, so an existing
    // name counts as success.
    return ::mkdir(path.c_str(), static_cast<mode_t>(permissions)) == 0 || errno == EEXIST;
}

std::string hostText(std::wstring_view text) {
    return toUtf8(text);
}

std::wstring systemText(std::string_view text) {
    return fromUtf8(text);
}

namespace {

// The path with '\\' as '/' and every run of separators as one: what the lookup below gives
// when every component exists with its letter case as written.
std::string collapsedSlashes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\\') {
            c = '/';
        }
        if (c != '/' || out.empty() || out.back() != '/') {
            out.push_back(c);
        }
    }
    return out;
}

// The last component of a collapsed path, or "" when it ends in a separator.
std::string_view lastComponent(const std::string& path) {
    const size_t slash = path.rfind('/');
    return std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
}

} // namespace

std::string hostPath(std::wstring_view path) {
    std::string text = toUtf8(path);
    // When the whole path exists as written, so does every folder on the way (the host walked
    // them all): one stat instead of one for each. When only the last component is missing,
    // that one is looked up in its folder as the walk below would.
    const std::string collapsed = collapsedSlashes(text);
    const std::string_view last = lastComponent(collapsed);
    if (!collapsed.empty() && !last.empty() && last != "." && last != "..") {
        if (pathExists(collapsed)) {
            return collapsed;
        }
        const std::string folder = collapsed.substr(0, collapsed.size() - last.size());
        if (folder.empty() || pathExists(folder)) {
            const std::string found = findIgnoringCase(folder, std::string(last));
            return found.empty() ? collapsed : folder + found;
        }
    }
    for (char& c : text) {
        if (c == '\\') {
            c = '/';
        }
    }
    std::string result;
    size_t pos = 0;
    if (!text.empty() && text[0] == '/') {
        result.push_back('/');
        pos = 1;
    }
    // Once a component is missing, nothing below it can exist: the rest is kept as written.
    bool searching = true;
    while (pos <= text.size()) {
        const size_t slash = text.find('/', pos);
        const size_t end = slash == std::string::npos ? text.size() : slash;
        std::string part = text.substr(pos, end - pos);
        if (!part.empty()) {
            if (searching && part != "." && part != ".." && !pathExists(result + part)) {
                const std::string found = findIgnoringCase(result, part);
                if (found.empty()) {
                    searching = false;
                } else {
                    part = found;
                }
            }
            result += part;
            if (slash != std::string::npos) {
                result += '/';
            }
        }
        if (slash == std::string::npos) {
            break;
        }
        pos = slash + 1;
    }
    return result;
}

} // namespace qn
