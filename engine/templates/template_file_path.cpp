// Files named by templates, beside the template.
#include "engine/templates/template_file_path.h"

namespace qn {

std::wstring templateFilePath(const std::wstring& folder, const std::wstring& fileName) {
    std::wstring path = folder;
    if (path.empty() || path.back() != L'\\') {
        path += L'\\';
    }
    return path + fileName;
}

} // namespace qn
