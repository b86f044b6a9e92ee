// The race's sound effects and the menu click. Each photo sound fits the mute the race gives it
// (click 0.14 s, camera 0.4 s, filmwind 0.76 s, bell 1.1 s, bonus 2.2 s), so the river ambience
// returns after it; the paddle, the bank bump, the checkpoint chime and the fanfare play over
// the river.
#include "tools/gui_content/art.h"
#include "tools/gui_content/synth.h"

namespace qn::gui {
namespace {

// A dry mechanical click: a short band of noise with a woody knock under it.
Track clickSound(uint32_t seed, double brightness) {
    Track t;
    mixInto(t, 0, noiseHit(0.05, 2600 * brightness, 1.6, 0.006, seed), 1.0);
    mixInto(t, 0, bell(620 * brightness, 0.06, {1.0, 2.3}, {0.5, 0.2}, {0.012, 0.006}), 0.8);
    return t;
}

Track click() {
    Track t = clickSound(1, 1.0);
    t.resize(secondsToSamples(0.12), 0.0f);
    return t;
}

Track camera() {
    // Shutter opening, a brief hum of the blades, and the shutter closing.
    Track t;
    mixInto(t, 0, clickSound(2, 1.3), 1.0);
    mixInto(t, 0, noiseHit(0.09, 1400, 0.8, 0.03, 3), 0.35);
    mixInto(t, secondsToSamples(0.085), clickSound(4, 1.05), 0.9);
    mixInto(t, secondsToSamples(0.085),
            bell(3900, 0.2, {1.0, 1.52, 2.7}, {0.2, 0.12, 0.06}, {0.04, 0.03, 0.015}), 0.6);
    t.resize(secondsToSamples(0.38), 0.0f);
    return t;
}

Track filmWind() {
    // A ratchet whose clicks come faster and faster, over a small motor.
    Track t;
    double at = 0.02;
    double gap = 0.085;
    for (int i = 0; i < 11 && at < 0.62; ++i) {
        mixInto(t, secondsToSamples(at), noiseHit(0.03, 3200 - i * 60, 2.2, 0.004, 10 + i),
                1.6 - i * 0.05);
        mixInto(t, secondsToSamples(at), bell(900 + i * 20, 0.03, {1.0}, {0.4}, {0.006}), 0.6);
        at += gap;
        gap *= 0.88;
    }
    Track motor(secondsToSamples(0.7), 0.0f);
    // The motor: a low whir of filtered noise, gently pitched by a rising hum.
    Biquad lp = Biquad::lowPass(420, 0.7);
    Biquad whir = Biquad::bandPass(650, 1.5);
    Noise noise(77);
    double ph = 0;
    for (size_t i = 0; i < motor.size(); ++i) {
        const double s = static_cast<double>(i) / SAMPLE_RATE;
        ph += (95 + 60 * s) / SAMPLE_RATE;
        ph -= std::floor(ph);
        double env = std::min(1.0, s / 0.05) * std::min(1.0, (0.7 - s) / 0.12);
        double v = lp.process(2 * ph - 1) * 0.35 + whir.process(noise.next()) * 0.8;
        motor[i] = static_cast<float>(v * env * 0.12);
    }
    mixInto(t, 0, motor, 1.0);
    t.resize(secondsToSamples(0.74), 0.0f);
    return t;
}

Track bellSound() {
    // Two strikes of a small brass bell: inharmonic partials, the high ones dying first.
    Track t;
    const std::vector<double> ratios{1.0, 2.0, 2.76, 5.40, 8.93};
    const std::vector<double> amps{0.6, 0.15, 0.35, 0.18, 0.08};
    const std::vector<double> decays{0.45, 0.3, 0.22, 0.09, 0.05};
    mixInto(t, 0, bell(1180, 0.9, ratios, amps, decays), 1.0);
    mixInto(t, secondsToSamples(0.16), bell(1180, 0.9, ratios, amps, decays), 0.75);
    t.resize(secondsToSamples(1.06), 0.0f);
    return t;
}

Track bonus() {
    // A rising sparkle of bell notes, then the chord ringing out.
    Track t;
    const double notes[6] = {72, 76, 79, 84, 88, 91};
    const std::vector<double> ratios{1.0, 2.0, 3.0, 4.2};
    const std::vector<double> amps{0.6, 0.25, 0.1, 0.06};
    for (int i = 0; i < 6; ++i) {
        const double len = 1.9 - i * 0.08;
        mixInto(t, secondsToSamples(i * 0.075),
                bell(midiToHz(notes[i]), len, ratios, amps, {0.55, 0.25, 0.12, 0.06}), 0.55);
    }
    // A soft echo of the run an octave down keeps it warm.
    for (int i = 0; i < 4; ++i)
        mixInto(t, secondsToSamples(0.5 + i * 0.075),
                bell(midiToHz(notes[i] - 12), 1.4, ratios, amps, {0.5, 0.2, 0.1, 0.05}), 0.25);
    t.resize(secondsToSamples(2.1), 0.0f);
    // Fade the tail so it ends in silence.
    const size_t fade = secondsToSamples(0.4);
    for (size_t i = 0; i < fade; ++i)
        t[t.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / fade);
    return t;
}

Track menuClick() {
    // A soft, bright tick: lighter than the camera's click so that pages do not sound alike.
    Track t;
    mixInto(t, 0, noiseHit(0.03, 4200, 2.0, 0.004, 31), 0.7);
    mixInto(t, 0, bell(1320, 0.05, {1.0, 2.0}, {0.5, 0.15}, {0.01, 0.005}), 0.7);
    t.resize(secondsToSamples(0.06), 0.0f);
    return t;
}

Track paddleSplash() {
    // The blade entering the water: a low wet slap, then a hiss of spray that falls away.
    Track t;
    mixInto(t, 0, noiseHit(0.09, 380, 0.9, 0.03, 41), 1.0);
    mixInto(t, secondsToSamples(0.015), noiseHit(0.28, 1900, 0.7, 0.09, 42), 0.55);
    mixInto(t, secondsToSamples(0.05), noiseHit(0.2, 3400, 1.2, 0.05, 43), 0.25);
    t.resize(secondsToSamples(0.32), 0.0f);
    return t;
}

Track bankBump() {
    // The hull against rock and gravel: a dull thud with a short scrape.
    Track t;
    mixInto(t, 0, kick(0.22), 0.9);
    mixInto(t, 0, noiseHit(0.06, 240, 1.1, 0.025, 51), 0.8);
    mixInto(t, secondsToSamples(0.02), noiseHit(0.16, 1200, 1.4, 0.05, 52), 0.35);
    t.resize(secondsToSamples(0.26), 0.0f);
    return t;
}

Track checkpointChime() {
    // Two bright notes a fifth apart, the second ringing on.
    Track t;
    const std::vector<double> ratios{1.0, 2.0, 3.0};
    const std::vector<double> amps{0.6, 0.2, 0.08};
    mixInto(t, 0, bell(midiToHz(84), 0.5, ratios, amps, {0.25, 0.12, 0.06}), 0.6);
    mixInto(t, secondsToSamples(0.11), bell(midiToHz(91), 0.8, ratios, amps, {0.4, 0.18, 0.08}),
            0.6);
    t.resize(secondsToSamples(0.9), 0.0f);
    return t;
}

Track finishFanfare() {
    // A brass-like call: three quick notes up to a held major chord.
    Track t;
    const std::vector<double> ratios{1.0, 2.0, 3.0, 4.0, 5.0};
    const std::vector<double> amps{0.5, 0.35, 0.22, 0.12, 0.06};
    const double call[3] = {67, 72, 76};
    for (int i = 0; i < 3; ++i) {
        mixInto(t, secondsToSamples(i * 0.14),
                bell(midiToHz(call[i]), 0.3, ratios, amps, {0.2, 0.15, 0.1, 0.08, 0.05}), 0.5);
    }
    for (double note : {72.0, 76.0, 79.0, 84.0}) {
        mixInto(t, secondsToSamples(0.42),
                bell(midiToHz(note), 1.5, ratios, amps, {0.9, 0.6, 0.4, 0.25, 0.15}), 0.3);
    }
    mixInto(t, secondsToSamples(0.42), pad({midiToHz(60), midiToHz(67)}, 1.3, 1800), 0.35);
    t.resize(secondsToSamples(1.9), 0.0f);
    const size_t fade = secondsToSamples(0.3);
    for (size_t i = 0; i < fade; ++i)
        t[t.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / fade);
    return t;
}

} // namespace

void addSoundEffects(ContentSet& out) {
    out.addWav("GUI/menu_click.wav", finish(menuClick(), 0.5));
    out.addWav("GUI/paddle.wav", finish(paddleSplash(), 0.35));
    out.addWav("GUI/bump.wav", finish(bankBump(), 0.6));
    out.addWav("GUI/chime.wav", finish(checkpointChime(), 0.6));
    out.addWav("GUI/fanfare.wav", finish(finishFanfare(), 0.75));
    out.addWav("GUI/click.wav", finish(click(), 0.7));
    out.addWav("GUI/camera.wav", finish(camera(), 0.8));
    out.addWav("GUI/filmwind.wav", finish(filmWind(), 0.6));
    out.addWav("GUI/bell.wav", finish(bellSound(), 0.7));
    out.addWav("GUI/bonus.wav", finish(bonus(), 0.75));
}

} // namespace qn::gui
