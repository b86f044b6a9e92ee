#include "platform/properties/properties.h"

#include "platform/core/path.h"
#include "platform/core/utf8.h"
#include "platform/core/wide_string.h"
#include "platform/properties/line_reader.h"
#include "platform/properties/properties_stream.h"

#include <cwchar>
#include <iterator>

namespace qn {

namespace {

constexpr std::wstring_view EMPTY_LINE_KEY = L"_EMPTY_LINE_";
constexpr std::wstring_view COMMENT_LINE_KEY = L"_COMMENT_LINE_";

bool contains(std::wstring_view text, std::wstring_view part) {
    return text.find(part) != std::wstring_view::npos;
}

std::wstring pseudoKey(std::wstring_view prefix, int number) {
    // One allocation: every comment and empty line of a file gets one of these.
    wchar_t digits[16];
    const int count = std::swprintf(digits, std::size(digits), L"%d", number);
    std::wstring key;
    key.reserve(prefix.size() + static_cast<std::size_t>(count));
    key.append(prefix).append(digits, static_cast<std::size_t>(count));
    return key;
}

// Drops everything from the last "//" on; each search resumes two characters after the
// previous hit, so in a run of three slashes the cut is at the first of them.
void cutLineComment(std::wstring& line) {
    // "a=b//c//d" becomes "a=b//c": the earlier "//" stays in the value.
    std::size_t last = std::wstring::npos;
    for (std::size_t at = line.find(L"//"); at != std::wstring::npos;
         at = line.find(L"//", at + 2)) {
        last = at;
    }
    if (last != std::wstring::npos) {
        line.erase(last);
    }
}

} // namespace

Properties::Properties(wchar_t entrySeparator, wchar_t itemSeparator, wchar_t subKeySeparator)
    : entrySeparator_(entrySeparator), itemSeparator_(itemSeparator),
      subKeySeparator_(subKeySeparator) {}

bool Properties::isPseudoKey(std::wstring_view key) {
    // The marker counts anywhere in the key, not just at its start.
    return contains(key, EMPTY_LINE_KEY) || contains(key, COMMENT_LINE_KEY);
}

bool Properties::bind(std::wstring_view folder, std::wstring_view fileName) {
    std::wstring path = withTrailingSeparator(folder) + std::wstring(fileName);
    normalizePath(path);
    if (path.size() >= static_cast<std::size_t>(MAX_PATH_CHARS)) {
        // A cut-down path would name another file; bind to nothing instead.
        path_.clear();
        return false;
    }
    path_ = path;
    return true;
}

bool Properties::load(std::wstring_view folder, std::wstring_view fileName,
                      std::vector<std::wstring>* newKeys) {
    // The path stays bound even if the open below fails, so a later save still targets this file.
    if (!bind(folder, fileName)) {
        return false;
    }
    std::FILE* stream = openPropertiesStream(path_, "r");
    if (!stream) {
        return false;
    }
    PropertiesLineReader reader(stream);
    readLines(reader, newKeys);
    closePropertiesStream(stream);
    return true;
}

void Properties::readLines(PropertiesLineReader& reader, std::vector<std::wstring>* newKeys) {
    std::wstring line;
    while (reader.readLine(line, MAX_LINE_READ)) {
        // The tail of an over-long line is never an entry of its own: it is dropped, and the
        // table remembers that a rewrite would lose it.
        const bool cut = reader.skipRestOfLine();
        lostText_ = lostText_ || cut;
        trim(line, BLANKS); // a line feed at the end is no blank, so it stops the trim there
        if (!line.empty() && line[0] == L'\n') {
            setProperty(pseudoKey(EMPTY_LINE_KEY, emptyLineCount_++), L"\n");
            continue;
        }
        if (!line.empty() && (line[0] == L'#' || line[0] == L'!')) {
            setProperty(pseudoKey(COMMENT_LINE_KEY, commentCount_++), line);
            continue;
        }
        if (!line.empty() && line.back() == L'\n') {
            line.pop_back();
        }
        // Continuation lines: the next physical line takes the place of the final backslash.
        while (!cut && !line.empty() && line.back() == L'\\' && !reader.atEnd()) {
            line.pop_back();
            const std::size_t room = static_cast<std::size_t>(MAX_JOINED_LINE) - line.size();
            std::wstring part;
            if (line.size() >= static_cast<std::size_t>(MAX_JOINED_LINE) ||
                !reader.readLine(part, room)) {
                break;
            }
            const bool partCut = reader.skipRestOfLine();
            lostText_ = lostText_ || partCut;
            trim(part, BLANKS);
            if (!part.empty() && part.back() == L'\n') {
                part.pop_back();
            }
            line += part;
            if (partCut) {
                break; // its last character is no continuation mark
            }
        }
        addEntryLine(line, newKeys); // the line keeps its buffer for the next one
        line.clear();
    }
}

void Properties::addEntryLine(std::wstring& line, std::vector<std::wstring>* newKeys) {
    cutLineComment(line);
    const std::size_t at = line.find(entrySeparator_);
    if (at == std::wstring::npos) {
        return;
    }
    std::wstring key = resolveKeyReference(trimmed(std::wstring_view(line).substr(0, at), BLANKS));
    setProperty(key, trimmed(std::wstring_view(line).substr(at + 1), BLANKS));
    if (newKeys) {
        newKeys->push_back(key);
    }
}

// A key may be built from a property read earlier: "{name}" in it is replaced once.
std::wstring Properties::resolveKeyReference(std::wstring key) {
    // With lang=en in the table, "{lang}_title" becomes "en_title"; an unknown name or a missing
    // brace leaves the key as it is.
    const std::size_t open = key.find(L'{');
    if (open == std::wstring::npos) {
        return key;
    }
    const std::size_t close = key.find(L'}', open);
    if (close == std::wstring::npos) {
        return key;
    }
    if (auto value = getProperty(key.substr(open + 1, close - open - 1))) {
        key.replace(open, close - open + 1, *value);
    }
    return key;
}

bool Properties::save() {
    return write(true);
}

bool Properties::saveAsStored() {
    return write(false);
}

bool Properties::write(bool expandValues) {
    if (path_.empty() || lostText_) {
        return false; // never write back less than the file held
    }
    std::FILE* stream = openPropertiesStream(path_, "w");
    if (!stream) {
        return false;
    }
    std::string bytes;
    // Expanding a value stores it back but never adds a key, so the key list stays put.
    for (const std::wstring& key : entries_.keys()) {
        std::wstring value = (expandValues ? getProperty(key) : getRawProperty(key)).value_or(L"");
        std::wstring line;
        if (isPseudoKey(key)) {
            line = std::move(value);
            if (line.empty() || line.back() != L'\n') {
                line += L'\n';
            }
        } else {
            line = key + L"=" + value + L"\n";
        }
        bytes += toUtf8(line); // the same encoding the line reader decodes
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
    const bool closed = closePropertiesStream(stream);
    return written && closed;
}

std::optional<std::wstring> Properties::getValue(const std::wstring& key,
                                                 std::wstring_view subKey) {
    std::optional<std::wstring> value = getProperty(key);
    if (!value || subKey.empty()) {
        return value;
    }
    return ItemMap(*value, itemSeparator_, subKeySeparator_).get(std::wstring(subKey));
}

int Properties::getInt(const std::wstring& key, std::wstring_view subKey, int defaultValue) {
    const std::optional<std::wstring> value = getValue(key, subKey);
    // A present but empty value also gives the default.
    return value && !value->empty() ? parseDecimalInt(*value) : defaultValue;
}

float Properties::getFloat(const std::wstring& key, std::wstring_view subKey, float defaultValue) {
    const std::optional<std::wstring> value = getValue(key, subKey);
    return value && !value->empty() ? parseDecimalFloat(*value) : defaultValue;
}

void Properties::setProperty(const std::wstring& key, std::wstring value) {
    entries_.put(key, std::move(value));
}

void Properties::setItem(const std::wstring& key, std::wstring_view subKey,
                         std::wstring_view newSubValue) {
    const std::optional<std::wstring> value = getProperty(key);
    if (!value) {
        return;
    }
    // The value rebuilt here is the expanded one, so a reference already replaced by getProperty
    // does not come back.
    const ItemMap items(*value, itemSeparator_, subKeySeparator_);
    std::wstring text;
    // Items are written back as " subKey:subValue", separated by the item separator.
    const auto appendItem = [&](std::wstring_view itemKey, std::wstring_view itemValue) {
        if (!text.empty()) {
            text += itemSeparator_;
        }
        text += L' ';
        text += itemKey;
        text += subKeySeparator_;
        text += itemValue;
    };
    bool found = false;
    for (const std::wstring& itemKey : items.subKeys()) {
        if (itemKey == subKey) {
            found = true;
            appendItem(itemKey, newSubValue);
        } else {
            appendItem(itemKey, items.get(itemKey).value_or(L""));
        }
    }
    if (!found) {
        // With the default separators, adding "c" with "3" to "a:1,b:2" gives " a:1, b:2, c:3".
        appendItem(subKey, newSubValue);
    }
    setProperty(key, std::move(text));
}

std::vector<std::wstring> Properties::keys() const {
    std::vector<std::wstring> real;
    for (const std::wstring& key : entries_.keys()) {
        if (!isPseudoKey(key)) {
            real.push_back(key);
        }
    }
    return real;
}

int Properties::size() const {
    return entries_.size() - commentCount_ - emptyLineCount_;
}

void Properties::clear() {
    entries_.clear();
    path_.clear();
    lostText_ = false;
    commentCount_ = 0;
    emptyLineCount_ = 0;
}

} // namespace qn
