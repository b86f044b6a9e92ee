// platform/resource/host_path.h - platform-internal
#pragma once

#include <string>
#include <string_view>

namespace qn {

// Maps a system path ('\' or '/' separators, wide) to a host path (UTF-8, '/' separators).
// Every component that does not exist with its exact letter case is looked up in its folder
// without regard to case; components that exist in neither form are kept as written, so the
// result also names files that are about to be created.
std::string hostPath(std::wstring_view path);

// True when the host path names a folder (links followed).
bool isHostFolder(const std::string& path);
// Creates the host folder and its missing parents with the permissions given (the umask still
// applies); true when the folder exists afterwards or something of that name already did.
bool makeHostFolders(const std::string& path, unsigned permissions);

// Text at the host boundary: UTF-8 there, wide here (invalid bytes decode to U+FFFD).
std::string hostText(std::wstring_view text);
std::wstring systemText(std::string_view text);

} // namespace qn
