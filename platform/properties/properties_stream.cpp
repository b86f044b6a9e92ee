#include "platform/properties/properties_stream.h"

#include "platform/resource/resource_file.h"

namespace qn {

// Properties files come from disk or from a resource archive; a file written here replaces
// the previous one only once it is wholly on the disk.
std::FILE* openPropertiesStream(const std::wstring& path, const char* mode) {
    return openResource(path, std::string_view(mode));
}

bool closePropertiesStream(std::FILE* stream) {
    return closeResource(stream) == 0;
}

} // namespace qn
