// engine/templates/template_file_path.h - public: any layer
#pragma once

#include <string>

namespace qn {

// The path of a file a template names: folder, a '\' when it does not end in one, and the name.
// Textures, sounds, fonts and models are all found this way, beside their template.
std::wstring templateFilePath(const std::wstring& folder, const std::wstring& fileName);

} // namespace qn
