// tools/course_content/course_view.cpp - a course seen from behind the kayak, drawn by the
// game's own loader and painter (menu pictures and the preview tool)
//
// The river is given a rough stand-in for the race's shaping (the fall per section, the bed's
// middle raised, the water lifted to its level) so that the banks, the water, the sky, the
// billboards, a banner and the kayak can be seen together; it is not the race's generation.
#include "tools/course_content/course_view.h"

#include "platform/image/bitmap.h"
#include "platform/image/image_loader.h"
#include "platform/properties/properties.h"
#include "render3d/math/matrix3d.h"
#include "render3d/model/max3ds_loader.h"
#include "render3d/model/texture_map.h"
#include "render3d/prepare/chip3d.h"
#include "render3d/render/scene3d_painter.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qn::course {

namespace {

using namespace qn;

// Widens each char by itself and decodes no multi-byte text, so paths are expected to be plain
// ASCII. No trailing separator is added; callers that join a folder and a name append it
// themselves.
std::wstring hostPath(const std::string& s) {
    std::wstring w(s.begin(), s.end());
    for (wchar_t& c : w)
        if (c == L'/')
            c = L'\\';
    return w;
}

// Largest power of two not above n: 100 gives 64, 64 stays 64, and anything below 2 gives 1.
int powerOfTwoBelow(int n) {
    int p = 1;
    while (p * 2 <= n)
        p *= 2;
    return p;
}

// Loads pictures for the models and owns them. Materials receive bare pointers into this cache, so
// the object must outlive every model that uses it; both render functions declare it before their
// models for that reason.
class Pictures : public TextureLoader {
public:
    explicit Pictures(int bpp) : bpp_(bpp) {}
    // Called by the model loader for textures named inside a model. Folder and name are joined as
    // they are, so the folder must end in a separator.
    TextureMap* loadTextureMap(const std::wstring& folder, const std::wstring& name) override {
        return load(folder + name, -1);
    }
    // A path is read once and later calls return the same map, with the key of the first call even
    // if another is passed. Sides are cut to powers of two, so 100 by 60 becomes 64 by 32. A
    // picture that does not load gives null and is not remembered, so it is tried again next time.
    BitmapTextureMap* load(const std::wstring& path, std::int32_t key) {
        auto found = maps_.find(path);
        if (found != maps_.end())
            return found->second.map.get();
        std::unique_ptr<Bitmap> image = loadImageOfDepth(path, bpp_);
        if (image->empty())
            return nullptr;
        const int w = powerOfTwoBelow(image->width), h = powerOfTwoBelow(image->height);
        auto scaled = createBitmapOfDepth(w, h, bpp_);
        copyScaled(*scaled, *image, 0, 0, w, h, -1, -1, -1, -1, NO_KEY);
        // The entry is made only after the picture has loaded, so a failed path never leaves an
        // empty one for the lookup above to return.
        Entry& e = maps_[path];
        e.bitmap = std::move(scaled);
        e.map = std::make_unique<BitmapTextureMap>(e.bitmap.get(), key);
        return e.map.get();
    }
    // Gives the scaled copy for editing, or null when the path has not been loaded through load.
    Bitmap* bitmapOf(const std::wstring& path) {
        auto found = maps_.find(path);
        return found == maps_.end() ? nullptr : found->second.bitmap.get();
    }

private:
    // Members are destroyed in reverse order, so the map goes before the bitmap it was built on.
    // Keep this order.
    struct Entry {
        std::unique_ptr<Bitmap> bitmap;
        std::unique_ptr<BitmapTextureMap> map;
    };
    int bpp_;
    std::map<std::wstring, Entry> maps_;
};

// Converts a fixed-point vertex to float units. It reads the current position, so calls made after
// lift see the shaped river.
Vector3D at(const Object3D& m, int i) {
    const Vertex3D& v = m.vertices[static_cast<size_t>(i)];
    return {v.x / FIXED_ONE_FLOAT, v.y / FIXED_ONE_FLOAT, v.z / FIXED_ONE_FLOAT};
}

void lift(Vertex3D& v, float dy) {
    v.y += toFixed11Saturated(dy);
}

// Splits the value at semicolons into one flat list, dropping spaces, tabs and brackets: "(a; 1);
// (b; 2)" gives a, 1, b, 2. Callers regroup it by a fixed number of fields. A missing key gives a
// single empty token, too few for a record, so nothing is drawn. Names lose their spaces here, so
// they need underscores.
std::vector<std::string> tokens(Properties& p, const std::wstring& key) {
    std::wstring w = p.getValue(key, L"contents").value_or(L"");
    std::string t(w.begin(), w.end());
    std::vector<std::string> out;
    std::string cur;
    for (char c : t) {
        if (c == ';') {
            out.push_back(cur);
            cur.clear();
        } else if (c != ' ' && c != '(' && c != ')' && c != '\t') {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

} // namespace

// Shapes the river, collects the scene's nodes, paints sky and then scene into a 16-bit bitmap,
// and copies that out. A missing properties file or river gives an empty image, while a missing
// prop, banner or kayak is just left out. The section must lie between 0 and the second last one,
// because the next section gives the direction.
writers::RasterImage renderCourseView(const std::string& res, const std::string& course,
                                      const CourseViewOptions& o) {
    const int section = o.section;
    const bool man = o.man;
    const std::string paint = o.paint;
    const float turn = o.turnDegrees * 0.0174533f;
    const int bpp = 16, w = o.width, h = o.height;
    writers::RasterImage none;
    const std::wstring scenes = hostPath(res + "/scenes") + L"\\";
    Pictures pictures(bpp);

    Properties p;
    if (!p.load(scenes, hostPath(course + ".properties")))
        return none;
    auto river =
        loadMax3ds(scenes, p.getValue(L"grpTrack", L"model").value_or(L""),
                   p.getFloat(L"grpTrack", L"radius", 1.0f), nullptr, L"track flow", nullptr);
    if (!river)
        return none;
    Object3D* track = river->findMesh(L"track");
    Object3D* flow = river->findMesh(L"flow");
    // The track has nine vertices per section from bank to bank, with 4 in the middle, and the
    // flow has five, with 2 in the middle. The indexing below depends on these counts.
    const int n = static_cast<int>(track->vertices.size() / 9);
    const float downhill = p.getFloat(L"track.downhill", L"", 0.0f);
    const float water = p.getFloat(L"scene.waterlevel", L"", 0.0f) - 0.2f;
    std::vector<Vector3D> centre(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // The fall so far plus a small wave: with a downhill of 0.13, section 10 gets -1.3 - 0.29
        // = -1.59. Bed and water use the same y, so the depth stays even along the river.
        const float y = -downhill * static_cast<float>(i) + 0.3f * std::sin(i * 0.5f);
        for (int k = 0; k < 9; ++k)
            lift(track->vertices[static_cast<size_t>(9 * i + k)], y + (k == 4 ? 2.0f : 0.0f));
        for (int j = 0; j < 5; ++j)
            lift(flow->vertices[static_cast<size_t>(5 * i + j)], y + water);
        // Must follow the lifting, or the points would keep the model's unshaped heights. Each
        // sits one unit above the raised middle of the bed; props, banner and camera are placed
        // from them.
        centre[static_cast<size_t>(i)] = at(*track, 9 * i + 4) + Vector3D{0, 1.0f, 0};
    }
    // Materials as the race gives them: unlit textures, the water its own opacity map.
    Material3D* bank = river->addMaterial(L"track");
    bank->detailLevel = DETAIL_UNLIT;
    bank->texture = pictures.load(scenes + hostPath(course + "_track.bmp"), -1);
    track->material = bank;
    Material3D* waterMat = river->addMaterial(L"flow");
    waterMat->detailLevel = DETAIL_UNLIT;
    waterMat->twoSided = true;
    waterMat->texture = waterMat->opacityMap = pictures.load(scenes + L"flow.jpg", -1);
    flow->material = waterMat;
    {
        const int splash = parseColor(p.getProperty(L"env.splashColor").value_or(L"0;0;0"));
        const bool add = p.getProperty(L"track.watercolor").value_or(L"") == L"ADD";
        // Finds the picture only because it was loaded for the material above. Without it b is
        // null and the tinting is skipped.
        Bitmap* b = pictures.bitmapOf(scenes + L"flow.jpg");
        for (int y = 0; b && y < b->height; ++y)
            for (int x = 0; x < b->width; ++x) {
                uint32_t c = b->getPixel(x, y), out = 0;
                for (int sh = 0; sh < 24; sh += 8) {
                    const int a = static_cast<int>((c >> sh) & 0xFF), t = (splash >> sh) & 0xFF;
                    // Per channel, with a pixel of 200 and a splash of 128: adding gives 200 + 36
                    // = 236, multiplying gives 100. The cap at 255 keeps a sum from spilling into
                    // the next channel.
                    const int v = add ? std::min(255, a + t * 72 / 256) : a * t / 256;
                    out |= static_cast<uint32_t>(v) << sh;
                }
                b->setPixel(x, y, out);
            }
    }
    river->cullingPolicy = CULL_NONE;

    // The node list holds bare pointers, so the chips are kept alive here until the painting is
    // done.
    std::vector<std::unique_ptr<Group3D>> owned;
    std::vector<Group3D*> nodes = {river.get()};
    // Side 0 starts from vertex 6 and side 1 from vertex 2. A fraction of 0 stays on the bank, 1
    // reaches the centre and a negative one goes outwards: -0.25 puts a point 6 units from the
    // centre at 7.5. The height is blended too, so callers set y afterwards.
    auto bankPoint = [&](int s, int side, float frac) {
        Vector3D a = at(*track, 9 * s + (side ? 2 : 6));
        Vector3D c = centre[static_cast<size_t>(s)];
        a = a + (c - a) * frac;
        return a;
    };
    // Sizes become whole hundredths and the scale of 0.01 brings them back, so 1.6 is passed as
    // 160. A prop whose picture is missing is dropped before a chip is built.
    auto addChip = [&](const std::wstring& file, float wq, float hq, float scale, Vector3D pos,
                       bool mirror) {
        Chip3DSettings cs;
        cs.width = static_cast<int>(wq * 100);
        cs.height = static_cast<int>(hq * 100);
        cs.scale = scale;
        cs.texture = cs.alpha = pictures.load(scenes + file, -1);
        cs.mirror = mirror;
        if (!cs.texture)
            return;
        auto chip = std::make_unique<Chip3D>(cs);
        chip->billboard = BILLBOARD_CAMERA_SPACE;
        for (Material3D* m : chip->materials) {
            m->detailLevel = DETAIL_UNLIT;
            m->twoSided = true;
            m->opacityMode = OPACITY_TRANSPARENT_COLOR;
            // Black is the colour cut out, so a prop's picture needs a black surround and no pure
            // black inside its shape.
            m->keyColor = 0;
        }
        chip->matrix = Matrix3D::translationMatrix(pos + Vector3D{0, hq * 0.95f, 0});
        nodes.push_back(chip.get());
        owned.push_back(std::move(chip));
    };
    // Decorations on both banks over the view, animals in front of the kayak.
    std::vector<std::string> decor = tokens(p, L"track.decor");
    const int kinds = static_cast<int>(decor.size() / 5);
    // Covers three sections behind the kayak to 39 ahead, clipped to the river: section 120 gives
    // 117 to 159.
    for (int s = std::max(section - 3, 0); s < std::min(section + 40, n); ++s)
        for (int side = 0; side < 2 && kinds > 0; ++side) {
            // Plain arithmetic instead of random numbers, so a course gives the same view on every
            // run. With six kinds, section 10 takes kind 4 on side 0 and kind 1 on side 1.
            const int k = static_cast<int>((s * 7 + side * 3) % kinds);
            const float wd = std::stof(decor[static_cast<size_t>(5 * k + 1)]) * 0.8f;
            const float ht = std::stof(decor[static_cast<size_t>(5 * k + 2)]) * 0.8f;
            const float off = std::stof(decor[static_cast<size_t>(5 * k + 3)]) * 0.8f;
            Vector3D pos = bankPoint(s, side, off);
            // Stands the prop on the higher of two neighbouring bank vertices, sunk by 0.3 so that
            // its foot does not float over the slope.
            pos.y = std::max(at(*track, 9 * s + (side ? 1 : 7)).y,
                             at(*track, 9 * s + (side ? 2 : 6)).y) -
                    0.3f;
            addChip(hostPath("decor/" + decor[static_cast<size_t>(5 * k)]), wd, ht, 0.01f, pos,
                    side == 1);
        }
    std::vector<std::string> animals = tokens(p, L"track.animal");
    // Four fields per animal, and an incomplete last record is ignored. At most the first four
    // animals of the list appear, on alternating banks.
    for (int a = 0; a * 4 + 3 < static_cast<int>(animals.size()) && a < 4; ++a) {
        const float size = std::fabs(std::stof(animals[static_cast<size_t>(4 * a + 1)])) * 0.9f;
        // The sign tells flying from walking: -2.2 gives a size of 1.98 at 12 units above the
        // bank.
        const bool flying = std::stof(animals[static_cast<size_t>(4 * a + 1)]) < 0;
        const int s = std::min(section + 3 + a * 2, n - 1);
        Vector3D pos =
            bankPoint(s, a % 2, std::stof(animals[static_cast<size_t>(4 * a + 2)]) + 0.1f);
        pos.y = at(*track, 9 * s + (a % 2 ? 2 : 6)).y + (flying ? 12.0f : 0.0f);
        addChip(hostPath("animal/" + animals[static_cast<size_t>(4 * a)] + "1.bmp"), size, size,
                0.01f, pos, a % 2 == 1);
    }
    // A banner across the river ahead.
    auto banner =
        loadMax3ds(scenes + L"common\\", L"bb_banner.3ds", 2.3f, &pictures, nullptr, nullptr);
    // Stops at the second last section because the direction below reads the one after it.
    const int bs = std::min(section + 6, n - 2);
    if (banner) {
        // Points from the next section back to this one, so the banner is turned upstream, towards
        // the kayak.
        Vector3D d = centre[static_cast<size_t>(bs)] - centre[static_cast<size_t>(bs + 1)];
        const float yaw = std::atan2(d.x, d.z);
        Vector3D pos = centre[static_cast<size_t>(bs)];
        pos.y = at(*flow, 5 * bs + 2).y + 1.2f;
        banner->matrix = Matrix3D::translationMatrix(pos) * Matrix3D::rotationY(yaw);
        banner->setFlat(true);
        nodes.push_back(banner.get());
    }
    // The kayak on the water, facing downstream.
    const std::wstring vehicles = hostPath(res + "/vehicle") + L"\\";
    auto kayak = loadMax3ds(vehicles, man ? L"kayak_man.3ds" : L"kayak_woman.3DS", 2.2f, &pictures,
                            nullptr, nullptr);
    Vector3D kpos = centre[static_cast<size_t>(section)];
    Vector3D dir = centre[static_cast<size_t>(section + 1)] - kpos;
    // Flattened before normalizing, so the river's fall neither shortens the heading nor tilts the
    // camera's forward direction.
    dir.y = 0;
    dir.normalize();
    if (kayak) {
        // Shows only the hull and one racer mesh; the model's other meshes stay hidden.
        for (Object3D* m : kayak->meshes)
            m->visible = m->name == L"body" || m->name == L"racer_S1";
        Material3D* body = kayak->findMaterial(L"body");
        if (body)
            body->texture = pictures.load(vehicles + hostPath("kayak_" + paint + ".jpg"), -1);
        for (Material3D* m : kayak->materials)
            m->detailLevel = DETAIL_UNLIT;
        // Floats the kayak 0.4 above the middle of the water. The camera is placed from kpos
        // later, so this height moves the view as well.
        kpos.y = at(*flow, 5 * section + 2).y + 0.5f - 0.1f;
        kayak->matrix =
            Matrix3D::translationMatrix(kpos) * Matrix3D::rotationY(std::atan2(dir.x, dir.z));
        kayak->cullingPolicy = CULL_PER_MESH;
        nodes.push_back(kayak.get());
    }

    auto target = createBitmapOfDepth(w, h, bpp);
    const uint32_t bkg =
        static_cast<uint32_t>(parseColor(p.getProperty(L"scene.bkgColor").value_or(L"0;0;0")));
    // Distance fog takes the ambient colour; scene.haze below only tints the foot of the sky.
    const uint32_t fogColor =
        static_cast<uint32_t>(parseColor(p.getProperty(L"env.ambientColor").value_or(L"0;0;0")));
    drawRect(*target, bkg, 0, 0, -1, -1, true);
    // Sky: the panorama at twice its size, its bottom rows faded into the haze.
    {
        auto sky = loadImageOfDepth(scenes + hostPath(course + "_skybox.jpg"), bpp);
        const uint32_t haze =
            static_cast<uint32_t>(parseColor(p.getProperty(L"scene.haze").value_or(L"0;0;0")));
        for (int m = 0; m < 10; ++m) {
            // The haze grows over the rows that stay visible: q is 5, 55, 105, 155 and 205 for m
            // from 0 to 4. With q at 205, a channel of 100 moves towards 200 as far as 180.
            const int y = sky->height - 10 + m, q = 255 - 50 * std::abs((10 - m) - 5);
            for (int x = 0; x < sky->width; ++x) {
                const uint32_t c = sky->getPixel(x, y);
                uint32_t out = 0;
                for (int sh = 0; sh < 24; sh += 8) {
                    const int a = static_cast<int>((c >> sh) & 0xFF),
                              t = static_cast<int>((haze >> sh) & 0xFF);
                    out |= static_cast<uint32_t>(a + (((t - a) * q) >> 8)) << sh;
                }
                sky->setPixel(x, y, out);
            }
        }
        // Covers the last five rows with the background colour, so the sky's edge meets the plain
        // fill below it without a seam. It has to come after the haze loop, which also writes
        // these rows.
        for (int y = sky->height - 5; y < sky->height; ++y)
            for (int x = 0; x < sky->width; ++x)
                sky->setPixel(x, y, bkg);
        // Enlarges the sky four times each way and hangs it by its lower edge: 100 rows become
        // 400, and with a horizon of 170 the picture starts at row -230, its upper part cut off.
        auto big = createBitmapOfDepth(sky->width * 4, sky->height * 4, bpp);
        copyScaled(*big, *sky, 0, 0, big->width, big->height, -1, -1, -1, -1, NO_KEY);
        copyRect(*target, *big, 0, o.horizon - big->height, 200, 0, -1, -1, NO_KEY);
    }
    Scene3DPainter painter(w, h);
    Light3D sun;
    sun.direction = Vector3D{0.35f, -0.8f, 0.45f};
    sun.direction.normalize();
    Fog3D fog{6, 280, fogColor};
    // Takes the finished node list, so every node must be added before this call; the same list
    // goes into the frame for paint.
    painter.prepare(nodes, true, {sun}, 0x464A52, &fog, bpp);
    painter.setTransparentSort(false);

    Scene3DFrame frame;
    frame.target = rasterTargetOf(*target, 0, 0);
    frame.viewWidth = w;
    frame.viewHeight = h;
    frame.nearClip = 1.0f;
    frame.farClip = 1000.0f;
    // Turns the heading about the vertical axis. At 0 degrees it is the heading itself; at 90 a
    // heading of (0, 0, 1) becomes (1, 0, 0). Eye and aim both hang on it, so the camera circles
    // the kayak.
    const Vector3D look = Vector3D{dir.x * std::cos(turn) + dir.z * std::sin(turn), 0,
                                   -dir.x * std::sin(turn) + dir.z * std::cos(turn)};
    const Vector3D eye = kpos - look * o.eyeBack + Vector3D{0, o.eyeUp, 0};
    const Vector3D aim = kpos + look * o.aimAhead + Vector3D{0, 0.2f, 0};
    CameraView3D& c = frame.camera;
    c.view = Matrix3D::lookAt(eye, aim, Vector3D{0, 1, 0}, true);
    c.width = w;
    c.height = h;
    c.halfWidth = w / 2;
    c.halfHeight = h / 2;
    // Fixed point with 1024 as one: tan 30 degrees gives 591. The focal length shifts by the same
    // ten bits to cancel that, so a shorter side of 480 gives 831. It must be set before the focal
    // length, which divides by it.
    c.tangentTerm = static_cast<int>(std::tan(30.0 * 0.0174533) * 1024);
    c.focalLength = (std::min(w, h) << 10) / c.tangentTerm;
    frame.nodes = nodes;
    painter.paint(0.0f, frame);
    writers::RasterImage out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.at(x, y) = target->getPixel(x, y);
    return out;
}

// Shares no state with the course view. The yaw is in radians, unlike turnDegrees. A missing model
// gives an empty image, whereas a missing stage picture only changes the backdrop to grey.
writers::RasterImage renderMenuKayak(const std::string& res, bool man, const std::string& paint,
                                     float yaw, int w, int h) {
    const int bpp = 16;
    Pictures pictures(bpp);
    const std::wstring vehicles = hostPath(res + "/vehicle") + L"\\";
    auto kayak = loadMax3ds(vehicles, man ? L"kayak_man_sml.3ds" : L"kayak_woman_sml.3ds", 2.5f,
                            &pictures, nullptr, nullptr);
    writers::RasterImage out;
    if (!kayak)
        return out;
    if (Material3D* racer = kayak->findMaterial(L"racer"))
        racer->detailLevel = DETAIL_LIT;
    // Only the hull gets gloss and the reflection map; the racer is merely lit. A model without
    // one of these materials is still drawn.
    if (Material3D* body = kayak->findMaterial(L"body")) {
        body->detailLevel = DETAIL_FULL;
        body->shininessStrength = 150;
        body->reflectionMap = pictures.load(vehicles + L"refmap.jpg", -1);
        body->reflectionStrength = 75;
        body->texture = pictures.load(vehicles + hostPath("kayak_" + paint + ".jpg"), -1);
    }
    kayak->matrix = Matrix3D::rotationY(yaw);
    auto target = createBitmapOfDepth(w, h, bpp);
    // The stage comes from a fixed place under the resources and is stretched to the requested
    // size, so other proportions distort it.
    auto stage = loadImageOfDepth(hostPath(res + "/GUI/vehicle_stage.jpg"), bpp);
    if (!stage->empty())
        copyScaled(*target, *stage, 0, 0, w, h, -1, -1, -1, -1, NO_KEY);
    else
        drawRect(*target, 0x505860, 0, 0, -1, -1, true);
    Scene3DPainter painter(w, h);
    // The key light runs away from the camera and falls on the side in view; the weaker, bluish
    // fill runs the opposite way and reaches the sides the key leaves dark.
    Light3D key, fill;
    key.direction = Vector3D{0.45f, -0.7f, 0.55f};
    key.direction.normalize();
    key.diffuse = key.specular = 0xFFF8E8;
    fill.direction = Vector3D{-0.6f, -0.2f, -0.5f};
    fill.direction.normalize();
    fill.diffuse = fill.specular = 0x506E82;
    std::vector<Group3D*> nodes = {kayak.get()};
    painter.prepare(nodes, false, {key, fill}, 0x646464, nullptr, bpp);
    Scene3DFrame frame;
    frame.target = rasterTargetOf(*target, 0, 0);
    frame.viewWidth = w;
    frame.viewHeight = h;
    frame.nearClip = 0.5f;
    frame.farClip = 200.0f;
    CameraView3D& c = frame.camera;
    // The camera stays fixed and the model turns at the origin, so the yaw changes only which side
    // is seen.
    c.view =
        Matrix3D::lookAt(Vector3D{0, 1.0f, -8.5f}, Vector3D{0, -0.4f, 0}, Vector3D{0, 1, 0}, true);
    c.width = w;
    c.height = h;
    c.halfWidth = w / 2;
    c.halfHeight = h / 2;
    c.tangentTerm = static_cast<int>(std::tan(30.0 * 0.0174533) * 1024);
    c.focalLength = (std::min(w, h) << 10) / c.tangentTerm;
    frame.nodes = nodes;
    painter.paint(0.0f, frame);
    // Sized only now, so that the early return above hands back an empty image.
    out = writers::RasterImage(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.at(x, y) = target->getPixel(x, y);
    return out;
}

} // namespace qn::course
