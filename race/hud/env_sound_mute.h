// race/hud/env_sound_mute.h - public: race
#pragma once

namespace qn {

class WaveSound;
class Window;

// The river's ambient sound stops for the length of each effect sound (one sound plays at a
// time) and starts again, looping, once the race clock has run past it.
class EnvSoundMute {
public:
    virtual ~EnvSoundMute() = default;

    // The ambient sound (none: nothing to mute) and the window told of its playback ends.
    void setSound(WaveSound* sound, Window* notify) {
        sound_ = sound;
        notify_ = notify;
    }
    WaveSound* sound() const { return sound_; }
    void start();
    void mute(float seconds, float clock);
    void checkUnmute(float clock);

    bool soundMuted = false;
    float muteStart = 0.0f;
    float muteLength = 0.0f;

private:
    WaveSound* sound_ = nullptr;
    Window* notify_ = nullptr;
};

} // namespace qn
