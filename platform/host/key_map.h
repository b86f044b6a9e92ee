// platform/host/key_map.h - platform-internal
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace qn {

// Which keyboard keys press which of the game's keys: SDL key codes to the platform's
// virtual-key codes (window.h), read from the player's keys file.
struct KeyMap {
    std::unordered_map<int, int> codes;

    // The game's key for an SDL key code, 0 when the key is not mapped.
    int find(int sdlKey) const {
        auto it = codes.find(sdlKey);
        return it == codes.end() ? 0 : it->second;
    }
};

// The keys file: $XDG_CONFIG_HOME/quarnet/keys.properties, else ~/.config/quarnet/...; empty
// when neither is known.
std::string keysFilePath();

// The file written at first start: the default keys, with comments saying how to change them.
std::string_view defaultKeysText();

// Reads "KEY=gamekey" lines (KEY as SDL names keys, case ignored; '#' and '!' start comments).
// A line that is not of that form, or names an unknown key or game key, gets one warning line
// on standard error, with fileName and the line number, and is ignored. Needs SDL's video.
KeyMap parseKeyMap(std::string_view text, const std::string& fileName);

// The keys of the file at path; a missing file is first written with the defaults. When it can
// be neither read nor written, the defaults apply.
KeyMap loadKeyMap(const std::string& path);

} // namespace qn
