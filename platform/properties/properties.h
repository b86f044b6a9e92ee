// platform/properties/properties.h - public: any layer
#pragma once

#include "platform/core/hash_map.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qn {

// The items of one value ("sub-key:sub-value" pairs separated by commas), in first-insertion
// order. A sub-value may itself hold commas: segments without a sub-key separator are glued
// onto the item before them.
class ItemMap {
public:
    ItemMap(std::wstring_view valueText, wchar_t itemSeparator = L',',
            wchar_t subKeySeparator = L':');

    // The sub-value of the sub-key, or none.
    std::optional<std::wstring> get(const std::wstring& subKey) const;
    const std::vector<std::wstring>& subKeys() const { return items_.keys(); }
    int size() const { return items_.size(); }

    // Typed getters: the default when the sub-key is absent or its sub-value is empty.
    bool getBool(const std::wstring& subKey, bool defaultValue) const;
    int getInt(const std::wstring& subKey, int defaultValue) const;
    float getFloat(const std::wstring& subKey, float defaultValue) const;
    // "r;g;b" (parentheses and blanks around it allowed) as 0x00RRGGBB.
    int getColor(const std::wstring& subKey, int defaultValue) const;

private:
    HashMap<std::wstring, std::wstring> items_;
};

// "(r;g;b)" as 0x00RRGGBB; missing numbers count as 0.
int parseColor(std::wstring_view text);

// One properties file in memory: entries in file order, comments and empty lines kept as
// pseudo-entries so that save() writes the file back with its layout.
class Properties {
public:
    static constexpr int MAX_LINE_READ = 2047;   // one physical read of a line
    static constexpr int MAX_JOINED_LINE = 2046; // a line with its continuation lines
    static constexpr int MAX_NESTING = 8;        // levels of "{name}" references

    explicit Properties(wchar_t entrySeparator = L'=', wchar_t itemSeparator = L',',
                        wchar_t subKeySeparator = L':');

    // Reads folder + fileName (adding to what the table holds) and binds the table to that
    // path. False when the file cannot be opened; the entries are then unchanged. When newKeys
    // is given, every key read is appended to it.
    bool load(std::wstring_view folder, std::wstring_view fileName,
              std::vector<std::wstring>* newKeys = nullptr);
    // Binds the table to folder + fileName as load does, without reading anything: a table
    // written from scratch. False (and bound to nothing) when the path is too long.
    bool bind(std::wstring_view folder, std::wstring_view fileName);
    // Rewrites the bound file. False without a bound path, when it cannot be written, or when
    // a load dropped text that a rewrite would lose (lostText); the file is then untouched.
    bool save();
    // Rewrites the bound file as save does, but with every value as stored: "{name}"
    // references are written as they stand (for files whose texts are data, not templates).
    bool saveAsStored();
    // A line longer than the read limits was read only in part since the last clear.
    bool lostText() const { return lostText_; }

    // The value with "{name}" references expanded (the expansion is stored back); none when
    // the key is absent.
    std::optional<std::wstring> getProperty(const std::wstring& key);
    // The value as the file holds it, references left as they are; none when the key is absent.
    std::optional<std::wstring> getRawProperty(const std::wstring& key) const;
    // The whole expanded value, or with a sub-key the sub-value of that item; none if absent.
    std::optional<std::wstring> getValue(const std::wstring& key, std::wstring_view subKey = {});
    int getInt(const std::wstring& key, std::wstring_view subKey, int defaultValue);
    float getFloat(const std::wstring& key, std::wstring_view subKey, float defaultValue);

    // Inserts the entry, or replaces the value of an existing key in place.
    void setProperty(const std::wstring& key, std::wstring value);
    // Rewrites the value of an existing key so that its item subKey carries newSubValue
    // (appended as a new item when absent). Does nothing when the key is absent.
    void setItem(const std::wstring& key, std::wstring_view subKey, std::wstring_view newSubValue);

    // The real keys (no comment or empty-line entries) in table order.
    std::vector<std::wstring> keys() const;
    int size() const;
    void clear();

    // The path of the last load ("" until then); every key including pseudo-keys, in order.
    const std::wstring& path() const { return path_; }
    const std::vector<std::wstring>& allKeys() const { return entries_.keys(); }
    int commentCount() const { return commentCount_; }
    int emptyLineCount() const { return emptyLineCount_; }

    static bool isPseudoKey(std::wstring_view key);

private:
    struct Expansion;
    Expansion expand(const std::wstring& key, int level, const std::vector<std::wstring>& chain);
    void readLines(class PropertiesLineReader& reader, std::vector<std::wstring>* newKeys);
    void addEntryLine(std::wstring& line, std::vector<std::wstring>* newKeys);
    std::wstring resolveKeyReference(std::wstring key);
    bool write(bool expandValues);

    HashMap<std::wstring, std::wstring> entries_;
    std::wstring path_;
    bool lostText_ = false;
    int commentCount_ = 0;
    int emptyLineCount_ = 0;
    wchar_t entrySeparator_;
    wchar_t itemSeparator_;
    wchar_t subKeySeparator_;
};

} // namespace qn
