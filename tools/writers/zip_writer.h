// tools/writers/zip_writer.h - public: tools and their tests
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qn::writers {

struct ZipEntry {
    std::string name; // stored name, '/' separators
    std::vector<uint8_t> data;
};

// Writes a zip archive through minizip's zip part: every entry deflated, stamped with the
// fixed date 1980-01-01 00:00 and no extra fields, in the order given, so the same entries
// give the same bytes on every build. Returns false when the file cannot be written.
bool writeZip(const std::string& path, const std::vector<ZipEntry>& entries);

} // namespace qn::writers
