// platform/system/home_folder.h - platform-internal
#pragma once

#include <string>

namespace qn {

// The user's home: $HOME when it is an absolute path, else the account's own entry; empty when
// there is neither (never a shared folder in its place).
std::string homeFolder();

} // namespace qn
