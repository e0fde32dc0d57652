/*
 * Builds rotations, inverts transforms and maps boxes through them, all in float apart from the
 * angle work.
 */
#include "engine/base/Math.h"

#include <numbers>

namespace gb {

AffineTransform AffineTransform::rotationCCW(float degrees) {
    // Exact values at the quarter turns keep boxes of rotated nodes free of float dust.
    double r = std::fmod(double(degrees), 360.0);
    // fmod keeps the sign, so -90 arrives as -90 and becomes 270, which hits an exact branch
    // below.
    if (r < 0) r += 360.0;
    float s;
    float c;
    if (r == 0.0) {
        s = 0;
        c = 1;
    } else if (r == 90.0) {
        s = 1;
        c = 0;
    } else if (r == 180.0) {
        s = 0;
        c = -1;
    } else if (r == 270.0) {
        s = -1;
        c = 0;
    } else {
        const double rad = r * std::numbers::pi / 180.0;
        s = float(std::sin(rad));
        c = float(std::cos(rad));
    }
    return {c, s, -s, c, 0, 0};
}

AffineTransform AffineTransform::inverted() const {
    const float det = a * d - b * c;
    // A flattened transform has no inverse; identity comes back, and the caller is not told.
    if (det == 0.0f) return identity();
    const float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

// The result is the upright box around the four mapped corners, so a unit square turned by 45
// degrees gives sides of about 1.41.
Rect AffineTransform::applyToRect(const Rect& r) const {
    const Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                       apply({r.maxX(), r.maxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace gb
