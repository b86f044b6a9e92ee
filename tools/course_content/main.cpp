// tools/course_content/main.cpp - generates the courses and the kayaks into the resources folder
#include "tools/course_content/course_content.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Generates the shared files, the courses and the vehicles under the folder given by --out, then
// renders the screenshots, which need those resources in place. Failures are gathered in ok, so
// later steps still run; the exit code is 0 for success, 1 for a failed step and 2 when no folder
// was given.
int main(int argc, char** argv) {
    std::string out;
    bool list = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            out = argv[++i];
        else if (std::strcmp(argv[i], "--list") == 0)
            list = true;
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: qn_course_content_gen --out <resources folder> [--list]\n");
        return 2;
    }
    std::vector<std::string> scenes, vehicle;
    bool ok = qn::course::writeSharedCourseFiles(out + "/scenes", scenes);
    // The call stands left of && so that it still runs when ok is already false.
    for (const std::string& name : qn::course::shippedCourseNames())
        ok = qn::course::writeShippedCourse(out + "/scenes", name, scenes) && ok;
    ok = qn::course::writeVehicles(out + "/vehicle", vehicle) && ok;
    for (const std::string& name : qn::course::shippedCourseNames()) {
        ok = qn::course::writeCourseScreenshot(out, name) && ok;
        scenes.push_back(name + "_scrshot.jpg");
    }
    std::sort(scenes.begin(), scenes.end());
    // Each course lists the shared files again; unique drops only neighbouring duplicates, hence
    // the sort first.
    scenes.erase(std::unique(scenes.begin(), scenes.end()), scenes.end());
    qn::course::releaseTextCaches();
    if (list) {
        for (const std::string& f : scenes)
            std::printf("scenes/%s\n", f.c_str());
        for (const std::string& f : vehicle)
            std::printf("vehicle/%s\n", f.c_str());
    }
    if (!ok) {
        std::fprintf(stderr, "qn_course_content_gen: could not write every file under %s\n",
                     out.c_str());
        return 1;
    }
    return 0;
}
