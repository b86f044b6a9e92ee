// Score file: the last race under "-1" and, per track and mode, the five best races.
#include "app/records/race_record.h"

#include "platform/core/wide_string.h"
#include "platform/properties/properties.h"
#include "platform/resource/resource_file.h"

#include <cstdio>

#include <utility>

namespace qn {

namespace {

RaceRecord recordFromEntry(const Properties& table, const std::wstring& key) {
    // The items of the value as stored, split once for all six fields. References are not
    // expanded: records are renumbered on every save, so a "{4}" in a hand-edited file would
    // pull another record's items into this one.
    const ItemMap items(table.getRawProperty(key).value_or(L""), L',', L':');
    RaceRecord record;
    record.track = items.get(L"track").value_or(L"");
    record.racer = items.get(L"racer").value_or(L"");
    record.vehicle = items.get(L"vehicle").value_or(L"");
    record.date = items.get(L"date").value_or(L"").substr(0, MAX_DATE_LENGTH);
    record.time = items.getFloat(L"time", 0.0f);
    record.speed = items.getInt(L"speed", -1);
    return record;
}

} // namespace

std::wstring recordLine(int key, const RaceRecord& record) {
    return formatWide(L"%d = track:%ls, racer:%ls, vehicle:%ls, date:%ls, time:%8.3f, speed:%d",
                      key, record.track.c_str(), record.racer.c_str(), record.vehicle.c_str(),
                      record.date.c_str(), static_cast<double>(record.time), record.speed);
}

std::wstring recordDate(int year, int month, int day) {
    return formatWide(L"%04d/%02d/%02d", year, month, day).substr(0, MAX_DATE_LENGTH);
}

std::optional<RaceRecord> readRecords(std::wstring_view guiFolder,
                                      std::vector<RaceRecord>& records) {
    Properties table;
    table.load(guiFolder, SCORE_FILE);
    // Keys are positions 0 .. size-1; a gap is skipped but does not extend the scan.
    const int n = table.size();
    for (int i = 0; i < n; ++i) {
        const std::wstring key = std::to_wstring(i);
        if (table.getRawProperty(key)) {
            records.push_back(recordFromEntry(table, key));
        }
    }
    if (table.getRawProperty(L"-1")) {
        return recordFromEntry(table, L"-1");
    }
    return std::nullopt;
}

void rankAndTrimGroup(std::vector<RaceRecord>& records, const RaceRecord& newcomer) {
    // Exchange ordering over the group's positions: a strictly higher score moves forward,
    // equal scores never swap, so a newcomer ties in behind earlier records.
    int groupSize = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!records[i].sameGroup(newcomer)) {
            continue;
        }
        ++groupSize;
        for (std::size_t j = i + 1; j < records.size(); ++j) {
            if (records[j].sameGroup(newcomer) && records[i].speed < records[j].speed) {
                std::swap(records[i], records[j]);
            }
        }
    }
    // Trim from the back: the group's lowest scores go, other groups keep their records.
    for (std::size_t i = records.size(); i-- > 0 && groupSize > RECORDS_PER_GROUP;) {
        if (records[i].sameGroup(newcomer)) {
            records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
            --groupSize;
        }
    }
}

bool writeRecords(std::wstring_view guiFolder, const std::vector<RaceRecord>& records,
                  const RaceRecord& lastRace) {
    Properties table;
    table.bind(guiFolder, SCORE_FILE);
    for (int k = -1; k < static_cast<int>(records.size()); ++k) {
        const RaceRecord& record = k < 0 ? lastRace : records[static_cast<std::size_t>(k)];
        auto entry = splitPair(recordLine(k, record), L'=');
        table.setProperty(entry->first, std::move(entry->second));
    }
    // As stored: a "{4}" in a field is the racer's text, not a reference to the record that
    // is number 4 in this file.
    return table.saveAsStored();
}

namespace {

std::wstring scorePath(std::wstring_view guiFolder) {
    std::wstring path(guiFolder);
    if (!path.empty() && path.back() != L'\\' && path.back() != L'/') {
        path += L'\\';
    }
    return path + std::wstring(SCORE_FILE);
}

// A score file that is there, holds something, and gave no record: damaged or not one at all.
bool unreadable(std::wstring_view guiFolder, const std::vector<RaceRecord>& records,
                const std::optional<RaceRecord>& lastRace) {
    if (!records.empty() || lastRace) {
        return false;
    }
    std::FILE* file = openResource(scorePath(guiFolder), "rb");
    if (file == nullptr) {
        return false;
    }
    const bool holdsSomething = std::fgetc(file) != EOF;
    closeResource(file);
    return holdsSomething;
}

} // namespace

bool addRecord(std::wstring_view guiFolder, RaceRecord record) {
    std::vector<RaceRecord> records;
    const std::optional<RaceRecord> lastRace = readRecords(guiFolder, records);
    if (unreadable(guiFolder, records, lastRace)) {
        // The new file must not wipe out what may still be somebody's records.
        keepAsBad(scorePath(guiFolder));
    }
    records.push_back(record);
    rankAndTrimGroup(records, record);
    return writeRecords(guiFolder, records, record);
}

} // namespace qn
