// platform/host/host_base.h - platform-internal
#pragma once

#include "platform/host/host.h"
#include "platform/host/script.h"
#include "platform/image/bitmap.h"

#include <memory>
#include <string>

namespace qn {

// What both hosts share: the virtual screen in memory, the clock (real or virtual), the script.
class HostBase : public Host {
public:
    explicit HostBase(const HostOptions& options);
    ~HostBase() override;

    const HostOptions& options() const override { return opts; }
    VirtualScreen screen() override;
    Bitmap& screenBitmap() override { return *screenPixels; }
    std::uint32_t ticks() override;
    void sleep(std::uint32_t ms) override;
    void idlePassed(bool handlerRan) override;

    // The script, when one runs (null otherwise).
    ScriptPlayer* script() { return player.get(); }
    bool loadScript(std::wstring& error) override;
    void scriptRelaunched(const std::wstring& commandLine) override;
    void scriptFinished(int exitCode) override;

protected:
    // The script's next event, if any is due.
    bool scriptEvent(HostEvent& event);
    // The script's answer for a message box, else defaultIndex.
    int scriptAnswer(const std::wstring& text, const std::wstring& title,
                     const std::vector<std::wstring>& buttons, int defaultIndex);

    HostOptions opts;
    std::unique_ptr<Bitmap> screenPixels;
    std::unique_ptr<ScriptPlayer> player;
    std::uint32_t virtualNow = 0;
};

// The fixed value the virtual clock starts at.
constexpr std::uint32_t VIRTUAL_CLOCK_START = 100000;

std::unique_ptr<Host> makeHeadlessHost(const HostOptions& options);
std::unique_ptr<Host> makeSdlHost(const HostOptions& options);

// Milliseconds of the monotonic clock; waits on the real clock.
std::uint32_t realTicks();
void realSleep(std::uint32_t ms);

// The resources folder of an installed executable (host form), found relative to the
// executable's own folder; empty when "resources" lies beside that folder or nothing is there.
std::wstring installedResourcesFolder();

// The capture folder of the options, in host form ("" when none).
std::string captureFolder(const HostOptions& options);

} // namespace qn
