// The pattern layers. Sand, grass, water and path are built from noise on lattices that repeat a whole number
// of times across the picture, so a picture of them tiles without a seam; every pattern depends only on its
// seed and the picture's size.
#include "engine/art/Paint.h"

#include <algorithm>
#include <cmath>

namespace Engine::Art {

namespace {

// Kept to float precision, because the pixel maths here is done in float.
constexpr float Pi = 3.14159265358979f;

// The remainder of a negative number is negative in C++, so one n is added back: Wrap(-1, 5) has m
// = -1 and returns 4. n must be positive.
int Wrap(int i, int n) {
    int m = i % n;
    return m < 0 ? m + n : m;
}

// An S-curve on 0..1 that is flat at both ends, so noise blended with it shows no creases at the
// lattice lines. Fade(0.25) is 0.0625 * 2.5, about 0.156.
float Fade(float t) {
    return t * t * (3 - 2 * t);
}

struct Defaults {
    Color fill, fill2;
    int cells;
};

Defaults DefaultsOf(ArtPattern p) {
    // Each literal has to be one that Color::Parse accepts, as the result is dereferenced without
    // a test.
    auto hex = [](const char* s) { return *Color::Parse(s); };
    switch (p) {
    case ArtPattern::Planks:
        return {hex("#c8925a"), hex("#8a5a32"), 4};
    case ArtPattern::Net:
        return {hex("#00000000"), hex("#ffffffb0"), 6};
    case ArtPattern::Fog:
        return {hex("#eef2f7"), hex("#c3cedb"), 3};
    case ArtPattern::Sand:
        return {hex("#f1dca6"), hex("#d6b878"), 5};
    case ArtPattern::Grass:
        return {hex("#7cc45a"), hex("#4f9a3c"), 5};
    case ArtPattern::Water:
        return {hex("#3f9fd6"), hex("#c4ecfa"), 4};
    case ArtPattern::Path:
        return {hex("#cdb491"), hex("#9c8160"), 5};
    case ArtPattern::Stripes:
        return {hex("#ffffff"), hex("#e6e6e6"), 6};
    case ArtPattern::Bricks:
        return {hex("#c0623f"), hex("#ead9c4"), 6};
    }
    // Reached only by a pattern value that has no case above.
    return {Color::White(), Color::Black(), 4};
}

// Scales brightness and leaves alpha alone. k above 1 lightens, and the clamp stops bright
// channels from leaving 0..1.
Color Shade(const Color& c, float k) {
    return {Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k), c.a};
}

// How the pattern's pixels are laid out: the lattice periods across the picture and the pixel's place on them.
struct Grid {
    int px = 1, py = 1;   // lattice cells across the width and the height (whole numbers: seamless)
    float du = 1, dv = 1; // lattice units per pixel
    Grid(const Canvas& c, int cells) {
        float side = c.Side();
        // Rounding stretches the cells a little instead of cutting one at the picture's edge. With
        // a side of 100 and 5 cells, a 150 by 100 picture gets px = 8 (from 7.5) and py = 5. The
        // minimum of 1 keeps Wrap from dividing by zero.
        px = std::max(1, static_cast<int>(std::lround(static_cast<float>(cells) * static_cast<float>(c.w) / side)));
        py = std::max(1, static_cast<int>(std::lround(static_cast<float>(cells) * static_cast<float>(c.h) / side)));
        du = static_cast<float>(px) / static_cast<float>(c.w);
        dv = static_cast<float>(py) / static_cast<float>(c.h);
    }
    // Samples at the pixel's centre, so u runs from half a step above 0 to half a step below px.
    float U(int x) const { return (static_cast<float>(x) + 0.5f) * du; }
    float V(int y) const { return (static_cast<float>(y) + 0.5f) * dv; }
};

Color Sand(const Grid& g, int x, int y, std::uint32_t seed, const Color& a, const Color& b) {
    float u = g.U(x), v = g.V(y);
    float broad = PeriodicFractal(u, v, g.px, g.py, seed, 3);
    // Soft ripples across, bent by the broad noise.
    float ripple = 0.5f + 0.5f * std::sin(2 * Pi * (v * 2 + broad * 1.6f));
    // Coordinates and periods must be scaled by the same whole number, otherwise the finer lattice
    // would not close at the edge.
    float grain = PeriodicNoise(u * 12, v * 12, g.px * 12, g.py * 12, seed + 7);
    Color c = Lerp(a, b, Smoothstep(0.3f, 0.8f, broad) * 0.55f + ripple * 0.12f);
    c = Shade(c, 0.95f + grain * 0.1f);
    float nearest = 0, second = 0;
    std::uint32_t id = 0;
    PeriodicCells(u * 4, v * 4, g.px * 4, g.py * 4, seed + 3, nearest, second, id);
    // Two zero bits in the id pick about one cell in four to carry a dark speck.
    if ((id & 3u) == 0) {
        // nearest is in units of the lattice that is four times finer, so a pixel measures g.du *
        // 4 there. The speck's edge fades over one and a half pixels at whatever size is painted.
        float dot = 1 - Smoothstep(0.06f, 0.06f + g.du * 4 * 1.5f, nearest);
        c = Lerp(c, Shade(b, 0.85f), dot * 0.7f);
    }
    return c;
}

Color Grass(const Grid& g, int x, int y, std::uint32_t seed, const Color& a, const Color& b) {
    float u = g.U(x), v = g.V(y);
    float broad = PeriodicFractal(u, v, g.px, g.py, seed, 3);
    Color c = Lerp(a, b, Smoothstep(0.35f, 0.75f, broad) * 0.7f);
    // Blades: noise stretched upright.
    float blades = PeriodicNoise(u * 14, v * 4, g.px * 14, g.py * 4, seed + 11);
    c = Shade(c, 0.9f + blades * 0.2f);
    float nearest = 0, second = 0;
    std::uint32_t id = 0;
    PeriodicCells(u * 3, v * 3, g.px * 3, g.py * 3, seed + 5, nearest, second, id);
    // About one cell in five gets a tuft, chosen by the cell's id so that all its pixels agree.
    if ((id % 5u) == 0) {
        // A small light tuft.
        float tuft = 1 - Smoothstep(0.05f, 0.05f + g.du * 3 * 1.5f, nearest);
        c = Lerp(c, Shade(a, 1.18f), tuft * 0.8f);
    }
    return c;
}

Color Water(const Grid& g, int x, int y, std::uint32_t seed, const Color& a, const Color& b) {
    float u = g.U(x), v = g.V(y);
    float broad = PeriodicFractal(u, v, g.px, g.py, seed, 3);
    Color c = Shade(a, 0.9f + broad * 0.2f);
    float bend = PeriodicFractal(u * 2, v * 2, g.px * 2, g.py * 2, seed + 9, 2);
    // Both bending terms are periodic and v * 2 adds whole waves, so the sine still closes at the
    // edges.
    float wave = std::sin(2 * Pi * (v * 2 + bend * 1.2f + broad * 0.5f));
    // A crest needs the top of a wave and a high broad value together, which breaks the light
    // lines into separate pieces.
    float crest = Smoothstep(0.72f, 0.96f, wave) * Smoothstep(0.3f, 0.55f, broad);
    // Darkens by at most 6 percent, where the wave is below -0.5. Crest needs a wave above 0.72,
    // so the two never meet in one pixel.
    float trough = Smoothstep(0.5f, 1.f, -wave) * 0.06f;
    return Lerp(Shade(c, 1 - trough), b, crest * 0.8f);
}

Color Path(const Grid& g, int x, int y, std::uint32_t seed, const Color& a, const Color& b) {
    // Half a cell off, so that the picture's edges do not follow the lattice (where the joints gather).
    float u = g.U(x) + 0.5f, v = g.V(y) + 0.5f;
    float nearest = 0, second = 0;
    std::uint32_t id = 0;
    PeriodicCells(u, v, g.px, g.py, seed, nearest, second, id);
    // The two distances are equal halfway between neighbouring points, so this falls to 0 along
    // the joints and grows towards the inside of a stone.
    float edge = second - nearest;
    float stone = Smoothstep(0.07f, 0.07f + g.du * 1.5f, edge);
    // Hashing the id gives one tone, from 0.9 to about 1.06, to the whole stone, also where it
    // continues across the picture's edge.
    float tone = 0.9f + 0.16f * Hash01(id, seed, 1);
    float speck = PeriodicNoise(u * 8, v * 8, g.px * 8, g.py * 8, seed + 2);
    Color s = Shade(a, tone * (0.95f + speck * 0.1f));
    // A lighter rim on the stone's upper side reads as a rounded cobble.
    s = Shade(s, 1 + 0.08f * Smoothstep(0.1f, 0.35f, edge));
    return Lerp(b, s, stone);
}

Color Fog(const Grid& g, int x, int y, std::uint32_t seed, const Color& a, const Color& b) {
    float n = PeriodicFractal(g.U(x), g.V(y), g.px, g.py, seed, 4);
    Color c = Lerp(a, b, Smoothstep(0.35f, 0.8f, n));
    // Thin places also lose up to 18 percent of their opacity, on top of the colour change.
    c.a *= 0.82f + 0.18f * Smoothstep(0.2f, 0.7f, n);
    return c;
}

Color Planks(const Canvas& cv, int cells, int x, int y, std::uint32_t seed, const Color& a, const Color& b) {
    float ph = cv.Side() / static_cast<float>(cells);
    float fy = (static_cast<float>(y) + 0.5f) / ph;
    int row = static_cast<int>(std::floor(fy));
    float inRow = fy - static_cast<float>(row);
    float length = ph * 4.5f;
    // Each row slides by its own part of a plank length, so that plank ends do not line up from
    // row to row.
    float offset = Hash01(static_cast<std::uint32_t>(row), seed, 3) * length;
    float fx = (static_cast<float>(x) + 0.5f + offset) / length;
    int plank = static_cast<int>(std::floor(fx));
    float inPlank = fx - static_cast<float>(plank);
    float tone = 0.9f + 0.18f * Hash01(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(plank), seed);
    // The grain is sampled with the row's offset and its cells are ten times longer than high, so
    // it runs along the plank. The very large period is there because the function needs one, not
    // to make the grain tile.
    float grain = PeriodicNoise((static_cast<float>(x) + offset) / ph * 0.6f, fy * 6, 1 << 16, 1 << 16, seed + 4);
    float streak = 0.5f + 0.5f * std::sin((fy * 9 + grain * 2.5f) * 2 * Pi);
    Color c = Shade(Lerp(a, b, streak * 0.25f), tone);
    // Seams: a dark line between rows and at plank ends, a light line just under each row seam.
    float seam = std::fmin(inRow, 1 - inRow) * ph;
    float joint = std::fmin(inPlank, 1 - inPlank) * length;
    float line = 1 - Smoothstep(0.5f, 1.5f, std::fmin(seam, joint));
    c = Lerp(c, Shade(b, 0.8f), line);
    float bevel = 1 - Smoothstep(1.5f, 3.f, inRow * ph);
    // The factor (1 - line) keeps the light bevel from washing out the dark seam beside it.
    return Lerp(c, Shade(a, 1.12f), bevel * (1 - line) * 0.5f);
}

// Coverage of lines of a width at a spacing, measured along a coordinate s (pixels).
float Lines(float s, float spacing, float width) {
    float m = std::fmod(s, spacing);
    // fmod keeps the sign of s, and Net passes negative values wherever y is greater than x.
    if (m < 0) m += spacing;
    float d = std::fmin(m, spacing - m);
    return Clamp01(width * 0.5f + 0.5f - d);
}

// top over base (straight colours), top at a coverage.
Color Over(const Color& base, const Color& top, float coverage) {
    float ta = top.a * coverage, a = ta + base.a * (1 - ta);
    // Nothing visible on either side; returning here also avoids the division by a below.
    if (a <= 0) return Color::Clear();
    // Weighs each colour by the alpha it contributes, then divides by the total because the
    // colours are straight. Half-covered opaque white over a clear base gives alpha 0.5 and still
    // pure white, with no tint from the base.
    auto mix = [&](float t, float d) { return (t * ta + d * base.a * (1 - ta)) / a; };
    return {mix(top.r, base.r), mix(top.g, base.g), mix(top.b, base.b), a};
}

Color Net(const Canvas& cv, int cells, int x, int y, const Color& a, const Color& b) {
    float spacing = cv.Side() / static_cast<float>(cells);
    // Thin lines on small pictures stay at least 1.2 pixels wide, so they do not break up.
    float width = std::fmax(1.2f, spacing * 0.09f);
    float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
    float k = spacing * 0.70710678f; // diagonal spacing in pixels along the perpendicular
    float l1 = Lines((fx + fy) * 0.70710678f, k, width);
    float l2 = Lines((fx - fy) * 0.70710678f, k, width);
    // Taking the larger coverage, not the sum, keeps the crossings as opaque as the lines.
    return Over(a, b, std::fmax(l1, l2));
}

Color Stripes(const Canvas& cv, int cells, int x, int y, const Color& a, const Color& b) {
    float spacing = cv.Side() / static_cast<float>(cells);
    float k = spacing * 0.70710678f; // one pair, measured across the stripes
    float s = (static_cast<float>(x) + static_cast<float>(y) + 1) * 0.70710678f;
    float m = std::fmod(s, k) / k; // 0..1 across one pair: the first half is fill, the second fill2
    // Pixels to the closest of the three colour changes, at 0, 0.5 and 1 of the pair.
    float edge = std::fmin(std::fmin(m, std::fabs(m - 0.5f)), 1 - m) * k;
    float own = Clamp01(edge + 0.5f);
    // On a boundary own is 0.5, so both branches give the same even mix; half a pixel away the
    // stripe has its pure colour.
    return m < 0.5f ? Lerp(b, a, own) : Lerp(a, b, own);
}

Color Bricks(const Canvas& cv, int cells, int x, int y, std::uint32_t seed, const Color& a, const Color& b) {
    float bh = cv.Side() / static_cast<float>(cells);
    float bw = bh * 2;
    float fy = (static_cast<float>(y) + 0.5f) / bh;
    int row = static_cast<int>(std::floor(fy));
    // Odd rows move by half a brick, which makes the running bond.
    float fx = (static_cast<float>(x) + 0.5f) / bw + ((row & 1) ? 0.5f : 0.f);
    int col = static_cast<int>(std::floor(fx));
    float dy = std::fmin(fy - static_cast<float>(row), static_cast<float>(row + 1) - fy) * bh;
    float dx = std::fmin(fx - static_cast<float>(col), static_cast<float>(col + 1) - fx) * bw;
    float mortar = std::fmax(1.f, bh * 0.09f);
    // Each brick gives up half of the mortar width on every side. With bh = 40 the mortar is 3.6,
    // so coverage rises from 0 at 1.3 pixels from the brick's cell edge to 1 at 2.3.
    float brick = Clamp01(std::fmin(dx, dy) - mortar * 0.5f + 0.5f);
    float tone = 0.88f + 0.2f * Hash01(static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col), seed);
    // Up to 10 percent lighter just below the upper mortar, fading out over a quarter of the
    // brick's height.
    float top = 1 + 0.1f * (1 - Smoothstep(0.f, bh * 0.25f, (fy - static_cast<float>(row)) * bh - mortar * 0.5f));
    return Lerp(b, Shade(a, tone * top), brick);
}

} // namespace

// Blends the hashed values of the four surrounding lattice corners. px and py must be positive,
// and the result repeats after px units of u and py units of v.
float PeriodicNoise(float u, float v, int px, int py, std::uint32_t seed) {
    float fu = std::floor(u), fv = std::floor(v);
    int i0 = Wrap(static_cast<int>(fu), px), j0 = Wrap(static_cast<int>(fv), py);
    // The last column's right neighbour is column 0, which closes the seam: with px = 5 and u =
    // 4.25, the value blends columns 4 and 0 with a weight of about 0.156.
    auto i1 = static_cast<std::uint32_t>(i0 + 1 == px ? 0 : i0 + 1);
    auto j1 = static_cast<std::uint32_t>(j0 + 1 == py ? 0 : j0 + 1);
    auto i = static_cast<std::uint32_t>(i0), j = static_cast<std::uint32_t>(j0);
    float tu = Fade(u - fu), tv = Fade(v - fv);
    float a = Hash01(i, j, seed), b = Hash01(i1, j, seed), c = Hash01(i, j1, seed), d = Hash01(i1, j1, seed);
    float top = a + (b - a) * tu;
    float bottom = c + (d - c) * tu;
    return top + (bottom - top) * tv;
}

// Adds octaves of doubled frequency and halved strength. Dividing by the total weight (1.75 for
// three octaves) keeps the sum in the range of a single noise. octaves must be at least 1, or this
// divides zero by zero.
float PeriodicFractal(float u, float v, int px, int py, std::uint32_t seed, int octaves) {
    float sum = 0, weight = 0, amp = 1;
    int scale = 1;
    for (int o = 0; o < octaves; ++o) {
        auto s = static_cast<float>(scale);
        // The period grows together with the coordinates, so every octave tiles. The seed step
        // gives each octave other lattice values.
        sum += amp * PeriodicNoise(u * s, v * s, px * scale, py * scale, seed + static_cast<std::uint32_t>(o) * 101u);
        weight += amp;
        amp *= 0.5f;
        scale *= 2;
    }
    return sum / weight;
}

// Finds the closest and second closest of the scattered points in the 3 by 3 cells around (u, v),
// and an id for the closest one's cell. The distances are in lattice units.
void PeriodicCells(float u, float v, int px, int py, std::uint32_t seed, float& nearest, float& second,
                   std::uint32_t& id) {
    int i = static_cast<int>(std::floor(u)), j = static_cast<int>(std::floor(v));
    // Above any squared distance possible here (each axis stays under 2, so the sum is below 8),
    // so the first two points always replace the start values.
    float best = 81, next = 81;
    std::uint32_t bestI = 0, bestJ = 0;
    std::uint32_t wrappedI[3], wrappedJ[3];
    for (int k = 0; k < 3; ++k) {
        wrappedI[k] = static_cast<std::uint32_t>(Wrap(i + k - 1, px));
        wrappedJ[k] = static_cast<std::uint32_t>(Wrap(j + k - 1, py));
    }
    for (int dj = -1; dj <= 1; ++dj) {
        std::uint32_t wj = wrappedJ[dj + 1];
        for (int di = -1; di <= 1; ++di) {
            std::uint32_t wi = wrappedI[di + 1];
            // One hash gives both offsets of the cell's point (16 bits each).
            std::uint32_t h = Hash3(wi, wj, seed);
            // The position uses the unwrapped cell while the hash used the wrapped one: distances
            // stay continuous across the seam, yet the same points return one period later.
            // Offsets lie in 0.15..0.85, which keeps points of adjoining cells from touching.
            float cx = static_cast<float>(i + di) + 0.15f + 0.7f * static_cast<float>(h & 0xFFFFu) * (1.f / 65536.f);
            float cy = static_cast<float>(j + dj) + 0.15f + 0.7f * static_cast<float>(h >> 16) * (1.f / 65536.f);
            float d = (u - cx) * (u - cx) + (v - cy) * (v - cy);
            if (d < best) {
                // The old best has to move to second place before it is overwritten.
                next = best;
                best = d;
                bestI = wi;
                bestJ = wj;
            } else if (d < next) {
                next = d;
            }
        }
    }
    nearest = std::sqrt(best);
    second = std::sqrt(next);
    // Built from the wrapped cell, so both halves of a cell cut by the picture's edge share an id.
    // The other seed separates it from the hash that placed the point.
    id = Hash3(bestI, bestJ, seed + 2);
}

void PaintPattern(Canvas& c, const ArtLayer& l) {
    Defaults d = DefaultsOf(l.pattern);
    Color a = l.fill.value_or(d.fill), b = l.fill2.value_or(d.fill2);
    // Zero or a negative count means the pattern's own default.
    int cells = l.cells > 0 ? l.cells : d.cells;
    Grid g(c, cells);
    // The rounded rect that keeps the pattern in, when given.
    float cx = l.x * static_cast<float>(c.w), cy = l.y * static_cast<float>(c.h);
    float hw = l.w * static_cast<float>(c.w) * 0.5f, hh = l.h * static_cast<float>(c.h) * 0.5f;
    // The layer's radius is a fraction of the box's shorter side. In a 200 by 100 picture, w = h =
    // 0.5 gives hw = 50 and hh = 25, and a radius of 0.2 becomes 10 pixels.
    float radius = l.radius * 2 * std::fmin(hw, hh);
    int x0 = 0, y0 = 0, x1 = c.w, y1 = c.h;
    if (l.boxed) {
        // Limits the loops to the pixels the box can touch, inside the picture. A box wholly
        // outside leaves an empty range. The box only crops: the pattern stays anchored to the
        // picture.
        x0 = std::max(0, static_cast<int>(std::floor(cx - hw)));
        y0 = std::max(0, static_cast<int>(std::floor(cy - hh)));
        x1 = std::min(c.w, static_cast<int>(std::ceil(cx + hw)));
        y1 = std::min(c.h, static_cast<int>(std::ceil(cy + hh)));
    }
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float cov = 1;
            if (l.boxed) {
                float dist = RoundedBoxDistance(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy,
                                                hw, hh, radius);
                // A pixel whose centre lies on the outline is half covered, which smooths the edge
                // over one pixel.
                cov = Clamp01(0.5f - dist);
                if (cov <= 0) continue;
            }
            Color p;
            switch (l.pattern) {
            case ArtPattern::Sand:
                p = Sand(g, x, y, l.seed, a, b);
                break;
            case ArtPattern::Grass:
                p = Grass(g, x, y, l.seed, a, b);
                break;
            case ArtPattern::Water:
                p = Water(g, x, y, l.seed, a, b);
                break;
            case ArtPattern::Path:
                p = Path(g, x, y, l.seed, a, b);
                break;
            case ArtPattern::Fog:
                p = Fog(g, x, y, l.seed, a, b);
                break;
            case ArtPattern::Planks:
                p = Planks(c, cells, x, y, l.seed, a, b);
                break;
            case ArtPattern::Net:
                p = Net(c, cells, x, y, a, b);
                break;
            case ArtPattern::Stripes:
                p = Stripes(c, cells, x, y, a, b);
                break;
            case ArtPattern::Bricks:
                p = Bricks(c, cells, x, y, l.seed, a, b);
                break;
            }
            c.Blend(x, y, p, l.alpha * cov);
        }
    }
}

} // namespace Engine::Art
