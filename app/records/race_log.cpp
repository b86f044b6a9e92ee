// The course's file of splits, pictures and best runs beside the score file.
#include "app/records/race_log.h"

#include <cmath>
#include <cwchar>

#include "app/records/race_record.h"
#include "platform/core/wide_string.h"
#include "platform/properties/properties.h"

namespace qn {

namespace {

// Keeps a course's last race and the best run of each mode in a properties file, and reads them
// back strictly. logFinishedRun is the way in after a race: it reads the whole log, replaces the
// last run, replaces the mode's best run if beaten, and writes everything again. The write starts
// from an empty table, so whatever should survive must first have been read into the RaceLog. The
// readers return none for a part with a bad number, count or ghost line, and each part stands or
// falls by itself. The read and write helpers mirror each other, so a change of keys, item names
// or separators must be made in both.
constexpr const wchar_t* LAST_KEY = L"last";
// The most pictures readLast accepts, which also bounds its loop over picture keys; a larger count
// makes the last run read as absent.
constexpr int MAX_PICTURES = 64;

// A finite number filling the whole text, or none.
std::optional<float> readNumber(std::wstring_view text) {
    // wcstod needs a terminating zero, which a view cut from the middle of a list does not have.
    const std::wstring copy(text);
    // Without this test an empty text would pass as 0, because wcstod stops at its start, which is
    // also its end. The callers rely on it: they pass "" for a missing item and get none back.
    if (copy.empty()) {
        return std::nullopt;
    }
    wchar_t* end = nullptr;
    const double value = std::wcstod(copy.c_str(), &end);
    // "12.3x" fails because reading stops before the end; "inf" and "nan", which wcstod accepts,
    // fail the finite test.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return static_cast<float>(value);
}

// "a;b;c" (an empty text is an empty list); none when any number does not read.
std::optional<std::vector<float>> readNumbers(std::wstring_view text) {
    std::vector<float> out;
    // A missing list item also arrives as "", so absent splits read as an empty list and do not
    // spoil the entry, unlike an absent time.
    if (text.empty()) {
        return out;
    }
    std::size_t from = 0;
    while (true) {
        const std::size_t semicolon = text.find(L';', from);
        // For "12.300;25.100" the first piece is 0 to 6; the next starts at 7, finds no semicolon
        // and runs to the end. A trailing semicolon leaves an empty last piece, which makes the
        // whole list fail.
        const std::size_t to = semicolon == std::wstring_view::npos ? text.size() : semicolon;
        std::optional<float> value = readNumber(text.substr(from, to - from));
        if (!value) {
            return std::nullopt;
        }
        out.push_back(*value);
        if (semicolon == std::wstring_view::npos) {
            return out;
        }
        from = semicolon + 1;
    }
}

std::wstring numbersText(const std::vector<float>& values) {
    std::wstring out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The semicolon goes before every number but the first, since readNumbers refuses a list
        // with an empty piece.
        out += formatWide(i == 0 ? L"%.3f" : L";%.3f", static_cast<double>(values[i]));
    }
    return out;
}

// Splits at semicolons as readNumbers does, but labels are free text, so empty pieces are kept:
// "a;;b" gives three labels. An empty text gives no labels at all.
std::vector<std::wstring> readLabels(std::wstring_view text) {
    std::vector<std::wstring> out;
    std::size_t from = 0;
    while (!text.empty()) {
        const std::size_t semicolon = text.find(L';', from);
        out.emplace_back(text.substr(from, semicolon == std::wstring_view::npos
                                               ? std::wstring_view::npos
                                               : semicolon - from));
        if (semicolon == std::wstring_view::npos) {
            break;
        }
        from = semicolon + 1;
    }
    return out;
}

std::wstring labelsText(const std::vector<std::wstring>& labels) {
    std::wstring out;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        out += (i == 0 ? L"" : L";") + labels[i];
    }
    return out;
}

std::optional<std::wstring> item(Properties& table, const std::wstring& key,
                                 std::wstring_view name) {
    return table.getValue(key, name);
}

// A whole non-negative count, or none.
std::optional<int> readCount(const std::optional<std::wstring>& text, int most) {
    // At most nine digits keeps the value within 999999999, which fits an int, before it is
    // parsed. Signs, blanks and decimal points are refused with the other non-digits.
    if (!text || text->empty() || text->find_first_not_of(L"0123456789") != std::wstring::npos ||
        text->size() > 9) {
        return std::nullopt;
    }
    const int value = parseDecimalInt(*text);
    return value <= most ? std::optional<int>(value) : std::nullopt;
}

std::optional<PictureRow> readPicture(Properties& table, int k) {
    const std::wstring key = formatWide(L"%ls.picture%d", LAST_KEY, k);
    std::optional<std::wstring> animal = item(table, key, L"animal");
    std::optional<float> points = readNumber(item(table, key, L"points").value_or(L""));
    std::optional<float> quality = readNumber(item(table, key, L"quality").value_or(L""));
    std::optional<float> score = readNumber(item(table, key, L"score").value_or(L""));
    // All four items must be there and read; a missing number has become "" and so none.
    if (!animal || !points || !quality || !score) {
        return std::nullopt;
    }
    // Points and score are read as floats and cut to whole numbers, so "250.9" would count as 250.
    return PictureRow{*animal, static_cast<int>(*points), *quality, static_cast<int>(*score)};
}

std::optional<LastRun> readLast(Properties& table) {
    const std::wstring key = LAST_KEY;
    if (!table.getProperty(key)) {
        return std::nullopt;
    }
    LastRun last;
    const std::wstring mode = item(table, key, L"mode").value_or(L"");
    // Only the two exact mode names are accepted, so an unknown mode drops the entry instead of
    // passing for mode 0.
    if (mode != MODE_NAMES[0] && mode != MODE_NAMES[1]) {
        return std::nullopt;
    }
    last.mode = mode == MODE_NAMES[1] ? 1 : 0;
    std::optional<float> time = readNumber(item(table, key, L"time").value_or(L""));
    std::optional<float> points = readNumber(item(table, key, L"points").value_or(L""));
    auto splits = readNumbers(item(table, key, L"splits").value_or(L""));
    auto bestSplits = readNumbers(item(table, key, L"bestSplits").value_or(L""));
    std::optional<int> pictures = readCount(item(table, key, L"pictures"), MAX_PICTURES);
    if (!time || !points || !splits || !bestSplits || !pictures) {
        return std::nullopt;
    }
    last.time = *time;
    last.points = static_cast<int>(*points);
    last.splits = std::move(*splits);
    last.bestSplits = std::move(*bestSplits);
    last.checkpoints = readLabels(item(table, key, L"checkpoints").value_or(L""));
    // The rows are numbered from 0 without gaps, as writeLast stores them. One unreadable row
    // drops the whole last run, so a returned run has as many pictures as its count says.
    for (int k = 0; k < *pictures; ++k) {
        std::optional<PictureRow> row = readPicture(table, k);
        if (!row) {
            return std::nullopt;
        }
        last.pictures.push_back(std::move(*row));
    }
    return last;
}

// The poses of one ghost line; none unless it holds exactly count whole poses.
bool readGhostLine(const std::optional<std::wstring>& text, int count,
                   std::vector<GhostPose>& poses) {
    if (!text) {
        return false;
    }
    std::optional<std::vector<float>> values = readNumbers(*text);
    // Each pose is four numbers, so a full line of 24 poses must hold exactly 96. The check comes
    // before the first push_back, so a bad line adds nothing to poses.
    if (!values || values->size() != static_cast<std::size_t>(count) * 4) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        const float* v = values->data() + static_cast<std::size_t>(i) * 4;
        poses.push_back({v[0], v[1], v[2], v[3]});
    }
    return true;
}

// The mode must be 0 or 1, as it indexes MODE_NAMES unchecked.
std::optional<BestRun> readBest(Properties& table, int mode) {
    const std::wstring key = MODE_NAMES[mode];
    if (!table.getProperty(key)) {
        return std::nullopt;
    }
    std::optional<float> time = readNumber(item(table, key, L"time").value_or(L""));
    auto splits = readNumbers(item(table, key, L"splits").value_or(L""));
    std::optional<int> poses =
        readCount(item(table, key, L"poses"), static_cast<int>(GHOST_MAX_POSES));
    // A stored time of zero or less could hardly be beaten by the "faster than" test in
    // logFinishedRun, so such an entry counts as no best run.
    if (!time || !(*time > 0.0f) || !splits || !poses) {
        return std::nullopt;
    }
    BestRun best;
    best.time = *time;
    best.splits = std::move(*splits);
    // The count was checked against GHOST_MAX_POSES above, so a damaged file cannot ask for a huge
    // reservation.
    best.ghost.poses.reserve(static_cast<std::size_t>(*poses));
    // Walks the lines until all poses are covered: 925 poses are 38 lines of 24 (912 poses) and a
    // last one, ghost38, with 13. A missing or wrong line drops the whole best run, not just the
    // path.
    for (int line = 0, left = *poses; left > 0; ++line, left -= GHOST_POSES_PER_LINE) {
        const int count = left < GHOST_POSES_PER_LINE ? left : GHOST_POSES_PER_LINE;
        const std::wstring lineKey = formatWide(L"%ls.ghost%d", key.c_str(), line);
        if (!readGhostLine(table.getProperty(lineKey), count, best.ghost.poses)) {
            return std::nullopt;
        }
    }
    return best;
}

void writeLast(Properties& table, const LastRun& last) {
    table.setProperty(
        LAST_KEY,
        formatWide(L"mode:%ls, time:%.3f, points:%d, splits:%ls, bestSplits:%ls, "
                   L"checkpoints:%ls, pictures:%d",
                   MODE_NAMES[last.mode == 1 ? 1 : 0], static_cast<double>(last.time), last.points,
                   numbersText(last.splits).c_str(), numbersText(last.bestSplits).c_str(),
                   labelsText(last.checkpoints).c_str(), static_cast<int>(last.pictures.size())));
    for (std::size_t k = 0; k < last.pictures.size(); ++k) {
        const PictureRow& row = last.pictures[k];
        table.setProperty(formatWide(L"%ls.picture%d", LAST_KEY, static_cast<int>(k)),
                          formatWide(L"animal:%ls, points:%d, quality:%.3f, score:%d",
                                     row.animal.c_str(), row.points,
                                     static_cast<double>(row.quality), row.score));
    }
}

void writeBest(Properties& table, int mode, const BestRun& best) {
    const std::wstring key = MODE_NAMES[mode];
    const std::vector<GhostPose>& poses = best.ghost.poses;
    table.setProperty(key,
                      formatWide(L"time:%.3f, splits:%ls, poses:%d", static_cast<double>(best.time),
                                 numbersText(best.splits).c_str(), static_cast<int>(poses.size())));
    std::wstring line;
    for (std::size_t i = 0; i < poses.size(); ++i) {
        const GhostPose& p = poses[i];
        // The line is empty at the start of each stored line, which picks the format without a
        // leading semicolon. Positions keep two decimals and the heading three.
        line += formatWide(line.empty() ? L"%.2f;%.2f;%.2f;%.3f" : L";%.2f;%.2f;%.2f;%.3f",
                           static_cast<double>(p.x), static_cast<double>(p.y),
                           static_cast<double>(p.z), static_cast<double>(p.heading));
        // A line is stored when it has 24 poses or the poses run out: i = 23 closes ghost0, and
        // with 925 poses i = 924 closes ghost38, as 924 / 24 is 38.
        const bool full = (i + 1) % GHOST_POSES_PER_LINE == 0;
        if (full || i + 1 == poses.size()) {
            const int lineIndex = static_cast<int>(i / GHOST_POSES_PER_LINE);
            table.setProperty(formatWide(L"%ls.ghost%d", key.c_str(), lineIndex), std::move(line));
            // A moved-from string has no guaranteed content, so it is emptied before the next line
            // is built in it.
            line.clear();
        }
    }
}

} // namespace

std::wstring raceLogFileName(std::wstring_view course) {
    return L"racelog_" + std::wstring(course) + L".properties";
}

RaceLog readRaceLog(std::wstring_view guiFolder, std::wstring_view course) {
    Properties table;
    RaceLog log;
    // A file that does not load gives an empty log, which is how a course's first race starts.
    if (!table.load(guiFolder, raceLogFileName(course))) {
        return log;
    }
    log.last = readLast(table);
    for (int mode = 0; mode < 2; ++mode) {
        // Each mode is read separately, so a damaged best run of one does not cost the other.
        log.best[static_cast<std::size_t>(mode)] = readBest(table, mode);
    }
    return log;
}

bool writeRaceLog(std::wstring_view guiFolder, std::wstring_view course, const RaceLog& log) {
    Properties table;
    if (!table.bind(guiFolder, raceLogFileName(course))) {
        return false;
    }
    // An absent part writes no key, so it is gone from the file after the save.
    if (log.last) {
        writeLast(table, *log.last);
    }
    for (int mode = 0; mode < 2; ++mode) {
        if (const auto& best = log.best[static_cast<std::size_t>(mode)]) {
            writeBest(table, mode, *best);
        }
    }
    return table.save();
}

bool logFinishedRun(std::wstring_view guiFolder, std::wstring_view course, int mode, float time,
                    int points, const RunSheet& run) {
    // Any mode but 1 becomes 0, which keeps the array index below in range.
    mode = mode == 1 ? 1 : 0;
    RaceLog log = readRaceLog(guiFolder, course);
    std::optional<BestRun>& best = log.best[static_cast<std::size_t>(mode)];
    LastRun last;
    last.mode = mode;
    last.time = time;
    last.points = points;
    last.splits = run.splits;
    last.pictures = run.pictures;
    last.checkpoints = run.checkpoints;
    // The old best splits must be copied before the best run is replaced below; otherwise a record
    // run would be compared with itself. On a first run they stay empty.
    if (best) {
        last.bestSplits = best->splits;
    }
    log.last = std::move(last);
    // Strictly faster: an equal time keeps the earlier run and its ghost.
    if (!best || time < best->time) {
        best = BestRun{time, run.splits, run.ghost};
    }
    return writeRaceLog(guiFolder, course, log);
}

} // namespace qn
