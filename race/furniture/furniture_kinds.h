// race/furniture/furniture_kinds.h - public: race
#pragma once

#include <array>
#include <string>
#include <vector>

namespace qn {

class TextureMap;

constexpr int PICK_TABLE_SIZE = 100;
constexpr int FLYING_KIND_BASE = 1000; // animal kind fields from here up mark flying animals

// One kind of bank decoration: "image;width;height;bankOffset;unused" in the course's list.
struct DecorKind {
    std::wstring image; // file name below the course's "decor\" folder
    float width = 0.0f; // the three reals as read, times 0.8
    float height = 0.0f;
    float bankOffset = 0.0f;
    int weight = 1;
    TextureMap* texture = nullptr; // borrowed from the canvas's texture cache
};

// One kind of animal: "name;size;bankOffset;aimValue" in the course's list.
struct AnimalKind {
    std::wstring name;        // as written
    std::wstring displayName; // first 15 characters, '_' shown as ' '
    float size = 0.0f;        // negative: a flying animal
    float bankOffset = 0.0f;  // as written plus 0.1
    int aimValue = 0;
    int weight = 1;                               // (index + 1) / 3 + 1
    TextureMap* textures[2] = {nullptr, nullptr}; // "animal\<name>1.bmp", "animal\<name>2.bmp"
    bool flying() const { return size < 0.0f; }
};

using PickTable = std::array<int, PICK_TABLE_SIZE>;

// The tokens of the item "contents" of a list value: the item's text with blanks, tabs and
// parentheses removed from both ends, split at ';'. Empty when the item is missing or empty.
std::vector<std::wstring> contentsTokens(const std::wstring& value);

// Five tokens per kind; an incomplete kind at the end is ignored.
std::vector<DecorKind> parseDecorKinds(const std::vector<std::wstring>& tokens);
// Four tokens per kind; an incomplete kind at the end is ignored.
std::vector<AnimalKind> parseAnimalKinds(const std::vector<std::wstring>& tokens);

// The 100 slots of kind indices: each kind gets about weight x 100 / totalWeight of them, in
// order. kinds must not be empty.
PickTable buildPickTable(const std::vector<int>& weights, int totalWeight);
// table[random integer in [0, 99]].
int randomPick(const PickTable& table);

} // namespace qn
