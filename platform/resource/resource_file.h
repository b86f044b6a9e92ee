// platform/resource/resource_file.h - public: any layer
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace qn {

// Resource files: every file the game reads or writes is opened here. A file on disk is opened
// directly; otherwise it is extracted from the zip archive that stands for its folder into the
// extraction folder and the copy is opened (and deleted again when it is closed).
//
// Paths are the system's own ('\' separators, "\..\" segments allowed); they are mapped to the
// host file system with names found without regard to case.
//
// Writing: a stream opened with a mode containing 'w' writes into a temporary file beside its
// target; closeResource flushes it to the disk and puts it in place of the target in one step,
// so an interrupted save leaves the previous file whole.

// Opens the archive at folder + archiveFileName and adds it to the archive list; the archive
// then stands for the folder. An archive that cannot be opened is not added (result false).
bool addArchive(const std::wstring& archiveFileName, const std::wstring& folder);

// The file in an extraction folder that says the game made it.
inline constexpr const char* EXTRACTION_FOLDER_MARK = ".quarnet_extraction";

// Replaces the extraction folder and deletes every file directly inside it. The folder must be
// this user's own and private: it is created with mode 0700 when missing (with the folder
// holding it) and marked as the game's; only a marked folder is ever emptied or removed (a
// folder of the user's that the game did not make is used as it is). When it, or the folder
// holding it, is a link, not a folder, or another user's, or others may write in it, or it is
// the root or a folder straight under it, it is refused with a "Warning" box: nothing is
// deleted, no extraction folder is set (copies then go beside their archives) and the result
// is false. An empty folder sets none.
bool setExtractionFolder(const std::wstring& folder);

// Opens a resource with a stream-opening mode ("r", "rb", "w", ...). Returns nullptr when the
// file is neither on disk nor in an archive that applies. The mutable form collapses doubled
// backslashes in the caller's path when the lookup goes on to the archives.
std::FILE* openResource(std::wstring& path, std::string_view mode);
std::FILE* openResource(std::wstring& path, std::wstring_view mode);
std::FILE* openResource(const std::wstring& path, std::string_view mode);
std::FILE* openResource(const std::wstring& path, std::wstring_view mode);

// Keeps a file on disk that cannot be used as path + ".bad" (replacing an older one), so that
// a new file can take its place without the old one being lost (the player's own copy when
// files are routed to the player's folder). False when there is no such
// file or it cannot be renamed.
bool keepAsBad(const std::wstring& path);

// A file on disk that turned out damaged, when the copy the game shipped with is there to take
// its place (an archive standing for its folder holds one, or, with files routed to the
// player's folder, the installed file under the player's copy): the file read is kept as
// its path + ".bad" (replacing an older one) so that the next openResource takes the shipped
// copy, and a save writes a new file. False, with the file left where it is, when there is no
// shipped copy or the file cannot be moved.
bool setAsideForShippedCopy(const std::wstring& path);

// Closes a stream from openResource. Returns 0 on success and EOF on failure, like fclose; for
// a stream opened for writing, failing to flush or to replace the target is a failure (the
// target then keeps its previous contents). Deletes the extracted copy a reading stream used.
int closeResource(std::FILE* stream);

// Closes every archive, forgets the open-file table and removes the extraction folder (when the
// game made it).
void closeArchives();

} // namespace qn
