/*
 * Ties a WAV file to a wave-output device for as long as it plays. Loading records the format and
 * the position of the samples; playing opens a fresh device, hands it the sound's own header and
 * reads the samples if that device needs them. The end comes back through handleWaveOutDone, which
 * finds the sound from the header and lets it close its device. Every way out goes through
 * closeDevice, so device_ is nonzero only while a device is held.
 */
#include "platform/sound/wave_sound.h"

#include "platform/core/path.h"
#include "platform/resource/resource_file.h"
#include "platform/sound/wave_file.h"
#include "platform/sound/wave_out.h"
#include "platform/system/message_box.h"
#include "platform/window/window.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace qn {

bool soundSwitch = false;

namespace {

bool soundEnabled() {
    return soundDeviceReady() && soundSwitch;
}

// Fills out with the count bytes at offset; false when the file does not hold them.
bool readAt(std::FILE* file, std::size_t offset, std::uint8_t* out, std::size_t count) {
    // fseek takes a long, so a larger offset is refused before the cast could change it.
    return offset <= static_cast<std::size_t>(LONG_MAX) &&
           std::fseek(file, static_cast<long>(offset), SEEK_SET) == 0 &&
           std::fread(out, 1, count, file) == count;
}

// Gives -1 on failure, which loadWave treats as an empty file.
long fileSize(std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return -1;
    }
    const long size = std::ftell(file);
    return std::fseek(file, 0, SEEK_SET) == 0 ? size : -1;
}

} // namespace

bool soundDeviceReady() {
    static const bool ready = [] {
        WaveOutCapabilities capabilities;
        return waveOutCapabilities(WAVE_MAPPER, capabilities) == WAVE_OK &&
               capabilities.formats != 0;
    }();
    return ready;
}

WaveSound::~WaveSound() {
    closeDevice();
}

// The order is required: reset takes the header out of the queue, without which unprepare and
// close would answer WAVE_STILL_PLAYING. Calling it with no device open does nothing.
void WaveSound::closeDevice() {
    if (device_ == 0) {
        return;
    }
    waveOutReset(device_);
    waveOutUnprepareHeader(device_, header_);
    waveOutClose(device_);
    device_ = 0;
}

bool WaveSound::loadWave(const std::wstring& path) {
    // A sound loaded again must not leave its device playing the old samples.
    closeDevice();
    state_ = STOPPED;
    std::wstring resolved = path;
    normalizePath(resolved);
    std::FILE* file = openResource(resolved, "rb");
    // Returns before the fields below are cleared, so a failed load keeps the earlier format and
    // samples, though playback has stopped.
    if (file == nullptr) {
        messageBox(L"Unable to open wave file: \"" + resolved + L"\".", L"File I/O Error", MB_OK);
        return false;
    }
    format_ = WaveFormat{};
    data_.reset();
    samplesRead_ = false;
    dataOffset_ = 0;
    dataSize_ = 0;
    path_ = resolved;
    const long size = fileSize(file);
    const WaveLayout layout = readWaveLayout(
        size > 0 ? static_cast<std::size_t>(size) : 0,
        [file](std::size_t offset, std::uint8_t* out, std::size_t count) -> std::size_t {
            // All or nothing: a short read counts as no bytes, and the layout reader rejects that.
            return readAt(file, offset, out, count) ? count : 0;
        });
    format_ = layout.format;
    // The header's length field has 32 bits, so a larger sample area is treated as having no
    // samples. The load still succeeds; a file without a usable format is turned down later by
    // waveOutOpen.
    if (layout.dataSize > 0 && layout.dataSize <= UINT32_MAX) {
        dataOffset_ = layout.dataOffset;
        dataSize_ = static_cast<std::uint32_t>(layout.dataSize);
    }
    closeResource(file);
    return true;
}

const std::uint8_t* WaveSound::data() const {
    return readSamples();
}

std::uint8_t* WaveSound::readSamples() const {
    if (samplesRead_ || dataSize_ == 0) {
        return data_.get();
    }
    // Set before the attempt, so a failed read is not repeated until the next loadWave.
    samplesRead_ = true;
    std::FILE* file = openResource(path_, "rb");
    if (file == nullptr) {
        return nullptr;
    }
    auto samples = std::make_unique<std::uint8_t[]>(dataSize_);
    // The buffer is kept only when completely filled; data_ never holds part of a sound.
    if (readAt(file, dataOffset_, samples.get(), dataSize_)) {
        data_ = std::move(samples);
    }
    closeResource(file);
    return data_.get();
}

void WaveSound::playOnce(Window* notify) {
    playLooped(notify, 1);
}

// Returns without a word when sound is off or no device takes the format; state_ tells the caller
// whether it started.
void WaveSound::playLooped(Window* notify, int loops) {
    if (!soundEnabled()) {
        return;
    }
    // A playing or paused sound still holds its device: it is let go before the new playback.
    closeDevice();
    state_ = STOPPED;
    const std::uint32_t window = notify != nullptr ? notify->handle() : 0;
    const auto self = reinterpret_cast<std::uintptr_t>(this);
    WaveDeviceHandle device = 0;
    const unsigned count = waveOutDeviceCount();
    for (unsigned id = 0; id < count && device == 0; ++id) {
        if (waveOutOpen(device, id, format_, window, self) != WAVE_OK) {
            device = 0;
        }
    }
    if (device == 0) {
        return;
    }
    device_ = device;
    header_ = WaveHeader{};
    // The silent device plays the length alone; the samples are read only for a real one.
    const bool silent = waveOutSilent(device);
    header_.data = silent ? nullptr : readSamples();
    // When a real device's samples cannot be read the length is 0, so the buffer ends at the next
    // poll and the notice still arrives.
    header_.bufferLength = silent || header_.data != nullptr ? dataSize_ : 0;
    header_.user = self;
    if (loops != 1) {
        header_.flags = WAVE_HEADER_BEGIN_LOOP | WAVE_HEADER_END_LOOP;
        header_.loops = static_cast<std::uint32_t>(loops);
    }
    waveOutPrepareHeader(device_, header_);
    // header_ is a member and the class cannot be copied, so the address given to the device stays
    // valid until closeDevice.
    if (waveOutWrite(device_, header_) != WAVE_OK) {
        closeDevice();
        return;
    }
    state_ = PLAYING;
}

void WaveSound::stop() {
    if (!soundEnabled() || state_ != PLAYING) {
        return;
    }
    state_ = STOPPED;
    closeDevice();
}

void WaveSound::pause() {
    if (!soundEnabled() || state_ != PLAYING) {
        return;
    }
    waveOutPause(device_);
    state_ = PAUSED;
}

void WaveSound::resume() {
    if (!soundEnabled() || state_ != PAUSED) {
        return;
    }
    waveOutRestart(device_);
    state_ = PLAYING;
}

// Leaves soundEnabled out, so a sound that ends after the switch was turned off still releases its
// device.
void WaveSound::onPlaybackDone() {
    if (state_ == STOPPED) {
        return;
    }
    state_ = STOPPED;
    closeDevice();
}

void handleWaveOutDone(std::uintptr_t device, std::intptr_t header) {
    const auto* buffer = reinterpret_cast<const WaveHeader*>(static_cast<std::uintptr_t>(header));
    // Only a notice from the device that is still playing this buffer names a live sound.
    if (!waveOutFinished(device, buffer)) {
        return;
    }
    reinterpret_cast<WaveSound*>(buffer->user)->onPlaybackDone();
}

} // namespace qn
