// Feeds arbitrary bytes to the properties reader as a file, then saves and reloads it. Loading
// and expanding must end; a saved table must read back as it was saved: the same keys in the
// same order, the same values and the same comment and empty-line entries.
#include "platform/properties/properties.h"
#include "tests/fuzz/fuzz_support.h"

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

// Loads the file; with exercise the getters and setItem run over every key; then it is saved.
Snapshot loadAndSave(const std::wstring& folder, bool exercise) {
    qn::Properties table;
    if (!table.load(folder, L"fuzz.properties")) {
        qn::fuzz::fail("the file could not be loaded");
    }
    Snapshot snapshot = snapshotOf(table);
    if (exercise) {
        for (const std::wstring& key : table.keys()) {
            table.getInt(key, L"selected", -1);
            table.getFloat(key, L"time", 0.0f);
            table.getValue(key, L"GUIType");
            table.setItem(key, L"selected", L"1");
        }
    }
    if (!table.save()) {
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
    loadAndSave(system, true);
    const Snapshot saved = loadAndSave(system, false);
    qn::Properties reread;
    reread.load(system, L"fuzz.properties");
    if (!(snapshotOf(reread) == saved)) {
        qn::fuzz::fail("a saved file reads back differently");
    }
    return 0;
}
