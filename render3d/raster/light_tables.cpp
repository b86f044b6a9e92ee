// render3d/raster/light_tables.cpp - diffuse and specular tables over normal directions
#include "render3d/raster/light_tables.h"

#include "platform/image/bitmap.h"
#include "render3d/math/scalar.h"

#include <algorithm>
#include <cmath>

namespace qn {

// Precomputes lit colours for a 64 by 64 grid of normal directions. Each cell's column and row
// give the normal's x and y, and z follows from their distance to the centre. The lights' shares
// are summed as integers per channel, then packed in the chosen pixel format. Ambient light goes
// into the diffuse table only.
void LightTables::build(const std::vector<Light3D>& lights, std::uint32_t ambient,
                        int bitsPerPixelWanted) {
    bitsPerPixel = bitsPerPixelWanted == 16 ? 16 : 32;
    std::fill(diffuse.begin(), diffuse.end(), 0u);
    std::fill(specular.begin(), specular.end(), 0u);
    std::vector<Vector3D> directions;
    for (const Light3D& light : lights) {
        Vector3D d = light.direction;
        // Unit length makes the dot product below a cosine; the list keeps the order of the lights
        // so that one index serves both.
        d.normalize();
        directions.push_back(d);
    }
    for (int r = -32; r < 32; ++r) {
        for (int c = -32; c < 32; ++c) {
            float x = static_cast<float>(c) / 32.0f;
            float y = static_cast<float>(r) / 32.0f;
            // z falls linearly from 1 at the centre to 0 at distance 1, and the corners beyond are
            // held at 0. For c = 16 and r = 0, x and z are both about 0.5 before normalising.
            float z = 1.0f - sqrtViaIsqrt(x * x + y * y, 30);
            if (!(z > 0.0f))
                z = 0.0f;
            Vector3D n{x, y, z};
            n.normalize();
            int dr = static_cast<int>((ambient >> 16) & 255);
            int dg = static_cast<int>((ambient >> 8) & 255);
            int db = static_cast<int>(ambient & 255);
            int sr = 0, sg = 0, sb = 0;
            for (std::size_t i = 0; i < lights.size(); ++i) {
                const Light3D& light = lights[i];
                // The cosine scaled to 0..255: 0.5 gives 127, and a normal facing away gives 0.
                int d = static_cast<int>(255.0f * dot(directions[i], n));
                if (d < 0)
                    d = 0;
                dr += static_cast<int>(((light.diffuse >> 16) & 255) * d) >> 8;
                dg += static_cast<int>(((light.diffuse >> 8) & 255) * d) >> 8;
                db += static_cast<int>((light.diffuse & 255) * d) >> 8;
                // Higher sharpness widens the highlight: 4096 gives exponent 1 and 1024 gives 4.
                // The floor of 0.01 caps the exponent at 100 and prevents a division by zero.
                double exponent = 1.0 / std::max(light.sharpness / 4096.0, 0.01);
                double k = (light.intensity / 255.0) * std::pow(d / 255.0, exponent);
                sr += static_cast<int>(((light.specular >> 16) & 255) * k);
                sg += static_cast<int>(((light.specular >> 8) & 255) * k);
                sb += static_cast<int>((light.specular & 255) * k);
            }
            auto pack = [this](int cr, int cg, int cb) {
                // Several lights can add up past 255, which would spill into the neighbouring
                // channel without the limit.
                std::uint32_t rgb = (static_cast<std::uint32_t>(std::min(cr, 255)) << 16) |
                                    (static_cast<std::uint32_t>(std::min(cg, 255)) << 8) |
                                    static_cast<std::uint32_t>(std::min(cb, 255));
                return bitsPerPixel == 16 ? static_cast<std::uint32_t>(toRgb565(rgb)) : rgb;
            };
            std::size_t index = static_cast<std::size_t>((r + 32) * 64 + (c + 32));
            diffuse[index] = pack(dr, dg, db);
            specular[index] = pack(sr, sg, sb);
        }
    }
}

} // namespace qn
