// Checks what a scripted run of the whole game left behind: the captures of each page (by the
// pictures and texts the pages are made of, at their places), the score file, the settings and
// the main menu template, and that no extracted file is left.
//
// Usage: qn_e2e_game_check CAPTURE_DIR RESOURCES_DIR CACHE_DIR CHECKS...
// where each CHECK is one of the groups below ("menu", "race", "scoreboard", "settings",
// "files").
#include "engine/scene/sprite.h"
#include "platform/host/host.h"
#include "platform/image/bitmap.h"
#include "platform/image/image_loader.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace qn;

// Raised by fail() and turned into the exit status by main, so one failed check does not keep the
// later ones from running.
int failures = 0;

void fail(const std::string& what) {
    std::fprintf(stderr, "FAIL: %s\n", what.c_str());
    ++failures;
}

// Passed checks are printed as well, so the output shows how far a group came before it returned
// early.
void expect(bool ok, const std::string& what) {
    if (!ok) {
        fail(what);
    } else {
        std::printf("ok: %s\n", what.c_str());
    }
}

// Position and size in capture pixels; the right and bottom edges, x + w and y + h, lie outside.
struct Rect4 {
    int x, y, w, h;
};

// A capture as 0x00RRGGBB pixels.
struct Capture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    // Rows are stored one after another without padding. The position is not checked, so callers
    // must stay within width and height.
    uint32_t at(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
};

// Both folders are set by main before the first check runs.
fs::path captureDir;
fs::path resources;

// Reads NAME.png from the capture folder. A missing or unreadable capture is recorded as a failure
// here, so callers simply return. Where they join several loads with ||, the first failure skips
// the rest and only that one is reported.
bool loadCapture(const std::string& name, Capture& out) {
    std::string path = (captureDir / (name + ".png")).string();
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    // Cairo reports a failed load through the status of the surface it returns, not through a null
    // pointer, and that surface is released like any other.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        fail("no capture " + name + ".png");
        return false;
    }
    out.width = cairo_image_surface_get_width(surface);
    out.height = cairo_image_surface_get_height(surface);
    // The stride counts bytes and may be larger than four times the width, so each row's start is
    // worked out from it and the padding is dropped in the copy.
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < out.width; ++x) {
            // The top byte is masked off because it is alpha or unused; left in, it would break
            // the exact comparison with black in checkSquare.
            out.pixels[static_cast<size_t>(y) * static_cast<size_t>(out.width) +
                       static_cast<size_t>(x)] = row[x] & 0xFFFFFFu;
        }
    }
    cairo_surface_destroy(surface);
    return true;
}

// Sum of the absolute differences in blue, green and red, from 0 to 765 for black against white.
// For example 0x102030 and 0x112233 are 3 + 2 + 1 = 6 apart.
int channelDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        d +=
            std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    }
    return d;
}

// Mean distance per pixel between two captures over a rectangle.
double regionDifference(const Capture& a, const Capture& b, Rect4 r) {
    // The rectangle must be non-empty and lie inside both captures, since at() does not check and
    // the sum is divided by the area.
    double sum = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            sum += channelDistance(a.at(x, y), b.at(x, y));
        }
    }
    return sum / (r.w * r.h);
}

// Mean distance between the rectangle and a picture file stretched over it.
double pictureDifference(const Capture& c, Rect4 r, const fs::path& file) {
    std::unique_ptr<Bitmap> picture = loadImageOfDepth(file.wstring(), 32);
    if (!picture || picture->empty()) {
        fail("cannot decode " + file.string());
        // Far beyond the limit of 40 in expectPicture, so a wanted picture that cannot be decoded
        // never passes. If one of the others cannot be decoded it merely looks distant, but fail()
        // has already counted it.
        return 1e9;
    }
    double sum = 0;
    for (int y = 0; y < r.h; ++y) {
        for (int x = 0; x < r.w; ++x) {
            // Takes the nearest source pixel by integer scaling: for a picture 304 wide over a
            // rectangle of 152, x = 10 reads column 20. As x stays below r.w, the column stays
            // below the picture's width.
            uint32_t p = picture->getPixel(x * picture->width / r.w, y * picture->height / r.h);
            sum += channelDistance(c.at(r.x + x, r.y + y), p);
        }
    }
    return sum / (r.w * r.h);
}

// The rectangle shows the first picture rather than any of the others.
void expectPicture(const Capture& c, const std::string& page, Rect4 r, const fs::path& wanted,
                   const std::vector<fs::path>& others) {
    double mine = pictureDifference(c, r, wanted);
    // Two conditions have to hold: a mean distance under 40 out of 765, which leaves room for
    // scaling and colour loss, and a smaller distance than each of the other pictures. A tie
    // fails.
    bool closest = mine < 40.0;
    for (const fs::path& other : others) {
        closest = closest && mine < pictureDifference(c, r, other);
    }
    expect(closest, page + " shows " + wanted.filename().string());
}

// A text label as a page draws it.
struct Label {
    // The rectangle and the text settings are handed to a Sprite in textMatch. The colour is not:
    // it is only what the capture's pixels are held against.
    Rect4 rect;
    int size = 13;
    int weight = 700;
    int alignment = ALIGN_LEFT;
    uint32_t colour = 0xFFFFFF;
    bool formatted = true;
};

// Light text on the pages' dark plates: every channel at least about half the text's.
bool lightAsText(uint32_t pixel, uint32_t colour) {
    for (int shift = 0; shift <= 16; shift += 8) {
        int p = static_cast<int>((pixel >> shift) & 0xFF);
        int t = static_cast<int>((colour >> shift) & 0xFF);
        // For 0xFFE096 the channels 255, 224 and 150 need at least 141, 124 and 83. There is no
        // upper limit, so a bright background passes as well; expectText makes up for that with
        // its second text.
        if (p * 100 < t * 55) {
            return false;
        }
    }
    return true;
}

// Share of the label's drawn pixels that show its colour in the capture.
double textMatch(const Capture& c, const Label& label, const std::wstring& text) {
    // As large as the capture, so the same coordinates address the drawn text here and the page
    // there.
    std::unique_ptr<Bitmap> scratch = createBitmapOfDepth(c.width, c.height, 32);
    Sprite sprite;
    sprite.width = label.rect.w;
    sprite.height = label.rect.h;
    sprite.textSize = label.size;
    sprite.textWeight = label.weight;
    sprite.textAlignment = label.alignment;
    // White whatever the label's colour, so that the low byte read below tells how strongly a
    // glyph covers the pixel.
    sprite.textColor = 0xFFFFFF;
    sprite.textFormatted = label.formatted;
    sprite.setText(text);
    sprite.draw(*scratch, label.rect.x, label.rect.y, 0.0f, 0);
    int drawn = 0;
    int shown = 0;
    // Only the glyphs' solid cores (edges are blended with the page behind); thin small text
    // has no fully lit pixel, so its brightest ones are taken.
    for (uint32_t core : {0xF0u, 0xC0u}) {
        drawn = 0;
        shown = 0;
        // Clipped to the capture on the right and at the bottom, for labels that reach past its
        // edge.
        for (int y = label.rect.y; y < label.rect.y + label.rect.h && y < c.height; ++y) {
            for (int x = label.rect.x; x < label.rect.x + label.rect.w && x < c.width; ++x) {
                if ((scratch->getPixel(x, y) & 0xFF) >= core) {
                    ++drawn;
                    shown += lightAsText(c.at(x, y), label.colour) ? 1 : 0;
                }
            }
        }
        // Ten solid pixels are enough to judge by. With fewer, the second pass starts over with
        // the lower limit 0xC0, and its counts stand even if they are small too.
        if (drawn >= 10) {
            break;
        }
    }
    // Text that left no solid pixel scores 0, which avoids a division by zero and makes the check
    // fail.
    return drawn == 0 ? 0.0 : static_cast<double>(shown) / drawn;
}

// Scores the expected text and a wrong one at the same place. The margin of 0.1 matters as much as
// the 0.85: on a plain white area both texts would score 1.0, and the check fails although the
// first condition holds.
void expectText(const Capture& c, const std::string& page, const Label& label,
                const std::wstring& text, const std::wstring& wrong) {
    double right = textMatch(c, label, text);
    double other = textMatch(c, label, wrong);
    // Cuts each wide character down to one byte, which is enough for the plain ASCII texts used
    // here; the result goes only into the message.
    std::string shown(text.begin(), text.end());
    expect(right > 0.85 && right > other + 0.1, page + " reads \"" + shown + "\" (" +
                                                    std::to_string(right) + " vs " +
                                                    std::to_string(other) + ")");
}

// A file that cannot be opened reads as an empty string, so the searches in it fail instead of
// stopping the program.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// --- The pages of the main menu side

const Label TRACK_NAME{{20, 102, 200, 16}, 13, 700, ALIGN_CENTER, 0xFFE096, true};
// These places are for a 240 x 320 screen; checkLarge uses the first label and the track preview
// with all numbers doubled.
const Label PAINT_NAME{{20, 204, 200, 16}, 13, 700, ALIGN_CENTER, 0xFFE096, true};
const Label PLAYER_NAME{{122, 232, 80, 18}, 13, 700, ALIGN_LEFT, 0xFFFFFF, false};
const Rect4 TRACK_PREVIEW{44, 22, 152, 76};
const Rect4 VEHICLE_PREVIEW{44, 142, 152, 58};

void checkMenu() {
    Capture menu, changed, named, playing;
    if (!loadCapture("menu", menu) || !loadCapture("menu_changed", changed) ||
        !loadCapture("named", named) || !loadCapture("playing", playing)) {
        return;
    }
    fs::path scenes = resources / "scenes";
    expectPicture(menu, "main menu", TRACK_PREVIEW, scenes / "Canyon_scrshot.jpg",
                  {scenes / "Forest_scrshot.jpg", scenes / "Glacier_scrshot.jpg"});
    expectText(menu, "main menu", TRACK_NAME, L"Canyon", L"Forest");
    expectText(menu, "main menu", PAINT_NAME, L"sunset", L"red");
    expectText(menu, "main menu", PLAYER_NAME, L"PADDLER", L"Ann_Lee");
    // Next course, next paint and the other paddler.
    expectPicture(changed, "changed menu", TRACK_PREVIEW, scenes / "Forest_scrshot.jpg",
                  {scenes / "Canyon_scrshot.jpg", scenes / "Glacier_scrshot.jpg"});
    expectText(changed, "changed menu", TRACK_NAME, L"Forest", L"Canyon");
    expectText(changed, "changed menu", PAINT_NAME, L"red", L"sunset");
    // Only some change is asked for, not a certain picture: a mean of 2 over 152 x 58 = 8816
    // pixels, or 17632 in all.
    expect(regionDifference(menu, changed, VEHICLE_PREVIEW) > 2.0,
           "the kayak preview changed with paint and paddler");
    // The wrong text is the name shown before, so a capture in which the new name did not arrive
    // fails.
    expectText(named, "named menu", PLAYER_NAME, L"Ann_Lee", L"PADDLER");
    // The playing page shows another picture of the course chosen in the changed menu, so this
    // also checks that the choice was carried over.
    expectPicture(playing, "playing menu", {20, 40, 200, 150}, scenes / "Forest_st.jpg",
                  {scenes / "Canyon_st.jpg", scenes / "Glacier_st.jpg"});
}

void checkRace() {
    Capture playing, race;
    if (!loadCapture("playing", playing) || !loadCapture("race", race)) {
        return;
    }
    // The rectangle comes from the race capture, so the playing capture must be at least as large.
    expect(regionDifference(playing, race, {0, 0, race.width, race.height}) > 20.0,
           "the race screen replaced the playing menu");
}

// The SDL window's own screenshots (under X).
void checkSdl() {
    Capture cover, menu, named;
    if (!loadCapture("sdl_cover", cover) || !loadCapture("sdl_menu", menu) ||
        !loadCapture("sdl_named", named)) {
        return;
    }
    expect(cover.width == 240 && cover.height == 320, "the window shows the 240 x 320 screen");
    fs::path scenes = resources / "scenes";
    expectPicture(menu, "main menu window", TRACK_PREVIEW, scenes / "Canyon_scrshot.jpg",
                  {scenes / "Forest_scrshot.jpg", scenes / "Glacier_scrshot.jpg"});
    expectText(menu, "main menu window", TRACK_NAME, L"Canyon", L"Forest");
    expectText(named, "named window", PLAYER_NAME, L"Ann_Lee", L"PADDLER");
}

// The race in the window on the real clock, and the main menu again after its exit button.
void checkSdlRace() {
    Capture named, race, back;
    if (!loadCapture("sdl_named", named) || !loadCapture("sdl_race", race) ||
        !loadCapture("sdl_back", back)) {
        return;
    }
    expect(regionDifference(named, race, {0, 0, race.width, race.height}) > 20.0,
           "the race replaced the main menu in the window");
    expect(regionDifference(named, back, TRACK_PREVIEW) < 1.0,
           "the window shows the main menu again after the race's exit button");
    expectText(back, "main menu window after the race", PLAYER_NAME, L"Ann_Lee", L"PADDLER");
    expect(!fs::exists(resources / "GUI" / "racescore.properties"),
           "the race that was left wrote no record");
}

// The date a check may find for a race run just before it: today, or yesterday when the run
// went past midnight.
std::vector<std::string> recentDates() {
    std::vector<std::string> dates;
    std::time_t now = std::time(nullptr);
    // The order matters to checkScoreboard, which reads entry 0 as today and entry 1 as 24 hours
    // earlier.
    for (std::time_t t : {now, now - 24 * 60 * 60}) {
        std::tm local{};
        localtime_r(&t, &local);
        char text[40];
        std::snprintf(text, sizeof text, "%04d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday);
        dates.emplace_back(text);
    }
    return dates;
}

// The number after the first key in text (0 without it).
double numberAfter(const std::string& text, const std::string& key) {
    size_t at = text.find(key);
    return at == std::string::npos ? 0.0 : std::atof(text.c_str() + at + key.size());
}

// A race time as the results show it: mm:ss.s.
std::string clockText(double seconds) {
    const long tenths = std::lround(seconds * 10.0);
    char clock[64];
    std::snprintf(clock, sizeof clock, "%02ld:%02ld.%ld", tenths / 600, tenths % 600 / 10,
                  tenths % 10);
    return clock;
}

std::wstring wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// The text with every digit changed (d + 5 mod 10): a wrong reading that differs from the right
// one in every digit, whatever the date, so that no day's digits can pass for it.
std::string otherDigits(std::string text) {
    for (char& c : text) {
        if (c >= '0' && c <= '9') {
            c = static_cast<char>('0' + (c - '0' + 5) % 10);
        }
    }
    return text;
}

void checkScoreboard() {
    Capture board;
    if (!loadCapture("scoreboard", board)) {
        return;
    }
    std::string scores = readFile(resources / "GUI" / "racescore.properties");
    expect(contains(scores, "track:Forest, racer:Ann_Lee, vehicle:Whitewater"),
           "the score file holds the race");
    // The race's own date, as the score file keeps it, is what the scoreboard shows.
    size_t at = scores.find("date:");
    std::string day = at == std::string::npos ? "" : scores.substr(at + 5, 10);
    std::vector<std::string> recent = recentDates();
    expect(day == recent[0] || day == recent[1], "the score file holds the race's date");
    expectText(board, "scoreboard", {{14, 35, 212, 14}, 11, 700, ALIGN_CENTER, 0xFFE096, true},
               L"Forest", L"Canyon");
    expectText(board, "scoreboard", {{14, 64, 74, 14}, 11, 700, ALIGN_LEFT, 0xFFFFFF, false},
               L"Ann_Lee", L"PADDLER");
    expectText(board, "scoreboard", {{182, 64, 50, 14}, 11, 400, ALIGN_LEFT, 0xDCECEE, false},
               wide(day), wide(otherDigits(day)));
    // The race's time as mm:ss.s beside its points.
    const double seconds = numberAfter(scores, "time:");
    const std::string shownTime = clockText(seconds);
    expect(seconds > 0.0, "the score file holds the race's time");
    expectText(board, "scoreboard", {{136, 64, 44, 14}, 11, 700, ALIGN_LEFT, 0xFFFFFF, false},
               std::wstring(shownTime.begin(), shownTime.end()), L"TIME");
    // The best of the course is the race just run.
    expectText(board, "scoreboard", {{14, 226, 74, 12}, 11, 700, ALIGN_LEFT, 0xFFFFFF, false},
               L"Ann_Lee", L"PADDLER");
}

void checkSettings() {
    Capture first, again;
    if (!loadCapture("settings_off", first) || !loadCapture("settings_again", again)) {
        return;
    }
    // The sound row after the relaunch looks as it was left.
    expect(regionDifference(first, again, {8, 50, 224, 30}) < 1.0,
           "the sound choice survived the relaunch");
    std::string settings = readFile(resources / "GUI" / "gsetting.properties");
    // The entry is accepted with or without a blank after the equals sign.
    expect(contains(settings, "soundEffect= GUIType:checkboxGroup, selected:1") ||
               contains(settings, "soundEffect=GUIType:checkboxGroup, selected:1"),
           "the settings file has the sound switched off");
}

void checkNoRecord() {
    Capture menu, back;
    if (!loadCapture("menu", menu) || !loadCapture("back", back)) {
        return;
    }
    expect(regionDifference(menu, back, TRACK_PREVIEW) < 1.0, "the main menu is back");
    // checkScoreboard needs this same file to hold a race, so the two groups cannot both pass on
    // one resources folder.
    expect(!fs::exists(resources / "GUI" / "racescore.properties"),
           "a race that was left writes no record");
}

// A 240 x 240 screen: the 180-pixel-wide content at (30, 0) with black on either side.
void checkSquare() {
    Capture cover;
    if (!loadCapture("cover", cover)) {
        return;
    }
    expect(cover.width == 240 && cover.height == 240, "the square screen");
    bool sidesBlack = true;
    for (int y = 0; y < cover.height; ++y) {
        // The content covers columns 30 to 209, so 29 and 210 are its direct neighbours and 0 and
        // 239 the screen's outer columns. A content rectangle one pixel off shows up here unless
        // the cover is black there.
        for (int x : {0, 29, 210, 239}) {
            sidesBlack = sidesBlack && cover.at(x, y) == 0;
        }
    }
    expect(sidesBlack, "black beside the content");
    expect(pictureDifference(cover, {30, 0, 180, 240}, resources / "GUI" / "cover.jpg") < 40.0,
           "the cover fills the content rectangle");
}

// A 480 x 640 screen: the main menu at twice its size.
void checkLarge() {
    Capture menu;
    if (!loadCapture("menu", menu)) {
        return;
    }
    fs::path scenes = resources / "scenes";
    // The preview's 44, 22, 152, 76 doubled; the label below and its text size of 13 are doubled
    // in the same way.
    expectPicture(menu, "large main menu", {88, 44, 304, 152}, scenes / "Canyon_scrshot.jpg",
                  {scenes / "Forest_scrshot.jpg", scenes / "Glacier_scrshot.jpg"});
    expectText(menu, "large main menu", {{40, 204, 400, 32}, 26, 700, ALIGN_CENTER, 0xFFE096, true},
               L"Canyon", L"Forest");
}

// A race at 480 x 640 to the finish and RACE AGAIN: the course's race log holds every
// checkpoint's split and the run's path; the results (at twice the template's size) show the
// race's time and its first split. (The captures ghost_start and ghost_ahead show the second
// race with the ghost on the river.)
void checkGhost() {
    const std::string log = readFile(resources / "GUI" / "racelog_Forest.properties");
    const size_t last = log.find("last=mode:Whitewater");
    expect(last != std::string::npos, "the race log holds the race");
    const size_t splitsAt = log.find("splits:", last);
    const size_t splitsEnd = log.find(",", splitsAt);
    const std::string splits =
        splitsAt == std::string::npos ? "" : log.substr(splitsAt + 7, splitsEnd - splitsAt - 7);
    int count = splits.empty() ? 0 : 1;
    for (char c : splits) {
        count += c == ';' ? 1 : 0;
    }
    expect(count == 10, "every checkpoint has its split (" + std::to_string(count) + ")");
    const double seconds = numberAfter(log, "last=mode:Whitewater, time:");
    const size_t best = log.find("\nWhitewater=time:");
    const double kept = best == std::string::npos ? 0.0 : numberAfter(log.substr(best), "poses:");
    expect(seconds > 0.0 && kept >= seconds * 10.0 - 1.0 && kept <= seconds * 10.0 + 2.0,
           "the best run keeps ten poses a second (" + std::to_string(kept) + " for " +
               std::to_string(seconds) + " s)");
    expect(contains(log, "Whitewater.ghost0="), "the ghost's poses are in the race log");

    Capture results;
    if (!loadCapture("results", results)) {
        return;
    }
    expectText(results, "results", {{272, 128, 88, 28}, 22, 700, ALIGN_LEFT, 0xFFFFFF, false},
               wide(clockText(seconds)), L"TIME");
    const double first =
        numberAfter(log.substr(splitsAt == std::string::npos ? 0 : splitsAt), "splits:");
    const size_t labelAt = log.find("checkpoints:", last);
    const std::string label = labelAt == std::string::npos
                                  ? ""
                                  : log.substr(labelAt + 12, log.find(';', labelAt) - labelAt - 12);
    expectText(results, "results", {{28, 322, 212, 20}, 16, 700, ALIGN_LEFT, 0xFFFFFF, false},
               wide(label + "  " + clockText(first)), L"PICTURES");
}

void checkFiles(const fs::path& cache) {
    std::string menu = readFile(resources / "GUI" / "MainMenu.properties");
    expect(contains(menu, "QN_sceneSelected=1"), "the main menu keeps the course");
    expect(contains(menu, "QN_vehicleSelected=1"), "the main menu keeps the paint");
    expect(contains(menu, "text:Ann_Lee"), "the main menu keeps the name");
    fs::path extraction = cache / "Tesmar.tmp";
    // A folder that does not exist counts as empty. The order of the two tests matters, as
    // is_empty throws for a missing path.
    bool empty = !fs::exists(extraction) || fs::is_empty(extraction);
    expect(empty, "no extracted file is left");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: qn_e2e_game_check CAPTURES RESOURCES CACHE CHECKS...\n");
        return 2;
    }
    captureDir = argv[1];
    resources = argv[2];
    fs::path cache = argv[3];
    HostOptions options;
    options.headless = true;
    startHost(options);
    for (int i = 4; i < argc; ++i) {
        std::string group = argv[i];
        if (group == "menu") {
            checkMenu();
        } else if (group == "sdl") {
            checkSdl();
        } else if (group == "sdlrace") {
            checkSdlRace();
        } else if (group == "race") {
            checkRace();
        } else if (group == "scoreboard") {
            checkScoreboard();
        } else if (group == "settings") {
            checkSettings();
        } else if (group == "square") {
            checkSquare();
        } else if (group == "large") {
            checkLarge();
        } else if (group == "norecord") {
            checkNoRecord();
        } else if (group == "ghost") {
            checkGhost();
        } else if (group == "files") {
            checkFiles(cache);
        } else {
            fail("unknown check " + group);
        }
    }
    stopHost(0);
    return failures == 0 ? 0 : 1;
}
