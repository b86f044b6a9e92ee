// Feeds arbitrary bytes to the score file, then adds a race to it. The file is first brought
// into the form the writer gives (read, written, read again); when that form is stable, the
// added race must keep every record of the other tracks and modes in its order, keep the
// best of its own group, and stand as the last race.
#include "app/records/race_record.h"
#include "tests/fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

bool sameRecord(const qn::RaceRecord& a, const qn::RaceRecord& b) {
    return a.track == b.track && a.racer == b.racer && a.vehicle == b.vehicle && a.date == b.date &&
           a.time == b.time && a.speed == b.speed;
}

bool sameList(const std::vector<qn::RaceRecord>& a, const std::vector<qn::RaceRecord>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameRecord);
}

std::vector<qn::RaceRecord> othersThan(const std::vector<qn::RaceRecord>& records,
                                       const qn::RaceRecord& race) {
    std::vector<qn::RaceRecord> out;
    std::copy_if(records.begin(), records.end(), std::back_inserter(out),
                 [&](const qn::RaceRecord& r) { return !r.sameGroup(race); });
    return out;
}

// The race added: the track of one of the records (or a new one), a mode and a score picked by
// the input's last bytes.
qn::RaceRecord raceFor(const std::vector<qn::RaceRecord>& records, const uint8_t* data,
                       size_t size) {
    const uint8_t pick = size > 0 ? data[size - 1] : 0;
    const uint8_t score = size > 1 ? data[size - 2] : 0;
    qn::RaceRecord race;
    race.track =
        records.empty() || (pick & 0x80) ? L"Canyon" : records[pick % records.size()].track;
    race.vehicle = (pick & 1) ? L"Arcade" : L"Whitewater";
    race.racer = L"Fuzz";
    race.date = L"2027/01/04";
    race.time = 61.5f;
    race.speed = static_cast<int>(score) - 16;
    return race;
}

void printRecords(const char* title, const std::vector<qn::RaceRecord>& records) {
    std::fprintf(stderr, "%s:\n", title);
    for (const qn::RaceRecord& r : records) {
        std::fprintf(stderr, "  track [%s] racer [%s] vehicle [%s] date [%s] time %.3f speed %d\n",
                     qn::fuzz::printable(r.track).c_str(), qn::fuzz::printable(r.racer).c_str(),
                     qn::fuzz::printable(r.vehicle).c_str(), qn::fuzz::printable(r.date).c_str(),
                     static_cast<double>(r.time), r.speed);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& folder = qn::fuzz::scratchFolder();
    qn::fuzz::writeBytes(folder / std::string(qn::SCORE_FILE.begin(), qn::SCORE_FILE.end()), data,
                         size);
    const std::wstring gui = qn::fuzz::systemFolder(folder);
    std::vector<qn::RaceRecord> first;
    const auto firstLast = qn::readRecords(gui, first);
    if (!qn::writeRecords(gui, first, firstLast.value_or(qn::RaceRecord{}))) {
        qn::fuzz::fail("the score file could not be written");
    }
    std::vector<qn::RaceRecord> before;
    qn::readRecords(gui, before);
    if (!sameList(first, before)) {
        return 0; // the input holds texts the file's form cannot carry; nothing to compare
    }
    const qn::RaceRecord race = raceFor(before, data, size);
    if (!qn::addRecord(gui, race)) {
        qn::fuzz::fail("the race could not be added");
    }
    std::vector<qn::RaceRecord> after;
    const auto last = qn::readRecords(gui, after);
    if (!last || !sameRecord(*last, race)) {
        qn::fuzz::fail("the race is not the last race");
    }
    if (!sameList(othersThan(before, race), othersThan(after, race))) {
        printRecords("before the race", before);
        printRecords("after the race", after);
        qn::fuzz::fail("a record of another track or mode was lost or moved");
    }
    std::vector<qn::RaceRecord> group;
    for (const qn::RaceRecord& r : after) {
        if (r.sameGroup(race)) {
            group.push_back(r);
        }
    }
    std::vector<int> expected;
    for (const qn::RaceRecord& r : before) {
        if (r.sameGroup(race)) {
            expected.push_back(r.speed);
        }
    }
    expected.push_back(race.speed);
    std::stable_sort(expected.begin(), expected.end(), std::greater<>());
    expected.resize(std::min<size_t>(expected.size(), qn::RECORDS_PER_GROUP));
    std::vector<int> kept;
    for (const qn::RaceRecord& r : group) {
        kept.push_back(r.speed);
    }
    if (kept != expected) {
        qn::fuzz::fail("the group does not keep its best scores in order");
    }
    return 0;
}
