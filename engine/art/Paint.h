#pragma once
// The composer's working picture and the small pieces of arithmetic its layers share. Pixels are floats with
// premultiplied alpha while a picture is composed, so that scaling and blending never darken edges.
#include "engine/art/ArtTable.h"
#include "engine/base/Math.h"
#include "engine/text/FontBackend.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace Engine::Art {

struct Px {
    float r = 0, g = 0, b = 0, a = 0; // premultiplied
};

struct Canvas {
    int w = 0, h = 0;
    std::vector<Px> px;

    Canvas() = default;
    Canvas(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * height) {}
    Px& At(int x, int y) { return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x]; }
    const Px& At(int x, int y) const { return px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x]; }
    float Side() const { return static_cast<float>(w < h ? w : h); }

    // Source-over of a straight colour at a coverage (0..1).
    void Blend(int x, int y, const Color& c, float coverage) {
        BlendPremul(x, y, {c.r * c.a, c.g * c.a, c.b * c.a, c.a}, std::fmin(coverage, 1.f));
    }
    // Source-over of a premultiplied pixel scaled by alpha.
    void BlendPremul(int x, int y, const Px& s, float alpha) {
        float a = s.a * alpha;
        if (a <= 0) return;
        Px& d = At(x, y);
        float k = 1 - a;
        d.r = s.r * alpha + d.r * k;
        d.g = s.g * alpha + d.g * k;
        d.b = s.b * alpha + d.b * k;
        d.a = a + d.a * k;
    }
};

Canvas FromRaster(const RasterImage& img);
RasterImage ToRaster(const Canvas& c);
// Box filter along an axis that shrinks, bilinear along one that grows.
Canvas Resize(const Canvas& src, int w, int h);

inline float Smoothstep(float e0, float e1, float v) {
    float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Signed distance from p to a rounded rectangle centred on the origin with half sizes hw, hh.
inline float RoundedBoxDistance(float px, float py, float hw, float hh, float radius) {
    float r = std::fmin(radius, std::fmin(hw, hh));
    float qx = std::fabs(px) - (hw - r), qy = std::fabs(py) - (hh - r);
    float ox = std::fmax(qx, 0.f), oy = std::fmax(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::fmin(std::fmax(qx, qy), 0.f) - r;
}

// Integer hash (deterministic on every platform).
inline std::uint32_t Hash3(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    std::uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}
inline float Hash01(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    return static_cast<float>(Hash3(a, b, c) >> 8) * (1.f / 16777216.f);
}

// Value noise on a lattice that repeats every px by py cells (so a picture of a whole number of cells
// tiles seamlessly); u, v in cells.
float PeriodicNoise(float u, float v, int px, int py, std::uint32_t seed);
// Sum of octaves of PeriodicNoise (each octave doubles the lattice, so it still repeats), about 0..1.
float PeriodicFractal(float u, float v, int px, int py, std::uint32_t seed, int octaves);
// Distance to the nearest and second nearest jittered point of a repeating lattice (cells units).
void PeriodicCells(float u, float v, int px, int py, std::uint32_t seed, float& nearest, float& second,
                   std::uint32_t& id);

// The pattern layers (Patterns.cpp).
void PaintPattern(Canvas& c, const ArtLayer& layer);

} // namespace Engine::Art
