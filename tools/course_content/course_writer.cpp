// tools/course_content/course_writer.cpp - writes courses, shared course files and vehicles
#include "tools/course_content/course_style.h"
#include "tools/course_content/course_view.h"
#include "tools/writers/bmp_writer.h"
#include "tools/writers/file_output.h"
#include "tools/writers/jpeg_writer.h"
#include "tools/writers/wav_writer.h"

namespace qn::course {

namespace {

// Turns course styles into files: models, pictures, text and sounds are built in memory, encoded,
// then handed to an Output, which writes them under one folder and records their names. Within one
// batch a failed file does not stop the others, and the batch reports it at the end. Screenshots
// of shipped courses are a separate, later step, because they are rendered from the course as it
// stands on disk.
constexpr int JPEG_QUALITY = 88;

// Remembers failure: once ok_ is false it stays false, so callers can ignore the single results
// and ask ok() after the last file.
class Output {
public:
    Output(const std::string& folder, std::vector<std::string>& written)
        : folder_(folder), written_(written) {}

    // Empty bytes count as a failure, so an encoder that yields nothing is reported instead of
    // leaving an empty file. Only names that succeeded reach written_.
    bool file(const std::string& name, const std::vector<uint8_t>& bytes) {
        if (bytes.empty() || !writers::writeFileIfChanged(folder_ + "/" + name, bytes)) {
            ok_ = false;
            return false;
        }
        written_.push_back(name);
        return true;
    }
    bool text(const std::string& name, const std::string& s) {
        return file(name, std::vector<uint8_t>(s.begin(), s.end()));
    }
    bool bmp(const std::string& name, const RasterImage& img) {
        return file(name, writers::encodeBmp(img));
    }
    bool jpeg(const std::string& name, const RasterImage& img) {
        return file(name, writers::encodeJpeg(img, JPEG_QUALITY));
    }
    bool ok() const { return ok_; }

private:
    std::string folder_;
    // Borrowed from the caller, whose list must outlive this object; several Outputs may append to
    // the same list.
    std::vector<std::string>& written_;
    bool ok_ = true;
};

// FNV-1a hash, so a picture's seed depends on its name alone and is the same on every run. The
// cast to uint8_t keeps bytes above 127 from being sign-extended.
uint32_t nameSeed(const std::string& s) {
    uint32_t h = 2166136261u;
    for (char c : s)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// With paintedScreenshot the picture is composed from the sky and bank alone; without it the
// screenshot is left to writeCourseScreenshot, which needs a loadable course.
bool writeCourse(const std::string& folder, const CourseStyle& s, std::vector<std::string>& written,
                 bool paintedScreenshot) {
    Output out(folder, written);
    RiverModel river = buildRiverModel(s.plan);
    // The model names the pictures the race will give it, so a model viewer shows it textured.
    river.model.materials[0].textureMap = s.name + "_track.bmp";
    river.model.materials[1].textureMap = "flow.jpg";
    out.file(s.name + "_river.3ds", writers::encodeMax3ds(river.model));
    out.text(s.name + ".properties", courseTemplate(s, river));
    const RasterImage bank = paintBank(s);
    const RasterImage sky = paintSky(s);
    out.bmp(s.name + "_track.bmp", bank);
    out.jpeg(s.name + "_skybox.jpg", sky);
    if (paintedScreenshot)
        out.jpeg(s.name + "_scrshot.jpg", paintScreenshot(s, sky, bank));
    out.jpeg(s.name + "_st.jpg", paintScoreTable(s, river));
    out.text("Animals_" + s.name + ".txt", animalsPage(s));
    for (const DecorSpec& d : s.decor)
        out.bmp("decor/" + d.file, paintDecor(d, nameSeed(d.file)));
    for (const AnimalSpec& a : s.animals)
        for (int pose = 1; pose <= 2; ++pose)
            out.bmp("animal/" + a.name + std::to_string(pose) + ".bmp",
                    paintAnimal(a, pose, nameSeed(a.name) + static_cast<uint32_t>(pose)));
    // Synthesiser and encoder must share one rate, or pitch and speed change. At 22050 the
    // four-second loop is 88200 samples.
    const int rate = 22050;
    out.file("common/river_" + s.name + ".wav",
             writers::encodeWav(synthRiverSound(s, rate), 1, rate));
    return out.ok();
}

} // namespace

bool writeSharedCourseFiles(const std::string& folder, std::vector<std::string>& written) {
    Output out(folder, written);
    out.jpeg("flow.jpg", paintFlow());
    out.jpeg("common/checkpoint.jpg", paintCheckpointBoard());
    out.file("common/bb_banner.3ds", writers::encodeMax3ds(buildBannerModel()));
    return out.ok();
}

// Returns false for a name that no shipped style has. If the course itself fails, the shared files
// are not attempted.
bool writeShippedCourse(const std::string& folder, const std::string& name,
                        std::vector<std::string>& written) {
    for (const CourseStyle& s : shippedStyles())
        if (s.name == name)
            return writeCourse(folder, s, written, false) &&
                   writeSharedCourseFiles(folder, written);
    return false;
}

bool buildTestCourse(const std::string& folder, const std::string& name, int sections) {
    std::vector<std::string> written;
    return writeCourse(folder, testStyle(name, sections), written, true) &&
           writeSharedCourseFiles(folder, written);
}

bool writeCourseScreenshot(const std::string& resources, const std::string& name) {
    for (const CourseStyle& s : shippedStyles()) {
        if (s.name != name)
            continue;
        CourseViewOptions o;
        // Look down the straightest stretch of the first half, so the picture shows the river
        // rather than one bank.
        const RiverModel river = buildRiverModel(s.plan);
        const int n = static_cast<int>(river.centre.size());
        float best = 1e30f;
        // The window spans 12 steps and must end before the middle of the river: with 200 centre
        // points, i runs from 40 to 87.
        for (int i = n / 5; i + 12 < n / 2; ++i) {
            const auto& a = river.centre[static_cast<size_t>(i)];
            const auto& b = river.centre[static_cast<size_t>(i + 6)];
            const auto& c = river.centre[static_cast<size_t>(i + 12)];
            // Distance of the middle point from the chord: 0 on a straight stretch.
            const float mx = (a.x + c.x) * 0.5f - b.x, mz = (a.z + c.z) * 0.5f - b.z;
            // Squared, which is enough for comparing. Points (0, 0), (2, 30), (0, 60) give mx =
            // -2, mz = 0 and a bend of 4.
            const float bend = mx * mx + mz * mz;
            if (bend < best) {
                best = bend;
                o.section = i;
            }
        }
        // Twice the 304 by 152 that finishScreenshot reduces it to, which smooths the edges.
        o.width = 608;
        o.height = 304;
        o.horizon = 120;
        o.eyeBack = 8.0f;
        o.eyeUp = 4.0f;
        o.aimAhead = 24.0f;
        o.paint = "ocean";
        const RasterImage view = renderCourseView(resources, name, o);
        if (view.width == 0)
            return false;
        // This list is dropped on return, so the caller has to record the screenshot's name
        // itself.
        std::vector<std::string> written;
        Output out(resources + "/scenes", written);
        return out.jpeg(s.name + "_scrshot.jpg", finishScreenshot(s, view));
    }
    return false;
}

bool writeVehicles(const std::string& folder, std::vector<std::string>& written) {
    Output out(folder, written);
    out.file("kayak_man.3ds", writers::encodeMax3ds(buildKayakModel(true, true)));
    out.file("kayak_woman.3DS", writers::encodeMax3ds(buildKayakModel(false, true)));
    out.file("kayak_man_sml.3ds", writers::encodeMax3ds(buildKayakModel(true, false)));
    out.file("kayak_woman_sml.3ds", writers::encodeMax3ds(buildKayakModel(false, false)));
    out.jpeg("racer_man.jpg", paintPaddler(true));
    out.jpeg("racer_woman.jpg", paintPaddler(false));
    out.jpeg("refmap.jpg", paintReflectionMap());
    for (const std::string& p : paintNames())
        out.jpeg("kayak_" + p + ".jpg", paintPaint(p));
    return out.ok();
}

} // namespace qn::course
