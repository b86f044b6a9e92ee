#include "platform/properties/properties_stream.h"

#include "platform/core/utf8.h"

namespace qn {

std::FILE* openPropertiesStream(const std::wstring& path, const char* mode) {
    std::wstring host = path;
    for (wchar_t& c : host) {
        if (c == L'\\') {
            c = L'/';
        }
    }
    return std::fopen(toUtf8(host).c_str(), mode);
}

bool closePropertiesStream(std::FILE* stream) {
    return std::fclose(stream) == 0;
}

} // namespace qn
