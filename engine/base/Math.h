/*
 * Small float types passed and returned by value, plus the scalar helpers that go with them; none
 * of them shares state. A rotation goes from Euler degrees into a Quat, and from there into a Mat4
 * that transforms points and vectors. The Lerp template works on plain numbers as well as on Vec2
 * and Vec3, because it needs only their +, - and scaling operators. Equality on these types
 * compares members exactly, so computed results call for a tolerance such as the one in
 * NearlyEqual.
 */
#pragma once
// Small value types: vectors, colours, rectangles, matrices, quaternions, curves.
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

constexpr float Pi = 3.14159265358979323846f;
constexpr float DegToRad = Pi / 180.f;
constexpr float RadToDeg = 180.f / Pi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // Multiplies component by component, as for a per-axis scale; Dot gives the scalar product.
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, which is enough for comparing lengths: compare it with the squared
    // limit, 25 for a limit of 5.
    constexpr float LengthSq() const { return x * x + y * y; }
    Vec2 Normalized() const {
        float l = Length();
        // A zero vector has no direction; returning zero avoids 0 / 0, which would put NaN into
        // later sums.
        return l > 0 ? Vec2{x / l, y / l} : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Widening is implicit but narrowing is not: a Vec2 can be passed where a Vec3 is expected
    // with z = 0, while going back takes an explicit XY().
    constexpr Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {} // NOLINT: implicit widening is convenient
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator*(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 XY() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 One() { return {1, 1, 1}; }
};

struct Color {
    // The default is opaque white, the neutral value for operator*, so tinting by an unset colour
    // changes nothing.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Alpha is multiplied too: two colours at alpha 0.5 give 0.25.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // "#RRGGBB" or "#RRGGBBAA" (the leading '#' is optional).
    static std::optional<Color> Parse(std::string_view hex);
    std::string ToHex() const; // "#RRGGBBAA"
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Maps 0..255 to 0..1 without clamping, so 510 becomes 2.
    static Color FromBytes(int r, int g, int b, int a = 255) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
    static Color FromHsv(float h01, float s, float v, float a = 1);
};

// Axis-aligned rectangle: x, y is the minimum corner (bottom-left in y-up spaces).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}
    constexpr bool operator==(const Rect&) const = default;
    constexpr float XMax() const { return x + w; }
    constexpr float YMax() const { return y + h; }
    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + w, y + h}; }
    constexpr Vec2 Size() const { return {w, h}; }
    constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // All four edges count as inside: {0, 0, 10, 10} contains (10, 10), and two rectangles that
    // share an edge both contain the points on it.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    // Negative sizes count as empty too, not only zero ones.
    constexpr bool Empty() const { return w <= 0 || h <= 0; }
    Rect Intersect(const Rect& o) const;
    // The corners are not reordered: mn (5, 0) with mx (2, 4) gives w = -3, which Empty() reports
    // as empty.
    static Rect FromMinMax(Vec2 mn, Vec2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
};

struct Quat {
    // Defaults to the identity rotation.
    float x = 0, y = 0, z = 0, w = 1;
    // Euler angles in degrees, applied z, then x, then y.
    static Quat FromEuler(Vec3 deg);
    Vec3 ToEuler() const;
    Quat operator*(const Quat& o) const;
    Vec3 Rotate(Vec3 v) const;
    // This is the conjugate, which equals the inverse only for a unit quaternion; no division by
    // the squared length is made.
    Quat Inverse() const { return {-x, -y, -z, w}; }
};

// Column-major 4x4 matrix; m[c*4 + r].
struct Mat4 {
    // Starts as identity, with the ones at indices 0, 5, 10 and 15, so Identity() can return a
    // default value.
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 Identity() { return {}; }
    static Mat4 Translate(Vec3 t);
    static Mat4 Scale(Vec3 s);
    static Mat4 Rotate(const Quat& q);
    static Mat4 Trs(Vec3 t, const Quat& r, Vec3 s);
    static Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
    Mat4 operator*(const Mat4& o) const;
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 TransformVector(Vec3 v) const;
    Mat4 Inverse() const;
    // Column 3 holds the translation: 3 * 4 + 0 = 12 for x, then 13 and 14.
    Vec3 Translation() const { return {m[12], m[13], m[14]}; }
    float& At(int row, int col) { return m[col * 4 + row]; }
    float At(int row, int col) const { return m[col * 4 + row]; }
};

// t is not clamped, so values outside 0..1 extrapolate: Lerp(0.f, 10.f, 1.5f) is 15. Pass t
// through Clamp01 where that is unwanted.
template <class T> constexpr T Lerp(const T& a, const T& b, float t) {
    return a + (b - a) * t;
}
// Color has no + or -, so the template cannot serve it; this overload blends each channel, alpha
// included.
inline Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
template <class T> constexpr T Clamp(T v, T lo, T hi) {
    // A NaN fails both comparisons and comes back unchanged, through Clamp01 as well.
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
    return Clamp(v, 0.f, 1.f);
}
inline float StepTowards(float current, float target, float maxDelta) {
    // Returning the target itself prevents overshoot and makes the value settle exactly: from 0 to
    // 1 in steps of 0.4 it goes 0.4, 0.8, 1.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline bool NearlyEqual(float a, float b, float eps = 1e-4f) {
    // The tolerance is absolute and inclusive, so large values may need a larger eps: near 10000,
    // neighbouring floats are already about 0.001 apart.
    return std::fabs(a - b) <= eps;
}

// Keyframed curve with tangents, evaluated by cubic Hermite interpolation; clamped outside its keys.
struct CurveKey {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
    bool operator==(const CurveKey&) const = default;
};
struct Curve {
    std::vector<CurveKey> keys;
    float Evaluate(float t) const;
    bool operator==(const Curve&) const = default;
    // One key with flat tangents is enough, since a curve holds its end values outside its keys.
    static Curve Constant(float v) { return Curve{{{0, v, 0, 0}}}; }
    static Curve Linear(float t0, float v0, float t1, float v1);
};

} // namespace Engine
