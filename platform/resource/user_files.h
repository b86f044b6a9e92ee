// platform/resource/user_files.h - public: any layer
#pragma once

#include <string>

namespace qn {

// Per-user files. An installed copy of the game keeps its resources in a folder the player
// cannot write; what the game writes there (settings, the score file, the course files) then
// goes to the per-user data folder, $XDG_DATA_HOME/quarnet/ (else ~/.local/share/quarnet/),
// under the same path relative to the resources folder, and reading such a file looks in the
// per-user folder first. A resources folder that can be written keeps its files itself.

// Decides where written files go for the resources folder (system form, '\' or '/'). A folder
// counts as read-only when it lies on a read-only file system, has no write permission bit at
// all (even for root, whom permissions do not stop) or cannot be written by this user.
void routeUserFiles(const std::wstring& resourcesFolder);

// The per-user folder in use (host form, trailing '/'), empty when files stay where they are.
std::string userFilesFolder();

} // namespace qn
