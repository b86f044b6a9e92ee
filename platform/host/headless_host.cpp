// The headless host: the virtual screen in memory, input from the script only, no audio device.
#include "platform/host/host_base.h"

#include "platform/resource/host_path.h"

#include <cstdio>

namespace qn {

namespace {

// Runs the program without a window: drawing stays in the bitmap that HostBase owns, the clock is
// HostBase's too, and input comes from the script player alone. Polling and message boxes are
// passed to the script helpers of the base, while calls that concern a window, a cursor or sound
// do nothing or report that no device exists.
class HeadlessHost : public HostBase {
public:
    explicit HeadlessHost(const HostOptions& options) : HostBase(options) {}

    const char* name() const override { return "headless"; }
    void present() override {}
    bool pollEvent(HostEvent& event) override { return scriptEvent(event); }

    int messageBox(const std::wstring& text, const std::wstring& title,
                   const std::vector<std::wstring>& buttons, int defaultIndex,
                   MessageIcon icon) override {
        (void)icon;
        std::fprintf(stderr, "%s: %s\n", hostText(title).c_str(), hostText(text).c_str());
        // When the script has no answer this returns defaultIndex at once, so a message box does
        // not hold up an unattended run.
        return scriptAnswer(text, title, buttons, defaultIndex);
    }
    void raise() override {}
    void textInput(bool on) override { (void)on; }
    void setCursor(int cursor) override { (void)cursor; }

    // No audio device: the game goes on silently.
    std::uint32_t openAudio(int, int, int) override { return 0; }
    bool queueAudio(std::uint32_t, const void*, std::size_t) override { return false; }
    std::size_t queuedAudio(std::uint32_t) override { return 0; }
    void clearAudio(std::uint32_t) override {}
    void pauseAudio(std::uint32_t, bool) override {}
    void closeAudio(std::uint32_t) override {}
};

} // namespace

std::unique_ptr<Host> makeHeadlessHost(const HostOptions& options) {
    return std::make_unique<HeadlessHost>(options);
}

} // namespace qn
