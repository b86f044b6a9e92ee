// tools/course_content/preview/course_preview_main.cpp - a course seen from behind the kayak,
// drawn headless by the game's own loader and painter into a PNG (a development aid)
#include "tools/course_content/course_view.h"

#include <cairo.h>
#include <cstdio>
#include <cstdlib>
#include <string>

// Exits with 2 on too few arguments, 1 when nothing was rendered or the PNG could not be written,
// and 0 on success.
int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: qn_course_preview <resources folder> <course> <out.png> "
                             "<section> [man|woman] [paint] [turn-degrees]\n");
        return 2;
    }
    qn::writers::RasterImage img;
    // In this mode argv[4] is the yaw angle instead of a section number. Once the image is filled
    // here, its nonzero width makes the course render below skip itself.
    if (std::string(argv[2]) == "--kayak") {
        // qn_course_preview <resources> --kayak <out.png> <yaw> [man|woman] [paint]
        img = qn::course::renderMenuKayak(argv[1], argc <= 5 || std::string(argv[5]) != "woman",
                                          argc > 6 ? argv[6] : "red", std::strtof(argv[4], nullptr),
                                          304, 116);
    }
    qn::course::CourseViewOptions o;
    o.section = std::atoi(argv[4]);
    // Only the exact word "woman" selects the woman; a missing or different word gives the man.
    o.man = argc <= 5 || std::string(argv[5]) != "woman";
    o.paint = argc > 6 ? argv[6] : "red";
    o.turnDegrees = argc > 7 ? std::strtof(argv[7], nullptr) : 0.0f;
    if (img.width == 0)
        img = qn::course::renderCourseView(argv[1], argv[2], o);
    if (img.width == 0)
        return 1;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, img.width, img.height);
    unsigned char* data = cairo_image_surface_get_data(s);
    // Cairo may pad its rows, so each row is found through the stride rather than width * 4.
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) = img.at(x, y);
    // Cairo has to be told that the pixels were written behind its back before it uses the surface
    // again.
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, argv[3]) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok ? 0 : 1;
}
