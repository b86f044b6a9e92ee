// platform/resource/user_copy.h - platform-internal
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qn {

// True when a stream-opening mode can change the file ('w', 'a' or '+').
bool modifiesFile(std::string_view mode);

// The per-user path standing for a host path inside the resources folder, when written files
// are routed there (routeUserFiles); nullopt for every other path, or when nothing is routed.
// For a mode that changes the file, the folders of the returned path are created first, and
// for one that keeps what is there ('a', "r+") the installed file is copied over when the
// player has no copy yet.
std::optional<std::string> userCopyOf(const std::string& hostPath, std::string_view mode);

} // namespace qn
