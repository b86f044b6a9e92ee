/*
 * Decides whether start-up may go on with the free memory it is given. Enough memory passes
 * silently; otherwise the caller's question function gets the warning text and its answer becomes
 * the result.
 */
#include "app/startup/memory_check.h"

#include "platform/core/wide_string.h"

namespace qn {

double bytesToMegabytes(std::uint64_t bytes) {
    return static_cast<double>(bytes) * (1.0 / 1048576.0);
}

bool memoryIsEnough(std::uint64_t freeBytes, double requiredMegabytes) {
    // The limit itself passes: 5242880 bytes is exactly 5.0, which is not below it.
    return !(bytesToMegabytes(freeBytes) < requiredMegabytes);
}

std::wstring memoryWarningText(std::wstring_view executableName, double requiredMegabytes,
                               double freeMegabytes) {
    // The %ls below needs a terminated string, which a view does not promise.
    const std::wstring name(executableName);
    return formatWide(L"'%ls' needs %.1fMB memory. Free memory is now %.1fMB.\nSystem will adjust "
                      L"memory distribution to meet this requirement.\nIngore this warning and "
                      L"continue?",
                      name.c_str(), requiredMegabytes, freeMegabytes);
}

bool passMemoryCheck(std::uint64_t freeBytes, double requiredMegabytes,
                     std::wstring_view executableName,
                     const std::function<bool(const std::wstring&)>& askYesNo) {
    if (memoryIsEnough(freeBytes, requiredMegabytes)) {
        return true;
    }
    return askYesNo(
        memoryWarningText(executableName, requiredMegabytes, bytesToMegabytes(freeBytes)));
}

} // namespace qn
