/*
 * Parses the text of one property value into sub-key and sub-value pairs and hands the sub-values
 * back as text, bool, int, float or colour. The constructor does all the splitting; after that the
 * lookups only read the table. The typed getters share one filter that treats an empty sub-value
 * like an absent one.
 */
#include "platform/core/wide_string.h"
#include "platform/properties/properties.h"

namespace qn {

ItemMap::ItemMap(std::wstring_view valueText, wchar_t itemSeparator, wchar_t subKeySeparator) {
    const wchar_t delimiters[] = {itemSeparator, L'\0'};
    for (const std::wstring& item : split(valueText, delimiters, subKeySeparator)) {
        // A segment for which splitPair gives no pair is skipped and leaves no entry.
        if (auto pair = splitPair(item, subKeySeparator)) {
            items_.put(pair->first, std::move(pair->second));
        }
    }
}

// Unlike the typed getters, this returns an empty sub-value as it is, so a caller can tell it from
// an absent one.
std::optional<std::wstring> ItemMap::get(const std::wstring& subKey) const {
    const std::wstring* value = items_.find(subKey);
    if (!value) {
        return std::nullopt;
    }
    return *value;
}

namespace {

// The sub-value when present and not empty.
const std::wstring* usableValue(const HashMap<std::wstring, std::wstring>& items,
                                const std::wstring& subKey) {
    const std::wstring* value = items.find(subKey);
    return value && !value->empty() ? value : nullptr;
}

} // namespace

bool ItemMap::getBool(const std::wstring& subKey, bool defaultValue) const {
    const std::wstring* value = usableValue(items_, subKey);
    // Any number other than 0 is true, so "2" counts as true.
    return value ? parseDecimalInt(*value) != 0 : defaultValue;
}

int ItemMap::getInt(const std::wstring& subKey, int defaultValue) const {
    const std::wstring* value = usableValue(items_, subKey);
    return value ? parseDecimalInt(*value) : defaultValue;
}

float ItemMap::getFloat(const std::wstring& subKey, float defaultValue) const {
    const std::wstring* value = usableValue(items_, subKey);
    return value ? parseDecimalFloat(*value) : defaultValue;
}

int ItemMap::getColor(const std::wstring& subKey, int defaultValue) const {
    const std::wstring* value = usableValue(items_, subKey);
    return value ? parseColor(*value) : defaultValue;
}

int parseColor(std::wstring_view text) {
    // "(255;128;0)" loses its parentheses, splits into 255, 128 and 0, and packs to 0xFF8000.
    const std::wstring inner = trimmed(text, L" \t()");
    const std::vector<std::wstring> parts = split(inner, L";");
    int channels[3] = {0, 0, 0};
    for (std::size_t i = 0; i < 3 && i < parts.size(); ++i) {
        channels[i] = parseDecimalInt(parts[i]);
    }
    // Each number must lie in 0 to 255, since its bits are not masked here.
    return static_cast<int>((static_cast<unsigned>(channels[0]) << 16) |
                            (static_cast<unsigned>(channels[1]) << 8) |
                            static_cast<unsigned>(channels[2]));
}

} // namespace qn
