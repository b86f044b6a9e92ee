// platform/sound/wave_out.h - platform-internal
#pragma once

#include "platform/sound/wave_sound.h"

#include <cstdint>

namespace qn {

// The emulated wave-output service. Each open device is one voice; voices play at the same
// time. With an audio device the host plays the samples; otherwise (headless, no sound
// server) a silent device stands in that accepts the same formats and reports the end of
// playback after the sound's duration on the platform's tick count.

constexpr unsigned WAVE_MAPPER = 0xFFFFFFFFu;

// Results of the calls.
constexpr int WAVE_OK = 0;
constexpr int WAVE_BAD_DEVICE = 2; // no such device, or a handle that is not open
constexpr int WAVE_BAD_PARAMETER = 11;
constexpr int WAVE_BAD_FORMAT = 32; // the format is not one the device plays
constexpr int WAVE_STILL_PLAYING = 33;
constexpr int WAVE_UNPREPARED = 34;

// Header flags set by the device.
constexpr std::uint32_t WAVE_HEADER_DONE = 1;
constexpr std::uint32_t WAVE_HEADER_PREPARED = 2;
constexpr std::uint32_t WAVE_HEADER_IN_QUEUE = 16;

constexpr std::uint16_t WAVE_FORMAT_PCM = 1;

struct WaveOutCapabilities {
    std::uint16_t manufacturer = 0;
    std::uint16_t product = 0;
    std::uint32_t driverVersion = 0;
    wchar_t productName[32] = {};
    std::uint32_t formats = 0; // bit set of the standard PCM formats supported
    std::uint16_t channels = 0;
    std::uint32_t support = 0;
};

unsigned waveOutDeviceCount();
int waveOutCapabilities(unsigned device, WaveOutCapabilities& capabilities);
// Opens device for format; the end of playback of each written header is posted to notify
// (MM_WOM_DONE, device, header). instance is kept for the caller.
int waveOutOpen(WaveDeviceHandle& device, unsigned deviceId, const WaveFormat& format,
                std::uint32_t notify, std::uintptr_t instance);
int waveOutPrepareHeader(WaveDeviceHandle device, WaveHeader& header);
int waveOutWrite(WaveDeviceHandle device, WaveHeader& header);
int waveOutPause(WaveDeviceHandle device);
int waveOutRestart(WaveDeviceHandle device);
// Stops playback and marks the header done (no notice is sent for it).
int waveOutReset(WaveDeviceHandle device);
int waveOutUnprepareHeader(WaveDeviceHandle device, WaveHeader& header);
int waveOutClose(WaveDeviceHandle device);

// True when device is open and has played header, the buffer written to it last, to its end.
bool waveOutFinished(WaveDeviceHandle device, const WaveHeader* header);
// True when the device is the silent stand-in.
bool waveOutSilent(WaveDeviceHandle device);

// The number of devices open now.
int waveOutOpenCount();

} // namespace qn
