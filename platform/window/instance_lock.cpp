// The one-instance test: an abstract local socket per user, install and window class/title.
#include "platform/host/host.h"
#include "platform/resource/host_path.h"
#include "platform/system/system.h"
#include "platform/window/window_system.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace qn {

namespace {

// FNV-1a over the UTF-8 bytes: stable between instances and builds.
std::uint64_t hashOf(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

// The socket name: the install (program folder and data folder), the user's own folder
// (separate per-user folders are separate users, as side-by-side test runs give them) and the
// window's class and title, under the user's id. Folders for captures do not count: another
// capture folder is still the same game of the same user.
sockaddr_un lockAddress(const std::wstring& className, const std::wstring& title,
                        socklen_t& length) {
    const HostOptions& options = host().options();
    std::string key =
        hostText(programFolder() + L'\n' + options.dataDir + L'\n' +
                 specialFolderPath(FOLDER_PERSONAL) + L'\n' + className + L'\n' + title);
    char name[96];
    std::snprintf(name, sizeof name, "quarnet-instance/%u/%016llx", static_cast<unsigned>(getuid()),
                  static_cast<unsigned long long>(hashOf(key)));
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    size_t size = std::strlen(name);
    // Abstract namespace: a leading 0 byte; the name vanishes with the last descriptor.
    std::memcpy(address.sun_path + 1, name, size);
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + size);
    return address;
}

} // namespace

int takeInstanceLock(const std::wstring& className, const std::wstring& title) {
    socklen_t length = 0;
    sockaddr_un address = lockAddress(className, title, length);
    int lock = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (lock < 0) {
        return -2; // no sockets: the test cannot be made, the window is allowed
    }
    if (bind(lock, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(lock, 4) == 0) {
        return lock;
    }
    close(lock);
    // Another instance holds it: ask it to come to the front.
    int ask = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (ask >= 0) {
        if (connect(ask, reinterpret_cast<sockaddr*>(&address), length) == 0) {
            const char front[] = "front\n";
            ssize_t sent = write(ask, front, sizeof front - 1);
            (void)sent;
        }
        close(ask);
    }
    return -1;
}

void releaseInstanceLock(int lock) {
    if (lock >= 0) {
        close(lock);
    }
}

bool instanceLockAsked(int lock) {
    if (lock < 0) {
        return false;
    }
    bool asked = false;
    for (;;) {
        int peer = accept4(lock, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0) {
            break;
        }
        asked = true;
        close(peer);
    }
    return asked;
}

} // namespace qn
