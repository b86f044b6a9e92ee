// app/menu_pages/file_list.h - public: app
#pragma once

#include <string>
#include <vector>

namespace qn {

// Names of the files on disk (not folders, not archive entries) that match pattern: a folder
// in system form, '\' or '/', then a name with '*' and '?' wildcards matched without regard to
// case. Names only, in the order the folder gives them.
std::vector<std::wstring> findFileNames(const std::wstring& pattern);

// Sorts by exchanging: for each position i and each later j the two names are exchanged when
// they are in the wrong order by code-unit comparison.
void exchangeSort(std::vector<std::wstring>& names, bool descending);

// The non-empty file names for pattern, each cut at its first '.', sorted by exchangeSort.
std::vector<std::wstring> listFiles(const std::wstring& pattern, bool descending);

// The track list (course definitions in the scenes folder, ascending) and the vehicle list
// (kayak paints "kayak_*.jpg" in the vehicle folder, descending) of a program folder.
std::vector<std::wstring> listTracks(const std::wstring& programFolder);
std::vector<std::wstring> listVehicles(const std::wstring& programFolder);

// The paint name of a vehicle name: the part after its first '_' (all of it without one).
std::wstring paintName(const std::wstring& vehicleName);

// Clamps a stored selection to a list of count entries: above count - 1 it is lowered, then a
// negative value becomes 0 (so 0 for an empty list).
int boundSelection(int index, int count);

} // namespace qn
