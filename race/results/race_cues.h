// race/results/race_cues.h - public: race
#pragma once

namespace qn {

// When the kayak's sounds play: a splash as each stroke's blade goes in (a stroke begins, and
// again at the flip-book frame where the blade changes sides), and a bump when the hull touches
// a bank, at most once in BUMP_GAP seconds however long it scrapes along.
class RaceCues {
public:
    static constexpr float BUMP_GAP = 0.6f;

    void reset();
    // The paddle state (PADDLE_* of the kayak), the frame its flip-book shows, the frame where
    // the blade enters the water on the other side (0 for none) and whether the kayak is on a
    // bank, once per frame at the race clock.
    void step(int paddleState, int frame, int otherSideFrame, bool onBank, float clock);

    bool splash = false; // this frame
    bool bump = false;   // this frame

private:
    int state_ = 0;
    int frame_ = -1;
    bool onBank_ = false;
    float lastBump_ = -1.0e9f;
};

} // namespace qn
