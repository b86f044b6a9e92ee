// render3d/prepare/chip3d.h - public: render3d and above
#pragma once

#include "render3d/model/group3d.h"

namespace qn {

class TextureMap;

// Settings of a textured chip ("Chip3D" template).
struct Chip3DSettings {
    int width = 1;
    int height = 1;
    int orientation = 2; // 2 faces the z axis, 1 the y axis, 0 the x axis
    float scale = 1.0f;  // "radius"
    TextureMap* texture = nullptr;
    TextureMap* alpha = nullptr;
    bool mirror = false;
};

// A Group3D with one quad mesh "chip" and one flat, two-sided material "chipMtl".
class Chip3D : public Group3D {
public:
    explicit Chip3D(const Chip3DSettings& settings);
    ~Chip3D() override;
};

} // namespace qn
