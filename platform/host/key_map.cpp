// The player's keys file: keyboard keys mapped to the game's keys.
#include "platform/host/key_map.h"

#include "platform/resource/host_path.h"
#include "platform/system/home_folder.h"
#include "platform/window/window.h"

#include <SDL.h>
#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <vector>

namespace qn {

namespace {

// Builds the map from keyboard keys to game keys out of a text of KEY=gamekey lines. loadKeyMap
// reads the player's file, writes the defaults when it cannot and tries once more, and falls back
// on the built-in text; whichever text it gets goes through parseKeyMap. There SDL resolves the
// left-hand name and the table below the right-hand one. A bad line costs a warning and nothing
// else, so a typing mistake cannot disable the other keys.
struct GameKey {
    const char* name;
    int code;
};

// gameKeyCode returns 0 for an unknown name, so no entry here may have the code 0.
constexpr GameKey GAME_KEYS[] = {
    {"up", VK_UP},          {"down", VK_DOWN},     {"left", VK_LEFT},     {"right", VK_RIGHT},
    {"return", VK_RETURN},  {"action", VK_ACTION}, {"space", VK_SPACE},   {"tab", VK_TAB},
    {"backspace", VK_BACK}, {"escape", VK_ESCAPE}, {"pageup", VK_PRIOR},  {"pagedown", VK_NEXT},
    {"home", VK_HOME},      {"end", VK_END},       {"insert", VK_INSERT}, {"delete", VK_DELETE},
    {"buttonA", VK_HW_A},   {"buttonB", VK_HW_B},  {"buttonC", VK_HW_C},  {"start", VK_HW_START},
};

// Serves both as the contents of a new file and as the fallback, so it has to stay readable by
// parseKeyMap: comment lines start with '#', and each name must be known to SDL or to GAME_KEYS.
constexpr std::string_view DEFAULT_KEYS =
    R"(# Quarnet's keys. Each line names a key of the keyboard, "=", and the game key it presses.
# Keys are named as SDL names them: Up, W, Space, Return, Left Ctrl, Keypad 8, F1, ...
# Game keys: up, down, left, right (paddle, steer, move through the menus), return (select,
# the camera in a race), action, space, tab (the frame rate), backspace, escape, pageup,
# pagedown, home, end, insert, delete, and the handheld's buttons buttonA, buttonB, buttonC
# and start. Several keys may press the same game key. F11 (full screen) and F12 (screenshot)
# are always the window's own. Delete this file to get the defaults back.
Up=up
W=up
Down=down
S=down
Left=left
A=left
Right=right
D=right
Return=return
Keypad Enter=return
Space=space
Tab=tab
Backspace=backspace
Escape=escape
PageUp=pageup
PageDown=pagedown
Home=home
End=end
Insert=insert
Delete=delete
F1=buttonA
F2=buttonB
F3=buttonC
F4=start
)";

// Returns a view into the caller's text, which must outlive it. The '\r' of a CRLF line end counts
// as a blank and goes too. The casts are needed because isspace is undefined for negative char
// values.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

int gameKeyCode(const std::string& name) {
    for (const GameKey& key : GAME_KEYS) {
        if (strcasecmp(key.name, name.c_str()) == 0) {
            return key.code;
        }
    }
    return 0;
}

void warn(const std::string& fileName, int line, const std::string& what) {
    std::fprintf(stderr, "quarnet: %s:%d: %s; line ignored\n", fileName.c_str(), line,
                 what.c_str());
}

bool readFile(const std::string& path, std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    char piece[4096];
    size_t count = 0;
    while ((count = std::fread(piece, 1, sizeof piece, file)) > 0) {
        text.append(piece, count);
    }
    std::fclose(file);
    return true;
}

bool writeDefaults(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        makeHostFolders(path.substr(0, slash), 0700);
    }
    // The "x" makes fopen fail when the file exists, so a player's file that could not be read is
    // not overwritten.
    std::FILE* file = std::fopen(path.c_str(), "wx");
    if (file == nullptr) {
        return false;
    }
    const bool written =
        std::fwrite(DEFAULT_KEYS.data(), 1, DEFAULT_KEYS.size(), file) == DEFAULT_KEYS.size();
    // fclose comes first so that the file is closed even after a short write; it can also fail
    // itself when the last bytes are flushed.
    return std::fclose(file) == 0 && written;
}

} // namespace

std::string keysFilePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string folder;
    // Only an absolute path counts; a relative or empty value is passed over in favour of the home
    // folder.
    if (config != nullptr && config[0] == '/') {
        folder = config;
    } else {
        const std::string home = homeFolder();
        if (home.empty()) {
            return {};
        }
        folder = home + "/.config";
    }
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder + "/quarnet/keys.properties";
}

std::string_view defaultKeysText() {
    return DEFAULT_KEYS;
}

KeyMap parseKeyMap(std::string_view text, const std::string& fileName) {
    KeyMap map;
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank and comment lines are skipped, so the warnings give the number an
        // editor shows.
        ++number;
        if (line.empty() || line.front() == '#' || line.front() == '!') {
            continue;
        }
        // The key's name may itself be "=": the separator is the first '=' after it.
        const size_t equals = line.find('=', 1);
        if (equals == std::string_view::npos) {
            warn(fileName, number, "'" + std::string(line) + "' is not KEY=gamekey");
            continue;
        }
        // In "==up" the separator is at index 1, which leaves "=" as the key and "up" as the game
        // key. The name cannot be empty, because the line is trimmed and the separator is never at
        // index 0.
        const std::string keyName(trimmed(line.substr(0, equals)));
        const std::string gameName(trimmed(line.substr(equals + 1)));
        const SDL_Keycode key = SDL_GetKeyFromName(keyName.c_str());
        if (key == SDLK_UNKNOWN) {
            warn(fileName, number, "unknown key '" + keyName + "'");
            continue;
        }
        const int code = gameKeyCode(gameName);
        if (code == 0) {
            warn(fileName, number, "unknown game key '" + gameName + "'");
            continue;
        }
        // A key named twice keeps its last line, while several keys may share one code.
        map.codes[static_cast<int>(key)] = code;
    }
    return map;
}

KeyMap loadKeyMap(const std::string& path) {
    std::string text;
    // The order matters: defaults are written only after reading failed, and the new file is then
    // read back like any other. An empty file counts as read and gives a map without keys.
    if (!path.empty() && (readFile(path, text) || (writeDefaults(path) && readFile(path, text)))) {
        return parseKeyMap(text, path);
    }
    return parseKeyMap(DEFAULT_KEYS, "defaults");
}

} // namespace qn
