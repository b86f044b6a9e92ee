// bench/peer_raster_bench.cpp - the triangles of one real race frame (after the game's own
// projection and clipping) through the game's rasteriser, through Mesa's off-screen GL
// (llvmpipe, as many threads as LP_NUM_THREADS says) and through a store-loop floor, in the
// same iterations, with the ratios as counters. scripts/peer_bench.sh runs it with one thread
// and with all of them.
#include "bench/race_run.h"
#include "render3d/model/object3d.h"
#include "render3d/model/texture_map.h"
#include "render3d/raster/face_recorder.h"
#include "render3d/raster/triangle_rasterizer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#if QN_HAVE_OSMESA
#include <GL/osmesa.h>
// after osmesa.h, which includes gl.h
#include <GL/glext.h>
#endif

namespace qn {
namespace {

#if !QN_HAVE_OSMESA
// Stands in under the same name, so that the registration at the end of the file compiles either
// way and each size and depth is reported as skipped.
void peerFrame(benchmark::State& state) {
    state.SkipWithError("built without libosmesa6-dev (scripts/deps.sh installs it): the OSMesa "
                        "peer is skipped");
}
#else

// The race frame recorded: after this many frames of the race the next one is taken.
constexpr int RECORDED_FRAME = 60;

// The vertices and the face are copies, so they keep the values of the recorded frame. The mesh is
// only borrowed and must live until both replays have been built from it.
struct RecordedFace {
    Vertex3D v[3];
    const Object3D* mesh = nullptr;
    Face3D face; // its light coordinates and temporary flag
};

// Every face the main scene's rasteriser is handed in one frame, with the frame's settings.
class FrameRecording : public FaceRecorder {
public:
    void face(const Face3D& face, const Vertex3D* const (&v)[3],
              const TriangleRasterizer& by) override {
        // Faces are appended in the order they arrive, which both replays keep.
        RecordedFace r;
        for (int k = 0; k < 3; ++k)
            r.v[k] = *v[k];
        r.mesh = face.owner;
        r.face = face;
        faces.push_back(r);
        // The frame's settings are written again with each face, so the last face decides them.
        // The fog is copied, and a face without fog leaves the earlier one in place.
        if (by.fog() != nullptr)
            fog = *by.fog();
        // Borrowed from the rasteriser's side, not copied, so the race has to stay alive while the
        // replays use the tables.
        lights = by.lightTables();
        width = by.clipWidth();
        height = by.clipHeight();
        // Any depth other than 16 is taken as 32, so the replays have just two cases to handle.
        bitsPerPixel = by.target().bitsPerPixel == 16 ? 16 : 32;
    }
    std::vector<RecordedFace> faces;
    std::optional<Fog3D> fog;
    // Null until the first face arrives, which peerFrame checks before it builds a replay.
    const LightTables* lights = nullptr;
    int width = 0, height = 0, bitsPerPixel = 16;
};

// The recorded faces through the game's rasteriser, each in a copy of its mesh (same material
// and fog switch), in the order the game drew them.
class OwnReplay {
public:
    explicit OwnReplay(const FrameRecording& rec)
        : target_(createBitmapOfDepth(rec.width, rec.height, rec.bitsPerPixel)),
          depth_(rec.width, rec.height), lights_(rec.lights) {
        // Maps each original mesh to its one copy, so faces that shared a mesh still share an
        // owner.
        std::map<const Object3D*, Object3D*> copies;
        std::vector<std::int32_t> first;
        for (const RecordedFace& r : rec.faces) {
            // A reference into the map: a mesh seen for the first time gives null here, and the
            // assignment below stores its copy for later faces.
            Object3D*& copy = copies[r.mesh];
            if (copy == nullptr) {
                meshes_.push_back(std::make_unique<Object3D>());
                copy = meshes_.back().get();
                copy->material = r.mesh->material;
                copy->environmentEnabled = r.mesh->environmentEnabled;
            }
            // Each face brings three vertices of its own, even where the original mesh shared
            // them. The second face of a mesh starts at 3 and uses vertices 3, 4 and 5.
            first.push_back(static_cast<std::int32_t>(copy->vertices.size()));
            for (const Vertex3D& v : r.v)
                copy->vertices.push_back(v);
            Face3D f = r.face;
            // The recorded face still names the original mesh, whose vertices are not the recorded
            // ones, so the owner is switched to the copy.
            f.owner = copy;
            faces_.push_back(f);
        }
        for (std::size_t i = 0; i < faces_.size(); ++i) {
            // The recorded indices counted in the original mesh's vertex list and are replaced by
            // the positions in the copy.
            faces_[i].a = first[i];
            faces_[i].b = first[i] + 1;
            faces_[i].c = first[i] + 2;
        }
        raster_.setTarget(rasterTargetOf(*target_, 0, 0), rec.width, rec.height);
        // The target and the fog are set once here, so that preparing them stays out of the time
        // measured around draw().
        raster_.prepareFog(rec.fog ? &*rec.fog : nullptr);
    }
    std::uint64_t draw() {
        // Without a fresh depth buffer the second iteration would meet the depths of the first and
        // do different work. The colours are left as they are, as in GlReplay::draw().
        depth_.clear();
        raster_.beginFrame(lights_, &depth_, &noExtra_);
        for (const Face3D& f : faces_)
            raster_.drawFace(f);
        // This count tells StoreFloor how many stores to make, so both are compared for the same
        // number of pixels.
        return raster_.pixelsWritten();
    }
    const Bitmap& picture() const { return *target_; }

private:
    std::unique_ptr<Bitmap> target_;
    DepthBuffer depth_;
    // Borrowed from the recording and passed to beginFrame at each draw.
    const LightTables* lights_;
    TriangleRasterizer raster_;
    std::vector<std::unique_ptr<Object3D>> meshes_;
    std::vector<Face3D> faces_;
    // Stays empty; beginFrame is given its address on each draw.
    std::vector<Vertex3D*> noExtra_;
};

// The floor: `pixels` scalar 16-bit stores, each of one texel fetched from a 64 x 64 texture,
// row after row of a width x height target.
class StoreFloor {
public:
    StoreFloor(int width, int height)
        : width_(width), height_(height), target_(static_cast<std::size_t>(width) * height),
          texels_(64 * 64) {
        // A fixed seed fills the texture with the same values in each run.
        std::uint32_t seed = 12345;
        for (std::uint16_t& t : texels_) {
            seed = seed * 1103515245u + 12345u;
            t = static_cast<std::uint16_t>(seed >> 12);
        }
    }
    void draw(std::uint64_t pixels) {
        std::uint64_t left = pixels;
        // Goes back to the top row when there are more pixels than the target holds, as happens
        // when faces overlap and pixels are written more than once.
        for (int y = 0; left > 0; y = (y + 1) % height_) {
            std::uint16_t* row = target_.data() + static_cast<std::size_t>(y) * width_;
            // The last row may be partial: 500 pixels at width 240 are stored as 240, 240 and 20.
            const int n = static_cast<int>(std::min<std::uint64_t>(left, width_));
            std::uint32_t u = 0;
            // Half a texel per row in 16.16, so rows 0 and 1 both read texel row 0. The step
            // across is 0xC000, or 0.75 texel: pixels 0 to 4 read columns 0, 0, 1, 2 and 3. The
            // masks with 63 wrap both directions.
            const std::uint32_t v = static_cast<std::uint32_t>(y) << 15;
            // Invariant: u is the 16.16 texel column of pixel x.
            for (int x = 0; x < n; ++x, u += 0xC000)
                row[x] = texels_[((u >> 16) & 63) + (((v >> 16) & 63) << 6)];
            left -= static_cast<std::uint64_t>(n);
        }
        // Nothing reads the target afterwards, so these two keep the compiler from dropping the
        // stores.
        benchmark::DoNotOptimize(target_.data());
        benchmark::ClobberMemory();
    }

private:
    int width_, height_;
    std::vector<std::uint16_t> target_;
    std::vector<std::uint16_t> texels_;
};

// An engine colour (RGB565 or 0x00RRGGBB) as 8-bit channels.
void channelsOf(std::uint32_t c, int bpp, std::uint8_t out[3]) {
    if (bpp == 16) {
        // Scales each field so that its highest value becomes 255: a red of 31 gives 255 and a red
        // of 16 gives 131. Green has six bits, hence the 63.
        out[0] = static_cast<std::uint8_t>(((c >> 11) & 31) * 255 / 31);
        out[1] = static_cast<std::uint8_t>(((c >> 5) & 63) * 255 / 63);
        out[2] = static_cast<std::uint8_t>((c & 31) * 255 / 31);
    } else {
        // The casts keep the low eight bits, so whatever is in the top byte of a 32-bit colour is
        // ignored.
        out[0] = static_cast<std::uint8_t>(c >> 16);
        out[1] = static_cast<std::uint8_t>(c >> 8);
        out[2] = static_cast<std::uint8_t>(c);
    }
}

std::uint32_t texelOf(const TexelImage& t, int x, int y) {
    // Rows are rowPixels apart, which need not equal the image's width. The caller keeps x and y
    // inside the image.
    const std::size_t i = static_cast<std::size_t>(y) * t.rowPixels + x;
    return t.bitsPerPixel == 16 ? static_cast<const std::uint16_t*>(t.pixels)[i]
                                : static_cast<const std::uint32_t*>(t.pixels)[i];
}

// Turns a 0x00RRGGBB colour into the form the pixels have at this depth, so that it can be
// compared with texels or passed to channelsOf.
std::uint32_t nativeOf(std::uint32_t rgb, int bpp) {
    return bpp == 16 ? toRgb565(rgb) : rgb & 0xFFFFFF;
}

// The same faces as GL draws them: per-vertex light from the same tables (the specular and
// level-5 extras left out), the texture and mask as one RGBA texture (alpha 0 for the key
// colour, the mask's brightness where it blends), linear fog on the same depths, the same
// depth order, nearest texels with wrapping, in batches of faces with the same state.
class GlReplay {
public:
    explicit GlReplay(const FrameRecording& rec)
        : width_(rec.width), height_(rec.height), bpp_(rec.bitsPerPixel),
          pixels_(static_cast<std::size_t>(rec.width) * rec.height * (rec.bitsPerPixel / 8)) {
        // BGRA bytes read as a little-endian word give 0xAARRGGBB, so both replays' 32-bit
        // pictures share one layout. The context has 24 depth bits and no stencil or accumulation
        // buffer.
        context_ =
            OSMesaCreateContextExt(bpp_ == 16 ? OSMESA_RGB_565 : OSMESA_BGRA, 24, 0, 0, nullptr);
        // OSMesa draws straight into pixels_, which therefore must not be resized while the
        // context is in use. A failure here leaves ready_ false, and the caller then must not
        // draw.
        if (context_ == nullptr ||
            !OSMesaMakeCurrent(context_, pixels_.data(),
                               bpp_ == 16 ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_BYTE, width_,
                               height_))
            return;
        OSMesaPixelStore(OSMESA_Y_UP, 0); // row 0 on top, as the game's bitmaps
        // Fetched by name once a context is current, and before setUpState, which calls it.
        fogCoordPointer_ =
            reinterpret_cast<PFNGLFOGCOORDPOINTERPROC>(OSMesaGetProcAddress("glFogCoordPointer"));
        if (fogCoordPointer_ == nullptr)
            return;
        renderer_ = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        // Reserves the vertex arrays and gives GL their addresses, so it has to run before the
        // first addFace.
        setUpState(rec);
        for (const RecordedFace& r : rec.faces)
            addFace(rec, r);
        ready_ = true;
    }
    ~GlReplay() {
        if (context_ != nullptr) {
            // Deleting textures needs the context, so they go before it is destroyed.
            for (auto& [key, id] : textures_)
                glDeleteTextures(1, &id);
            OSMesaDestroyContext(context_);
        }
    }
    bool ready() const { return ready_; }
    const std::string& renderer() const { return renderer_; }
    const std::uint8_t* pixels() const { return pixels_.data(); }

    void draw() {
        // The colour buffer is not cleared, matching OwnReplay::draw(), and each draw starts from
        // empty depths.
        glClear(GL_DEPTH_BUFFER_BIT);
        for (const Batch& b : batches_) {
            if (b.texture != 0) {
                glEnable(GL_TEXTURE_2D);
                glBindTexture(GL_TEXTURE_2D, b.texture);
            } else {
                glDisable(GL_TEXTURE_2D);
            }
            switchOn(GL_FOG, b.fog);
            switchOn(GL_BLEND, b.blend);
            switchOn(GL_ALPHA_TEST, b.keyed);
            // The vertices of all batches lie one after another in the same arrays, so a batch
            // needs just its first vertex and its count.
            glDrawArrays(GL_TRIANGLES, b.first, b.count);
        }
        // GL may queue work and return early. Waiting for it here puts the whole rendering inside
        // the measured time.
        glFinish();
    }

private:
    // A run of neighbouring faces that share texture and switches; first and count are in
    // vertices, not faces.
    struct Batch {
        GLuint texture = 0;
        bool fog = false, blend = false, keyed = false;
        GLint first = 0;
        GLsizei count = 0;
    };

    static void switchOn(GLenum what, bool on) {
        if (on)
            glEnable(what);
        else
            glDisable(what);
    }

    void setUpState(const FrameRecording& rec) {
        glViewport(0, 0, width_, height_);
        // The projection puts y = 0 at the top and maps one unit to one pixel, because the
        // recorded vertices are already projected to the screen.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Screen pixels, and window depth = the 16.16 depth over 2^32 (z = -depth).
        glOrtho(0, width_, height_, 0, 0, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_DEPTH_TEST);
        // Smaller depths are nearer, and a face at exactly the stored depth does not replace what
        // is there.
        glDepthFunc(GL_LESS);
        glDisable(GL_DITHER);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Drops texels with alpha 0 before they reach the depth buffer, so faces behind the holes
        // of a mask stay visible.
        glAlphaFunc(GL_GREATER, 0.0f);
        // Multiplies the texel by the vertex colour. White keeps the texel as it is, and the
        // vertex alpha combines with the alpha of the mask.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        if (rec.fog) {
            std::uint8_t c[3];
            // The trip through the target's own format gives the fog colour the same rounding at
            // 16 bits as the other colours.
            channelsOf(nativeOf(rec.fog->color, bpp_), bpp_, c);
            const GLfloat color[4] = {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f};
            glFogi(GL_FOG_MODE, GL_LINEAR);
            // Front and back are in the same whole depth units that addFace stores as fog
            // coordinates.
            glFogf(GL_FOG_START, static_cast<GLfloat>(rec.fog->front));
            glFogf(GL_FOG_END, static_cast<GLfloat>(rec.fog->back));
            glFogfv(GL_FOG_COLOR, color);
            // Without this GL would take the fog distance from the eye-space z, which here is the
            // depth scaled down to between 0 and 1.
            glFogi(GL_FOG_COORD_SRC, GL_FOG_COORD);
        }
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glEnableClientState(GL_FOG_COORD_ARRAY);
        // The arrays are filled below and never grow after the pointers are taken.
        const std::size_t vertices = rec.faces.size() * 3;
        // Room for all recorded faces: three position values, two texture coordinates, four colour
        // bytes and one fog value per vertex. Adding more than three vertices per face could move
        // the arrays and leave GL with stale addresses.
        positions_.reserve(vertices * 3);
        texCoords_.reserve(vertices * 2);
        colors_.reserve(vertices * 4);
        fogCoords_.reserve(vertices);
        glVertexPointer(3, GL_FLOAT, 0, positions_.data());
        glTexCoordPointer(2, GL_FLOAT, 0, texCoords_.data());
        glColorPointer(4, GL_UNSIGNED_BYTE, 0, colors_.data());
        fogCoordPointer_(GL_FLOAT, 0, fogCoords_.data());
    }

    // One RGBA texture per texture, mask and mask use.
    GLuint textureFor(const Material3D& m, const TexelImage*& dims) {
        // Static, so that the pointer handed back through dims outlives the call when a material
        // has neither texture nor mask.
        static TexelImage none;
        // Without a texture the mask gives the size, so a material with just a mask still gets a
        // GL texture.
        const TextureMap* colorMap = m.texture != nullptr ? m.texture : m.opacityMap;
        if (colorMap == nullptr) {
            dims = &none;
            return 0;
        }
        const bool blends = m.opacityMode == OPACITY_MAP_BLENDS;
        auto key = std::make_tuple(m.texture, m.opacityMap, blends, m.keyColor);
        // A new key starts with the id 0, which is filled in below; a known key returns its
        // finished texture without building it again.
        auto [it, added] = textures_.try_emplace(key, 0);
        // Elements of a std::map do not move when others are added, so dims stays valid after the
        // call.
        TexelImage& image = images_[colorMap];
        image = colorMap->texels();
        dims = &image;
        if (!added)
            return it->second;
        const TexelImage mask = m.opacityMap ? m.opacityMap->texels() : TexelImage{};
        const std::uint32_t keyNative = nativeOf(m.keyColor, bpp_);
        // White in the target's format. Where a mask blends, such a texel stays at full alpha.
        const std::uint32_t opaque = bpp_ == 16 ? 0xFFFF : 0xFFFFFF;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(image.width) * image.height * 4);
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                std::uint8_t* out = &rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
                // The colour of the texture, or the material's plain colour when there is just a
                // mask.
                const std::uint32_t c = m.texture ? texelOf(image, x, y) : nativeOf(m.color, bpp_);
                channelsOf(c, bpp_, out);
                out[3] = 255;
                // Texels beyond the edge of a smaller mask keep alpha 255.
                if (m.opacityMap != nullptr && x < mask.width && y < mask.height) {
                    const std::uint32_t k = texelOf(mask, x, y);
                    std::uint8_t ch[3];
                    channelsOf(k, bpp_, ch);
                    // The key colour is tested first and gives alpha 0 in both mask modes. Other
                    // texels change alpha only when the mask blends: 0x808080 at 32 bits gives
                    // (128 + 128 + 128) / 3 = 128.
                    if (k == keyNative)
                        out[3] = 0;
                    else if (blends && k != opaque)
                        out[3] = static_cast<std::uint8_t>((ch[0] + ch[1] + ch[2]) / 3);
                }
            }
        glGenTextures(1, &it->second);
        glBindTexture(GL_TEXTURE_2D, it->second);
        // GL's default minifying filter expects mipmaps, and without them the texture would count
        // as incomplete and not be applied.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        // Rows of four-byte texels meet GL's default row alignment, so the image goes up without
        // padding.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, rgba.data());
        return it->second;
    }

    // The vertex colour: white for the texel as it is, else the light (times the base colour
    // without a texture), with the material's opacity in alpha.
    void vertexColor(const Material3D& m, const Vertex3D& v, const Face3D& f, bool textured,
                     const LightTables& lights, std::uint8_t out[4]) const {
        // Levels outside 1 to 5 are treated as the nearest of them, here and in addFace.
        const int level = std::clamp(m.detailLevel, 1, 5);
        out[0] = out[1] = out[2] = 255;
        // Transparency counts from level 3 upwards: 64 gives alpha 191, and at levels 1 and 2
        // alpha stays 255.
        out[3] =
            static_cast<std::uint8_t>(level >= 3 ? 255 - std::clamp(m.transparency, 0, 255) : 255);
        // These two levels take no light from the tables, so the colour stays white.
        if (level == 1 || level == 4)
            return;
        // The top six bits of two 8-bit light coordinates pick the column and row of a 64 x 64
        // table: ls = 128 and lt = 64 give 32 + 16 * 64 = 1056.
        int index = ((v.ls >> 2) & 63) + ((v.lt >> 2) & 63) * 64;
        // Flat materials use the face's light coordinates for all three vertices. These are signed
        // around the table's middle: 0 and 0 give 2080 = 32 * 64 + 32. The clamp keeps large
        // values inside the table.
        if (m.flat)
            index = std::clamp(((f.lt * 31) >> 11) * 64 + ((f.ls * 31) >> 11) + 2080, 0,
                               LIGHT_TABLE_ALLOCATED - 1);
        channelsOf(lights.diffuse[static_cast<std::size_t>(index)], bpp_, out);
        // With texturing switched off there is no texel to multiply, so the base colour is worked
        // in here: a light of 128 on a channel of 200 gives 100.
        if (!textured) {
            std::uint8_t base[3];
            channelsOf(nativeOf(m.color, bpp_), bpp_, base);
            for (int ch = 0; ch < 3; ++ch)
                out[ch] = static_cast<std::uint8_t>(out[ch] * base[ch] / 255);
        }
    }

    void addFace(const FrameRecording& rec, const RecordedFace& r) {
        const Material3D& m = *r.mesh->material;
        // Wireframe faces add neither vertices nor a batch on the GL side; the room reserved for
        // them stays unused.
        if (m.wireframe)
            return;
        const TexelImage* dims = nullptr;
        Batch b;
        b.texture = textureFor(m, dims);
        // Fog needs both the frame's fog and the mesh's own switch.
        b.fog = rec.fog && r.mesh->environmentEnabled;
        // A mask of either kind turns the alpha test on.
        b.keyed = m.opacityMap != nullptr;
        // Blending is needed for a see-through material at the levels where vertexColor lowers
        // alpha, or for a mask with partial alpha.
        b.blend = std::clamp(m.detailLevel, 1, 5) >= 3 && m.transparency > 0;
        b.blend = b.blend || (b.keyed && m.opacityMode == OPACITY_MAP_BLENDS);
        // There is one fog coordinate per vertex, so this size is the number of vertices stored so
        // far.
        b.first = static_cast<GLint>(fogCoords_.size());
        for (const Vertex3D& v : r.v) {
            positions_.push_back(static_cast<float>(v.sx));
            positions_.push_back(static_cast<float>(v.sy));
            // The minus sign cancels the one in glOrtho, which looks along negative z. A depth of
            // 0x80000000 becomes -0.5 and lands at window depth 0.5.
            positions_.push_back(-static_cast<float>(v.depth / 4294967296.0));
            // Untextured faces have no size to divide by, so 1 stands in and avoids a division by
            // zero.
            const float w = dims->width > 0 ? static_cast<float>(dims->width) : 1.0f;
            const float h = dims->height > 0 ? static_cast<float>(dims->height) : 1.0f;
            // GL counts in whole textures, the game in 16.16 texels: texel 32 of a 64-wide texture
            // becomes 0.5. Values above 1 repeat the texture.
            texCoords_.push_back(static_cast<float>(v.tu / 65536.0) / w);
            texCoords_.push_back(static_cast<float>(v.tv / 65536.0) / h);
            std::uint8_t c[4];
            vertexColor(m, v, r.face, b.texture != 0, *rec.lights, c);
            colors_.insert(colors_.end(), c, c + 4);
            fogCoords_.push_back(static_cast<float>(v.depth >> 16));
        }
        // Compared with the last batch alone. Joining an earlier one would change the drawing
        // order, on which blended faces depend.
        Batch* last = batches_.empty() ? nullptr : &batches_.back();
        if (last && last->texture == b.texture && last->fog == b.fog && last->blend == b.blend &&
            last->keyed == b.keyed) {
            // The new vertices directly follow those of the batch, so a longer count is enough to
            // include them.
            last->count += 3;
        } else {
            b.count = 3;
            batches_.push_back(b);
        }
    }

    int width_, height_, bpp_;
    std::vector<std::uint8_t> pixels_;
    OSMesaContext context_ = nullptr;
    PFNGLFOGCOORDPOINTERPROC fogCoordPointer_ = nullptr;
    // Copied into a string, so the label can still use it after other GL calls.
    std::string renderer_;
    bool ready_ = false;
    std::map<std::tuple<const TextureMap*, const TextureMap*, bool, std::uint32_t>, GLuint>
        textures_;
    std::map<const TextureMap*, TexelImage> images_;
    std::vector<float> positions_, texCoords_, fogCoords_;
    std::vector<std::uint8_t> colors_;
    std::vector<Batch> batches_;
};

// Writes `pixels` (rows `stride` bytes apart, RGB565 or 0x00RRGGBB) as a binary PPM, so that
// the two replays can be looked at side by side (QN_PEER_PICTURES=folder).
void writePicture(const std::string& path, const std::uint8_t* pixels, int width, int height,
                  int stride, int bpp) {
    // A file that cannot be opened, for example in a folder that does not exist, is skipped
    // without a message.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr)
        return;
    std::fprintf(f, "P6\n%d %d\n255\n", width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The stride is in bytes and may exceed the width's share, so rows are stepped by it
            // and not by the width.
            const std::uint8_t* p =
                pixels + static_cast<std::ptrdiff_t>(y) * stride + x * (bpp / 8);
            // Puts the pixel together from its lowest byte up; the fourth byte of a 32-bit pixel
            // is not read.
            std::uint32_t c = bpp == 16
                                  ? static_cast<std::uint32_t>(p[0] | (p[1] << 8))
                                  : static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
            std::uint8_t rgb[3];
            channelsOf(c, bpp, rgb);
            std::fwrite(rgb, 1, 3, f);
        }
    std::fclose(f);
}

double secondsSince(std::chrono::steady_clock::time_point& t) {
    const auto now = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(now - t).count();
    // Moves the start forward to the moment just read, so successive calls measure adjoining
    // stretches and one clock value serves for both.
    t = now;
    return s;
}

void peerFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    if (!startRaceHost(state, width, static_cast<int>(state.range(1))))
        return;
    {
        // Portrait 3:4 sizes: width 240 gives 240 x 320, and 480 gives 480 x 640.
        RaceRun run(width, width * 4 / 3, RECORDED_FRAME);
        FrameRecording rec;
        if (run.ready) {
            // The recorder is attached for a single frame and taken off again, so the renderer
            // keeps no pointer to rec and later frames are not added.
            run.race.raceScene()->renderer()->setFaceRecorder(&rec);
            run.frame();
            run.race.raceScene()->renderer()->setFaceRecorder(nullptr);
        }
        // Past this point the replays can rely on at least one face, a valid size and light tables
        // they may dereference.
        if (!run.ready || rec.faces.empty() || rec.lights == nullptr) {
            state.SkipWithError("no race frame could be recorded");
            stopRaceHost();
            return;
        }
        const std::uint64_t gamePixels = run.pixels();
        // The meshes, textures and GL arrays are all built here, before the loop, so the loop
        // times nothing but drawing.
        OwnReplay own(rec);
        StoreFloor floor(rec.width, rec.height);
        GlReplay gl(rec);
        if (!gl.ready()) {
            state.SkipWithError("OSMesa gave no context");
            stopRaceHost();
            return;
        }
        double ownSeconds = 0, floorSeconds = 0, glSeconds = 0;
        std::uint64_t pixels = 0;
        for (auto _ : state) {
            auto t = std::chrono::steady_clock::now();
            // Runs first, because the floor needs its pixel count. Taking turns within an
            // iteration lets changes in the machine's speed touch all three alike.
            pixels = own.draw();
            ownSeconds += secondsSince(t);
            floor.draw(pixels);
            floorSeconds += secondsSince(t);
            gl.draw();
            glSeconds += secondsSince(t);
        }
        // Written after the loop, so saving the pictures does not count. They show the last
        // iteration.
        if (const char* folder = std::getenv("QN_PEER_PICTURES")) {
            const std::string name = std::string(folder) + "/" + std::to_string(width) + "_" +
                                     std::to_string(rec.bitsPerPixel);
            const Bitmap& ours = own.picture();
            writePicture(name + "_ours.ppm", ours.pixels, rec.width, rec.height, ours.stride,
                         rec.bitsPerPixel);
            // OSMesa's rows are packed without gaps, so the stride follows from width and depth,
            // whereas the game's bitmap supplies its own.
            writePicture(name + "_gl.ppm", gl.pixels(), rec.width, rec.height,
                         rec.width * rec.bitsPerPixel / 8, rec.bitsPerPixel);
        }
        const double n = static_cast<double>(state.iterations());
        const char* threads = std::getenv("LP_NUM_THREADS");
        state.SetLabel(gl.renderer() + ", LP_NUM_THREADS=" + (threads ? threads : "unset"));
        state.counters["faces"] = static_cast<double>(rec.faces.size());
        state.counters["pixels"] = static_cast<double>(pixels);
        state.counters["gamePixels"] = static_cast<double>(gamePixels);
        // Total seconds over all iterations become the average milliseconds of one replay.
        state.counters["ours_ms"] = ownSeconds / n * 1e3;
        state.counters["floor_ms"] = floorSeconds / n * 1e3;
        state.counters["gl_ms"] = glSeconds / n * 1e3;
        // How many times faster ours is than llvmpipe, and how far it is above the floor.
        state.counters["gl/ours"] = glSeconds / ownSeconds;
        state.counters["ours/floor"] = ownSeconds / floorSeconds;
    }
    stopRaceHost();
}
#endif

// Four runs: each of the two widths at each of the two depths, read back as range(0) and range(1).
BENCHMARK(peerFrame)
    ->ArgNames({"width", "bpp"})
    ->ArgsProduct({{240, 480}, {16, 32}})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace qn
