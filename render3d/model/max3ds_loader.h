// render3d/model/max3ds_loader.h - public: render3d and above
#pragma once

#include "render3d/model/group3d.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qn {

class TextureLoader;

// Resolves a model file name against its folder: returns the full path and sets `mapFolder`
// to the folder (ending with '\') in which the textures the file names are looked up.
std::wstring resolveModelPath(const std::wstring& folder, const std::wstring& fileName,
                              std::wstring& mapFolder);

// Loads a 3DS file through openResource, then normalises it to `radius` with the selection
// texts. Shows the "can not find" or "not a valid 3DS file" message and returns nullptr on
// failure. `textures` may be nullptr (the materials then get no texture maps).
std::unique_ptr<Group3D> loadMax3ds(const std::wstring& folder, const std::wstring& fileName,
                                    float radius, TextureLoader* textures, const wchar_t* wanted,
                                    const wchar_t* unwanted);
// The two steps of loadMax3ds: the file's bytes (false, after the message, when it cannot be
// opened) and the model built from them.
bool readMax3dsFile(const std::wstring& folder, const std::wstring& fileName,
                    std::vector<std::uint8_t>& bytes, std::wstring& mapFolder);
std::unique_ptr<Group3D> buildMax3ds(const std::vector<std::uint8_t>& bytes,
                                     const std::wstring& mapFolder, float radius,
                                     TextureLoader* textures, const wchar_t* wanted,
                                     const wchar_t* unwanted);

// The chunk reader over bytes already in memory (no normalisation). Never reads outside
// `data`; invalid parts are dropped. Returns nullptr (after the invalid-file message) when the
// first chunk is not the main chunk.
std::unique_ptr<Group3D> parseMax3ds(const std::uint8_t* data, std::size_t size,
                                     const std::wstring& mapFolder, TextureLoader* textures);

} // namespace qn
