// tools/gui_content/synth.h - tools-internal (gui_content)
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace qn::gui {

inline constexpr int SAMPLE_RATE = 22050;
inline constexpr double TWO_PI = 6.283185307179586;

// A mono float mix bus; sounds are added into it at sample offsets.
using Track = std::vector<float>;

inline double midiToHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}
inline size_t secondsToSamples(double s) {
    return static_cast<size_t>(s * SAMPLE_RATE + 0.5);
}

// White noise from a seeded linear congruential stream: the same noise every build.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    double next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<int32_t>(state_) / 2147483648.0;
    }

private:
    uint32_t state_;
};

// RBJ biquad, direct form I.
class Biquad {
public:
    static Biquad lowPass(double hz, double q);
    static Biquad highPass(double hz, double q);
    static Biquad bandPass(double hz, double q);
    double process(double x);

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Adds samples into the track at the offset, growing it as needed.
void mixInto(Track& track, size_t at, const std::vector<float>& sound, double gain);

// Building blocks, each returning a finished voice.
// A struck bar or bell: partials at the given ratios with their own decays.
std::vector<float> bell(double hz, double seconds, const std::vector<double>& ratios,
                        const std::vector<double>& amps, const std::vector<double>& decays);
// A plucked string (Karplus-Strong with a damped loop).
std::vector<float> pluck(double hz, double seconds, double damping, uint32_t seed);
// A band-limited-ish noise burst through a band pass with an exponential decay.
std::vector<float> noiseHit(double seconds, double centreHz, double q, double decay, uint32_t seed);
// A soft pad chord: detuned saws through a low pass with slow attack and release.
std::vector<float> pad(const std::vector<double>& hz, double seconds, double cutoff);
// A bass note: sine plus a little filtered saw, short attack, gentle decay.
std::vector<float> bass(double hz, double seconds);
// A soft kick: a falling sine with a click.
std::vector<float> kick(double seconds);

// Folds everything past loopLength back onto the start so the loop joins without a seam.
void foldLoop(Track& track, size_t loopLength);
// Normalises to the peak level, with a gentle soft clip, into 16-bit samples.
std::vector<int16_t> finish(const Track& track, double peak);

} // namespace qn::gui
