/*
 * Checks WaveSound from reading a WAV file to the end of playback, on a headless host whose clock
 * the tests move by hand. Small builders put together WAV files byte by byte, canonical or
 * deliberately odd, and the fixture writes them to a scratch folder and loads them. Playback then
 * follows one path: time passes, the wave devices are polled, a finished device posts a notice to
 * the window's queue, and dispatching it stops the sound. Tests that care about the moments in
 * between take these steps one at a time. The sound switch and the open archives are shared state,
 * which the fixture restores or closes after each test.
 */
#include "platform/sound/wave_sound.h"

#include "platform/host/host.h"
#include "platform/resource/resource_file.h"
#include "platform/sound/wave_out.h"
#include "platform/window/window.h"

#include "tests/platform/resource_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qn {
namespace {

using test::ScratchFolder;
using test::writeFile;
using test::writeZip;

// The defaults describe 8-bit mono at 1000 samples per second, so one data byte lasts one
// millisecond. Tests fill the fields by position: {1, 2, 22050, 4, 16} is tag, channels, rate,
// alignment and bits.
struct WavFields {
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 1000;
    std::uint16_t align = 1;
    std::uint16_t bits = 8;
};

// Writes the low byte first, as WAV files require, whatever the byte order of the machine: 0x1234
// becomes 34 12.
void putU16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void putU32(std::string& out, std::uint32_t v) {
    putU16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    putU16(out, static_cast<std::uint16_t>(v >> 16));
}

// A WAV file with the canonical 44-byte header followed by the data bytes.
std::string wavFile(const WavFields& f, const std::string& data) {
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte prefix, so the 44-byte header contributes 36.
    putU32(out, static_cast<std::uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    // The format record is 16 bytes long and fills offsets 20 to 35. The "data" id then falls at
    // offset 36, its size at 40 and the samples at 44.
    putU32(out, 16);
    putU16(out, f.tag);
    putU16(out, f.channels);
    putU32(out, f.rate);
    putU32(out, f.rate * f.align);
    putU16(out, f.align);
    putU16(out, f.bits);
    out += "data";
    putU32(out, static_cast<std::uint32_t>(data.size()));
    return out + data;
}

// Since 37 is odd, the pattern runs through 256 different bytes before it repeats, so data read
// from a shifted offset does not compare equal. For example, index 7 gives 259 % 256 = 3.
std::string samples(size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        out += static_cast<char>(i * 37 % 256);
    }
    return out;
}

// Sounds play on the silent device of a headless host whose clock only moves when told to.
class WaveSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears what an earlier test may have left before the new host starts.
        resetWindowSystem();
        HostOptions options;
        options.headless = true;
        options.fixedStepMs = 10;
        startHost(options);
        window = std::make_unique<Window>(L"sound test", 0, false);
        window->setSkipInstanceTest(true);
        ASSERT_TRUE(window->create(0, 0, 100, 100));
        // The switch is a global, so its value is saved here and put back in TearDown. It is
        // turned on because playing does nothing while it is off.
        savedSwitch = soundSwitch;
        soundSwitch = true;
    }
    void TearDown() override {
        soundSwitch = savedSwitch;
        // The window goes before the window system it was created in. Archives are closed last,
        // while the scratch folder they lie in still exists.
        window.reset();
        resetWindowSystem();
        closeArchives();
    }

    std::wstring writeWav(const std::string& name, const std::string& bytes) {
        writeFile(scratch.host(name), bytes);
        return scratch.system(name);
    }

    // A sound of the given length in milliseconds (8-bit mono at 1000 samples per second).
    void loadMs(WaveSound& sound, size_t ms) {
        // Each call overwrites the same file, so a sound loaded earlier can no longer get its own
        // samples from it. Playing is not affected, because the silent device needs only the
        // length.
        ASSERT_TRUE(sound.loadWave(writeWav("ms.wav", wavFile({}, samples(ms)))));
    }

    // Lets ms pass, then hands every waiting message to its window.
    void runFor(std::uint32_t ms) {
        // The order matters: the clock moves first, the poll turns finished playbacks into
        // messages, and the loop then delivers them. Without the poll, the queue would hold no
        // notice of the end.
        host().sleep(ms);
        pollWaveDevices();
        Message message;
        while (peekMessage(message, true)) {
            dispatchMessage(message);
        }
    }

    ScratchFolder scratch;
    std::unique_ptr<Window> window;
    bool savedSwitch = false;
};

TEST_F(WaveSoundTest, FormatIsReadAtFixedOffsetsAndTheRestIsData) {
    WaveSound sound;
    // 1001 bytes is no multiple of the 4-byte block, which shows that loading keeps a trailing
    // partial block.
    const std::string data = samples(1001);
    ASSERT_TRUE(sound.loadWave(writeWav("a.wav", wavFile({1, 2, 22050, 4, 16}, data))));
    EXPECT_EQ(sound.format().formatTag, 1);
    EXPECT_EQ(sound.format().channels, 2);
    EXPECT_EQ(sound.format().samplesPerSecond, 22050u);
    EXPECT_EQ(sound.format().averageBytesPerSecond, 22050u * 4);
    EXPECT_EQ(sound.format().blockAlignment, 4);
    EXPECT_EQ(sound.format().bitsPerSample, 16);
    EXPECT_EQ(sound.format().extraSize, 0);
    ASSERT_EQ(sound.dataSize(), data.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sound.data()), sound.dataSize()), data);
    EXPECT_EQ(sound.state(), WaveSound::STOPPED);
}

// The claimed size is passed separately so that a test can write a false one. The padding byte is
// not counted in it: "xyz" claims 3 bytes but takes up 12, with 8 for the id and size, 3 for the
// body and 1 for the padding.
std::string chunk(const std::string& id, const std::string& body, std::uint32_t claimed) {
    std::string out = id;
    putU32(out, claimed);
    out += body;
    if (body.size() % 2 == 1) {
        out += '\0'; // chunks are padded to an even size
    }
    return out;
}

std::string chunk(const std::string& id, const std::string& body) {
    return chunk(id, body, static_cast<std::uint32_t>(body.size()));
}

// The 16-byte format record of f.
std::string formatRecord(const WavFields& f) {
    // Offset 20 lies past the 12 bytes of RIFF prefix and the 8-byte header of the format chunk.
    return wavFile(f, "").substr(20, 16);
}

std::string riff(const std::string& chunks) {
    std::string out = "RIFF";
    // The size covers the "WAVE" tag as well as the chunks, hence the 4.
    putU32(out, static_cast<std::uint32_t>(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

TEST_F(WaveSoundTest, ChunksAreWalkedToTheFormatAndTheSamplesWhenTheHeaderIsNotCanonical) {
    // The format differs from the WavFields defaults, so a record that was not found cannot pass
    // for one that was.
    const WavFields stereo{1, 2, 8000, 2, 8};
    struct Case {
        const char* what;
        std::string file;
        std::string samples;
    };
    // Each file moves the format or the samples away from the fixed offsets, or puts something
    // after them. In the last one the data chunk claims 4000 bytes while 2 are present, and just
    // those 2 count.
    const Case cases[] = {
        {"a LIST chunk before the samples",
         riff(chunk("fmt ", formatRecord(stereo)) + chunk("LIST", "INFOISFTtool") +
              chunk("data", "abcd")),
         "abcd"},
        {"an odd-sized chunk padded before fmt",
         riff(chunk("junk", "xyz") + chunk("fmt ", formatRecord(stereo)) + chunk("data", "pq")),
         "pq"},
        {"a format record with extra bytes and a chunk after the samples",
         riff(chunk("fmt ", formatRecord(stereo) + std::string(2, '\0')) + chunk("data", "s1s2") +
              chunk("LIST", "tail")),
         "s1s2"},
        {"an empty data chunk closing the file",
         riff(chunk("LIST", "ab") + chunk("fmt ", formatRecord(stereo)) + chunk("data", "")), ""},
        {"a data chunk claiming more than the file holds",
         riff(chunk("fmt ", formatRecord(stereo)) + chunk("LIST", "ab") +
              chunk("data", "12", 4000)),
         "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaveSound sound;
        ASSERT_TRUE(sound.loadWave(writeWav("chunks.wav", c.file)));
        EXPECT_EQ(sound.format().channels, 2);
        EXPECT_EQ(sound.format().samplesPerSecond, 8000u);
        EXPECT_EQ(sound.format().blockAlignment, 2);
        ASSERT_EQ(sound.dataSize(), c.samples.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(sound.data()), sound.dataSize()),
                  c.samples);
    }
}

TEST_F(WaveSoundTest, FileWithoutItsChunksIsReadAtTheFixedOffsets) {
    // No "data" chunk to walk to: the fixed offsets apply, as for the canonical header.
    std::string file = wavFile({1, 1, 11025, 1, 8}, "");
    // Renaming the id at offset 36 leaves no "data" chunk to find. The size field after it still
    // says 0, yet the four bytes from offset 44 on are taken as samples: at fixed offsets the data
    // runs to the end of the file.
    file.replace(36, 4, "datx");
    file += "rest";
    WaveSound sound;
    ASSERT_TRUE(sound.loadWave(writeWav("fixed.wav", file)));
    EXPECT_EQ(sound.format().samplesPerSecond, 11025u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sound.data()), sound.dataSize()), "rest");
    WaveSound tiny;
    // 43 bytes is one short of the header. Loading still succeeds, but the format stays zero and
    // there are no samples.
    ASSERT_TRUE(tiny.loadWave(writeWav("tiny.wav", file.substr(0, 43))));
    EXPECT_EQ(tiny.dataSize(), 0u);
    EXPECT_EQ(tiny.format().samplesPerSecond, 0u);
}

TEST_F(WaveSoundTest, MissingFileIsReportedAndLeavesTheSoundEmpty) {
    WaveSound sound;
    // The folder "none" does not exist, and the message is expected to show the path with this
    // detour resolved.
    const std::wstring path = scratch.system("none\\..\\missing.wav");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(sound.loadWave(path));
    // The capture ends before the checks, so that their own failure output is not swallowed.
    const std::string shown = ::testing::internal::GetCapturedStderr();
    const std::wstring resolved = scratch.system("missing.wav");
    EXPECT_NE(shown.find("File I/O Error: Unable to open wave file: \"" +
                         std::string(resolved.begin(), resolved.end()) + "\"."),
              std::string::npos)
        << shown;
    EXPECT_EQ(sound.dataSize(), 0u);
    // Playing after a failed load does nothing and opens no device.
    sound.playOnce(window.get());
    EXPECT_EQ(sound.state(), WaveSound::STOPPED);
    EXPECT_EQ(waveOutOpenCount(), 0);
}

TEST_F(WaveSoundTest, FormatsNoDeviceAcceptsPlayNothing) {
    struct Case {
        const char* what;
        std::string file;
    };
    // Loading accepts each of these files; playing is what refuses them. The lengths fit the block
    // sizes where there is one, such as 99 bytes for 3-byte blocks, so a partial block cannot be
    // the reason for the refusal.
    const std::vector<Case> cases = {
        {"shorter than a header", wavFile({}, "").substr(0, 30)},
        {"no channels", wavFile({1, 0, 1000, 1, 8}, samples(100))},
        {"no samples per second", wavFile({1, 1, 0, 1, 8}, samples(100))},
        {"no block alignment", wavFile({1, 1, 1000, 0, 8}, samples(100))},
        {"24 bits per sample", wavFile({1, 1, 1000, 3, 24}, samples(99))},
        {"not PCM", wavFile({3, 1, 1000, 4, 32}, samples(100))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WaveSound sound;
        EXPECT_TRUE(sound.loadWave(writeWav("bad.wav", c.file)));
        sound.playOnce(window.get());
        EXPECT_EQ(sound.state(), WaveSound::STOPPED);
        // The looped call has to refuse as well; a count of -1 would otherwise play without end.
        sound.playLooped(window.get(), -1);
        EXPECT_EQ(sound.state(), WaveSound::STOPPED);
        EXPECT_EQ(waveOutOpenCount(), 0);
    }
}

TEST_F(WaveSoundTest, DeviceAcceptsThePcmFormatsItCanPlay) {
    struct Case {
        WaveFormat format;
        bool accepted;
    };
    // The fields are tag, channels, rate, average bytes per second, alignment, bits and extra
    // size. The alignment must equal channels * bits / 8: 16-bit stereo needs 4, so the row with 2
    // is refused. Three channels are refused although their alignment of 6 is consistent.
    const std::vector<Case> cases = {
        {{1, 1, 11025, 11025, 1, 8, 0}, true},   {{1, 2, 44100, 176400, 4, 16, 0}, true},
        {{1, 2, 22050, 0, 4, 16, 0}, true}, // the average rate is not looked at
        {{1, 2, 22050, 88200, 2, 16, 0}, false}, {{1, 3, 22050, 0, 6, 16, 0}, false},
        {{1, 1, 22050, 0, 1, 12, 0}, false},     {{2, 1, 22050, 0, 1, 8, 0}, false},
    };
    for (const Case& c : cases) {
        WaveDeviceHandle device = 0;
        EXPECT_EQ(waveOutOpen(device, 0, c.format, 0, 0) == WAVE_OK, c.accepted)
            << c.format.channels << " channels, " << c.format.bitsPerSample << " bits";
        // The handle starts at zero and is closed only if opening has set it, so no row leaves a
        // device open.
        if (device != 0) {
            EXPECT_EQ(waveOutClose(device), WAVE_OK);
        }
    }
    WaveDeviceHandle device = 0;
    // Device numbers start at 0, so the count itself is the first number that is out of range.
    EXPECT_EQ(waveOutOpen(device, waveOutDeviceCount(), cases[0].format, 0, 0), WAVE_BAD_DEVICE);
    WaveOutCapabilities capabilities;
    ASSERT_EQ(waveOutCapabilities(WAVE_MAPPER, capabilities), WAVE_OK);
    EXPECT_NE(capabilities.formats, 0u);
    EXPECT_TRUE(soundDeviceReady());
}

TEST_F(WaveSoundTest, PlaybackEndsAfterItsDurationThroughTheWindowsQueue) {
    WaveSound sound;
    loadMs(sound, 250);
    sound.playOnce(window.get());
    EXPECT_EQ(sound.state(), WaveSound::PLAYING);
    EXPECT_EQ(waveOutOpenCount(), 1);
    // One millisecond short of the end. Together with the single millisecond below, this pins the
    // duration to exactly 250.
    runFor(249);
    EXPECT_EQ(sound.state(), WaveSound::PLAYING);
    // The steps of runFor are taken by hand here, so that the state can be checked between the
    // poll and the dispatch.
    host().sleep(1);
    pollWaveDevices();
    // The end is a message for the notified window: nothing changes until it is handled.
    EXPECT_EQ(sound.state(), WaveSound::PLAYING);
    Message message;
    ASSERT_TRUE(peekMessage(message, true));
    EXPECT_EQ(message.window, window->handle());
    EXPECT_EQ(message.message, MM_WOM_DONE);
    // The message carries the address of the playback's header, and the header's user field holds
    // the address of the sound. Both are looked at before the dispatch, which ends the playback
    // and closes the device.
    const auto* header = reinterpret_cast<const WaveHeader*>(message.lParam);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->user, reinterpret_cast<std::uintptr_t>(&sound));
    EXPECT_EQ(header->flags & WAVE_HEADER_DONE, WAVE_HEADER_DONE);
    dispatchMessage(message);
    EXPECT_EQ(sound.state(), WaveSound::STOPPED);
    EXPECT_EQ(waveOutOpenCount(), 0);
    EXPECT_FALSE(peekMessage(message, true)) << "one notice per playback";
}

TEST_F(WaveSoundTest, OnlyWholeBlocksArePlayed) {
    WaveSound sound;
    // 16-bit stereo at 1000 samples per second: 403 bytes are 100 blocks and 3 bytes.
    ASSERT_TRUE(sound.loadWave(writeWav("odd.wav", wavFile({1, 2, 1000, 4, 16}, samples(403)))));
    sound.playOnce(window.get());
    // 100 blocks at 1000 per second last 100 ms. The 3 bytes left over add no time, so the sound
    // still plays at 99 ms and has ended at 100.
    runFor(99);
    EXPECT_EQ(sound.state(), WaveSound::PLAYING);
    runFor(1);
    EXPECT_EQ(sound.state(), WaveSound::STOPPED);
}

TEST_F(WaveSoundTest, LoopCountsGiveTheirNumberOfPasses) {
    struct Case {
        int loops;
        std::uint32_t endsAfterMs; // 0: still playing after a long time
    };
    // A count of 3 means three passes in all, not three repeats after the first: 3 * 100 ms = 300
    // ms. A count of -1 loops until stopped.
    const std::vector<Case> cases = {{1, 100}, {3, 300}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        WaveSound sound;
        loadMs(sound, 100);
        sound.playLooped(window.get(), c.loops);
        if (c.endsAfterMs == 0) {
            // 100 seconds are 1000 passes of this sound, covered in a single jump of the clock.
            runFor(100 * 1000);
            EXPECT_EQ(sound.state(), WaveSound::PLAYING);
            // The endless loop has to be stopped by hand before the checks shared by the three
            // cases.
            sound.stop();
        } else {
            runFor(c.endsAfterMs - 1);
            EXPECT_EQ(sound.state(), WaveSound::PLAYING);
            runFor(1);
        }
        EXPECT_EQ(sound.state(), WaveSound::STOPPED);
        EXPECT_EQ(waveOutOpenCount(), 0);
    }
}

TEST_F(WaveSoundTest, PauseAndResumeChangeOnlyTheirOwnStates) {
    WaveSound sound;
    loadMs(sound, 250);
    sound.pause();
    EXPECT_EQ(sound.state(), WaveSound::STOPPED) << "pausing a stopped sound";
    sound.resume();
    EXPECT_EQ(sound.state(), WaveSound::STOPPED);
    sound.playOnce(window.get());
    sound.resume();
    EXPECT_EQ(sound.state(), WaveSound::PLAYING) << "resuming a playing sound";
    // This uses up 100 of the 250 ms. The pause must keep the other 150, which the last two steps
    // below measure as 149 + 1.
    runFor(100);
    sound.pause();
    EXPECT_EQ(sound.state(), WaveSound::PAUSED);
    sound.pause();
    EXPECT_EQ(sound.state(), WaveSound::PAUSED);
    runFor(10000);
    EXPECT_EQ(sound.state(), WaveSound::PAUSED) << "paused time does not count";
    sound.resume();
    EXPECT_EQ(sound.state(), WaveSound::PLAYING);
    runFor(149);
    EXPECT_EQ(sound.state(), WaveSound::PLAYING);
    runFor(1);
    EXPECT_EQ(sound.state(), WaveSound::STOPPED);
}

TEST_F(WaveSoundTest, SoundPlaysAgainRightAfterItsEnd) {
    WaveSound sound;
    loadMs(sound, 50);
    sound.playOnce(window.get());
    runFor(50);
    ASSERT_EQ(sound.state(), WaveSound::STOPPED);
    sound.playOnce(window.get());
    EXPECT_EQ(sound.state(), WaveSound::PLAYING);
    runFor(49);
    EXPECT_EQ(sound.state(), WaveSound::PLAYING) << "the new playback starts from the beginning";
    runFor(1);
    EXPECT_EQ(sound.state(), WaveSound::STOPPED);
}

TEST_F(WaveSoundTest, NoticeOfAnEarlierPlaybackIsIgnored) {
    WaveSound sound;
    loadMs(sound, 50);
    sound.playOnce(window.get());
    // Time passes and the device is polled, but nothing is dispatched, so the first playback has
    // ended while the sound still counts as playing.
    host().sleep(50);
    pollWaveDevices();            // the notice waits in the queue
    sound.playOnce(window.get()); // playing: stopped and started again
    ASSERT_EQ(sound.state(), WaveSound::PLAYING);
    Message message;
    ASSERT_TRUE(peekMessage(message, true));
    // This notice belongs to the first playback. Matching it by the sound alone would stop the
    // second one at once.
    dispatchMessage(message);
    EXPECT_EQ(sound.state(), WaveSound::PLAYING);
    // The clock has not moved since the restart, so the second playback takes its full 50 ms.
    runFor(50);
    EXPECT_EQ(sound.state(), WaveSound::STOPPED);
}

TEST_F(WaveSoundTest, TheSwitchGatesEveryCallButTheEnd) {
    WaveSound sound;
    loadMs(sound, 100);
    // With the switch off, a play call leaves the sound stopped and opens no device.
    soundSwitch = false;
    sound.playOnce(window.get());
    EXPECT_EQ(sound.state(), WaveSound::STOPPED);
    EXPECT_EQ(waveOutOpenCount(), 0);

    soundSwitch = true;
    sound.playOnce(window.get());
    soundSwitch = false;
    // Stop and pause are ignored while the switch is off, so turning it off does not silence a
    // sound already playing. The notice of the end is still handled; otherwise the device would
    // stay open.
    sound.stop();
    EXPECT_EQ(sound.state(), WaveSound::PLAYING) << "keeps playing with the switch off";
    sound.pause();
    EXPECT_EQ(sound.state(), WaveSound::PLAYING);
    runFor(100);
    EXPECT_EQ(sound.state(), WaveSound::STOPPED) << "until it ends by itself";
    EXPECT_EQ(waveOutOpenCount(), 0);
}

TEST_F(WaveSoundTest, StopEndsPlaybackAndFreesTheDevice) {
    WaveSound sound;
    loadMs(sound, 100);
    sound.playLooped(window.get(), -1);
    sound.pause();
    // Stopping has no effect on a paused sound, which is why it is resumed before the second call.
    sound.stop();
    EXPECT_EQ(sound.state(), WaveSound::PAUSED) << "only a playing sound stops";
    sound.resume();
    sound.stop();
    EXPECT_EQ(sound.state(), WaveSound::STOPPED);
    EXPECT_EQ(waveOutOpenCount(), 0);
    // Gives a late notice of the stopped playback the chance to arrive; it must change nothing.
    runFor(1000);
    EXPECT_EQ(sound.state(), WaveSound::STOPPED);
}

TEST_F(WaveSoundTest, PlayingAPausedSoundReusesNoOldDevice) {
    WaveSound sound;
    loadMs(sound, 100);
    sound.playOnce(window.get());
    sound.pause();
    // Playing from the paused state starts over on a new device. The count of 1 shows that the
    // paused one was closed, and the sound then runs its full 100 ms.
    sound.playOnce(window.get());
    EXPECT_EQ(sound.state(), WaveSound::PLAYING);
    EXPECT_EQ(waveOutOpenCount(), 1);
    runFor(100);
    EXPECT_EQ(sound.state(), WaveSound::STOPPED);
    EXPECT_EQ(waveOutOpenCount(), 0);
}

TEST_F(WaveSoundTest, VoicesPlayAtTheSameTime) {
    WaveSound shortSound;
    WaveSound longSound;
    loadMs(shortSound, 50);
    // This replaces the file of the short sound, whose length was already taken when it was
    // loaded.
    loadMs(longSound, 120);
    shortSound.playOnce(window.get());
    longSound.playOnce(window.get());
    EXPECT_EQ(waveOutOpenCount(), 2);
    runFor(50);
    EXPECT_EQ(shortSound.state(), WaveSound::STOPPED);
    EXPECT_EQ(longSound.state(), WaveSound::PLAYING);
    // 50 + 70 = 120 ms, so the long sound ends on its own schedule, undisturbed by the end of the
    // short one.
    runFor(70);
    EXPECT_EQ(longSound.state(), WaveSound::STOPPED);
}

TEST_F(WaveSoundTest, DestroyedSoundLeavesTheDeviceAndItsNoticeIsIgnored) {
    auto sound = std::make_unique<WaveSound>();
    loadMs(*sound, 50);
    sound->playOnce(window.get());
    host().sleep(50);
    pollWaveDevices();
    // The notice is already queued when the sound goes. Destruction has to close the device, and
    // the handler must recognise that the sound the notice refers to no longer exists.
    sound.reset();
    EXPECT_EQ(waveOutOpenCount(), 0);
    Message message;
    ASSERT_TRUE(peekMessage(message, true));
    dispatchMessage(message); // must not reach the destroyed sound
}

TEST_F(WaveSoundTest, WithoutAWindowTheEndIsStillNoted) {
    WaveSound sound;
    loadMs(sound, 30);
    // Without a window there is nobody to address the notice to, yet the state must still change
    // and the device must still close.
    sound.playOnce(nullptr);
    runFor(30);
    EXPECT_EQ(sound.state(), WaveSound::STOPPED);
    EXPECT_EQ(waveOutOpenCount(), 0);
}

TEST_F(WaveSoundTest, SoundsLoadFromArchivesAndTheirCopiesGo) {
    writeZip(scratch.host("res/sounds/sounds.zip"), {{"splash.wav", wavFile({}, samples(20))}});
    // Extraction is pointed into the scratch folder, so that the temporary copies can be looked
    // for there.
    setExtractionFolder(scratch.system("tmp"));
    ASSERT_TRUE(addArchive(L"sounds.zip", scratch.system("res\\sounds")));
    WaveSound sound;
    // The archive holds "splash.wav"; the different letter case must still find it.
    ASSERT_TRUE(sound.loadWave(scratch.system("res\\sounds\\Splash.WAV")));
    EXPECT_EQ(sound.dataSize(), 20u);
    // The copy extracted for loading is deleted again once the file has been read.
    EXPECT_TRUE(test::folderNames(scratch.host("tmp")).empty());
}

TEST_F(WaveSoundTest, SamplesAreReadFromTheirArchiveWhenFirstAskedFor) {
    const std::string tone = samples(300);
    writeZip(scratch.host("res/sounds/sounds.zip"),
             {{"tone.wav", wavFile({1, 2, 8000, 2, 8}, tone)}});
    setExtractionFolder(scratch.system("tmp"));
    ASSERT_TRUE(addArchive(L"sounds.zip", scratch.system("res\\sounds")));
    WaveSound sound;
    // The detour must not get in the way of the later read, which has to find the same archive
    // entry again.
    ASSERT_TRUE(sound.loadWave(scratch.system("res\\sounds\\none\\..\\tone.wav")));
    ASSERT_TRUE(test::folderNames(scratch.host("tmp")).empty());
    // The size is known from loading, before the samples themselves have been asked for.
    ASSERT_EQ(sound.dataSize(), tone.size());
    // The first call to data() is what fetches the samples, through a second extraction from the
    // archive.
    ASSERT_NE(sound.data(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sound.data()), sound.dataSize()), tone);
    EXPECT_TRUE(test::folderNames(scratch.host("tmp")).empty()) << "the second copy goes too";
}

TEST_F(WaveSoundTest, SilentDevicePlaysTheLengthWithoutTheSamples) {
    // The file is gone before the sound plays: the silent device still plays its 200 ms.
    WaveSound sound;
    loadMs(sound, 200);
    std::filesystem::remove(scratch.host("ms.wav"));
    sound.playOnce(window.get());
    runFor(199);
    EXPECT_EQ(sound.state(), WaveSound::PLAYING);
    runFor(1);
    EXPECT_EQ(sound.state(), WaveSound::STOPPED);
    // Asked for now, the samples cannot be had: none rather than a stale or partial buffer.
    EXPECT_EQ(sound.data(), nullptr);
    // The size comes from loading and stays as it was, so callers must check data() for null and
    // not rely on a nonzero size.
    EXPECT_EQ(sound.dataSize(), 200u);
}

TEST_F(WaveSoundTest, SamplesOnceReadStayAndALoadAgainReadsItsOwnFile) {
    WaveSound sound;
    ASSERT_TRUE(sound.loadWave(writeWav("first.wav", wavFile({}, "one"))));
    // This call brings the samples into memory, so the file can be deleted afterwards.
    ASSERT_NE(sound.data(), nullptr);
    std::filesystem::remove(scratch.host("first.wav"));
    ASSERT_NE(sound.data(), nullptr) << "kept, not read again";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sound.data()), sound.dataSize()), "one");
    // Loading again has to drop the kept buffer: 6 bytes of the new file replace the 3 of the old
    // one.
    ASSERT_TRUE(sound.loadWave(writeWav("second.wav", wavFile({}, "second"))));
    ASSERT_NE(sound.data(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sound.data()), sound.dataSize()), "second");
    // Loaded again: its own samples, down to a single byte, or none at all.
    ASSERT_TRUE(sound.loadWave(writeWav("byte.wav", wavFile({}, "s"))));
    ASSERT_EQ(sound.dataSize(), 1u);
    ASSERT_NE(sound.data(), nullptr);
    EXPECT_EQ(sound.data()[0], 's');
    ASSERT_TRUE(sound.loadWave(writeWav("empty.wav", wavFile({}, ""))));
    EXPECT_EQ(sound.dataSize(), 0u);
    // With no samples there is no buffer, so null here does not mean that reading failed.
    EXPECT_EQ(sound.data(), nullptr);
}

TEST_F(WaveSoundTest, SamplesCutShortAfterLoadingAreNone) {
    WaveSound sound;
    ASSERT_TRUE(sound.loadWave(writeWav("cut.wav", wavFile({}, samples(100)))));
    // The file shrinks from 144 bytes to 90, which leaves 46 of the 100 samples noted at loading.
    // A partial read counts as none.
    writeWav("cut.wav", wavFile({}, samples(100)).substr(0, 90));
    EXPECT_EQ(sound.data(), nullptr);
    // The same sound left uncut does give its samples, so the null above comes from the cut.
    WaveSound whole;
    ASSERT_TRUE(whole.loadWave(writeWav("whole.wav", wavFile({}, samples(100)))));
    EXPECT_NE(whole.data(), nullptr);
}

} // namespace
} // namespace qn
