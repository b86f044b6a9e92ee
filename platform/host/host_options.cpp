// The platform's own command-line options: everything before the game's command line.
#include "platform/host/host.h"

#include <climits>
#include <cwchar>

namespace qn {

namespace {

// A whole decimal number in [low, high]; no sign, blanks or trailing characters.
bool parseNumber(const std::wstring& text, long low, long high, long& value) {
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
    if (result < low || result > high) {
        return false;
    }
    value = result;
    return true;
}

// "WxH" (or "WXH") with both sizes in 1..8192.
bool parseScreen(const std::wstring& text, int& width, int& height) {
    size_t cross = text.find_first_of(L"xX");
    if (cross == std::wstring::npos) {
        return false;
    }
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

bool parseHostOptions(const std::vector<std::wstring>& args, HostOptions& options,
                      std::wstring& error) {
    size_t i = 0;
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
            ++i;
            break;
        }
        if (arg.size() < 2 || arg[0] != L'-' || arg[1] != L'-') {
            break; // the game's command line starts here
        }
        if (arg == L"--continue-script") {
            options.continueScript = true; // the relaunch adds it again itself
            continue;
        }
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
            options.seedGiven = true;
            options.seed = static_cast<unsigned>(number);
        } else if (arg == L"--script" || arg == L"--capture-dir" || arg == L"--data-dir") {
            if (!valueOf(arg, value)) {
                return false;
            }
            if (value.empty()) {
                error = arg + L" wants a non-empty path";
                return false;
            }
            (arg == L"--script"        ? options.scriptFile
             : arg == L"--capture-dir" ? options.captureDir
                                       : options.dataDir) = value;
        } else {
            error = L"unknown option '" + arg + L"'";
            return false;
        }
    }
    for (; i < args.size(); ++i) {
        if (!options.commandLine.empty()) {
            options.commandLine += L' ';
        }
        options.commandLine += args[i];
    }
    return true;
}

} // namespace qn
