/*
 * Synthesises short mono voices sample by sample and turns a finished mix into 16-bit audio. Each
 * voice function returns its own buffer, sized from a duration in seconds and built from decaying
 * sines, seeded noise or running phases, in some cases shaped by Biquad filters. mixInto adds such
 * buffers to a Track, whose float samples may pass full scale without harm while sounds pile up.
 * For looped material foldLoop has to run before finish, because finish sets the level from the
 * loudest sample it sees.
 */
#include "tools/gui_content/synth.h"

#include <algorithm>

namespace qn::gui {

namespace {
struct Coefficients {
    double w, cs, alpha;
};
// w is the angle per sample in radians. hz must lie between 0 and half of SAMPLE_RATE (11025) and
// q above 0, so that alpha stays positive and the filter settles.
Coefficients prepare(double hz, double q) {
    double w = TWO_PI * hz / SAMPLE_RATE;
    return {w, std::cos(w), std::sin(w) / (2.0 * q)};
}
} // namespace

// Dividing by a0 here spares process a division per sample. The gain at 0 Hz is 1, since the b
// terms add up to the same value as 1 + a1 + a2.
Biquad Biquad::lowPass(double hz, double q) {
    Coefficients c = prepare(hz, q);
    Biquad f;
    double a0 = 1 + c.alpha;
    f.b0_ = (1 - c.cs) / 2 / a0;
    f.b1_ = (1 - c.cs) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2 * c.cs / a0;
    f.a2_ = (1 - c.alpha) / a0;
    return f;
}

// The b terms cancel to zero, so a constant offset is removed.
Biquad Biquad::highPass(double hz, double q) {
    Coefficients c = prepare(hz, q);
    Biquad f;
    double a0 = 1 + c.alpha;
    f.b0_ = (1 + c.cs) / 2 / a0;
    f.b1_ = -(1 + c.cs) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2 * c.cs / a0;
    f.a2_ = (1 - c.alpha) / a0;
    return f;
}

// The gain is 1 at hz whatever q is; a higher q only narrows the band.
Biquad Biquad::bandPass(double hz, double q) {
    Coefficients c = prepare(hz, q);
    Biquad f;
    double a0 = 1 + c.alpha;
    f.b0_ = c.alpha / a0;
    f.b1_ = 0;
    f.b2_ = -c.alpha / a0;
    f.a1_ = -2 * c.cs / a0;
    f.a2_ = (1 - c.alpha) / a0;
    return f;
}

// Keeps the last two inputs and outputs, so one filter serves one continuous signal. The older
// value of each pair must be moved before the newer one overwrites it.
double Biquad::process(double x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// The track only ever grows here, and overlapping sounds sum without any limit.
void mixInto(Track& track, size_t at, const std::vector<float>& sound, double gain) {
    if (track.size() < at + sound.size())
        track.resize(at + sound.size(), 0.0f);
    for (size_t i = 0; i < sound.size(); ++i)
        track[at + i] += static_cast<float>(sound[i] * gain);
}

// amps and decays are indexed in step with ratios, so both need at least as many entries.
std::vector<float> bell(double hz, double seconds, const std::vector<double>& ratios,
                        const std::vector<double>& amps, const std::vector<double>& decays) {
    const size_t n = secondsToSamples(seconds);
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        double v = 0;
        for (size_t k = 0; k < ratios.size(); ++k) {
            const double f = hz * ratios[k];
            // Partials above 9922.5 Hz are dropped before they can alias: at 1180 Hz the ratio
            // 5.40 (6372 Hz) sounds, while 8.93 (about 10537 Hz) is skipped.
            if (f > SAMPLE_RATE * 0.45)
                continue;
            v += amps[k] * std::exp(-t / decays[k]) * std::sin(TWO_PI * f * t);
        }
        // A 2 ms attack keeps the strike from clicking.
        v *= std::min(1.0, t / 0.002);
        out[i] = static_cast<float>(v);
    }
    return out;
}

// The loop length sets the pitch in whole samples: 440 Hz gives 22050 / 440 = 50.1, so 50 samples.
std::vector<float> pluck(double hz, double seconds, double damping, uint32_t seed) {
    const size_t n = secondsToSamples(seconds);
    const size_t period = std::max<size_t>(2, static_cast<size_t>(SAMPLE_RATE / hz + 0.5));
    std::vector<double> loop(period);
    Noise noise(seed);
    // A softened excitation: noise through a one-pole low pass.
    double lp = 0;
    for (double& s : loop) {
        lp += 0.5 * (noise.next() - lp);
        s = lp;
    }
    std::vector<float> out(n);
    size_t pos = 0;
    double prev = 0;
    for (size_t i = 0; i < n; ++i) {
        double cur = loop[pos];
        // Averaging neighbours dulls the high partials a little on each trip round the loop;
        // damping below 1 also shortens the low ones.
        double next = 0.5 * (cur + prev) * damping;
        prev = cur;
        loop[pos] = next;
        pos = (pos + 1) % period;
        // The last 200 samples, about 9 ms, ramp down so a string still ringing does not end in a
        // click.
        double fade = i + 200 > n ? static_cast<double>(n - i) / 200.0 : 1.0;
        out[i] = static_cast<float>(cur * fade);
    }
    return out;
}

// The envelope is applied after the filter, so the filter's own ringing is cut by the decay as
// well.
std::vector<float> noiseHit(double seconds, double centreHz, double q, double decay,
                            uint32_t seed) {
    const size_t n = secondsToSamples(seconds);
    std::vector<float> out(n);
    Noise noise(seed);
    Biquad f = Biquad::bandPass(centreHz, q);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        double env = std::exp(-t / decay) * std::min(1.0, t / 0.0008);
        out[i] = static_cast<float>(f.process(noise.next()) * env);
    }
    return out;
}

// Two equal low passes in series give a steeper cut than one. The level grows with the number of
// notes.
std::vector<float> pad(const std::vector<double>& hz, double seconds, double cutoff) {
    const size_t n = secondsToSamples(seconds);
    std::vector<float> out(n);
    Biquad f1 = Biquad::lowPass(cutoff, 0.7);
    Biquad f2 = Biquad::lowPass(cutoff, 0.7);
    // Two phases per note, at k * 2 and k * 2 + 1. A 200 Hz note runs at 199.2 and 200.8 Hz and so
    // beats 1.6 times a second.
    std::vector<double> phase(hz.size() * 2, 0.0);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        double v = 0;
        for (size_t k = 0; k < hz.size(); ++k)
            for (int d = 0; d < 2; ++d) {
                double& ph = phase[k * 2 + static_cast<size_t>(d)];
                ph += hz[k] * (d ? 1.004 : 0.996) / SAMPLE_RATE;
                ph -= std::floor(ph);
                v += (2 * ph - 1) * 0.5;
            }
        double attack = std::min(1.0, t / 0.35);
        double release = std::min(1.0, (seconds - t) / 0.4);
        out[i] = static_cast<float>(f2.process(f1.process(v)) * attack * std::max(0.0, release));
    }
    return out;
}

// Sine and saw share one phase, so they stay locked together.
std::vector<float> bass(double hz, double seconds) {
    const size_t n = secondsToSamples(seconds);
    std::vector<float> out(n);
    Biquad f = Biquad::lowPass(hz * 4, 0.9);
    double ph = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        ph += hz / SAMPLE_RATE;
        ph -= std::floor(ph);
        double saw = f.process(2 * ph - 1);
        double v = std::sin(TWO_PI * ph) * 0.8 + saw * 0.35;
        // The decay scales with the length and still leaves about a third of the level at the end,
        // which is why the 30 ms release is needed.
        double env = std::min(1.0, t / 0.006) * std::exp(-t / (seconds * 0.9));
        double release = std::min(1.0, (seconds - t) / 0.03);
        out[i] = static_cast<float>(v * env * std::max(0.0, release));
    }
    return out;
}

std::vector<float> kick(double seconds) {
    const size_t n = secondsToSamples(seconds);
    std::vector<float> out(n);
    double ph = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / SAMPLE_RATE;
        // The pitch falls from 135 towards 45 Hz. Adding it up as phase keeps the wave continuous
        // while it changes.
        double f = 45 + 90 * std::exp(-t / 0.03);
        ph += f / SAMPLE_RATE;
        out[i] = static_cast<float>(std::sin(TWO_PI * ph) * std::exp(-t / 0.12) *
                                    std::min(1.0, t / 0.001));
    }
    return out;
}

// loopLength must be above 0. With a length of 100, sample 230 is added to sample 30; a shorter
// track is padded with silence.
void foldLoop(Track& track, size_t loopLength) {
    if (track.size() < loopLength)
        track.resize(loopLength, 0.0f);
    for (size_t i = loopLength; i < track.size(); ++i)
        track[i % loopLength] += track[i];
    track.resize(loopLength);
}

// The curve lifts quieter parts: with peak 0.7 the loudest sample lands on 0.7, and one at half
// its level on about 0.44 rather than 0.35.
std::vector<int16_t> finish(const Track& track, double peak) {
    // Starting above zero keeps a silent track from dividing by zero.
    double maxAbs = 1e-9;
    for (float s : track)
        maxAbs = std::max(maxAbs, static_cast<double>(std::fabs(s)));
    std::vector<int16_t> out(track.size());
    for (size_t i = 0; i < track.size(); ++i) {
        // Normalise so the loudest sample reaches the peak through tanh, which rounds off
        // the few loudest transients instead of clipping them.
        double x = track[i] / maxAbs * 1.15;
        double y = std::tanh(x) / std::tanh(1.15) * peak;
        // The clamp matters only for a peak above 1, which would overflow 16 bits.
        out[i] = static_cast<int16_t>(std::lround(std::clamp(y, -1.0, 1.0) * 32767.0));
    }
    return out;
}

} // namespace qn::gui
