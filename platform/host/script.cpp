// Run scripts: timed input for a chain of instances, with a log each instance appends to.
#include "platform/host/script.h"

#include "platform/core/letter_case.h"
#include "platform/host/host_base.h"

#include "platform/resource/host_path.h"
#include "platform/window/window.h"

#include <cstdio>
#include <cwctype>
#include <string_view>

namespace qn {

namespace {

// Parses a run script into steps and plays them into a host as events, one input event per idle
// pass. parseScript checks the whole text beforehand; ScriptPlayer then walks the steps with
// position, carrying out waits, answers and captures itself and handing input to the caller of
// next. The log is also the memory of a chain of instances: done records the line of each finished
// step, and the constructor of a continuing instance reads those records to find where to go on.
// The wording of these log lines and the patterns that read them must therefore change together.
std::vector<std::wstring> splitWords(const std::wstring& line) {
    std::vector<std::wstring> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::iswspace(line[i])) {
            ++i;
        }
        size_t start = i;
        while (i < line.size() && !std::iswspace(line[i])) {
            ++i;
        }
        if (i > start) {
            words.push_back(line.substr(start, i - start));
        }
    }
    return words;
}

bool parseInt(const std::wstring& text, int& value) {
    if (text.empty() || text.size() > 10) {
        return false;
    }
    size_t i = text[0] == L'-' ? 1 : 0;
    // A lone "-" has no digits and is refused; a leading "+" fails the digit test below.
    if (i == text.size()) {
        return false;
    }
    long result = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9') {
            return false;
        }
        result = result * 10 + (text[i] - L'0');
    }
    value = static_cast<int>(text[0] == L'-' ? -result : result);
    return true;
}

bool parseButton(const std::wstring& name, int& button) {
    if (name == L"left") {
        button = POINTER_LEFT;
    } else if (name == L"right") {
        button = POINTER_RIGHT;
    } else if (name == L"middle") {
        button = POINTER_MIDDLE;
    } else {
        return false;
    }
    return true;
}

struct KeyName {
    const wchar_t* name;
    int code;
};

// Names must be in lower case here, because keyCodeOfName lowers its input before comparing.
// Several names may share a code, as "return" and "enter" do.
constexpr KeyName KEY_NAMES[] = {
    {L"backspace", VK_BACK},   {L"tab", VK_TAB},     {L"return", VK_RETURN}, {L"enter", VK_RETURN},
    {L"escape", VK_ESCAPE},    {L"space", VK_SPACE}, {L"pageup", VK_PRIOR},  {L"pagedown", VK_NEXT},
    {L"end", VK_END},          {L"home", VK_HOME},   {L"left", VK_LEFT},     {L"up", VK_UP},
    {L"right", VK_RIGHT},      {L"down", VK_DOWN},   {L"insert", VK_INSERT}, {L"delete", VK_DELETE},
    {L"action", VK_ACTION},    {L"hwa", VK_HW_A},    {L"hwb", VK_HW_B},      {L"hwc", VK_HW_C},
    {L"hwstart", VK_HW_START}, {L"f1", VK_HW_A},     {L"f2", VK_HW_B},       {L"f3", VK_HW_C},
    {L"f4", VK_HW_START},
};

} // namespace

int keyCodeOfName(const std::wstring& name) {
    // A letter or digit is its own key code, so "a" and "A" both give 0x41. Any other single
    // character falls through to the table.
    if (name.size() == 1) {
        wchar_t c = asciiUpper(name[0]);
        if ((c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9')) {
            return c;
        }
    }
    // "0x1B" is read as 1 * 16 + 11 = 27. A bare "0x" is too short for this branch and ends up as
    // an unknown name.
    if (name.size() > 2 && name[0] == L'0' && (name[1] == L'x' || name[1] == L'X')) {
        int code = 0;
        for (size_t i = 2; i < name.size(); ++i) {
            int digit = 0;
            wchar_t c = asciiLower(name[i]);
            if (c >= L'0' && c <= L'9') {
                digit = c - L'0';
            } else if (c >= L'a' && c <= L'f') {
                digit = c - L'a' + 10;
            } else {
                return 0;
            }
            code = code * 16 + digit;
            // Tested after each digit, so code never grows far enough to overflow however long the
            // name is: "0x100" stops at 256. "0x0" yields 0, which callers take for unknown.
            if (code > 0xFF) {
                return 0;
            }
        }
        return code;
    }
    std::wstring key = asciiLowered(name);
    for (const KeyName& entry : KEY_NAMES) {
        if (key == entry.name) {
            return entry.code;
        }
    }
    return 0;
}

bool parseScript(const std::wstring& text, const std::wstring& fileName,
                 std::vector<ScriptStep>& steps, std::wstring& error) {
    using Kind = ScriptStep::Kind;
    int lineNumber = 0;
    size_t start = 0;
    // start may equal the size: after a final newline one more, empty line is looked at, and an
    // empty text gives no steps and succeeds.
    while (start <= text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) {
            end = text.size();
        }
        std::wstring line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Removed before the line is stored, or the '\r' of a CRLF file would end up in the log
        // and in the free text of steps.
        if (!line.empty() && line.back() == L'\r') {
            line.pop_back();
        }
        std::vector<std::wstring> words = splitWords(line);
        // Only a '#' that begins the first word makes a comment, so "type #1" keeps its text.
        if (words.empty() || words[0][0] == L'#') {
            if (end == text.size()) {
                break;
            }
            continue;
        }
        ScriptStep step;
        // Line numbers rise from step to step and identify a step in the log, which is how a later
        // instance finds its place.
        step.line = lineNumber;
        step.source = line;
        const std::wstring& verb = words[0];
        std::wstring problem;
        // The rest of the line after the verb, for the steps that take free text.
        auto restOf = [&]() {
            // The verb is the first word, so its first occurrence is the right one. Blanks inside
            // and at the end of the text are kept: "type  a b " gives "a b ".
            size_t at = line.find(verb) + verb.size();
            while (at < line.size() && std::iswspace(line[at])) {
                ++at;
            }
            return line.substr(at);
        };
        auto oneNumber = [&](Kind kind, int low) {
            step.kind = kind;
            // The word count is tested first, so words[1] exists when it is parsed.
            if (words.size() != 2 || !parseInt(words[1], step.a) || step.a < low) {
                problem = verb + L" wants one whole number";
            }
        };
        if (verb == L"wait") {
            oneNumber(Kind::Wait, 0);
        } else if (verb == L"wait-ms") {
            oneNumber(Kind::WaitMs, 0);
        } else if (verb == L"frame") {
            oneNumber(Kind::Frame, 0);
        } else if (verb == L"down" || verb == L"move" || verb == L"up" || verb == L"tap") {
            step.kind = verb == L"down"   ? Kind::Down
                        : verb == L"move" ? Kind::Move
                        : verb == L"up"   ? Kind::Up
                                          : Kind::Tap;
            step.button = POINTER_LEFT;
            bool moveFree = step.kind == Kind::Move;
            if (words.size() < 3 || words.size() > 4 || !parseInt(words[1], step.a) ||
                !parseInt(words[2], step.b)) {
                problem = verb + L" wants X Y and optionally a button";
            } else if (words.size() == 4) {
                // For a move, -1 stands for no button held: "move 10 20" and "move 10 20 none"
                // both give it, while "move 10 20 left" is a drag. The other pointer verbs do not
                // accept "none" and default to the left button.
                if (moveFree && words[3] == L"none") {
                    step.button = -1;
                } else if (!parseButton(words[3], step.button)) {
                    problem = L"unknown button '" + words[3] + L"' (left, right or middle)";
                }
            } else if (moveFree) {
                step.button = -1; // a move with no button held, unless one is named
            }
        } else if (verb == L"key" || verb == L"keydown" || verb == L"keyup") {
            step.kind = verb == L"key"       ? Kind::Key
                        : verb == L"keydown" ? Kind::KeyDown
                                             : Kind::KeyUp;
            if (words.size() != 2) {
                problem = verb + L" wants one key name";
            } else if ((step.a = keyCodeOfName(words[1])) == 0) {
                problem = L"unknown key '" + words[1] + L"'";
            }
        } else if (verb == L"type" || verb == L"page" || verb == L"answer" || verb == L"capture") {
            step.kind = verb == L"type"     ? Kind::Type
                        : verb == L"page"   ? Kind::Page
                        : verb == L"answer" ? Kind::Answer
                                            : Kind::Capture;
            step.text = restOf();
            if (step.text.empty()) {
                problem = verb + L" wants a text";
            } else if (step.kind == Kind::Capture && (step.text.find(L'/') != std::wstring::npos ||
                                                      step.text.find(L'\\') != std::wstring::npos ||
                                                      step.text == L"." || step.text == L"..")) {
                // Captures stay inside the capture folder.
                problem = L"capture wants a plain file name";
            }
        } else if (verb == L"quit") {
            step.kind = Kind::Quit;
            if (words.size() != 1) {
                problem = L"quit takes nothing";
            }
        } else {
            problem = L"unknown step '" + verb + L"'";
        }
        // The first problem ends the parsing with a message such as "run.txt:7: quit takes
        // nothing". Steps before it are already in the vector, so after a failure the caller must
        // not use them.
        if (!problem.empty()) {
            error = fileName + L":" + std::to_wstring(lineNumber) + L": " + problem;
            return false;
        }
        steps.push_back(step);
        if (end == text.size()) {
            break;
        }
    }
    return true;
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptStep> steps_, std::string logFile_, bool continueChain,
                           const std::wstring& commandLine_)
    : steps(std::move(steps_)), logFile(std::move(logFile_)), commandLine(commandLine_) {
    int lastLine = 0;
    if (continueChain) {
        // Go on after the last step an earlier instance of the chain recorded.
        if (std::FILE* file = std::fopen(logFile.c_str(), "r")) {
            char buffer[1024];
            while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
                int number = 0;
                int line = 0;
                // Matches the lines written by done. Both numbers must be read, and the highest
                // line wins, whichever instance logged it.
                if (std::sscanf(buffer, "instance %d step %d:", &number, &line) == 2 &&
                    line > lastLine) {
                    lastLine = line;
                }
                // Moves this instance past the ones already logged: after lines of instance 2 its
                // number is at least 3.
                if (std::sscanf(buffer, "instance %d start", &number) == 1 && number >= instance) {
                    instance = number + 1;
                }
            }
            std::fclose(file);
        }
    } else if (std::FILE* file = std::fopen(logFile.c_str(), "w")) {
        // Opening with "w" has already emptied the log; a new chain must not find the steps of an
        // earlier run.
        std::fclose(file);
    }
    while (position < steps.size() && steps[position].line <= lastLine) {
        ++position;
    }
    log(L"start: " + commandLine);
}

void ScriptPlayer::log(const std::wstring& line) {
    // Opened and closed for each line, so everything logged has left the process before the next
    // instance reads the file, even if this one ends abruptly. A log that cannot be opened does
    // not stop the script.
    if (std::FILE* file = std::fopen(logFile.c_str(), "a")) {
        std::string text = "instance " + std::to_string(instance) + " " + hostText(line) + "\n";
        std::fputs(text.c_str(), file);
        std::fclose(file);
    }
}

bool ScriptPlayer::stepDue(const ScriptStep& step, std::uint32_t now) const {
    switch (step.kind) {
    case ScriptStep::Kind::Wait:
        // Wait counts frames from the end of the previous step, whereas Frame below compares with
        // the player's total count.
        return frames - stepStartFrame >= static_cast<std::uint64_t>(step.a);
    case ScriptStep::Kind::WaitMs:
        // The unsigned difference stays right when the clock wraps: from 4294967290 to 5 is 11 ms.
        return now - stepStartTime >= static_cast<std::uint32_t>(step.a);
    case ScriptStep::Kind::Frame:
        return frames >= static_cast<std::uint64_t>(step.a);
    case ScriptStep::Kind::Page:
        // The command line is the one this instance was started with. A page that does not match
        // holds the script here, unrecorded, until a later instance of the chain starts with a
        // matching command line.
        return commandLine.find(step.text) != std::wstring::npos;
    default:
        return true;
    }
}

bool ScriptPlayer::stalled(std::uint32_t now) {
    std::uint32_t real = realTicks();
    // The first call after a finished step only notes both clocks; done clears the flag to start
    // the measurement anew.
    if (!progressSeen) {
        progressSeen = true;
        progressClock = now;
        progressReal = real;
        return false;
    }
    // Either clock can trip it. The real one is needed because a virtual clock may stand still
    // while no handler runs. Waiting is not progress, so a very long wait counts as a stall as
    // well.
    return now - progressClock > STALL_CLOCK_MS || real - progressReal > STALL_REAL_MS;
}

void ScriptPlayer::done(const ScriptStep& step) {
    progressSeen = false;
    log(L"step " + std::to_wstring(step.line) + L": " + step.source);
    ++position;
    // The next step's frame count starts here, but its time starts only when next first looks at
    // it, which clearing timerStarted brings about.
    stepStartFrame = frames;
    timerStarted = false;
}

bool ScriptPlayer::next(HostEvent& event, std::uint32_t now, const std::string& captureDir,
                        Host& host) {
    using Kind = ScriptStep::Kind;
    if (stopped) {
        return false;
    }
    // Checked even after the last step, so a program that does not end by itself is closed too.
    if (watchdog && stalled(now)) {
        // finished() is asked first because position may be past the end, where steps has no
        // element.
        std::wstring where = finished() ? std::wstring(L"after the last step")
                                        : L"at line " + std::to_wstring(steps[position].line) +
                                              L": " + steps[position].source;
        std::fprintf(stderr, "quarnet: the script made no progress %s; closing\n",
                     hostText(where).c_str());
        log(L"stalled " + where);
        // Set before the Quit event goes out, so it is sent once and later calls return at the
        // top.
        stopped = true;
        event = HostEvent{};
        event.kind = HostEventKind::Quit;
        return true;
    }
    // Holds the release that belongs to a tap or key step. It goes out before any further step,
    // captures included, and not in the same pass as the press.
    if (!pending.empty()) {
        if (inputThisPass) {
            return false;
        }
        event = pending.front();
        pending.pop_front();
        inputThisPass = true;
        return true;
    }
    while (position < steps.size()) {
        const ScriptStep& step = steps[position];
        // Stamped once per step, as next is called many times while a wait runs. Of two waits in a
        // row, the second counts from the call that finished the first.
        if (!timerStarted) {
            stepStartTime = now;
            timerStarted = true;
        }
        switch (step.kind) {
        case Kind::Wait:
        case Kind::WaitMs:
        case Kind::Frame:
        case Kind::Page:
            if (!stepDue(step, now)) {
                return false;
            }
            done(step);
            continue;
        case Kind::Answer:
            // Queued ahead of its use, so an answer may stand in the script before the step that
            // opens the message box.
            answers.push_back(step.text);
            done(step);
            continue;
        case Kind::Capture: {
            std::string name = hostText(step.text);
            // "shot" becomes "shot.png"; a name that contains a dot is left alone.
            if (name.find('.') == std::string::npos) {
                name += ".png";
            }
            // Recorded before the capture is tried, so the log shows the step first and its
            // outcome after it. A failed capture is reported but does not stop the script.
            done(step);
            if (captureDir.empty()) {
                std::fprintf(stderr, "capture %s: no --capture-dir given\n", name.c_str());
                log(L"capture failed: no capture folder");
            } else if (!host.writeCapture(captureDir + "/" + name)) {
                std::fprintf(stderr, "capture %s: cannot write into %s\n", name.c_str(),
                             captureDir.c_str());
                log(L"capture failed: " + systemText(name));
            } else {
                log(L"capture " + systemText(name));
            }
            continue;
        }
        default:
            break;
        }
        if (inputThisPass) {
            return false; // one input step per idle pass, so the program sees each in turn
        }
        event = HostEvent{};
        event.x = step.a;
        event.y = step.b;
        // button always names a real button, even for a plain move; whether one is held is told by
        // the buttons mask, which is 0 for such a move.
        event.button = step.button < 0 ? POINTER_LEFT : step.button;
        switch (step.kind) {
        case Kind::Down:
            event.kind = HostEventKind::PointerDown;
            break;
        case Kind::Move:
            event.kind = HostEventKind::PointerMove;
            event.buttons = step.button < 0 ? 0u : 1u << step.button;
            break;
        case Kind::Up:
            event.kind = HostEventKind::PointerUp;
            break;
        case Kind::Tap: {
            event.kind = HostEventKind::PointerDown;
            // The copy is taken after the position and button are set, so the release lands where
            // the press did.
            HostEvent up = event;
            up.kind = HostEventKind::PointerUp;
            pending.push_back(up);
            break;
        }
        case Kind::Key:
        case Kind::KeyDown:
        case Kind::KeyUp: {
            event.kind = step.kind == Kind::KeyUp ? HostEventKind::KeyUp : HostEventKind::KeyDown;
            event.keyCode = step.a;
            if (step.kind == Kind::Key) {
                HostEvent up = event;
                up.kind = HostEventKind::KeyUp;
                pending.push_back(up);
            }
            break;
        }
        case Kind::Type:
            event.kind = HostEventKind::Text;
            event.text = step.text;
            break;
        // Of the kinds parseScript produces, only Quit is left here.
        default:
            event.kind = HostEventKind::Quit;
            break;
        }
        // Logged before the program sees the event. If the event leads to a relaunch, the next
        // instance finds the step recorded and does not repeat it.
        done(step);
        inputThisPass = true;
        return true;
    }
    return false;
}

std::optional<int> ScriptPlayer::answerFor(const std::vector<std::wstring>& buttons,
                                           const std::wstring& title, const std::wstring& text) {
    std::wstring answer;
    // Answers already queued by next are used first, in script order. If the box opens before next
    // has reached an answer step, the step at position is taken and finished here instead.
    if (!answers.empty()) {
        answer = answers.front();
        answers.pop_front();
    } else if (!stopped && position < steps.size() &&
               steps[position].kind == ScriptStep::Kind::Answer) {
        answer = steps[position].text;
        done(steps[position]);
    } else {
        // Any other kind of current step is left alone, and the caller falls back on its default
        // button.
        log(L"message box '" + title + L": " + text + L"' default answer");
        return std::nullopt;
    }
    int number = 0;
    // Scripts count buttons from 1 and callers from 0, so "2" returns 1. A number in range is
    // taken as a position before the labels are compared.
    if (parseInt(answer, number) && number >= 1 && number <= static_cast<int>(buttons.size())) {
        log(L"message box '" + title + L"' answered " + buttons[number - 1]);
        return number - 1;
    }
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (asciiLowered(buttons[i]) == asciiLowered(answer)) {
            log(L"message box '" + title + L"' answered " + buttons[i]);
            return static_cast<int>(i);
        }
    }
    // The answer is used up even though it matched nothing, so the next box gets the next one.
    log(L"message box '" + title + L"': answer '" + answer + L"' is none of its buttons");
    return std::nullopt;
}

void ScriptPlayer::relaunched(const std::wstring& nextCommandLine) {
    log(L"relaunch: " + nextCommandLine);
    // Stops next from sending events to an instance that is being replaced; the remaining steps
    // belong to its successor.
    stopped = true;
    handedOn = true;
}

void ScriptPlayer::finish(int exitCode) {
    log(L"exit " + std::to_wstring(exitCode));
    // An instance that handed the script on logs its exit only, so "end" marks the end of the
    // whole chain.
    if (!handedOn) {
        log(L"end");
    }
}

} // namespace qn
