// Feeds arbitrary bytes to the properties reader as a file, then saves and reloads it. Loading
// and expanding must end; a saved table must read back as it was saved: the same keys in the
// same order, the same values and the same comment and empty-line entries.
#include "platform/properties/properties.h"
#include "tests/fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Snapshot {
    std::vector<std::wstring> keys;
    std::vector<std::wstring> values;
    int comments = 0;
    int emptyLines = 0;

    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshotOf(qn::Properties& table) {
    Snapshot snapshot;
    snapshot.keys = table.allKeys();
    for (const std::wstring& key : snapshot.keys) {
        snapshot.values.push_back(table.getProperty(key).value_or(L"<none>"));
    }
    snapshot.comments = table.commentCount();
    snapshot.emptyLines = table.emptyLineCount();
    if (static_cast<int>(table.keys().size()) != table.size()) {
        qn::fuzz::fail("keys() and size() disagree");
    }
    return snapshot;
}

// What the file's form cannot carry back: a "//" starts a comment when the file is read again,
// a line ending in '\\' continues on the next one, a carriage return before a line feed is
// dropped, and so is a byte-order mark at the start of the file. A key is built anew from a
// "{name}" in it each time it is read (one reference a read), so a key still holding a
// reference to a key of the table reads back as another key.
bool namesAKey(const std::wstring& key, const Snapshot& snapshot) {
    const size_t open = key.find(L'{');
    const size_t close = open == std::wstring::npos ? open : key.find(L'}', open);
    if (close == std::wstring::npos) {
        return false;
    }
    const std::wstring name = key.substr(open + 1, close - open - 1);
    return std::find(snapshot.keys.begin(), snapshot.keys.end(), name) != snapshot.keys.end();
}

bool carriable(const Snapshot& snapshot) {
    // A byte-order mark that the first line starts with is skipped when the file is read.
    if (!snapshot.keys.empty()) {
        const std::wstring& first =
            qn::Properties::isPseudoKey(snapshot.keys[0]) ? snapshot.values[0] : snapshot.keys[0];
        if (!first.empty() && first[0] == L'\uFEFF') {
            return false;
        }
    }
    for (size_t i = 0; i < snapshot.keys.size(); ++i) {
        const std::wstring& key = snapshot.keys[i];
        const std::wstring& value = snapshot.values[i];
        if (qn::Properties::isPseudoKey(key)) {
            // A carriage return before the line feed never reaches the reader.
            if (value.size() >= 2 && value[value.size() - 2] == L'\r') {
                return false;
            }
            continue;
        }
        if (!value.empty() && value.back() == L'\r') {
            return false;
        }
        // A key built from a reference may hold what a written key cannot: the entry
        // separator, blanks at its ends, a comment mark at its start.
        if (namesAKey(key, snapshot) || key.find(L'=') != std::wstring::npos ||
            (!key.empty() && (key.front() == L' ' || key.front() == L'\t' || key.back() == L' ' ||
                              key.back() == L'\t' || key.front() == L'#' || key.front() == L'!'))) {
            return false;
        }
        if (key.find(L"//") != std::wstring::npos || value.find(L"//") != std::wstring::npos ||
            (!value.empty() && value.back() == L'\\') ||
            (value.empty() && !key.empty() && key.back() == L'\\')) {
            return false;
        }
    }
    return true;
}

// Loads the file; with exercise the getters and setItem run over every key; then it is saved.
// None when the save was refused because the file held a line longer than a read takes (its
// references expanded past it when it was written): the table keeps the file as it is.
std::optional<Snapshot> loadAndSave(const std::wstring& folder, bool exercise) {
    qn::Properties table;
    if (!table.load(folder, L"fuzz.properties")) {
        qn::fuzz::fail("the file could not be loaded");
    }
    Snapshot snapshot = snapshotOf(table);
    if (exercise) {
        // The typed getters and setItem on the first entries (each builds the items again).
        const std::vector<std::wstring> keys = table.keys();
        for (size_t i = 0; i < keys.size() && i < 4; ++i) {
            table.getInt(keys[i], L"selected", -1);
            table.getFloat(keys[i], L"time", 0.0f);
            table.setItem(keys[i], L"selected", L"1");
        }
    }
    if (!table.save()) {
        if (table.lostText()) {
            return std::nullopt;
        }
        qn::fuzz::fail("the file could not be saved");
    }
    return snapshot;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& folder = qn::fuzz::scratchFolder();
    qn::fuzz::writeBytes(folder / "fuzz.properties", data, size);
    const std::wstring system = qn::fuzz::systemFolder(folder);
    // The first save brings the file into the form the writer gives; from then on a saved
    // table must read back as it was.
    if (!loadAndSave(system, true)) {
        return 0;
    }
    const std::optional<Snapshot> second = loadAndSave(system, false);
    if (!second) {
        return 0;
    }
    const Snapshot& saved = *second;
    qn::Properties reread;
    reread.load(system, L"fuzz.properties");
    if (reread.lostText()) {
        return 0; // a written line (an expanded reference) is longer than a read takes
    }
    const Snapshot again = snapshotOf(reread);
    if (!(again == saved) && carriable(saved)) {
        for (size_t i = 0; i < std::max(again.keys.size(), saved.keys.size()); ++i) {
            // Key and value apart: "a=b" "=c" and "a=b=" "c" are different entries.
            const std::wstring a =
                i < saved.keys.size() ? saved.keys[i] + L"\x1F" + saved.values[i] : L"";
            const std::wstring b =
                i < again.keys.size() ? again.keys[i] + L"\x1F" + again.values[i] : L"";
            if (a != b) {
                const size_t at = static_cast<size_t>(
                    std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin())
                        .first -
                    a.begin());
                std::fprintf(stderr, "entry %zu differs at %zu: saved U+%04X, read back U+%04X\n",
                             i, at, at < a.size() ? static_cast<unsigned>(a[at]) : 0u,
                             at < b.size() ? static_cast<unsigned>(b[at]) : 0u);
                std::fprintf(stderr, "saved:     %s\nread back: %s\n",
                             qn::fuzz::printable(a).c_str(), qn::fuzz::printable(b).c_str());
                break;
            }
        }
        std::fprintf(stderr,
                     "saved %zu entries, %d comments, %d empty lines; read back %zu, %d, %d\n",
                     saved.keys.size(), saved.comments, saved.emptyLines, again.keys.size(),
                     again.comments, again.emptyLines);
        qn::fuzz::fail("a saved file reads back differently");
    }
    return 0;
}
