// The ambient sound makes way for each effect sound for the effect's length.
#include "race/hud/env_sound_mute.h"

#include "platform/sound/wave_sound.h"

namespace qn {

void EnvSoundMute::start() {
    if (sound_) {
        sound_->playLooped(notify_, -1);
    }
    soundMuted = false;
}

void EnvSoundMute::mute(float seconds, float clock) {
    if (sound_) {
        sound_->stop();
    }
    soundMuted = true;
    muteStart = clock;
    muteLength = seconds;
}

void EnvSoundMute::checkUnmute(float clock) {
    if (soundMuted && clock - muteStart >= muteLength) {
        start();
    }
}

} // namespace qn
