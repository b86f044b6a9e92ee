// app/startup/memory_check.h - public: app
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qn {

inline constexpr double REQUIRED_MEMORY_MB = 5.0;

double bytesToMegabytes(std::uint64_t bytes);
// True when the free memory is not below the requirement (no question needed).
bool memoryIsEnough(std::uint64_t freeBytes, double requiredMegabytes);
std::wstring memoryWarningText(std::wstring_view executableName, double requiredMegabytes,
                               double freeMegabytes);

// The whole check: passes without asking when there is enough memory, else asks the user
// (askYesNo gets the warning text and returns true for Yes) and passes only on Yes.
bool passMemoryCheck(std::uint64_t freeBytes, double requiredMegabytes,
                     std::wstring_view executableName,
                     const std::function<bool(const std::wstring&)>& askYesNo);

} // namespace qn
