/*
 * Colours, rectangles, rotations, 4x4 matrices and keyed curves for the rest of the engine.
 * Matrices act on column vectors and are stored by columns, so the translation is in m[12] to
 * m[14] and the right factor of a product is applied first. Quaternion products follow the same
 * order, and FromEuler, ToEuler and Mat4::Rotate all depend on it. Angles are in degrees at the
 * Euler calls and radians inside.
 */
#include "engine/base/Math.h"

#include <algorithm>
#include <cstdio>

namespace Engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

// Takes six or eight hex digits with or without '#'; without the last two, alpha is 255. "#FF8000"
// gives bytes 255, 128, 0, 255. Any other length or character gives nullopt.
std::optional<Color> Color::Parse(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    int bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = hi * 16 + lo;
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// Writes all four channels, each clamped to 0..1 first, so every value fits two digits and Parse
// can read the text back.
std::string Color::ToHex() const {
    auto b = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.f)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", b(r), b(g), b(this->b), b(a));
    return buf;
}

Color Color::FromHsv(float h, float s, float v, float a) {
    // Hue is in turns and wraps: 1.25 and -0.75 both become 0.25.
    h = h - std::floor(h);
    float hh = h * 6.f;
    // A tiny negative hue can round to exactly 1 above, making hh 6; the modulo brings it back to
    // sector 0, red.
    int i = static_cast<int>(hh) % 6;
    float f = hh - std::floor(hh);
    float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i) {
    case 0:
        return {v, t, p, a};
    case 1:
        return {q, v, p, a};
    case 2:
        return {p, v, t, a};
    case 3:
        return {p, q, v, a};
    case 4:
        return {t, p, v, a};
    default:
        return {v, p, q, a};
    }
}

Rect Rect::Intersect(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(XMax(), o.XMax()), y1 = std::min(YMax(), o.YMax());
    // Rectangles that only touch count as disjoint and give zero size, never a negative one.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

Quat Quat::FromEuler(Vec3 deg) {
    auto axis = [](float angleDeg, float ax, float ay, float az) {
        // A quaternion holds the sine and cosine of half the angle.
        float h = angleDeg * DegToRad * 0.5f, s = std::sin(h);
        return Quat{ax * s, ay * s, az * s, std::cos(h)};
    };
    // Rotation applied z first, then x, then y.
    return axis(deg.y, 0, 1, 0) * axis(deg.x, 1, 0, 0) * axis(deg.z, 0, 0, 1);
}

Vec3 Quat::ToEuler() const {
    // Inverse of FromEuler's y * x * z order.
    float sinX = 2.f * (w * x - y * z);
    // Rounding can push the value just past 1, where asin would give NaN.
    sinX = Clamp(sinX, -1.f, 1.f);
    float ex = std::asin(sinX);
    float ey, ez;
    if (std::fabs(sinX) < 0.9999f) {
        ey = std::atan2(2.f * (x * z + w * y), 1.f - 2.f * (x * x + y * y));
        ez = std::atan2(2.f * (x * y + w * z), 1.f - 2.f * (x * x + z * z));
    } else {
        // Within about 0.8 degrees of x = 90 or -90, y and z turn about nearly the same axis and
        // cannot be told apart. The whole turn goes to y: angles (90, 50, 20) come back as (90,
        // 30, 0).
        ey = std::atan2(-2.f * (x * z - w * y), 1.f - 2.f * (y * y + z * z));
        ez = 0;
    }
    // Negative angles move up by a full turn, so -90 comes back as 270.
    auto norm = [](float d) {
        d = std::fmod(d, 360.f);
        return d < 0 ? d + 360.f : d;
    };
    return {norm(ex * RadToDeg), norm(ey * RadToDeg), norm(ez * RadToDeg)};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// The vector travels as a quaternion with w 0; multiplying by the inverse on the right cancels the
// w part and leaves the turned vector in x, y and z.
Vec3 Quat::Rotate(Vec3 v) const {
    Quat p{v.x, v.y, v.z, 0};
    Quat r = (*this) * p * Inverse();
    return {r.x, r.y, r.z};
}

// Only the translation is written; the other entries rely on a default Mat4 being the identity, as
// in Scale, Rotate and Ortho.
Mat4 Mat4::Translate(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::Scale(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Expects a unit quaternion; with another length the result also scales or skews.
Mat4 Mat4::Rotate(const Quat& q) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.At(0, 0) = 1 - 2 * (yy + zz);
    r.At(0, 1) = 2 * (xy - wz);
    r.At(0, 2) = 2 * (xz + wy);
    r.At(1, 0) = 2 * (xy + wz);
    r.At(1, 1) = 1 - 2 * (xx + zz);
    r.At(1, 2) = 2 * (yz - wx);
    r.At(2, 0) = 2 * (xz - wy);
    r.At(2, 1) = 2 * (yz + wx);
    r.At(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

// Same as Translate * Rotate * Scale without the two products: scaling the columns of the rotation
// applies the scale first, along the object's own axes.
Mat4 Mat4::Trs(Vec3 t, const Quat& q, Vec3 s) {
    Mat4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        r.At(row, 0) *= s.x;
        r.At(row, 1) *= s.y;
        r.At(row, 2) *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

// Maps the box to -1..1 on each axis, looking down -z: z = -n gives -1 and z = -f gives 1. With l
// 0 and rt 800, x 800 gives 800 * 0.0025 - 1 = 1. The two bounds of each axis must differ, as
// their difference is a divisor.
Mat4 Mat4::Ortho(float l, float rt, float b, float t, float n, float f) {
    Mat4 r;
    r.At(0, 0) = 2.f / (rt - l);
    r.At(1, 1) = 2.f / (t - b);
    r.At(2, 2) = -2.f / (f - n);
    r.At(0, 3) = -(rt + l) / (rt - l);
    r.At(1, 3) = -(t + b) / (t - b);
    r.At(2, 3) = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += At(row, k) * o.At(k, c);
            r.At(row, c) = s;
        }
    }
    return r;
}

// The bottom row is ignored and nothing is divided by w, so this suits affine matrices and Ortho,
// not a perspective projection.
Vec3 Mat4::TransformPoint(Vec3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

// For directions and offsets: the translation is left out, while rotation and scale still apply.
Vec3 Mat4::TransformVector(Vec3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Mat4 Mat4::Inverse() const {
    // General 4x4 inverse (cofactors).
    const auto& a = m;
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] -
              a[8] * a[2] * a[5];
    // The determinant reuses the four cofactors already computed for the first entries of a.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // The limit is on the determinant, which is the product of the scales: a uniform scale of 1e-6
    // gives 1e-18 and is inverted, 1e-7 gives 1e-21 and counts as collapsed.
    if (std::fabs(det) < 1e-20f) {
        // A collapsed (zero-scale) transform has no inverse: map everything to the origin.
        r.m.fill(0);
        r.m[15] = 1;
        return r;
    }
    float invDet = 1.f / det;
    for (int i = 0; i < 16; ++i)
        r.m[i] = inv[i] * invDet;
    return r;
}

// Cubic Hermite interpolation between the two keys around t. Keys must be sorted by time, as the
// search is binary. Outside the keys the end values hold, and an empty curve gives 0.
float Curve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. The checks above put t strictly between the first and last
    // key, so it and the key before it both exist. Where two inner keys share a time, the later
    // one wins from that time on, which makes a step.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const CurveKey& k) { return v < k.time; });
    const CurveKey& k1 = *it;
    const CurveKey& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    float s = (t - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs 0..1, hence the factor dt. For Linear(0,
    // 0, 2, 10) at t = 1, s is 0.5, the slope 5, and the sum is 0 + 1.25 + 5 - 1.25 = 5.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

// Both tangents equal the slope, which makes the cubic a straight line. Pass t0 <= t1 to keep the
// keys sorted; equal times give a step from v0 to v1 just after t0.
Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return Curve{{{t0, v0, slope, slope}, {t1, v1, slope, slope}}};
}

} // namespace Engine
