// The parts both hosts share: virtual screen, clocks and the script.
#include "platform/host/host_base.h"

#include "platform/resource/host_path.h"

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace qn {

// Gives both hosts one in-memory screen, one clock and one script player. With a fixed step the
// clock is virtual and moves only through sleep and idlePassed, so a run does not depend on the
// machine's speed; otherwise the monotonic clock is used. loadScript creates the player, and until
// it has done so the other script methods do nothing or return their default. Script steps are
// timed with ticks(), so they follow whichever clock is in use.
std::uint32_t realTicks() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The sum is made in 64 bits and then cut to 32, so it wraps after about 49.7 days;
    // differences must be taken unsigned. 12 s and 345678901 ns give 12345.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                      static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
}

void realSleep(std::uint32_t ms) {
    timespec wait{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // An interrupted nanosleep writes the time still to wait back into wait, so the loop sleeps
    // just the remainder.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

std::string captureFolder(const HostOptions& options) {
    return options.captureDir.empty() ? std::string() : hostText(options.captureDir);
}

HostBase::HostBase(const HostOptions& options)
    : opts(options), screenPixels(std::make_unique<Bitmap>()), virtualNow(VIRTUAL_CLOCK_START) {
    if (!screenPixels->allocate(opts.screenWidth, opts.screenHeight, opts.depth)) {
        std::fprintf(stderr, "quarnet: cannot allocate a %dx%d screen\n", opts.screenWidth,
                     opts.screenHeight);
    }
}

HostBase::~HostBase() = default;

VirtualScreen HostBase::screen() {
    VirtualScreen result;
    result.pixels = screenPixels->pixels;
    result.width = screenPixels->width;
    result.height = screenPixels->height;
    result.depth = screenPixels->bitsPerPixel;
    result.stride = screenPixels->stride;
    return result;
}

std::uint32_t HostBase::ticks() {
    return opts.fixedStepMs > 0 ? virtualNow : realTicks();
}

void HostBase::sleep(std::uint32_t ms) {
    if (opts.fixedStepMs > 0) {
        virtualNow += ms;
    } else {
        realSleep(ms);
    }
}

void HostBase::idlePassed(bool handlerRan) {
    // Only a pass whose handler ran counts as a frame: with a step of 16, three such passes add 48
    // ms. The player hears of other passes too.
    if (opts.fixedStepMs > 0 && handlerRan) {
        virtualNow += static_cast<std::uint32_t>(opts.fixedStepMs);
    }
    if (player) {
        player->idlePassed();
    }
}

bool HostBase::loadScript(std::wstring& error) {
    if (opts.scriptFile.empty()) {
        return true;
    }
    std::string file = hostText(opts.scriptFile);
    std::FILE* stream = std::fopen(file.c_str(), "rb");
    if (stream == nullptr) {
        error = L"cannot read the script " + opts.scriptFile;
        return false;
    }
    std::string bytes;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
        bytes.append(buffer, got);
    }
    std::fclose(stream);
    std::vector<ScriptStep> steps;
    // The player is made only after the whole text has parsed, so a bad script leaves player as it
    // was.
    if (!parseScript(systemText(bytes), opts.scriptFile, steps, error)) {
        return false;
    }
    // The log goes into the capture folder when there is one, else beside the script.
    std::string log = opts.captureDir.empty() ? file + ".log" : captureFolder(opts) + "/script.log";
    player = std::make_unique<ScriptPlayer>(std::move(steps), log, opts.continueScript,
                                            opts.commandLine);
    player->setWatchdog(std::string(name()) == "headless");
    return true;
}

void HostBase::scriptRelaunched(const std::wstring& commandLine) {
    if (player) {
        player->relaunched(commandLine);
    }
}

void HostBase::scriptFinished(int exitCode) {
    if (player) {
        player->finish(exitCode);
    }
}

bool HostBase::scriptEvent(HostEvent& event) {
    return player && player->next(event, ticks(), captureFolder(opts), *this);
}

int HostBase::scriptAnswer(const std::wstring& text, const std::wstring& title,
                           const std::vector<std::wstring>& buttons, int defaultIndex) {
    if (player) {
        // An optional is needed because 0 is a valid answer, the first button.
        if (std::optional<int> answer = player->answerFor(buttons, title, text)) {
            return *answer;
        }
    }
    return defaultIndex;
}

} // namespace qn
