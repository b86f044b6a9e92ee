// tools/course_content/course_names.h - public: tools (course and menu content) and their tests
#pragma once

namespace qn::course {

// The one name of each shipped course: its file names, the menu's course list, the pictures
// that show it, the hub's slide caption and the race's start prompt all use it as it stands.
struct CourseName {
    const char* name;
    const char* tagline; // the hub slide's line under the name
};

inline constexpr CourseName CANYON{"Canyon", "Red walls, fast water, no way back."};
inline constexpr CourseName FOREST{"Forest", "Pines, deer and a lazy current."};
inline constexpr CourseName GLACIER{"Glacier", "Cold haze over blue meltwater."};

} // namespace qn::course
