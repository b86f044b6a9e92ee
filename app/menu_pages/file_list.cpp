// Track and vehicle lists from the resource folders on disk.
#include "app/menu_pages/file_list.h"

#include <filesystem>
#include <system_error>

#include "app/startup/app_window.h"
#include "platform/core/letter_case.h"
#include "platform/core/path.h"

namespace qn {

namespace {

// '*' any run, '?' one character; letters compared without regard to case.
bool matchesWildcard(const wchar_t* pattern, const wchar_t* name) {
    // The latest '*' and the place in name where its run ends are kept, so a mismatch lengthens
    // that run by one character and tries again. With "a*bc" and "abbc", 'c' fails on the second
    // 'b', resume moves on to "bc" and the rest matches.
    const wchar_t* star = nullptr;
    const wchar_t* resume = nullptr;
    while (*name != 0) {
        if (*pattern == L'*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == L'?' ||
                   (*pattern != 0 && asciiLower(*pattern) == asciiLower(*name))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over may stand for an empty run, so "kayak*" matches "kayak"; other leftover
    // pattern text means no match.
    while (*pattern == L'*') {
        ++pattern;
    }
    return *pattern == 0;
}

} // namespace

std::vector<std::wstring> findFileNames(const std::wstring& pattern) {
    std::vector<std::wstring> names;
    // The last separator of either sort splits the pattern, so "..\resources\vehicle/kayak_*.jpg"
    // gives the mask "kayak_*.jpg".
    size_t split = pattern.find_last_of(L"\\/");
    std::wstring folder = split == std::wstring::npos ? L"." : pattern.substr(0, split);
    std::wstring mask = split == std::wstring::npos ? pattern : pattern.substr(split + 1);
    for (wchar_t& c : folder) {
        if (c == L'\\') {
            c = L'/';
        }
    }
    if (folder.empty()) {
        folder = L"/";
    }
    std::error_code error;
    std::filesystem::directory_iterator it(std::filesystem::path(folder), error);
    // A folder that cannot be opened gives an empty list, which callers cannot tell from a folder
    // without matches.
    if (error) {
        return names;
    }
    for (const auto& entry : it) {
        // With an error code is_directory does not throw; an entry whose kind cannot be read
        // answers false and is kept as a file.
        std::error_code kindError;
        if (entry.is_directory(kindError)) {
            continue;
        }
        std::wstring name = entry.path().filename().wstring();
        if (matchesWildcard(mask.c_str(), name.c_str())) {
            names.push_back(name);
        }
    }
    return names;
}

// After each pass of i, names[i] holds its final name. Ascending, "b", "c", "a" becomes "a", "c",
// "b" and then "a", "b", "c". Capitals sort before small letters.
void exchangeSort(std::vector<std::wstring>& names, bool descending) {
    for (size_t i = 0; i < names.size(); ++i) {
        for (size_t j = i + 1; j < names.size(); ++j) {
            // std::wstring compares code unit by code unit.
            bool wrongOrder = descending ? names[i] < names[j] : names[i] > names[j];
            if (wrongOrder) {
                names[i].swap(names[j]);
            }
        }
    }
}

std::vector<std::wstring> listFiles(const std::wstring& pattern, bool descending) {
    std::vector<std::wstring> list;
    for (const std::wstring& name : findFileNames(pattern)) {
        if (!name.empty()) {
            list.push_back(name.substr(0, name.find(L'.')));
        }
    }
    exchangeSort(list, descending);
    return list;
}

std::vector<std::wstring> listTracks(const std::wstring& programFolder) {
    // The ".." is appended directly, so a non-empty programFolder must end in a separator.
    std::wstring pattern = programFolder + L"..\\resources\\scenes\\*.properties";
    normalizePath(pattern);
    return listFiles(pattern, false);
}

std::vector<std::wstring> listVehicles(const std::wstring& programFolder) {
    // The names keep their "kayak_" prefix, from which applyPaint rebuilds the file name;
    // paintName removes it for display.
    std::wstring pattern = programFolder + L"..\\resources\\vehicle" + L"/kayak_*.jpg";
    normalizePath(pattern);
    return listFiles(pattern, true);
}

std::wstring paintName(const std::wstring& vehicleName) {
    size_t underscore = vehicleName.find(L'_');
    return underscore == std::wstring::npos ? vehicleName : vehicleName.substr(underscore + 1);
}

int boundSelection(int index, int count) {
    // Index 7 of 4 entries becomes 3. The 0 for an empty list is no valid position, so callers
    // still compare it with the list's size.
    if (index > count - 1) {
        index = count - 1;
    }
    return index < 0 ? 0 : index;
}

} // namespace qn
