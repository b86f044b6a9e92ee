// race/canvas/race_host.h - public: race, app
#pragma once

#include <string>

#include "platform/draw/geometry.h"

namespace qn {

// How a race ends: the race-end kinds the application acts on.
constexpr int RACE_END_ABORTED = 0;
constexpr int RACE_END_FINISHED = 1;
constexpr int RACE_END_EXERCISE = 2;

// What the race reads and writes of the application window that launched it. The race may not
// include the application layer, so the application window implements this.
class RaceHost {
public:
    virtual ~RaceHost() = default;

    // The race clock (seconds) and the score, kept by the application window.
    virtual float raceSeconds() const = 0;
    virtual void setRaceSeconds(float seconds) = 0;
    virtual int raceScore() const = 0;
    virtual void setRaceScore(int score) = 0;
    // An exercise run: the kayak paddles itself and the end kind is RACE_END_EXERCISE.
    virtual bool exerciseRun() const = 0;
    // 0 "Whitewater", 1 "Arcade".
    virtual int raceMode() const = 0;
    // The menu's music switch: on, the race plays its music instead of the river's ambience.
    virtual bool playsMusic() const { return false; }
    // Ends the race (writes the record for RACE_END_FINISHED) and relaunches the program.
    virtual void raceEnd(int endKind) = 0;
    // The application's client rectangle the race canvas is fitted into (its origin and
    // size); an empty rectangle: the race canvas's parent window's client area at (0, 0).
    virtual Rect clientArea() const { return {}; }
};

} // namespace qn
