// platform/sound/wave_sound.h - public: any layer
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace qn {

class Window;

// Sound on or off for the whole process (read from the settings at start-up and changed by the
// settings page). With the switch off, play, stop, pause and resume do nothing.
extern bool soundSwitch;

// True when the wave-output service can report its capabilities with a non-empty set of
// supported formats. Determined once, on the first call.
bool soundDeviceReady();

// The buffer handed to the wave-output device.
struct WaveHeader {
    std::uint8_t* data = nullptr;
    std::uint32_t bufferLength = 0;
    std::uint32_t bytesRecorded = 0;
    std::uintptr_t user = 0; // the WaveSound that owns the buffer
    std::uint32_t flags = 0;
    std::uint32_t loops = 0;
    WaveHeader* next = nullptr;
    std::uintptr_t reserved = 0;
};

constexpr std::uint32_t WAVE_HEADER_BEGIN_LOOP = 4;
constexpr std::uint32_t WAVE_HEADER_END_LOOP = 8;

// The PCM format of a sound, as read from its file.
struct WaveFormat {
    std::uint16_t formatTag = 0;
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSecond = 0;
    std::uint32_t averageBytesPerSecond = 0;
    std::uint16_t blockAlignment = 0;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
};

// Handle of an open wave-output device; 0 is none.
using WaveDeviceHandle = std::uintptr_t;

// One sound, played once or looping from one buffer. Loading reads the file's format and the
// length of its samples; the samples themselves are read from the file into that buffer when a
// device that plays them first needs them (the silent device needs only their length), so
// sounds a page never plays, and every sound of a headless run, take no memory.
class WaveSound {
public:
    static constexpr int STOPPED = 0;
    static constexpr int PAUSED = 1;
    static constexpr int PLAYING = 2;

    WaveSound() = default;
    // Frees the data; a sound still on a device is taken off it first.
    virtual ~WaveSound();
    WaveSound(const WaveSound&) = delete;
    WaveSound& operator=(const WaveSound&) = delete;

    // Reads the format and the place of the samples of a WAV file (canonical header, or its
    // chunks walked) through openResource. Shows "File I/O Error" and returns false when it
    // cannot be opened.
    bool loadWave(const std::wstring& path);

    void playOnce(Window* notify);
    // A loop count of 1 plays once; any other value loops (-1: until stopped).
    void playLooped(Window* notify, int loops);
    void stop();
    void pause();
    void resume();

    int state() const { return state_; }
    const WaveFormat& format() const { return format_; }
    std::uint32_t dataSize() const { return dataSize_; }
    // The samples, read from the file on the first call; nullptr when there are none or the
    // file no longer holds them.
    const std::uint8_t* data() const;

    // End of playback, from the window that received WAVE_OUT_DONE (on the window thread).
    void onPlaybackDone();

private:
    void closeDevice();
    std::uint8_t* readSamples() const;

    WaveHeader header_{};
    WaveFormat format_{};
    WaveDeviceHandle device_ = 0;
    std::wstring path_;          // the file the samples are read from
    std::size_t dataOffset_ = 0; // where they begin in it
    std::uint32_t dataSize_ = 0;
    // Read on first use; samplesRead_ says a read was tried, so a vanished file is tried once.
    mutable std::unique_ptr<std::uint8_t[]> data_;
    mutable bool samplesRead_ = false;
    int state_ = STOPPED;
};

// The end of a sound's playback reaches the window it notifies as MM_WOM_DONE (0x3BD, see
// platform/window/window.h) with the device as the first and the buffer header as the second
// parameter. The window procedure calls this with them; a notice from a device that has since
// been closed (the sound was stopped or destroyed) is ignored.
void handleWaveOutDone(std::uintptr_t device, std::intptr_t header);

// Delivers the end-of-playback notices of devices that have finished since the last call by
// posting MM_WOM_DONE to their windows, and advances the silent device on the tick count.
// The message loop calls this once per pass.
void pollWaveDevices();

} // namespace qn
