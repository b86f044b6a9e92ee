// Where an installed executable finds its resources: a path relative to its own folder, so the
// install prefix can be anything.
#include "platform/host/host_base.h"

#include "platform/resource/host_path.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

#ifndef QN_INSTALLED_RESOURCES
#define QN_INSTALLED_RESOURCES "../share/quarnet/resources"
#endif

namespace qn {

std::wstring installedResourcesFolder() {
    char exe[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (length <= 0) {
        return {};
    }
    exe[length] = '\0';
    std::string folder(exe);
    folder.erase(folder.rfind('/') + 1);
    // A build tree (or a copy of one) keeps "resources" beside the program's folder.
    if (isHostFolder(folder + "../resources")) {
        return {};
    }
    char resolved[PATH_MAX];
    if (::realpath((folder + QN_INSTALLED_RESOURCES).c_str(), resolved) == nullptr ||
        !isHostFolder(resolved)) {
        return {};
    }
    return systemText(resolved);
}

} // namespace qn
