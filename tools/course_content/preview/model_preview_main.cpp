// tools/course_content/preview/model_preview_main.cpp - a 3DS file drawn by the game's own
// loader and painter into a PNG, for looking at generated models outside the game
#include "platform/image/bitmap.h"
#include "platform/image/image_loader.h"
#include "render3d/math/matrix3d.h"
#include "render3d/model/max3ds_loader.h"
#include "render3d/model/texture_map.h"
#include "render3d/render/model_preview.h"

#include <cairo.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

// Widens byte by byte without decoding any character set, and turns forward slashes into
// backslashes: "a/b" becomes "a\b".
std::wstring widen(const std::string& s) {
    std::wstring w(s.begin(), s.end());
    for (wchar_t& c : w)
        if (c == L'/')
            c = L'\\';
    return w;
}

// Gives the largest power of two that is not above n, so 300 gives 256 and 256 stays 256. Anything
// below 2 gives 1.
int powerOfTwoBelow(int n) {
    int p = 1;
    while (p * 2 <= n)
        p *= 2;
    return p;
}

// Loads the pictures a model names and scales them to powers of two (nearest texel), as the
// game's texture cache does for models.
class PictureLoader : public qn::TextureLoader {
public:
    // Pictures are cached by name alone, without the folder, which fits a loader that serves a
    // single model folder as in main. The returned pointer stays owned by this loader and is valid
    // only as long as the loader lives.
    qn::TextureMap* loadTextureMap(const std::wstring& folder, const std::wstring& name) override {
        auto found = maps_.find(name);
        if (found != maps_.end())
            return found->second.map.get();
        std::unique_ptr<qn::Bitmap> image = qn::loadImageOfDepth(folder + name, 32);
        if (image->empty())
            return nullptr;
        const int w = powerOfTwoBelow(image->width), h = powerOfTwoBelow(image->height);
        auto scaled = qn::createBitmapOfDepth(w, h, 32);
        qn::copyScaled(*scaled, *image, 0, 0, w, h, -1, -1, -1, -1, qn::NO_KEY);
        // The entry is created only after loading has succeeded. A failed picture therefore leaves
        // no half-filled entry behind, and a later request for it tries the file again.
        Entry& e = maps_[name];
        e.bitmap = std::move(scaled);
        e.map = std::make_unique<qn::BitmapTextureMap>(e.bitmap.get());
        return e.map.get();
    }

private:
    // The map is built on a raw pointer to the bitmap, so the order of these members matters: they
    // are destroyed in reverse, the map before the bitmap it refers to.
    struct Entry {
        std::unique_ptr<qn::Bitmap> bitmap;
        std::unique_ptr<qn::BitmapTextureMap> map;
    };
    std::map<std::wstring, Entry> maps_;
};

// An RGB24 surface keeps each pixel in a 32-bit word with red, green and blue in the low 24 bits,
// so the bitmap's values are copied without conversion.
bool savePng(const qn::Bitmap& b, const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, b.width, b.height);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            *reinterpret_cast<uint32_t*>(data + y * stride + x * 4) = b.getPixel(x, y);
    cairo_surface_mark_dirty(s);
    const bool ok = cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(s);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: qn_model_preview <folder> <file.3ds> <out.png> [yaw] [pitch] "
                             "[width height] [visible-mesh-prefix]\n");
        return 2;
    }
    const float yaw = argc > 4 ? std::strtof(argv[4], nullptr) : 0.0f;
    const float pitch = argc > 5 ? std::strtof(argv[5], nullptr) : 0.0f;
    // Width and height count only as a pair; a width given alone is ignored and both defaults
    // apply.
    const int width = argc > 7 ? std::atoi(argv[6]) : 480;
    const int height = argc > 7 ? std::atoi(argv[7]) : 360;
    const std::string only = argc > 8 ? argv[8] : "";
    // Declared before the model so that it is destroyed after it, since the textures handed out
    // during loading belong to this object.
    PictureLoader pictures;
    std::unique_ptr<qn::Group3D> model =
        qn::loadMax3ds(widen(argv[1]), widen(argv[2]), 2.0f, &pictures, nullptr, nullptr);
    if (!model)
        return 1;
    if (!only.empty())
        for (qn::Object3D* m : model->meshes) {
            const std::string name(m->name.begin(), m->name.end());
            // Names are compared whole. "racer_S2" shows that stroke frame and the hull, "racer"
            // shows the resting paddler and the hull, and "body" shows the hull alone.
            m->visible = name == only || (only == "racer" && name == "body") ||
                         (only.rfind("racer_S", 0) == 0 && name == "body");
        }
    std::wstring summary = qn::describeModel(*model);
    std::fprintf(stdout, "%ls", summary.c_str());
    model->matrix = qn::Matrix3D::rotationX(pitch) * qn::Matrix3D::rotationY(yaw);
    auto target = qn::createBitmapOfDepth(width, height, 32);
    qn::renderModelPreview(*model, *target);
    return savePng(*target, argv[3]) ? 0 : 1;
}
