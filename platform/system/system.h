// platform/system/system.h - public: any layer
#pragma once

#include <cstdint>
#include <string>

namespace qn {

// Milliseconds since an arbitrary start (the virtual clock with --fixed-step).
std::uint32_t getTickCount();
// Waits ms milliseconds (on the virtual clock: advances it instead).
void sleepFor(std::uint32_t ms);

struct LocalTime {
    int year = 0;      // e.g. 2026
    int month = 0;     // 1..12
    int day = 0;       // 1..31
    int dayOfWeek = 0; // 0 Sunday
    int hour = 0;
    int minute = 0;
    int second = 0;
    int milliseconds = 0;
};
LocalTime getLocalTime();

// Available physical memory in bytes (MemAvailable of /proc/meminfo; 0 when unknown).
std::uint64_t availablePhysicalMemory();

// The emulated screen in pixels (system metrics 0 and 1).
constexpr int SM_SCREEN_WIDTH = 0;
constexpr int SM_SCREEN_HEIGHT = 1;
int getSystemMetrics(int index);
int screenWidth();
int screenHeight();

// The running executable's full path in system form ('\' separators).
std::wstring moduleFileName();
// The part of moduleFileName() after its last '\'.
std::wstring executableName();
// The program folder: the executable's folder with a trailing '\' (at most 259 characters).
// With --data-dir DIR it is DIR's sibling folder "bin", so that "..\resources\" relative to it
// is DIR (DIR's last component must then be "resources").
std::wstring programFolder();

// Special folders; only the personal-documents folder is known here: a writable per-user
// folder ($XDG_CACHE_HOME, else ~/.cache with the home from $HOME or, without it, from the
// account), in system form without a trailing '\'. Empty when the user has no folder of
// their own (a shared folder is never given instead).
constexpr int FOLDER_PERSONAL = 5;
std::wstring specialFolderPath(int folder);

struct OsVersion {
    int major = 0;
    int minor = 0;
    int platform = 0;
};
// The emulator's own version (not one of the handhelds').
OsVersion getOsVersion();
// The OEM information text: the emulator's own.
std::wstring oemInfo();

// A name of this running instance that no other running instance has (its process id).
std::wstring instanceName();

// The game's command line (what follows the platform options; contains "ARG:..." or nothing).
std::wstring getCommandLine();

// Starts this executable again with commandLine as the game's command line, the platform's own
// options carried over in front of it. No descriptors beyond the standard streams are
// inherited; environment and working folder are this process's. Returns false when the new
// process could not be started.
bool startNewInstance(const std::wstring& commandLine);

} // namespace qn
