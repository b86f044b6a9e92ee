/*
 * Creates the archive and adds the entries one after another through minizip's open, write and
 * close calls, stopping at the first failure.
 */
#include "tools/writers/zip_writer.h"

#include <cstdio>
#include <zip.h>

namespace qn::writers {

bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    std::remove(path.c_str());
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const ZipEntry& entry : entries) {
        zip_fileinfo info{};
        // 1980-01-01 00:00 in DOS form: the same stamp on every build.
        info.dosDate = (((0u << 9) | (1u << 5) | 1u) << 16);
        // The upper 16 bits carry the Unix file mode.
        info.external_fa = 0644u << 16;
        if (zipOpenNewFileInZip(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                Z_DEFLATED, 9) != ZIP_OK) {
            ok = false;
            break;
        }
        if (!entry.data.empty() &&
            zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())) !=
                ZIP_OK)
            ok = false;
        // Closed even after a failed write; an empty entry comes here without any write.
        if (zipCloseFileInZip(zip) != ZIP_OK)
            ok = false;
        if (!ok)
            break;
    }
    // Closing writes the central directory, so its failure fails the whole archive.
    if (zipClose(zip, nullptr) != ZIP_OK)
        ok = false;
    return ok;
}

} // namespace qn::writers
