// platform/properties/properties_stream.h - platform-internal
#pragma once

#include <cstdio>
#include <string>

namespace qn {

// The only place where properties files are opened and closed, so that the file source can be
// swapped in one spot. Mode is "r" or "w". Close returns false when the stream failed.
std::FILE* openPropertiesStream(const std::wstring& path, const char* mode);
bool closePropertiesStream(std::FILE* stream);

} // namespace qn
