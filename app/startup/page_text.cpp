/*
 * Turns the command line's page text into a PageText and builds such texts for the next launch, so
 * that state passes from one run of the program to the next as a single string. findPageText cuts
 * the text out; parsePageText picks the page kind by the words it contains, then a FieldScanner
 * walks the fields after the first slash. Missing or malformed fields leave defaults instead of
 * raising an error. The build functions write the formats these readers take apart, so a change to
 * field order or separators has to be made on both sides.
 */
#include "app/startup/page_text.h"

#include "platform/core/wide_string.h"

#include <climits>
#include <cwchar>
#include <cwctype>

namespace qn {

namespace {

// Reads fields the way a scanf format of %d, %f, %s and literal commas does: each conversion
// skips leading white space; reading stops at the first field that does not fit.
class FieldScanner {
public:
    // Keeps only a view, so the scanned text has to outlive the scanner.
    explicit FieldScanner(std::wstring_view text) : text_(text) {}

    bool readInt(int& out) {
        skipSpace();
        std::size_t i = at_;
        if (i < text_.size() && (text_[i] == L'+' || text_[i] == L'-')) {
            ++i;
        }
        // A sign with no digit after it is no number: the call fails and out keeps its value,
        // though blanks before it stay consumed.
        if (i >= text_.size() || text_[i] < L'0' || text_[i] > L'9') {
            return false;
        }
        while (i < text_.size() && text_[i] >= L'0' && text_[i] <= L'9') {
            ++i;
        }
        out = parseDecimalInt(text_.substr(at_, i - at_));
        at_ = i;
        return true;
    }

    bool readFloat(float& out) {
        skipSpace();
        // wcstod needs a terminated string, which a view does not promise, hence the copy. From
        // "59.94,1,Creek" it takes five characters, so at_ ends up on the comma.
        const std::wstring rest(text_.substr(at_));
        wchar_t* end = nullptr;
        const double value = std::wcstod(rest.c_str(), &end);
        if (end == rest.c_str()) {
            return false;
        }
        out = static_cast<float>(value);
        at_ += static_cast<std::size_t>(end - rest.c_str());
        return true;
    }

    // Up to the next blank, or to stop when it is given.
    bool readWord(std::wstring& out, wchar_t stop = L'\0') {
        // Without stop the word runs on through commas and slashes. With '/' as stop, "Creek/2,1"
        // gives "Creek" and leaves the slash for literal().
        skipSpace();
        std::size_t i = at_;
        while (i < text_.size() && !std::iswspace(static_cast<wint_t>(text_[i])) &&
               (stop == L'\0' || text_[i] != stop)) {
            ++i;
        }
        if (i == at_) {
            return false;
        }
        out.assign(text_.substr(at_, i - at_));
        at_ = i;
        return true;
    }

    // Skips no blanks, unlike the readers: in "1 ,2" the comma is not found after the 1. On a
    // mismatch at_ stays put.
    bool literal(wchar_t c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

private:
    void skipSpace() {
        while (at_ < text_.size() && std::iswspace(static_cast<wint_t>(text_[at_]))) {
            ++at_;
        }
    }

    std::wstring_view text_;
    std::size_t at_ = 0;
};

std::wstring_view fieldsOf(std::wstring_view text) {
    // Only the first slash ends the page word; later ones introduce the race to run again or
    // belong to a date. With no slash the fields are empty and the readers leave their defaults.
    const std::size_t slash = text.find(L'/');
    return slash == std::wstring_view::npos ? std::wstring_view{} : text.substr(slash + 1);
}

// "%d,%d,%d,%d,%d,%s"
void readRaceFields(std::wstring_view fields, RaceLaunch& race) {
    FieldScanner scan(fields);
    int numbers[5] = {0, 0, 0, 0, 0};
    int read = 0;
    // A comma is demanded from the second number on. "1,2,x" stops with read at 2 and numbers {1,
    // 2, 0, 0, 0}: what was read counts, the rest stays 0, and the name is skipped because it
    // needs all five.
    while (read < 5 && (read == 0 || scan.literal(L',')) && scan.readInt(numbers[read])) {
        ++read;
    }
    race.raceMode = numbers[0];
    race.vehicleIndex = numbers[1];
    race.trackIndex = numbers[2];
    race.musicOn = numbers[3] != 0;
    race.playerSex = numbers[4] != 0;
    std::wstring name;
    if (read == 5 && scan.literal(L',') && scan.readWord(name)) {
        race.playerName = cleanPlayerName(name);
    }
}

// "%f,%d,%s", optionally followed by the race to run again: "/%d,%d,%d,%d,%s" (kayak, course,
// music, paddler, name).
void readScoreboardRace(std::wstring_view fields, PageText& page) {
    FieldScanner scan(fields);
    const bool board =
        scan.readFloat(page.frameRate) && scan.literal(L',') && scan.readInt(page.boardMode);
    page.race.raceMode = page.boardMode; // the results keep the mode of the race they show
    if (!(board && scan.literal(L',') && scan.readWord(page.trackName, L'/') &&
          scan.literal(L'/'))) {
        return;
    }
    // Collected locally and copied to page.race only once the name has been read, so a text cut
    // short sets neither raceAgain nor a part of these fields.
    int numbers[4] = {0, 0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        if ((k > 0 && !scan.literal(L',')) || !scan.readInt(numbers[k])) {
            return;
        }
    }
    std::wstring name;
    if (!scan.literal(L',') || !scan.readWord(name)) {
        return;
    }
    page.race.vehicleIndex = numbers[0];
    page.race.trackIndex = numbers[1];
    page.race.musicOn = numbers[2] != 0;
    page.race.playerSex = numbers[3] != 0;
    page.race.playerName = cleanPlayerName(name);
    page.raceAgain = true;
}

// " unsaved:%s,%s,%f,%d": racer, date, time and points of a race the score file lost.
std::optional<RaceRecord> readUnsavedRace(std::wstring_view text, const PageText& page) {
    const std::size_t at = text.find(UNSAVED_RACE_MARK);
    if (at == std::wstring_view::npos) {
        return std::nullopt;
    }
    std::wstring_view rest = text.substr(at + UNSAVED_RACE_MARK.size());
    const std::size_t blank = rest.find(L' ');
    rest = rest.substr(0, blank);
    RaceRecord race;
    std::size_t comma = rest.find(L',');
    race.racer = cleanPlayerName(rest.substr(0, comma));
    // When this comma is missing, everything left counts as the racer and the later fields get
    // nothing: the date is empty, time stays 0 and speed stays -1.
    rest = comma == std::wstring_view::npos ? std::wstring_view{} : rest.substr(comma + 1);
    comma = rest.find(L',');
    race.date = std::wstring(rest.substr(0, comma)).substr(0, MAX_DATE_LENGTH);
    rest = comma == std::wstring_view::npos ? std::wstring_view{} : rest.substr(comma + 1);
    FieldScanner scan(rest);
    (void)(scan.readFloat(race.time) && scan.literal(L',') && scan.readInt(race.speed));
    race.track = page.trackName;
    race.vehicle = modeName(page.boardMode);
    return race;
}

void readScoreboardFields(std::wstring_view fields, PageText& page) {
    // Has to run first: readUnsavedRace takes its track and mode from the page fields filled here.
    readScoreboardRace(fields, page);
    page.unsavedRace = readUnsavedRace(fields, page);
}

} // namespace

std::optional<std::wstring> findPageText(std::wstring_view commandLine) {
    const std::size_t at = commandLine.find(PAGE_TEXT_MARK);
    if (at == std::wstring_view::npos) {
        return std::nullopt;
    }
    return std::wstring(commandLine.substr(at + PAGE_TEXT_MARK.size()));
}

PageText parsePageText(const std::optional<std::wstring>& pageText) {
    PageText page;
    if (!pageText) {
        page.kind = PageKind::Cover;
        page.templateName = COVER_TEMPLATE;
        return page;
    }
    page.text = *pageText;
    // The launch words are tested first, so a launch text whose player is called "scoreboard"
    // still starts a race.
    if (containsText(page.text, L"goNow") || containsText(page.text, L"exerciseNow")) {
        page.kind = PageKind::RaceLaunch;
        page.race.exerciseRun = containsText(page.text, L"exerciseNow");
        readRaceFields(fieldsOf(page.text), page.race);
    } else if (containsText(page.text, L"scoreboard")) {
        page.kind = PageKind::Scoreboard;
        readScoreboardFields(fieldsOf(page.text), page);
    } else {
        page.kind = PageKind::Menu;
        page.templateName = page.text + L".properties";
    }
    return page;
}

std::wstring cleanPlayerName(std::wstring_view name) {
    std::wstring clean(name);
    // Removing comes before cutting, so forbidden characters do not use up the limit: 40
    // characters with 10 forbidden ones leave 30.
    removeChars(clean, FORBIDDEN_NAME_CHARS);
    if (clean.size() > static_cast<std::size_t>(MAX_PLAYER_NAME)) {
        clean.resize(static_cast<std::size_t>(MAX_PLAYER_NAME));
    }
    return clean;
}

std::wstring buildRaceLaunchText(const RaceLaunch& race) {
    return formatWide(race.exerciseRun ? L"ARG:exerciseNow/%d,%d,%d,%d,%d,%ls"
                                       : L"ARG:goNow/%d,%d,%d,%d,%d,%ls",
                      race.raceMode, race.vehicleIndex, race.trackIndex, race.musicOn ? 1 : 0,
                      race.playerSex ? 1 : 0, race.playerName.c_str());
}

namespace {

// " unsaved:%s,%s,%.3f,%d" of a race the score file could not keep, or nothing.
std::wstring unsavedRaceText(const RaceRecord* race) {
    if (race == nullptr) {
        return {};
    }
    // The mark's leading blank ends the word before it, which is where readWord stops. The racer
    // is cleaned because a comma in the name would shift the fields after it.
    return std::wstring(UNSAVED_RACE_MARK) +
           formatWide(L"%ls,%ls,%.3f,%d", cleanPlayerName(race->racer).c_str(), race->date.c_str(),
                      static_cast<double>(race->time), race->speed);
}

} // namespace

std::wstring buildScoreboardText(float frameRate, int raceMode, std::wstring_view trackName,
                                 const RaceRecord* unsavedRace) {
    const std::wstring name(trackName);
    // %5.2f pads short values: 9.5 in mode 1 on Creek gives "ARG:scoreboard/ 9.50,1,Creek", and
    // readFloat skips that extra blank.
    return formatWide(L"ARG:scoreboard/%5.2f,%d,%ls", static_cast<double>(frameRate), raceMode,
                      name.c_str()) +
           unsavedRaceText(unsavedRace);
}

std::wstring buildResultsText(float frameRate, std::wstring_view trackName, const RaceLaunch& race,
                              const RaceRecord* unsavedRace) {
    // The unsaved race is held back from this call and appended last, since readScoreboardRace
    // expects the slash of the race to run again directly after the track name.
    return buildScoreboardText(frameRate, race.raceMode, trackName) +
           formatWide(L"/%d,%d,%d,%d,%ls", race.vehicleIndex, race.trackIndex, race.musicOn ? 1 : 0,
                      race.playerSex ? 1 : 0, race.playerName.c_str()) +
           unsavedRaceText(unsavedRace);
}

} // namespace qn
