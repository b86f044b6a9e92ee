// render3d/math/matrix2d.h - public: render3d and above
#pragma once

namespace qn {

// 3x3 floats, row-major, for 2D points as column vectors:
// x' = m[0] x + m[1] y + m[2], y' = m[3] x + m[4] y + m[5]. A new matrix is the identity.
// The setters change only the entries they name.
struct Matrix2D {
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    void setIdentity() { *this = Matrix2D{}; }
    void setUniformScale(float s) { m[0] = m[4] = s; }
    void setScale(float sx, float sy) {
        m[0] = sx;
        m[4] = sy;
    }
    void setTranslation(float tx, float ty) {
        m[2] = tx;
        m[5] = ty;
    }
    float transformX(float x, float y) const { return m[0] * x + m[1] * y + m[2]; }
    float transformY(float x, float y) const { return m[3] * x + m[4] * y + m[5]; }

    bool operator==(const Matrix2D&) const = default;
};

} // namespace qn
