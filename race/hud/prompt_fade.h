// race/hud/prompt_fade.h - public: race
#pragma once

namespace qn {

// One frame of the prompt's fade: level is the stored transparency (0 opaque); returns false
// when the prompt is to be hidden (the level then is 0).
bool fadePromptLevel(int& level, float dt);

// The fade over a frame of dt. The level is kept as an integer, so frames shorter than 40 ms
// would each add less than one level and the prompt would never go: other frame times fade in
// whole 40 ms steps, with the time not yet faded by carried in pending.
bool fadePromptFor(int& level, float& pending, float dt);

} // namespace qn
