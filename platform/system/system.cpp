// System services of the emulated handheld: clock, memory, screen metrics, folders, processes.
#include "platform/system/system.h"

#include "platform/host/host.h"
#include "platform/resource/host_path.h"
#include "platform/system/home_folder.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <pwd.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

// Passed to posix_spawn so that the new instance inherits this process's environment.
extern char** environ;

namespace qn {

namespace {

std::wstring systemForm(std::wstring path) {
    for (wchar_t& c : path) {
        if (c == L'/') {
            c = L'\\';
        }
    }
    return path;
}

// Empty when the link cannot be read; startNewInstance relies on that to give up early.
std::string executablePath() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        return {};
    }
    // readlink adds no terminator, which is why one byte of the buffer was held back above.
    path[length] = '\0';
    return path;
}

} // namespace

// Being 32 bits wide, the count wraps; callers should compare times by unsigned subtraction, as
// the silent wave device does.
std::uint32_t getTickCount() {
    return host().ticks();
}

void sleepFor(std::uint32_t ms) {
    host().sleep(ms);
}

LocalTime getLocalTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    LocalTime result;
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1. The day of the
    // week stays as it is, with 0 for Sunday.
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.dayOfWeek = local.tm_wday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
    result.milliseconds = static_cast<int>(now.tv_nsec / 1000000);
    return result;
}

// Gives 0 when the file cannot be opened or has no matching line.
std::uint64_t availablePhysicalMemory() {
    std::FILE* file = std::fopen("/proc/meminfo", "r");
    if (file == nullptr) {
        return 0;
    }
    char line[256];
    std::uint64_t bytes = 0;
    while (std::fgets(line, sizeof line, file) != nullptr) {
        unsigned long long kilobytes = 0;
        // Other lines fail on the literal text and convert nothing. The space in the pattern
        // matches any run of padding, and a value of 2048 kB comes out as 2097152 bytes.
        if (std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1) {
            bytes = static_cast<std::uint64_t>(kilobytes) * 1024u;
            break;
        }
    }
    std::fclose(file);
    return bytes;
}

// The size comes from the host's options, and an index not handled here gives 0.
int getSystemMetrics(int index) {
    const HostOptions& options = host().options();
    switch (index) {
    case SM_SCREEN_WIDTH:
        return options.screenWidth;
    case SM_SCREEN_HEIGHT:
        return options.screenHeight;
    default:
        return 0;
    }
}

int screenWidth() {
    return getSystemMetrics(SM_SCREEN_WIDTH);
}

int screenHeight() {
    return getSystemMetrics(SM_SCREEN_HEIGHT);
}

std::wstring moduleFileName() {
    return systemForm(systemText(executablePath()));
}

// Splitting at the backslash works because moduleFileName has already converted the slashes.
std::wstring executableName() {
    std::wstring path = moduleFileName();
    size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// With a data folder set, the program folder is made up beside it: "/opt/app/resources/" becomes
// "\opt\app\resources", loses its last part and ends as "\opt\app\bin\". Otherwise the
// executable's real folder is used. Callers can append a file name directly, since both forms end
// in a backslash before the length limit is applied.
std::wstring programFolder() {
    const std::wstring& dataDir = host().options().dataDir;
    std::wstring folder;
    if (!dataDir.empty()) {
        // "..\resources\" relative to the program folder must be the data folder.
        std::wstring data = systemForm(dataDir);
        // Without this, a trailing separator would be taken for the last one and the data folder
        // itself would stay in the result.
        while (data.size() > 1 && data.back() == L'\\') {
            data.pop_back();
        }
        size_t slash = data.find_last_of(L'\\');
        folder =
            (slash == std::wstring::npos ? std::wstring() : data.substr(0, slash)) + L"\\bin\\";
    } else {
        folder = moduleFileName();
        size_t slash = folder.find_last_of(L'\\');
        folder = slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
    }
    if (folder.size() > 259) {
        folder.resize(259);
    }
    return folder;
}

// Asking for the path also creates the folder. An XDG_CACHE_HOME that is not absolute is ignored
// in favour of the home folder, so the result does not depend on the working directory.
std::wstring specialFolderPath(int folder) {
    if (folder != FOLDER_PERSONAL) {
        return {};
    }
    std::string path;
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache != nullptr && cache[0] == '/') {
        path = cache;
    } else {
        const std::string home = homeFolder();
        if (home.empty()) {
            return {}; // no folder of the user's own: never a shared one instead
        }
        path = home + "/.cache";
    }
    // Stops at one character, so the root "/" is not reduced to an empty path.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    makeHostFolders(path, 0700); // per-user data: private to the user
    return systemForm(systemText(path));
}

OsVersion getOsVersion() {
    // The emulator's own version: that of the kernel it runs on.
    OsVersion version;
    utsname names{};
    if (uname(&names) == 0) {
        // A release such as "6.8.0-generic" gives 6 and 8; scanning stops after the second number.
        // If uname fails, the fields keep their defaults.
        std::sscanf(names.release, "%d.%d", &version.major, &version.minor);
    }
    version.platform = 0;
    return version;
}

std::wstring oemInfo() {
    return std::wstring(L"Quarnet emulated handheld (") + systemText(host().name()) + L")";
}

// The process id, so two instances running at the same time have different names.
std::wstring instanceName() {
    return std::to_wstring(static_cast<long>(getpid()));
}

std::wstring getCommandLine() {
    return host().options().commandLine;
}

// Builds the arguments as executable, platform arguments, an optional --continue-script, "--" and
// then the command line. The command line travels as one argument, spaces included, because no
// shell splits it.
bool startNewInstance(const std::wstring& commandLine) {
    std::string exe = executablePath();
    if (exe.empty()) {
        return false;
    }
    const HostOptions& options = host().options();
    std::vector<std::string> args{exe};
    for (const std::wstring& arg : options.platformArgs) {
        args.push_back(hostText(arg));
    }
    if (!options.scriptFile.empty()) {
        args.push_back("--continue-script");
    }
    args.push_back("--");
    if (!commandLine.empty()) {
        args.push_back(hostText(commandLine));
    }
    std::vector<char*> argv;
    for (std::string& arg : args) {
        // These pointers lead into the strings of args, so args must not grow or change from here
        // until the spawn has returned.
        argv.push_back(arg.data());
    }
    // posix_spawn finds the end of the list by this null entry.
    argv.push_back(nullptr);
    // Only the standard streams go to the new instance.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = 0;
    int failed = posix_spawn(&child, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        // posix_spawn returns its error number instead of setting errno, so it is copied there for
        // the caller.
        errno = failed;
        return false;
    }
    // Reported only once the spawn has succeeded, so a failed start leaves the host's script
    // untouched.
    host().scriptRelaunched(commandLine);
    return true;
}

} // namespace qn
