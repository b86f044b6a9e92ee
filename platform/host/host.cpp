// Choosing and starting the host, and the process-wide access to it.
#include "platform/host/host.h"

#include "platform/core/letter_case.h"
#include "platform/host/host_base.h"
#include "platform/resource/host_path.h"

#include <cairo.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qn {

namespace {

// A null pointer in this one owning slot means no host is running. startFrom and host() fill it,
// stopHost empties it.
std::unique_ptr<Host>& currentHost() {
    static std::unique_ptr<Host> running;
    return running;
}

// Trailing slashes are skipped first: "/opt/resources/" gives end 13 and slash 4, so nine
// characters from index 5, "resources", are returned. An empty path or one of slashes alone gives
// an empty name.
std::wstring lastComponent(const std::wstring& path) {
    size_t end = path.find_last_not_of(L'/');
    if (end == std::wstring::npos) {
        return {};
    }
    size_t slash = path.find_last_of(L'/', end);
    return path.substr(slash == std::wstring::npos ? 0 : slash + 1,
                       end - (slash == std::wstring::npos ? 0 : slash + 1) + 1);
}

// Replaces an existing folder by its absolute host path without links (unchanged and false
// when it cannot be resolved), so that a relaunch started elsewhere still finds it.
bool resolveFolder(std::wstring& folder) {
    // realpath writes up to PATH_MAX bytes here, terminator included, and fails when the path does
    // not exist.
    char resolved[PATH_MAX];
    if (realpath(hostText(folder).c_str(), resolved) == nullptr) {
        return false;
    }
    folder = systemText(resolved);
    return true;
}

// Checks and completes the folder options; false with a one-line error.
bool settleFolders(HostOptions& options, std::wstring& error) {
    if (options.dataDir.empty()) {
        options.dataDir = installedResourcesFolder();
    }
    // With no folder given and no installed one found, dataDir stays empty and the checks are
    // skipped.
    if (!options.dataDir.empty()) {
        if (!isHostFolder(hostText(options.dataDir)) || !resolveFolder(options.dataDir)) {
            error = L"--data-dir: no folder " + options.dataDir;
            return false;
        }
        // The name is tested after links are resolved, so the link's target counts: a link
        // "resources" leading to "/data/v1" is refused.
        const std::wstring name = asciiLowered(lastComponent(options.dataDir));
        if (name != L"resources") {
            error = L"--data-dir: the folder must be named 'resources', not '" +
                    lastComponent(options.dataDir) + L"'";
            return false;
        }
    }
    if (!options.captureDir.empty()) {
        // The folder has to be made before it is resolved, because realpath needs an existing
        // path.
        if (!makeHostFolders(hostText(options.captureDir), 0755) ||
            !resolveFolder(options.captureDir)) {
            error = L"--capture-dir: cannot create " + options.captureDir;
            return false;
        }
    }
    return true;
}

// Takes its own copy of the options because settleFolders rewrites the folders. The new host
// enters the slot as the last step, so both error returns leave the slot as it was.
int startFrom(HostOptions options) {
    std::wstring error;
    if (!settleFolders(options, error)) {
        std::fprintf(stderr, "quarnet: %s\n", hostText(error).c_str());
        return HOST_USAGE_ERROR;
    }
    bool headless = options.headless;
    if (!headless && !displayAvailable()) {
        std::fprintf(stderr, "quarnet: no display found, running headless\n");
        headless = true;
    }
    // A null result means the display could not be opened although the environment names one; the
    // headless host then takes its place.
    std::unique_ptr<Host> made = makeHost(options, headless);
    if (!made) {
        std::fprintf(stderr, "quarnet: the display cannot be opened, running headless\n");
        made = makeHost(options, true);
    }
    if (!made->loadScript(error)) {
        std::fprintf(stderr, "quarnet: %s\n", hostText(error).c_str());
        return HOST_USAGE_ERROR;
    }
    if (options.seedGiven) {
        std::srand(options.seed);
    }
    // The assignment destroys a host still in the slot without calling its scriptFinished, which
    // is why the overload taking HostOptions calls stopHost first.
    currentHost() = std::move(made);
    return 0;
}

} // namespace

// A variable that is set but empty counts as no display. Nothing is opened here, so making the SDL
// host can still fail afterwards.
bool displayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

std::unique_ptr<Host> makeHost(const HostOptions& options, bool headless) {
    return headless ? makeHeadlessHost(options) : makeSdlHost(options);
}

int startHost(int argc, char** argv) {
    std::vector<std::wstring> args;
    for (int i = 1; i < argc; ++i) {
        args.push_back(systemText(argv[i]));
    }
    HostOptions options;
    std::wstring error;
    if (!parseHostOptions(args, options, error)) {
        std::fprintf(stderr, "quarnet: %s\n", hostText(error).c_str());
        return HOST_USAGE_ERROR;
    }
    options.instanceTest = true;
    return startFrom(std::move(options));
}

void startHost(const HostOptions& options) {
    stopHost(0);
    // This overload returns no error, so after a bad folder or script a headless host with default
    // options runs instead.
    if (startFrom(options) != 0) {
        HostOptions plain;
        plain.headless = true;
        currentHost() = makeHeadlessHost(plain);
    }
}

void stopHost(int exitCode) {
    std::unique_ptr<Host>& running = currentHost();
    if (running) {
        // The script is finished while the host still exists and is still in the slot; with no
        // host running the call does nothing.
        running->scriptFinished(exitCode);
        running.reset();
    }
}

// The reference holds until the host is stopped or replaced. A host made here loads no script and
// checks no folders.
Host& host() {
    std::unique_ptr<Host>& running = currentHost();
    if (!running) {
        HostOptions options;
        options.headless = true;
        running = makeHeadlessHost(options);
    }
    return *running;
}

// Unlike host(), asking this never starts a host.
bool hostStarted() {
    return currentHost() != nullptr;
}

VirtualScreen hostScreen() {
    return host().screen();
}

bool Host::writeCapture(const std::string& hostFile) {
    VirtualScreen shown = screen();
    if (shown.pixels == nullptr) {
        return false;
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, shown.width, shown.height);
    // On failure cairo returns an error surface rather than null, and that too must be destroyed.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    // Cairo requires a flush before its pixels are written directly, and mark_dirty afterwards.
    cairo_surface_flush(surface);
    unsigned char* out = cairo_image_surface_get_data(surface);
    // Cairo chooses its own row length, so source and destination rows are stepped by separate
    // strides.
    int outStride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < shown.height; ++y) {
        const std::uint8_t* in = shown.pixels + static_cast<std::ptrdiff_t>(y) * shown.stride;
        auto* row =
            reinterpret_cast<std::uint32_t*>(out + static_cast<std::ptrdiff_t>(y) * outStride);
        // Each screen pixel becomes 0x00RRGGBB with the 5-6-5 channels widened by bit copies.
        for (int x = 0; x < shown.width; ++x) {
            if (shown.depth == 16) {
                std::uint16_t p = 0;
                std::memcpy(&p, in + x * 2, 2);
                std::uint32_t r = (p >> 11) & 0x1F;
                std::uint32_t g = (p >> 5) & 0x3F;
                std::uint32_t b = p & 0x1F;
                // The top bits refill the low ones so that full intensity reaches 255: 31 becomes
                // 248 | 7. For p = 0x8410 the channels 16, 32, 16 become 132, 130, 132, giving
                // 0x848284.
                row[x] = ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
            } else {
                // Every depth other than 16 is read as four bytes per pixel, and the unused top
                // byte is cleared.
                std::uint32_t p = 0;
                std::memcpy(&p, in + x * 4, 4);
                row[x] = p & 0x00FFFFFFu;
            }
        }
    }
    cairo_surface_mark_dirty(surface);
    bool written = cairo_surface_write_to_png(surface, hostFile.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

} // namespace qn
