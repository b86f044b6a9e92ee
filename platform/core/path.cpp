/*
 * Edits paths as plain text without asking the file system; normalizePath cuts only at
 * backslashes, while the other two also accept a slash.
 */
#include "platform/core/path.h"

namespace qn {

void normalizePath(std::wstring& path) {
    static constexpr std::wstring_view UP = L"\\..\\";
    // The next match can begin at the cut, before the old position, so each search starts from the
    // front.
    for (std::size_t at = path.find(UP); at != std::wstring::npos; at = path.find(UP)) {
        // Keep from the occurrence's second backslash on.
        const std::wstring kept = path.substr(at + UP.size() - 1);
        std::size_t cut = 0;
        if (at == 0) {
            cut = 0; // "\..\x" becomes "\x"
        } else if (path[at - 1] == L'\\') {
            cut = at - 1;
        } else {
            // In "a\b\..\c" the match is at 3 and the previous backslash at 1, giving "a\c".
            const std::size_t previous = path.rfind(L'\\', at - 1);
            cut = previous == std::wstring::npos ? 0 : previous;
        }
        path.replace(cut, std::wstring::npos, kept);
    }
}

std::wstring withTrailingSeparator(std::wstring_view folder) {
    std::wstring out(folder);
    if (out.empty() || (out.back() != L'\\' && out.back() != L'/')) {
        out += L'\\';
    }
    return out;
}

std::wstring_view fileNamePart(std::wstring_view path) {
    const std::size_t at = path.find_last_of(L"\\/");
    return at == std::wstring_view::npos ? path : path.substr(at + 1);
}

} // namespace qn
