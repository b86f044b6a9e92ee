// race/hud/prompt_fade.h - public: race
#pragma once

namespace qn {

// One frame of the prompt's fade: level is the stored transparency (0 opaque); returns false
// when the prompt is to be hidden (the level then is 0). accumulator is the process-wide fade
// value the step works in.
bool fadePromptLevel(int& level, float& accumulator, float dt);

} // namespace qn
