// engine/canvas/sound_bank.h - public: any layer
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qn {

class WaveSound;

// Wave sounds by file name: two template entries naming the same file share one sound.
class SoundBank {
public:
    SoundBank();
    virtual ~SoundBank();
    SoundBank(const SoundBank&) = delete;
    SoundBank& operator=(const SoundBank&) = delete;

    // Loads folder + '\' + fileName once per file name and returns the (shared) sound.
    WaveSound* registerSound(const std::wstring& folder, const std::wstring& fileName);
    // Whether the last registerSound found the name already present.
    bool wasPresent() const { return present_; }
    WaveSound* find(const std::wstring& fileName) const;

    bool anyPlaying() const;
    void stopAll();
    void pauseAll();  // playing -> paused
    void resumeAll(); // paused -> playing
    void clear();     // destroys every sound
    int size() const { return static_cast<int>(sounds_.size()); }

private:
    std::vector<std::pair<std::wstring, std::unique_ptr<WaveSound>>> sounds_;
    bool present_ = false;
};

} // namespace qn
