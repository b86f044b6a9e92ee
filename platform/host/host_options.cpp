// The platform's own command-line options: everything before the game's command line.
#include "platform/host/host.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cwchar>

namespace qn {

namespace {

// Describes the platform's options in one table and turns the leading arguments into HostOptions,
// joining the rest into the game's command line. The usage text, the search for information
// options and the parser look names up in this table, but the parser also needs a branch of its
// own for each switch or value option. informationOption works on the raw argv and has to be asked
// first, because parseHostOptions refuses the options that only print something. Where an option
// stands matters: the first argument without two dashes, or a bare "--", ends the options.
constexpr HostOptionInfo OPTION_TABLE[] = {
    {"--fullscreen", "", HostOptionKind::Switch, "start in full screen (F11 switches it)"},
    {"--headless", "", HostOptionKind::Switch,
     "no window and no audio; the screen stays in memory"},
    {"--screen", "WxH", HostOptionKind::Value, "size of the handheld's screen (default 480x640)"},
    {"--depth", "16|32", HostOptionKind::Value, "colour depth of the screen (default 16)"},
    {"--scale", "N", HostOptionKind::Value, "window scale factor (default: the largest that fits)"},
    {"--no-vsync", "", HostOptionKind::Switch, "present without waiting for the display"},
    {"--fixed-step", "MS", HostOptionKind::Value, "virtual clock advancing MS per frame"},
    {"--seed", "N", HostOptionKind::Value, "seed of the random numbers"},
    {"--script", "FILE", HostOptionKind::Value, "play the input script FILE"},
    {"--capture-dir", "DIR", HostOptionKind::Value, "where captures and the script log go"},
    {"--data-dir", "DIR", HostOptionKind::Value, "the resources folder to use (named resources)"},
    {"--help", "", HostOptionKind::Information, "this text"},
    {"--version", "", HostOptionKind::Information, "the program's version"},
    {"--continue-script", "", HostOptionKind::Relaunch,
     "the script goes on from the last instance"},
};

// Where the help texts start on their lines.
constexpr size_t USAGE_HELP_COLUMN = 22;

// The table entry of a wide argument; null when none (also for any non-ASCII character).
const HostOptionInfo* findWideOption(const std::wstring& arg) {
    std::string name;
    for (wchar_t c : arg) {
        // The cast below keeps only the low bits, so without this test a character such as U+012D
        // would turn into '-' (0x2D) and could match an option.
        if (c <= 0 || c >= 0x80) {
            return nullptr;
        }
        name += static_cast<char>(c);
    }
    return findHostOption(name);
}

// A whole decimal number in [low, high]; no sign, blanks or trailing characters.
bool parseNumber(const std::wstring& text, long low, long high, long& value) {
    // Nine digits at most keep the result within 999999999, which fits even a 32-bit long, so the
    // loop cannot overflow. Leading zeros count towards the nine.
    if (text.empty() || text.size() > 9) {
        return false;
    }
    long result = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') {
            return false;
        }
        result = result * 10 + (c - L'0');
    }
    // value is written only on success; callers may rely on it being untouched otherwise.
    if (result < low || result > high) {
        return false;
    }
    value = result;
    return true;
}

// "WxH" (or "WXH") with both sizes in 1..8192.
bool parseScreen(const std::wstring& text, int& width, int& height) {
    // Only the first cross separates. In "240x320x2" the second part is "320x2", which parseNumber
    // refuses because of its letter.
    size_t cross = text.find_first_of(L"xX");
    if (cross == std::wstring::npos) {
        return false;
    }
    // Both sizes are parsed into locals first, so width and height change together or not at all.
    long w = 0;
    long h = 0;
    if (!parseNumber(text.substr(0, cross), 1, 8192, w) ||
        !parseNumber(text.substr(cross + 1), 1, 8192, h)) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace

std::span<const HostOptionInfo> hostOptionTable() {
    return OPTION_TABLE;
}

const HostOptionInfo* findHostOption(std::string_view name) {
    for (const HostOptionInfo& option : OPTION_TABLE) {
        // The match is exact, dashes and case included. The returned pointer refers to the static
        // table and stays valid for the whole run.
        if (name == option.name) {
            return &option;
        }
    }
    return nullptr;
}

std::vector<std::string> hostUsageLines() {
    std::vector<std::string> lines{"usage: quarnet [options] [ARG:page]"};
    for (const HostOptionInfo& option : OPTION_TABLE) {
        // The relaunch option is passed between instances of the program, so the usage text leaves
        // it out.
        if (option.kind == HostOptionKind::Relaunch) {
            continue;
        }
        std::string line = std::string("  ") + option.name;
        if (*option.value != '\0') {
            line += std::string(" ") + option.value;
        }
        // Pads to the help column but keeps at least one blank and never cuts: "  --depth 16|32"
        // has 15 characters and grows to 22, while a line of 25 would grow to 26.
        line.resize(std::max(USAGE_HELP_COLUMN, line.size() + 1), ' ');
        lines.push_back(line + option.help);
    }
    return lines;
}

InformationOption informationOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const HostOptionInfo* option = findHostOption(argv[i]);
        if (option == nullptr) {
            // "--" or the game's command line ends the options; an unknown one is the parser's.
            if (std::strncmp(argv[i], "--", 2) != 0 || std::strcmp(argv[i], "--") == 0) {
                return InformationOption::None;
            }
            // The search goes on past an unknown option, so "--bogus --help" still finds the help.
            continue;
        }
        if (option->kind == HostOptionKind::Information) {
            return std::strcmp(option->name, "--help") == 0 ? InformationOption::Help
                                                            : InformationOption::Version;
        }
        if (option->kind == HostOptionKind::Value) {
            // The value is skipped unread, so in "--script --help" the second word is a file name
            // and not a request for help. With no value left, i passes argc and the loop ends.
            ++i; // its value
        }
    }
    return InformationOption::None;
}

bool parseHostOptions(const std::vector<std::wstring>& args, HostOptions& options,
                      std::wstring& error) {
    size_t i = 0;
    // Shares i with the loop below: taking a value moves i onto it, and the loop's own ++i then
    // steps past it. The value is also recorded in platformArgs, right behind its option.
    auto valueOf = [&](const std::wstring& option, std::wstring& value) {
        if (i + 1 >= args.size()) {
            error = option + L" needs a value";
            return false;
        }
        value = args[++i];
        options.platformArgs.push_back(value);
        return true;
    };
    for (; i < args.size(); ++i) {
        const std::wstring& arg = args[i];
        if (arg == L"--") {
            // The separator itself is stepped over and does not reach the game's command line.
            ++i;
            break;
        }
        // The size is tested first so that empty and one-character arguments are not indexed past
        // their end. "-x" also ends the options, since two dashes are required.
        if (arg.size() < 2 || arg[0] != L'-' || arg[1] != L'-') {
            break; // the game's command line starts here
        }
        const HostOptionInfo* known = findWideOption(arg);
        if (known == nullptr || known->kind == HostOptionKind::Information) {
            error = L"unknown option '" + arg + L"'";
            return false;
        }
        if (known->kind == HostOptionKind::Relaunch) {
            options.continueScript = true; // the relaunch adds it again itself
            continue;
        }
        // Options are kept in the order given, each value following its option: "--scale 2" adds
        // "--scale" and then "2". The relaunch option has already been dealt with and is not among
        // them.
        options.platformArgs.push_back(arg);
        std::wstring value;
        long number = 0;
        if (arg == L"--headless") {
            options.headless = true;
        } else if (arg == L"--no-vsync") {
            options.vsync = false;
        } else if (arg == L"--fullscreen") {
            options.fullscreen = true;
        } else if (arg == L"--screen") {
            if (!valueOf(arg, value)) {
                return false;
            }
            if (!parseScreen(value, options.screenWidth, options.screenHeight)) {
                error = L"--screen wants WIDTHxHEIGHT (e.g. 240x320), not '" + value + L"'";
                return false;
            }
        } else if (arg == L"--depth") {
            if (!valueOf(arg, value)) {
                return false;
            }
            if (value != L"16" && value != L"32") {
                error = L"--depth wants 16 or 32, not '" + value + L"'";
                return false;
            }
            options.depth = value == L"16" ? 16 : 32;
        } else if (arg == L"--scale") {
            if (!valueOf(arg, value)) {
                return false;
            }
            if (!parseNumber(value, 1, 16, number)) {
                error = L"--scale wants a whole number from 1 to 16, not '" + value + L"'";
                return false;
            }
            options.scale = static_cast<int>(number);
        } else if (arg == L"--fixed-step") {
            if (!valueOf(arg, value)) {
                return false;
            }
            // Zero is refused because HostBase takes a step of 0 to mean the real clock.
            if (!parseNumber(value, 1, 10000, number)) {
                error = L"--fixed-step wants milliseconds from 1 to 10000, not '" + value + L"'";
                return false;
            }
            options.fixedStepMs = static_cast<int>(number);
        } else if (arg == L"--seed") {
            if (!valueOf(arg, value)) {
                return false;
            }
            if (!parseNumber(value, 0, 999999999, number)) {
                error = L"--seed wants a whole number, not '" + value + L"'";
                return false;
            }
            // 0 is a valid seed, so a flag of its own records that one was given.
            options.seedGiven = true;
            options.seed = static_cast<unsigned>(number);
        } else if (arg == L"--script" || arg == L"--capture-dir" || arg == L"--data-dir") {
            if (!valueOf(arg, value)) {
                return false;
            }
            // An empty path means "not given" elsewhere: loadScript, for one, would succeed
            // without playing anything.
            if (value.empty()) {
                error = arg + L" wants a non-empty path";
                return false;
            }
            (arg == L"--script"        ? options.scriptFile
             : arg == L"--capture-dir" ? options.captureDir
                                       : options.dataDir) = value;
        } else {
            // Reached only when the table has a switch or value option that has no branch above.
            error = L"unknown option '" + arg + L"'";
            return false;
        }
    }
    // The remaining arguments are joined with single blanks, so "a" and "b c" become "a b c" and
    // the borders between arguments are lost.
    for (; i < args.size(); ++i) {
        if (!options.commandLine.empty()) {
            options.commandLine += L' ';
        }
        options.commandLine += args[i];
    }
    return true;
}

} // namespace qn
