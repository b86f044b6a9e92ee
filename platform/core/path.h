// platform/core/path.h - public: any layer
#pragma once

#include <string>
#include <string_view>

namespace qn {

// Longest path the system handles, terminator included (so 259 characters of text).
inline constexpr int MAX_PATH_CHARS = 260;

// Resolves every "\..\" in place: the segment before it is dropped (a doubled backslash
// before it only drops that backslash; one at the very start becomes a single backslash).
void normalizePath(std::wstring& path);

// The folder with a '\' appended unless it already ends in '\' or '/'.
std::wstring withTrailingSeparator(std::wstring_view folder);

// The part after the last '\' or '/' (the whole path without one).
std::wstring_view fileNamePart(std::wstring_view path);

} // namespace qn
