// platform/resource/user_copy.h - platform-internal
#pragma once

#include <optional>
#include <string>

namespace qn {

// The per-user path standing for a host path inside the resources folder, when written files
// are routed there (routeUserFiles); nullopt for every other path, or when nothing is routed.
// For a write the folders of the returned path are created first.
std::optional<std::string> userCopyOf(const std::string& hostPath, bool forWriting);

} // namespace qn
