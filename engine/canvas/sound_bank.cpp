// Wave sounds shared by file name.
#include "engine/canvas/sound_bank.h"

#include "engine/templates/template_file_path.h"
#include "platform/sound/wave_sound.h"

namespace qn {

SoundBank::SoundBank() = default;
// Defined here because destroying the unique_ptr elements needs the complete WaveSound, which the
// header only declares.
SoundBank::~SoundBank() = default;

// The lookup uses the file name alone, so a name already loaded from another folder returns that
// earlier sound and reads nothing.
WaveSound* SoundBank::registerSound(const std::wstring& folder, const std::wstring& fileName) {
    if (WaveSound* known = find(fileName)) {
        present_ = true;
        return known;
    }
    present_ = false;
    auto sound = std::make_unique<WaveSound>();
    // A file that cannot be read is reported by the loader; the entry keeps the silent sound.
    sound->loadWave(templateFilePath(folder, fileName));
    // Taken before the move empties the local pointer; it stays valid as the vector grows, since
    // only the owning pointers are relocated.
    WaveSound* result = sound.get();
    sounds_.emplace_back(fileName, std::move(sound));
    return result;
}

WaveSound* SoundBank::find(const std::wstring& fileName) const {
    for (const auto& [name, sound] : sounds_) {
        if (name == fileName) {
            return sound.get();
        }
    }
    return nullptr;
}

bool SoundBank::anyPlaying() const {
    for (const auto& entry : sounds_) {
        if (entry.second->state() == WaveSound::PLAYING) {
            return true;
        }
    }
    return false;
}

void SoundBank::stopAll() {
    for (auto& entry : sounds_) {
        entry.second->stop();
    }
}

void SoundBank::pauseAll() {
    for (auto& entry : sounds_) {
        // Stopped sounds are left alone, so resumeAll will not start them.
        if (entry.second->state() == WaveSound::PLAYING) {
            entry.second->pause();
        }
    }
}

void SoundBank::resumeAll() {
    for (auto& entry : sounds_) {
        if (entry.second->state() == WaveSound::PAUSED) {
            entry.second->resume();
        }
    }
}

void SoundBank::clear() {
    // Pointers handed out by registerSound and find dangle after this, so their holders must drop
    // them.
    sounds_.clear();
}

} // namespace qn
