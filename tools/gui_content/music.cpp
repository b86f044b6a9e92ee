// The menu, race and scoreboard music loops: plucked arpeggios, a pad, bass and light
// percussion, written so the end joins the start without a seam.
#include "tools/gui_content/art.h"
#include "tools/gui_content/synth.h"

namespace qn::gui {
namespace {

struct Chord {
    int root;               // bass note (MIDI)
    std::vector<int> tones; // chord tones for the arpeggio and pad (MIDI)
};

struct Song {
    double bpm;
    std::vector<Chord> bars; // one chord per bar, 4 beats each
    std::vector<int> melody; // one note per eighth (MIDI, 0 = rest), across all bars
    double melodyGain;
    double padCutoff;
};

Track render(const Song& song, uint32_t seed) {
    const double beat = 60.0 / song.bpm;
    const double eighth = beat / 2;
    const size_t loop = secondsToSamples(beat * 4 * static_cast<double>(song.bars.size()));
    Track t(loop, 0.0f);
    for (size_t b = 0; b < song.bars.size(); ++b) {
        const Chord& c = song.bars[b];
        const double bar = static_cast<double>(b) * beat * 4;
        std::vector<double> padHz;
        for (int n : c.tones)
            padHz.push_back(midiToHz(n));
        mixInto(t, secondsToSamples(bar), pad(padHz, beat * 4 + 0.3, 1400), song.padCutoff);
        // Bass on beats 1 and 3, a passing note on the "and" of 4.
        mixInto(t, secondsToSamples(bar), bass(midiToHz(c.root), beat * 1.8), 0.55);
        mixInto(t, secondsToSamples(bar + beat * 2), bass(midiToHz(c.root), beat * 1.4), 0.45);
        mixInto(t, secondsToSamples(bar + beat * 3.5), bass(midiToHz(c.root + 7), beat * 0.45),
                0.3);
        // Plucked arpeggio in eighths: up and back down the chord.
        const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 1};
        for (int e = 0; e < 8; ++e) {
            int note = c.tones[static_cast<size_t>(pattern[e]) % c.tones.size()] + 12;
            mixInto(t, secondsToSamples(bar + e * eighth),
                    pluck(midiToHz(note), 0.9, 0.996, seed + static_cast<uint32_t>(b * 8 + e)),
                    e == 0 ? 0.32 : 0.24);
        }
        // Percussion: a soft kick on 1 and 3, a shaker on every eighth with accents.
        mixInto(t, secondsToSamples(bar), kick(0.3), 0.5);
        mixInto(t, secondsToSamples(bar + beat * 2), kick(0.3), 0.4);
        for (int e = 0; e < 8; ++e)
            mixInto(t, secondsToSamples(bar + e * eighth),
                    noiseHit(0.08, 7000, 1.2, e % 2 ? 0.018 : 0.03,
                             seed * 31 + static_cast<uint32_t>(b * 8 + e)),
                    e % 2 ? 0.10 : 0.16);
        mixInto(t, secondsToSamples(bar + beat), noiseHit(0.12, 1800, 1.0, 0.04, seed + 900), 0.2);
        mixInto(t, secondsToSamples(bar + beat * 3), noiseHit(0.12, 1800, 1.0, 0.04, seed + 901),
                0.2);
    }
    // The melody on a marimba-like bar.
    for (size_t i = 0; i < song.melody.size(); ++i) {
        if (song.melody[i] == 0)
            continue;
        mixInto(t, secondsToSamples(static_cast<double>(i) * eighth),
                bell(midiToHz(song.melody[i]), 0.7, {1.0, 4.0, 9.2}, {0.7, 0.18, 0.05},
                     {0.22, 0.05, 0.02}),
                song.melodyGain);
    }
    foldLoop(t, loop);
    return t;
}

Song menuSong() {
    // D major: D - Bm - G - A, twice, with the tune answering itself.
    const Chord D{38, {62, 66, 69, 74}}, Bm{35, {59, 62, 66, 71}}, G{43, {59, 62, 67, 71}},
        A{45, {61, 64, 69, 73}};
    Song s;
    s.bpm = 108;
    s.bars = {D, Bm, G, A, D, Bm, G, A};
    s.melody = {
        78, 0, 76, 78, 81, 0, 78, 0, // D
        74, 0, 0,  76, 78, 0, 74, 0, // Bm
        71, 0, 74, 0,  76, 0, 79, 0, // G
        76, 0, 0,  0,  73, 0, 76, 0, // A
        78, 0, 76, 78, 81, 0, 83, 0, // D
        81, 0, 78, 0,  74, 0, 78, 0, // Bm
        79, 0, 78, 76, 74, 0, 71, 0, // G
        73, 0, 76, 0,  74, 0, 0,  0, // A, resolving into the loop's start
    };
    s.melodyGain = 0.34;
    s.padCutoff = 0.22;
    return s;
}

Song scoreSong() {
    // A brighter, slower loop in C: C - Am - F - G.
    const Chord C{36, {60, 64, 67, 72}}, Am{33, {57, 60, 64, 69}}, F{41, {57, 60, 65, 69}},
        G{43, {59, 62, 67, 71}};
    Song s;
    s.bpm = 96;
    s.bars = {C, Am, F, G};
    s.melody = {
        84, 0, 79, 0, 76, 79, 84, 0, //
        81, 0, 76, 0, 72, 0,  76, 0, //
        77, 0, 81, 0, 84, 0,  81, 0, //
        79, 0, 83, 0, 86, 0,  0,  0, //
    };
    s.melodyGain = 0.3;
    s.padCutoff = 0.2;
    return s;
}

Song raceSong() {
    // Driving and minor for the river: Am - F - C - G, then Am - F - G - E, at a paddling pace.
    const Chord Am{33, {57, 60, 64, 69}}, F{41, {57, 60, 65, 69}}, C{36, {60, 64, 67, 72}},
        G{43, {59, 62, 67, 71}}, E{40, {56, 59, 64, 68}};
    Song s;
    s.bpm = 132;
    s.bars = {Am, F, C, G, Am, F, G, E};
    s.melody = {
        76, 0, 72, 76, 81, 0, 79, 76, // Am
        77, 0, 76, 0,  72, 0, 69, 0,  // F
        72, 0, 76, 79, 84, 0, 79, 0,  // C
        79, 0, 77, 76, 74, 0, 71, 0,  // G
        76, 0, 72, 76, 81, 0, 84, 83, // Am
        81, 0, 77, 0,  72, 0, 77, 0,  // F
        79, 0, 74, 0,  71, 0, 74, 0,  // G
        76, 0, 0,  71, 68, 0, 0,  0,  // E, turning back to A minor
    };
    s.melodyGain = 0.3;
    s.padCutoff = 0.2;
    return s;
}

} // namespace

void addMusic(ContentSet& out) {
    out.addWav("GUI/intro_music.wav", finish(render(menuSong(), 7), 0.7));
    out.addWav("GUI/scoreboard.wav", finish(render(scoreSong(), 9), 0.7));
    out.addWav("GUI/race_music.wav", finish(render(raceSong(), 11), 0.7));
}

} // namespace qn::gui
