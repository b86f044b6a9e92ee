// Decoration and animal kinds from the course lists, and the weighted pick tables.
#include "race/furniture/furniture_kinds.h"

#include <cwchar>

#include "platform/properties/properties.h"
#include "render3d/math/random.h"

namespace qn {

namespace {

// Turns the text of a course's lists into kinds, and into the hundred-slot tables from which kinds
// are drawn at random. The text first goes through contentsTokens, which gives one flat run of
// tokens that the two parsers read in groups of five or four. buildPickTable fills the slots with
// kind indices in list order, and randomPick draws one slot, so the number of slots a kind holds
// decides how often it comes up.
bool isTrimmed(wchar_t c, bool parentheses) {
    return c == L' ' || c == L'\t' || (parentheses && (c == L'(' || c == L')'));
}

std::wstring trimmed(const std::wstring& text, bool parentheses) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isTrimmed(text[begin], parentheses)) {
        ++begin;
    }
    while (end > begin && isTrimmed(text[end - 1], parentheses)) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// A number token; an empty or unreadable one counts as 0.
float realOf(const std::wstring& token) {
    return std::wcstof(token.c_str(), nullptr);
}

// Reading stops at the first character that is not part of a whole number: "12.7" gives 12.
int integerOf(const std::wstring& token) {
    return static_cast<int>(std::wcstol(token.c_str(), nullptr, 10));
}

} // namespace

std::vector<std::wstring> contentsTokens(const std::wstring& value) {
    std::vector<std::wstring> tokens;
    ItemMap items(value);
    std::optional<std::wstring> contents = items.get(L"contents");
    if (!contents) {
        return tokens;
    }
    std::wstring text = trimmed(*contents, true);
    // Without this test the split below would return one empty token instead of none.
    if (text.empty()) {
        return tokens;
    }
    size_t start = 0;
    while (true) {
        size_t end = text.find(L';', start);
        // After the last ';' end is npos and substr takes the rest, so "a;b" gives two tokens and
        // "a;" gives "a" and an empty one.
        tokens.push_back(text.substr(start, end == std::wstring::npos ? end : end - start));
        if (end == std::wstring::npos) {
            break;
        }
        start = end + 1;
    }
    return tokens;
}

std::vector<DecorKind> parseDecorKinds(const std::vector<std::wstring>& tokens) {
    std::vector<DecorKind> kinds;
    for (size_t i = 0; i + 5 <= tokens.size(); i += 5) {
        DecorKind kind;
        kind.image = trimmed(tokens[i], false);
        kind.width = realOf(tokens[i + 1]) * 0.8f;
        kind.height = realOf(tokens[i + 2]) * 0.8f;
        kind.bankOffset = realOf(tokens[i + 3]) * 0.8f;
        kinds.push_back(kind);
    }
    return kinds;
}

std::vector<AnimalKind> parseAnimalKinds(const std::vector<std::wstring>& tokens) {
    std::vector<AnimalKind> kinds;
    for (size_t i = 0; i + 4 <= tokens.size(); i += 4) {
        AnimalKind kind;
        kind.name = trimmed(tokens[i], false);
        kind.displayName = kind.name.substr(0, 15);
        // Only the shown name changes; kind.name keeps its '_' because the texture file names are
        // built from it.
        for (wchar_t& c : kind.displayName) {
            if (c == L'_') {
                c = L' ';
            }
        }
        kind.size = realOf(tokens[i + 1]);
        kind.bankOffset = realOf(tokens[i + 2]) + 0.1f;
        kind.aimValue = integerOf(tokens[i + 3]);
        // The kind is not stored yet, so size() is its own index: the first two kinds weigh 1, the
        // next three 2.
        kind.weight = static_cast<int>(kinds.size() + 1) / 3 + 1;
        kinds.push_back(kind);
    }
    return kinds;
}

PickTable buildPickTable(const std::vector<int>& weights, int totalWeight) {
    PickTable table{};
    const int kinds = static_cast<int>(weights.size());
    if (kinds == 0) {
        return table;
    }
    int current = 0;
    int count = 0;
    // Weights 1 and 2 have whole shares of 33 and 66. Kind 0 moves on when count reaches 34, so it
    // holds slots 0 to 33, and the last kind takes the 66 that remain.
    for (int slot = 0; slot < PICK_TABLE_SIZE; ++slot) {
        table[static_cast<size_t>(slot)] = current;
        ++count;
        // A kind keeps its slots until it has passed its share of the hundred.
        if (totalWeight > 0 &&
            count > (weights[static_cast<size_t>(current)] * 100) / totalWeight &&
            current < kinds - 1) {
            ++current;
            count = 0;
        }
    }
    return table;
}

int randomPick(const PickTable& table) {
    return table[static_cast<size_t>(randomInt(0, PICK_TABLE_SIZE - 1))];
}

} // namespace qn
