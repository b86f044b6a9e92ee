// tools/writers/file_output.h - public: tools and their tests
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qn::writers {

// Creates the folder and its parents ('/' separators). True when it exists afterwards.
bool makeFolders(const std::string& path);

// Writes the bytes to the path unless the file already holds exactly these bytes, so an
// unchanged output keeps its time stamp. Creates missing folders. False on a write error.
bool writeFileIfChanged(const std::string& path, const std::vector<uint8_t>& bytes);

// Reads a whole file; empty when it cannot be read.
std::vector<uint8_t> readFile(const std::string& path);

} // namespace qn::writers
