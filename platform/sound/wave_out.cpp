/*
 * Plays sound buffers as voices in one process-wide table, either through the host's audio queue
 * or against the tick count alone. A caller opens a device, prepares a header and writes it, then
 * resets, unprepares and closes in that order, because a buffer still in the queue blocks the last
 * two steps. No thread runs here: pollWaveDevices tops up the host queues, moves the silent clocks
 * on and detects the end of playback. A finished header is marked done before its notice goes out,
 * by message or directly to the sound.
 */
#include "platform/sound/wave_out.h"

#include "platform/host/host.h"
#include "platform/system/system.h"
#include "platform/window/window.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace qn {

namespace {

// All the standard PCM formats: 11.025, 22.05 and 44.1 kHz, mono and stereo, 8 and 16 bits.
constexpr std::uint32_t ALL_STANDARD_FORMATS = 0xFFF;
constexpr std::uint32_t HIGHEST_RATE = 384000;

// While inQueue is set, header points at the caller's own buffer, which must stay at its address
// because no copy is made. After a natural end header stays set and inQueue is false, the state
// waveOutFinished looks for; a reset clears both.
struct Voice {
    WaveFormat format;
    std::uint32_t notify = 0;
    std::uintptr_t instance = 0;
    std::uint32_t hostDevice = 0; // 0: the silent device
    WaveHeader* header = nullptr; // the buffer written last (until a reset)
    bool inQueue = false;         // the buffer is still being played
    bool paused = false;
    std::uint32_t playBytes = 0; // whole blocks of the buffer
    std::uint64_t passes = 1;
    // Host device: passes handed to the host so far.
    std::uint64_t passesQueued = 0;
    // Silent device: milliseconds played, and the tick count they were last brought up to.
    std::uint64_t elapsedMs = 0;
    std::uint32_t lastTick = 0;
};

// Map entries stay in place as others come and go, so a Voice pointer holds until its own device
// is closed.
struct WaveOutState {
    std::map<WaveDeviceHandle, Voice> voices;
    WaveDeviceHandle nextHandle = 1; // handles are never reused
};

WaveOutState& waveOut() {
    static WaveOutState state;
    return state;
}

Voice* findVoice(WaveDeviceHandle device) {
    auto& voices = waveOut().voices;
    auto it = voices.find(device);
    return it == voices.end() ? nullptr : &it->second;
}

bool acceptsFormat(const WaveFormat& format) {
    if (format.formatTag != WAVE_FORMAT_PCM) {
        return false;
    }
    if (format.channels < 1 || format.channels > 2) {
        return false;
    }
    if (format.bitsPerSample != 8 && format.bitsPerSample != 16) {
        return false;
    }
    if (format.samplesPerSecond == 0 || format.samplesPerSecond > HIGHEST_RATE) {
        return false;
    }
    // For 16-bit stereo this demands 2 * 16 / 8 = 4. The checks above make the smallest accepted
    // value 1, so later divisions by blockAlignment cannot divide by zero.
    return format.blockAlignment == format.channels * format.bitsPerSample / 8;
}

// Brings the silent device's clock up to now (only while it plays).
void advanceSilent(Voice& voice) {
    const std::uint32_t now = getTickCount();
    if (voice.inQueue && !voice.paused) {
        // The unsigned 32-bit difference survives a wrap of the tick count: from 0xFFFFFFF0 to
        // 0x10 gives 32 ms.
        voice.elapsedMs += static_cast<std::uint32_t>(now - voice.lastTick);
    }
    // Moved on even when nothing was counted, so paused time is dropped rather than added later.
    voice.lastTick = now;
}

// Whether the silent device has played every pass: the passes played so far are the played
// samples over the samples of one pass.
bool silentFinished(const Voice& voice) {
    const std::uint64_t blocks = voice.playBytes / voice.format.blockAlignment;
    if (blocks == 0) {
        return true;
    }
    const std::uint64_t samplesPlayed = voice.elapsedMs * voice.format.samplesPerSecond;
    // With 22050 blocks a pass at 22050 Hz and 2 passes, 1999 ms gives 1 whole pass and playback
    // goes on; 2000 ms gives 2 and it ends. The factor 1000 sits on the divisor to avoid rounding
    // the milliseconds first.
    return samplesPlayed / (blocks * 1000) >= voice.passes;
}

// Keeps about a second (at least one pass) queued ahead on the host device; false when the
// host refuses the samples.
bool refillHost(Voice& voice) {
    Host& h = host();
    // At 22050 Hz with 2-byte blocks this is 44100 bytes. A 10000-byte sound is then queued five
    // times if nothing drains meanwhile, since 40000 is still below the mark. Short loops thus get
    // many passes at once, and an endless one never floods the queue.
    const std::size_t ahead = std::max<std::size_t>(
        voice.playBytes,
        static_cast<std::size_t>(voice.format.samplesPerSecond) * voice.format.blockAlignment);
    while (voice.passesQueued < voice.passes && h.queuedAudio(voice.hostDevice) < ahead) {
        if (!h.queueAudio(voice.hostDevice, voice.header->data, voice.playBytes)) {
            return false;
        }
        ++voice.passesQueued;
    }
    return true;
}

// Does work as well as answering: it advances the silent clock or refills the host queue, so a
// voice that is not polled runs dry or stands still.
bool voiceFinished(Voice& voice) {
    if (voice.playBytes == 0) {
        return true;
    }
    if (voice.hostDevice == 0) {
        advanceSilent(voice);
        return silentFinished(voice);
    }
    if (!refillHost(voice)) {
        // A host that refuses samples ends the voice, so its owner still gets a notice instead of
        // waiting forever.
        return true;
    }
    // An empty queue alone is not the end: every pass must have been handed over too.
    return voice.passesQueued >= voice.passes && host().queuedAudio(voice.hostDevice) == 0;
}

} // namespace

unsigned waveOutDeviceCount() {
    return 1;
}

int waveOutCapabilities(unsigned device, WaveOutCapabilities& capabilities) {
    if (device != WAVE_MAPPER && device >= waveOutDeviceCount()) {
        return WAVE_BAD_DEVICE;
    }
    capabilities = WaveOutCapabilities{};
    const wchar_t name[] = L"Emulated wave output";
    // The range of the array includes the terminating zero.
    std::copy(std::begin(name), std::end(name), capabilities.productName);
    capabilities.formats = ALL_STANDARD_FORMATS;
    capabilities.channels = 2;
    return WAVE_OK;
}

int waveOutOpen(WaveDeviceHandle& device, unsigned deviceId, const WaveFormat& format,
                std::uint32_t notify, std::uintptr_t instance) {
    // Cleared first, so a refused open leaves the caller with the "none" handle.
    device = 0;
    if (deviceId != WAVE_MAPPER && deviceId >= waveOutDeviceCount()) {
        return WAVE_BAD_DEVICE;
    }
    if (!acceptsFormat(format)) {
        return WAVE_BAD_FORMAT;
    }
    Voice voice;
    voice.format = format;
    voice.notify = notify;
    voice.instance = instance;
    // A result of 0 does not fail the open; it makes the voice a silent one.
    voice.hostDevice = host().openAudio(static_cast<int>(format.samplesPerSecond), format.channels,
                                        format.bitsPerSample);
    WaveOutState& state = waveOut();
    device = state.nextHandle++;
    state.voices.emplace(device, voice);
    return WAVE_OK;
}

int waveOutPrepareHeader(WaveDeviceHandle device, WaveHeader& header) {
    if (findVoice(device) == nullptr) {
        return WAVE_BAD_DEVICE;
    }
    header.flags |= WAVE_HEADER_PREPARED;
    return WAVE_OK;
}

// Takes one buffer at a time: a second write is refused until the first has finished or been
// reset. The header must outlive its stay in the queue, since polling writes its flags.
int waveOutWrite(WaveDeviceHandle device, WaveHeader& header) {
    Voice* voice = findVoice(device);
    if (voice == nullptr) {
        return WAVE_BAD_DEVICE;
    }
    if ((header.flags & WAVE_HEADER_PREPARED) == 0) {
        return WAVE_UNPREPARED;
    }
    if (voice->inQueue) {
        return WAVE_STILL_PLAYING;
    }
    header.flags = (header.flags & ~WAVE_HEADER_DONE) | WAVE_HEADER_IN_QUEUE;
    voice->header = &header;
    voice->inQueue = true;
    // A trailing part block is not played. The silent device never reads the samples: their
    // length is all it needs.
    const bool samples = header.data != nullptr || voice->hostDevice == 0;
    // With 4-byte blocks, 1003 bytes become 1000. A host voice without samples gets 0, which the
    // next poll reports as finished.
    voice->playBytes =
        samples ? header.bufferLength / voice->format.blockAlignment * voice->format.blockAlignment
                : 0;
    const bool looped = (header.flags & WAVE_HEADER_BEGIN_LOOP) != 0;
    // A loop count of 0 still plays once, and -1 stored as unsigned becomes 4294967295 passes.
    voice->passes = looped ? std::max<std::uint64_t>(header.loops, 1) : 1;
    voice->passesQueued = 0;
    voice->elapsedMs = 0;
    voice->lastTick = getTickCount();
    if (voice->hostDevice != 0) {
        // Fills the queue now instead of at the next poll. A refusal is not returned; the poll
        // tries again and ends the voice if refused again.
        refillHost(*voice);
    }
    return WAVE_OK;
}

int waveOutPause(WaveDeviceHandle device) {
    Voice* voice = findVoice(device);
    if (voice == nullptr) {
        return WAVE_BAD_DEVICE;
    }
    if (voice->hostDevice == 0) {
        // Must run before paused is set, or the time played since the last poll would be lost.
        advanceSilent(*voice);
    } else {
        host().pauseAudio(voice->hostDevice, true);
    }
    voice->paused = true;
    return WAVE_OK;
}

int waveOutRestart(WaveDeviceHandle device) {
    Voice* voice = findVoice(device);
    if (voice == nullptr) {
        return WAVE_BAD_DEVICE;
    }
    voice->paused = false;
    // Starts the silent clock from now, leaving out the pause.
    voice->lastTick = getTickCount();
    if (voice->hostDevice != 0) {
        host().pauseAudio(voice->hostDevice, false);
    }
    return WAVE_OK;
}

int waveOutReset(WaveDeviceHandle device) {
    Voice* voice = findVoice(device);
    if (voice == nullptr) {
        return WAVE_BAD_DEVICE;
    }
    if (voice->hostDevice != 0) {
        host().clearAudio(voice->hostDevice);
        // Lifts a pause on the host too, so that it agrees with the cleared paused flag and the
        // next buffer is heard.
        host().pauseAudio(voice->hostDevice, false);
    }
    if (voice->inQueue) {
        voice->header->flags = (voice->header->flags & ~WAVE_HEADER_IN_QUEUE) | WAVE_HEADER_DONE;
    }
    voice->header = nullptr;
    voice->inQueue = false;
    voice->paused = false;
    return WAVE_OK;
}

int waveOutUnprepareHeader(WaveDeviceHandle device, WaveHeader& header) {
    if (findVoice(device) == nullptr) {
        return WAVE_BAD_DEVICE;
    }
    if ((header.flags & WAVE_HEADER_IN_QUEUE) != 0) {
        return WAVE_STILL_PLAYING;
    }
    header.flags &= ~WAVE_HEADER_PREPARED;
    return WAVE_OK;
}

int waveOutClose(WaveDeviceHandle device) {
    Voice* voice = findVoice(device);
    if (voice == nullptr) {
        return WAVE_BAD_DEVICE;
    }
    if (voice->inQueue) {
        return WAVE_STILL_PLAYING;
    }
    if (voice->hostDevice != 0) {
        host().closeAudio(voice->hostDevice);
    }
    waveOut().voices.erase(device);
    return WAVE_OK;
}

// Compares the header's address without reading through it, so a stale pointer can be passed in.
bool waveOutFinished(WaveDeviceHandle device, const WaveHeader* header) {
    const Voice* voice = findVoice(device);
    return voice != nullptr && header != nullptr && voice->header == header && !voice->inQueue;
}

bool waveOutSilent(WaveDeviceHandle device) {
    const Voice* voice = findVoice(device);
    return voice != nullptr && voice->hostDevice == 0;
}

int waveOutOpenCount() {
    return static_cast<int>(waveOut().voices.size());
}

void pollWaveDevices() {
    struct Notice {
        std::uint32_t window;
        WaveDeviceHandle device;
        WaveHeader* header;
    };
    std::vector<Notice> notices;
    for (auto& [handle, voice] : waveOut().voices) {
        // The order matters: a paused voice is skipped before voiceFinished, so it is neither
        // refilled nor ended.
        if (!voice.inQueue || voice.paused || !voiceFinished(voice)) {
            continue;
        }
        WaveHeader* header = voice.header;
        header->flags = (header->flags & ~WAVE_HEADER_IN_QUEUE) | WAVE_HEADER_DONE;
        // Cleared before any notice goes out, because waveOutFinished and waveOutClose both
        // require it.
        voice.inQueue = false;
        notices.push_back(Notice{voice.notify, handle, header});
    }
    // Delivered after the walk: handling a notice closes its device.
    for (const Notice& notice : notices) {
        const auto headerWord =
            static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(notice.header));
        // The window may have been destroyed since the device was opened, so it is looked up again
        // here.
        if (notice.window == 0 || windowFromHandle(notice.window) == nullptr) {
            // Nobody to tell: the sound learns of its end at once.
            handleWaveOutDone(notice.device, headerWord);
        } else {
            postMessage(notice.window, MM_WOM_DONE, notice.device, headerWord);
        }
    }
}

} // namespace qn
