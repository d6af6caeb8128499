/*
 * Turns a picture's layers into packed RGBA pixels on the CPU. Compose makes a transparent float
 * Canvas, runs one painter per layer in list order so that later layers cover earlier ones, and
 * ToRaster packs the result. The shape painters scale the layer's fractions to pixels, then walk
 * the pixel centres of a clipped box and blend a coverage at each. A glyph takes a longer path:
 * its icon is unpacked, resized, tinted and given outline and shadow on a Canvas of its own before
 * it is blended. Canvas pixels stay premultiplied from FromRaster to ToRaster, and the canvas is
 * what the painters share.
 */
#include "engine/art/Composer.h"

#include "engine/art/Paint.h"

#include <algorithm>
#include <cmath>

namespace Engine::Art {

namespace {

constexpr float Pi = 3.14159265358979f;

// One source index and its share of a destination pixel. The shares of one destination index add
// up to 1, apart from rounding, so a flat area keeps its value when resized.
struct Tap {
    int index;
    float weight;
};

// For every destination index along one axis, the source indexes it reads and their weights.
std::vector<std::vector<Tap>> AxisTaps(int from, int to) {
    std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(to));
    const float scale = static_cast<float>(from) / static_cast<float>(to);
    for (int j = 0; j < to; ++j) {
        auto& t = taps[static_cast<std::size_t>(j)];
        if (to < from) {
            // Box: the average over the source span the destination pixel covers.
            float start = static_cast<float>(j) * scale, end = static_cast<float>(j + 1) * scale;
            // Going from 5 to 2, scale is 2.5 and pixel 0 spans 0 to 2.5: it reads indexes 0, 1, 2
            // with weights 0.4, 0.4, 0.2. The min keeps a span end that rounds slightly past the
            // source from adding an index that does not exist.
            int i0 = static_cast<int>(std::floor(start)), i1 = std::min(from, static_cast<int>(std::ceil(end)));
            for (int i = i0; i < i1; ++i) {
                float overlap = std::fmin(end, static_cast<float>(i + 1)) - std::fmax(start, static_cast<float>(i));
                if (overlap > 0) t.push_back({i, overlap / scale});
            }
        } else {
            // Pixel centres are matched, hence the two halves. Going from 2 to 4, pixel 1 gives s
            // = 0.25 and reads index 0 by 0.75 and index 1 by 0.25. Pixel 0 gives s = -0.25; both
            // of its taps clamp to index 0, so the edge pixel is repeated instead of fading.
            float s = (static_cast<float>(j) + 0.5f) * scale - 0.5f;
            int i0 = static_cast<int>(std::floor(s));
            float f = s - static_cast<float>(i0);
            t.push_back({std::clamp(i0, 0, from - 1), 1 - f});
            if (f > 0) t.push_back({std::clamp(i0 + 1, 0, from - 1), f});
        }
    }
    return taps;
}

// Undoes the premultiplication. Zero alpha has no colour to recover and would divide by zero, so
// it gives the clear colour.
Color Straight(const Px& p) {
    if (p.a <= 0) return Color::Clear();
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

Px Premul(const Color& c) {
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

// x and y are in index units, where whole numbers are pixel centres; callers holding edge-based
// coordinates subtract 0.5 first. Neighbours outside are skipped without rescaling the other
// weights, so the image's edge fades out over a pixel, which smooths the rim of a turned glyph.
Px Sample(const Canvas& c, float x, float y) {
    // Bilinear with transparent outside.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    Px out;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            int sx = x0 + i, sy = y0 + j;
            if (sx < 0 || sy < 0 || sx >= c.w || sy >= c.h) continue;
            float w = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
            const Px& p = c.At(sx, sy);
            out.r += p.r * w;
            out.g += p.g * w;
            out.b += p.b * w;
            out.a += p.a * w;
        }
    }
    return out;
}

// ---- shapes ----

struct Box {
    int x0, y0, x1, y1; // pixel bounds, x1/y1 exclusive
};

// Half sizes hw, hh around the centre, widened by a pixel for the antialiased rim and clipped to
// the canvas, so painters may index pixels unchecked. A shape wholly outside gives an empty or
// reversed range and the loops do not run.
Box Bounds(const Canvas& c, float cx, float cy, float hw, float hh) {
    return {std::max(0, static_cast<int>(std::floor(cx - hw - 1))),
            std::max(0, static_cast<int>(std::floor(cy - hh - 1))),
            std::min(c.w, static_cast<int>(std::ceil(cx + hw + 1))),
            std::min(c.h, static_cast<int>(std::ceil(cy + hh + 1)))};
}

// The colour of a filled body at a height t (0 top .. 1 bottom), with the optional shade band.
Color BodyColor(const ArtLayer& l, float t) {
    Color c = *l.fill;
    if (l.fill2) c = Lerp(*l.fill, *l.fill2, Clamp01(t));
    if (l.shade) {
        // Darkens the lower part by up to 20 percent: no change down to t = 0.68, a factor of 0.9
        // at 0.825, 0.8 from 0.97 on. Alpha is left alone.
        float k = 1 - 0.2f * Smoothstep(0.68f, 0.97f, t);
        c = {c.r * k, c.g * k, c.b * k, c.a};
    }
    return c;
}

// Draws a body of signed distance d (negative inside) with an optional border band inside its edge.
void ShapePixel(Canvas& c, int x, int y, const ArtLayer& l, float d, float bw, float t) {
    // Distance to coverage over a one pixel ramp: d = -0.5 is fully covered, d = 0 (edge through
    // the pixel centre) half, d = 0.5 not at all.
    float outer = Clamp01(0.5f - d);
    if (outer <= 0) return;
    // The body ends bw pixels further in than the border's outer edge. With bw = 4, a pixel at d =
    // -2 has outer 1 and inner 0 and is all border. The fill is therefore not drawn under the
    // band, and a translucent border shows the earlier layers through it.
    float inner = l.border ? Clamp01(0.5f - (d + bw)) : outer;
    Px s;
    if (l.fill) {
        Px f = Premul(BodyColor(l, t));
        s = {f.r * inner, f.g * inner, f.b * inner, f.a * inner};
    }
    if (l.border) {
        Px b = Premul(*l.border);
        float band = outer - inner;
        // The border lies over the body's edge.
        float k = 1 - b.a * band;
        s = {b.r * band + s.r * k, b.g * band + s.g * k, b.b * band + s.b * k, b.a * band + s.a * k};
    }
    c.BlendPremul(x, y, s, l.alpha);
}

// Never thinner than one pixel, so borders survive at small sizes: 0.04 gives 2.56 pixels on a
// side of 64, but 1 instead of 0.64 on a side of 16.
float BorderPixels(const Canvas& c, const ArtLayer& l) {
    return std::fmax(1.f, l.borderWidth * c.Side());
}

void PaintRect(Canvas& c, const ArtLayer& l) {
    float cx = l.x * static_cast<float>(c.w), cy = l.y * static_cast<float>(c.h);
    float hw = l.w * static_cast<float>(c.w) * 0.5f, hh = l.h * static_cast<float>(c.h) * 0.5f;
    // An empty rect draws nothing; it would also divide by zero in t below.
    if (hw <= 0 || hh <= 0) return;
    // Twice the smaller half size is the shorter side, so 0.5 gives fully round ends: a rect of
    // 100 by 40 pixels gets a radius of 20.
    float radius = l.radius * 2 * std::fmin(hw, hh);
    float bw = BorderPixels(c, l);
    Box b = Bounds(c, cx, cy, hw, hh);
    for (int y = b.y0; y < b.y1; ++y) {
        float py = static_cast<float>(y) + 0.5f - cy;
        float t = (py + hh) / (2 * hh);
        for (int x = b.x0; x < b.x1; ++x) {
            float d = RoundedBoxDistance(static_cast<float>(x) + 0.5f - cx, py, hw, hh, radius);
            ShapePixel(c, x, y, l, d, bw, t);
        }
    }
}

// The radius scales with the canvas's shorter side on both axes, so the circle stays round on a
// picture that is not square. Like PaintRect, it leaves fill, border and shade to ShapePixel.
void PaintCircle(Canvas& c, const ArtLayer& l) {
    float cx = l.x * static_cast<float>(c.w), cy = l.y * static_cast<float>(c.h), r = l.r * c.Side();
    if (r <= 0) return;
    float bw = BorderPixels(c, l);
    Box b = Bounds(c, cx, cy, r, r);
    for (int y = b.y0; y < b.y1; ++y) {
        float dy = static_cast<float>(y) + 0.5f - cy;
        for (int x = b.x0; x < b.x1; ++x) {
            float dx = static_cast<float>(x) + 0.5f - cx;
            ShapePixel(c, x, y, l, std::sqrt(dx * dx + dy * dy) - r, bw, (dy + r) / (2 * r));
        }
    }
}

void PaintGlow(Canvas& c, const ArtLayer& l) {
    float cx = l.x * static_cast<float>(c.w), cy = l.y * static_cast<float>(c.h), r = l.r * c.Side();
    Box b = Bounds(c, cx, cy, r, r);
    for (int y = b.y0; y < b.y1; ++y) {
        float dy = static_cast<float>(y) + 0.5f - cy;
        for (int x = b.x0; x < b.x1; ++x) {
            float dx = static_cast<float>(x) + 0.5f - cx;
            float t = 1 - std::sqrt(dx * dx + dy * dy) / r;
            // The square gives a soft falloff: halfway out t is 0.5 and the coverage 0.25.
            if (t > 0) c.Blend(x, y, l.color, l.alpha * t * t);
        }
    }
}

void PaintRays(Canvas& c, const ArtLayer& l) {
    float cx = l.x * static_cast<float>(c.w), cy = l.y * static_cast<float>(c.h), r = l.r * c.Side();
    Box b = Bounds(c, cx, cy, r, r);
    auto n = static_cast<float>(l.count);
    for (int y = b.y0; y < b.y1; ++y) {
        float dy = static_cast<float>(y) + 0.5f - cy;
        for (int x = b.x0; x < b.x1; ++x) {
            float dx = static_cast<float>(x) + 0.5f - cx;
            float d = std::sqrt(dx * dx + dy * dy);
            float fade = 1 - d / r;
            if (fade <= 0) continue;
            // count soft spokes, the first pointing up.
            float a = std::atan2(dx, -dy);
            // With dx first and -dy second the angle is 0 straight up and grows clockwise. The
            // cosine peaks count times per turn, so 12 puts a spoke at each 30 degrees.
            float s = 0.5f + 0.5f * std::cos(a * n);
            // Sharpens the wave into spokes: below 0.45 the gap is empty, above 0.8 the spoke is
            // full.
            s = Smoothstep(0.45f, 0.8f, s);
            // Near the middle the spokes merge into a soft disc instead of a pinched star.
            float core = 1 - Smoothstep(0.f, 0.12f * r, d);
            float v = std::fmax(s, core) * std::pow(fade, 1.3f);
            c.Blend(x, y, l.color, l.alpha * v);
        }
    }
}

void PaintSparkle(Canvas& c, const ArtLayer& l) {
    float cx = l.x * static_cast<float>(c.w), cy = l.y * static_cast<float>(c.h);
    float s = l.size * c.Side() * 0.5f; // tip to centre
    if (s <= 0) return;
    Box b = Bounds(c, cx, cy, s, s);
    float rs = std::sqrt(s);
    for (int y = b.y0; y < b.y1; ++y) {
        float dy = std::fabs(static_cast<float>(y) + 0.5f - cy);
        for (int x = b.x0; x < b.x1; ++x) {
            // Absolute offsets fold the four quadrants into one, so a single formula draws all
            // four points.
            float dx = std::fabs(static_cast<float>(x) + 0.5f - cx);
            // Inside the astroid sqrt|x| + sqrt|y| <= sqrt s: four thin points.
            float g = std::sqrt(dx) + std::sqrt(dy);
            // Pixel width in the g measure: about the gradient's length, bounded near the axes.
            float grad = 0.5f / std::sqrt(std::fmax(std::fmin(dx, dy), 0.25f));
            // Distance to the curve in g units over the pixel width in the same units, with half
            // cover on the curve. For s = 16, rs is 4 and an offset of (4, 4) gives g = 4, so cov
            // is 0.5.
            float cov = Clamp01((rs - g) / std::fmax(grad, 0.02f) + 0.5f);
            // A round glow inside the star that ends at 45 percent of the tip distance. It fills
            // the heart and also drives the blend to white below.
            float glow = 1 - std::sqrt(dx * dx + dy * dy) / (s * 0.45f);
            float v = std::fmax(cov, glow > 0 ? glow * glow * 0.8f : 0.f);
            if (v > 0) {
                // White at the heart, the colour toward the points.
                Color col = Lerp(l.color, Color(1, 1, 1, l.color.a), glow > 0 ? glow : 0.f);
                c.Blend(x, y, col, l.alpha * v);
            }
        }
    }
}

// Length of the even cells of a square wave in [0, u] (cells of length 1).
float EvenLength(float u) {
    // Each full pair of cells adds 1, and the rest adds at most 1: u = 2.25 gives 1.25, u = 3.4
    // gives 2. The difference of two values is the even length between them, which yields exact
    // pixel coverage without sampling.
    float pairs = std::floor(u / 2);
    return pairs + std::fmin(u - pairs * 2, 1.f);
}

// Covers the whole canvas whatever the layer's x, y, w and h are. Both fill and fill2 must hold a
// value. The cell count applies to the shorter side, so the longer one shows more cells and may
// end in a partial one.
void PaintChecker(Canvas& c, const ArtLayer& l) {
    float cell = c.Side() / static_cast<float>(l.cells);
    std::vector<float> fx(static_cast<std::size_t>(c.w));
    for (int x = 0; x < c.w; ++x) {
        float a = static_cast<float>(x) / cell, b = static_cast<float>(x + 1) / cell;
        // Share of the pixel column lying on even cells. With cells of 2.5 pixels, column 2 runs
        // from 0.8 to 1.2 cells and gets 0.2 * 2.5 = 0.5.
        fx[static_cast<std::size_t>(x)] = (EvenLength(b) - EvenLength(a)) * cell;
    }
    for (int y = 0; y < c.h; ++y) {
        float a = static_cast<float>(y) / cell, b = static_cast<float>(y + 1) / cell;
        float fy = (EvenLength(b) - EvenLength(a)) * cell;
        for (int x = 0; x < c.w; ++x) {
            float f = fx[static_cast<std::size_t>(x)];
            float cov = f * fy + (1 - f) * (1 - fy); // share of the pixel on "fill" squares
            c.Blend(x, y, Lerp(*l.fill2, *l.fill, cov), l.alpha);
        }
    }
}

// ---- glyphs ----

// Recolours toward the tint by luminance: dark parts stay dark, light parts light, mid tones take the tint.
void Tint(Canvas& g, const Color& tint, float amount) {
    for (Px& p : g.px) {
        if (p.a <= 0) continue;
        // Luminance needs the straight colour; premultiplied values would make a faint bright
        // pixel count as dark.
        Color s = Straight(p);
        float lum = 0.299f * s.r + 0.587f * s.g + 0.114f * s.b;
        // Black maps to 0, white to 1 and mid grey to the tint itself, linear in between. A tint
        // channel of 0.6 becomes 0.3 at lum 0.25 and 0.8 at lum 0.75.
        auto map = [&](float t) { return lum < 0.5f ? t * 2 * lum : t + (1 - t) * (2 * lum - 1); };
        Color m{map(tint.r), map(tint.g), map(tint.b), s.a};
        Color o = Lerp(s, m, amount * tint.a);
        p = {o.r * o.a, o.g * o.a, o.b * o.a, o.a};
    }
}

// A box blur of a radius along both axes (running sums; outside counts as zero).
std::vector<float> BoxBlur(const std::vector<float>& in, int w, int h, int radius) {
    if (radius <= 0) return in;
    std::vector<float> tmp(in.size()), out(in.size());
    const float norm = 1.f / static_cast<float>(2 * radius + 1);
    // One pass over parallel lines of n samples: step is the distance between samples in a line,
    // pitch the distance between line starts. Rows use (1, w) and columns (w, 1), so the same code
    // serves both axes.
    auto pass = [&](const std::vector<float>& from, std::vector<float>& to, int n, int lines, int step, int pitch) {
        for (int line = 0; line < lines; ++line) {
            const std::size_t base = static_cast<std::size_t>(line) * static_cast<std::size_t>(pitch);
            auto at = [&](int i) { return from[base + static_cast<std::size_t>(i) * static_cast<std::size_t>(step)]; };
            float sum = 0;
            // Starts with the first radius samples, as the loop adds at(i + radius) before it
            // writes. With radius 1 the sum holds sample 0, then writes 0 + 1, then 0 + 1 + 2, and
            // then drops sample 0.
            for (int i = 0; i < std::min(radius, n); ++i)
                sum += at(i);
            for (int i = 0; i < n; ++i) {
                if (i + radius < n) sum += at(i + radius);
                to[base + static_cast<std::size_t>(i) * static_cast<std::size_t>(step)] = sum * norm;
                if (i - radius >= 0) sum -= at(i - radius);
            }
        }
    };
    pass(in, tmp, w, h, 1, w);
    pass(tmp, out, h, w, w, 1);
    return out;
}

// The glyph at its drawn size with its outline and shadow, on a margin wide enough for both.
Canvas GlyphLayer(const RasterImage& src, const ArtLayer& l, float heightPx) {
    int gh = std::max(1, static_cast<int>(std::lround(heightPx)));
    int gw = std::max(1, static_cast<int>(std::lround(heightPx * static_cast<float>(src.width) /
                                                      static_cast<float>(std::max(1, src.height)))));
    Canvas g = Resize(FromRaster(src), gw, gh);
    if (l.tint) Tint(g, *l.tint, l.tintAmount);
    if (!l.outline && !l.shadow) return g;

    float ow = l.outline ? std::fmax(1.f, heightPx * 0.035f) : 0.f;
    int blur = l.shadow ? std::max(1, static_cast<int>(std::lround(heightPx * 0.025f))) : 0;
    int drop = l.shadow ? std::max(1, static_cast<int>(std::lround(heightPx * 0.045f))) : 0;
    // Room for the outline, the reach of two blur passes and the drop. A height of 120 with both
    // effects gives ow 4.2, blur 3, drop 5 and pad 5 + 6 + 5 + 1 = 17. The margin is equal on all
    // sides, so the glyph stays centred and PaintGlyph can place it by the canvas centre.
    int pad = static_cast<int>(std::ceil(ow)) + 2 * blur + drop + 1;
    int w = gw + 2 * pad, h = gh + 2 * pad;
    std::vector<float> alpha(static_cast<std::size_t>(w) * h, 0.f);
    for (int y = 0; y < gh; ++y) {
        for (int x = 0; x < gw; ++x)
            alpha[static_cast<std::size_t>((y + pad) * w + x + pad)] = g.At(x, y).a;
    }
    // Without an outline this stays the glyph's own alpha, and the shadow is cast from that.
    std::vector<float> outlined = alpha;
    if (ow > 0) {
        // A disc of the outline's width, antialiased at its rim.
        struct DiscTap {
            int dx, dy;
            float weight;
        };
        std::vector<DiscTap> disc;
        int r = static_cast<int>(std::ceil(ow));
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                // With ow = 1 the centre weighs 1, a direct neighbour 0.5 and a diagonal one about
                // 0.09.
                float weight = Clamp01(ow + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)));
                if (weight > 0) disc.push_back({dx, dy, weight});
            }
        }
        // Nearest first: inside the glyph the first tap already gives full cover.
        std::sort(disc.begin(), disc.end(), [](const DiscTap& a, const DiscTap& b) { return a.weight > b.weight; });
        // Where no alpha lies within the square around a pixel there is nothing to grow.
        std::vector<float> rows(alpha.size()), near(alpha.size());
        // The maximum over the square is taken along rows, then along columns of that result,
        // which costs far less per pixel than scanning the whole square.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float m = 0;
                for (int xx = std::max(0, x - r); xx <= std::min(w - 1, x + r); ++xx)
                    m = std::fmax(m, alpha[static_cast<std::size_t>(y * w + xx)]);
                rows[static_cast<std::size_t>(y * w + x)] = m;
            }
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float m = 0;
                for (int yy = std::max(0, y - r); yy <= std::min(h - 1, y + r); ++yy)
                    m = std::fmax(m, rows[static_cast<std::size_t>(yy * w + x)]);
                near[static_cast<std::size_t>(y * w + x)] = m;
            }
        }
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (near[static_cast<std::size_t>(y * w + x)] <= 0) continue;
                float m = 0;
                // Taps reach at most r pixels, so the bounds test is needed just within r of the
                // border.
                bool edge = x < r || y < r || x >= w - r || y >= h - r;
                for (const DiscTap& t : disc) {
                    // Relies on the descending sort and on alpha being at most 1: a tap can give
                    // no more than its own weight.
                    if (t.weight <= m) break; // no later tap can give more
                    int xx = x + t.dx, yy = y + t.dy;
                    if (edge && (xx < 0 || yy < 0 || xx >= w || yy >= h)) continue;
                    m = std::fmax(m, alpha[static_cast<std::size_t>(yy * w + xx)] * t.weight);
                }
                outlined[static_cast<std::size_t>(y * w + x)] = m;
            }
        }
    }
    std::vector<float> shadow;
    // Blurring twice turns the box's linear ramp into a smoother falloff, with a reach of 2 *
    // blur, which pad allows for.
    if (blur > 0) shadow = BoxBlur(BoxBlur(outlined, w, h, blur), w, h, blur);
    Canvas out(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Reading drop rows higher moves the shadow down. The order per pixel matters: shadow
            // first, then outline, then glyph, each covering the one before.
            if (blur > 0 && y - drop >= 0) {
                float sa = shadow[static_cast<std::size_t>((y - drop) * w + x)] * 0.35f;
                out.Blend(x, y, Color(0, 0, 0, 1), sa);
            }
            if (ow > 0) out.Blend(x, y, *l.outline, outlined[static_cast<std::size_t>(y * w + x)]);
            int gx = x - pad, gy = y - pad;
            if (gx >= 0 && gy >= 0 && gx < gw && gy < gh) out.BlendPremul(x, y, g.At(gx, gy), 1);
        }
    }
    return out;
}

void PaintGlyph(Canvas& c, const ArtLayer& l, IGlyphSource* glyphs) {
    const RasterImage* src = glyphs ? glyphs->Glyph(l.glyph) : nullptr;
    // A missing source, an unknown icon or an empty image leaves the layer out; the other layers
    // still draw.
    if (!src || src->width <= 0 || src->height <= 0) return;
    float heightPx = l.size * c.Side();
    if (heightPx < 1) return;
    // Outline and shadow are part of this image before flip and turn, so they turn with the glyph:
    // at 180 degrees the shadow falls upward.
    Canvas g = GlyphLayer(*src, l, heightPx);
    float cx = l.x * static_cast<float>(c.w), cy = l.y * static_cast<float>(c.h);
    // Full turns reduce to 0 and take the sharp path below.
    float rot = std::fmod(l.rot, 360.f);
    if (rot == 0) {
        // Whole pixels: no resampling blur.
        int left = static_cast<int>(std::lround(cx - static_cast<float>(g.w) * 0.5f));
        int top = static_cast<int>(std::lround(cy - static_cast<float>(g.h) * 0.5f));
        for (int y = std::max(0, top); y < std::min(c.h, top + g.h); ++y) {
            for (int x = std::max(0, left); x < std::min(c.w, left + g.w); ++x) {
                int gx = x - left;
                if (l.flip) gx = g.w - 1 - gx;
                c.BlendPremul(x, y, g.At(gx, y - top), l.alpha);
            }
        }
        return;
    }
    float a = rot * Pi / 180.f, cs = std::cos(a), sn = std::sin(a);
    float hw = static_cast<float>(g.w) * 0.5f, hh = static_cast<float>(g.h) * 0.5f;
    // Half sizes of the upright box around the turned image: at 90 degrees, 30 by 10 becomes 10 by
    // 30.
    float ex = std::fabs(cs) * hw + std::fabs(sn) * hh, ey = std::fabs(sn) * hw + std::fabs(cs) * hh;
    Box b = Bounds(c, cx, cy, ex, ey);
    for (int y = b.y0; y < b.y1; ++y) {
        float ry = static_cast<float>(y) + 0.5f - cy;
        for (int x = b.x0; x < b.x1; ++x) {
            float rx = static_cast<float>(x) + 0.5f - cx;
            // Back into the glyph's frame: the inverse of a clockwise turn (y down).
            float lx = cs * rx + sn * ry, ly = -sn * rx + cs * ry;
            // Flipping in the glyph's own frame means it is mirrored first and turned afterwards.
            if (l.flip) lx = -lx;
            // Moves the origin from the image's centre to its corner, then by half a pixel to the
            // index units Sample expects: in a width of 10, lx = 0 reads at 4.5, midway between
            // pixels 4 and 5.
            Px p = Sample(g, lx + hw - 0.5f, ly + hh - 0.5f);
            c.BlendPremul(x, y, p, l.alpha);
        }
    }
}

} // namespace

// Unpacks red from the lowest byte up to alpha in the highest and premultiplies. If rgba holds
// fewer pixels than width times height, the rest stays transparent.
Canvas FromRaster(const RasterImage& img) {
    Canvas c(img.width, img.height);
    for (std::size_t i = 0; i < c.px.size() && i < img.rgba.size(); ++i) {
        std::uint32_t p = img.rgba[i];
        float a = static_cast<float>(p >> 24) / 255.f;
        c.px[i] = {static_cast<float>(p & 0xFF) / 255.f * a, static_cast<float>((p >> 8) & 0xFF) / 255.f * a,
                   static_cast<float>((p >> 16) & 0xFF) / 255.f * a, a};
    }
    return c;
}

RasterImage ToRaster(const Canvas& c) {
    RasterImage img;
    img.width = c.w;
    img.height = c.h;
    img.rgba.resize(c.px.size());
    auto byte = [](float v) { return static_cast<std::uint32_t>(Clamp01(v) * 255.f + 0.5f); };
    for (std::size_t i = 0; i < c.px.size(); ++i) {
        const Px& p = c.px[i];
        // An alpha this small would round to byte 0 at most, so the pixel is written as plain 0;
        // this also keeps the divisions below away from zero.
        if (p.a <= 0.5f / 255.f) {
            img.rgba[i] = 0;
            continue;
        }
        img.rgba[i] = byte(p.r / p.a) | byte(p.g / p.a) << 8 | byte(p.b / p.a) << 16 | byte(p.a) << 24;
    }
    return img;
}

Canvas Resize(const Canvas& src, int w, int h) {
    if (w == src.w && h == src.h) return src;
    if (src.w <= 0 || src.h <= 0 || w <= 0 || h <= 0) return Canvas(std::max(0, w), std::max(0, h));
    // The axes are independent: columns are resized into mid (new width, old height), then rows
    // into out. One axis can shrink by box filter while the other grows bilinearly.
    auto tx = AxisTaps(src.w, w), ty = AxisTaps(src.h, h);
    Canvas mid(w, src.h);
    for (int y = 0; y < src.h; ++y) {
        for (int x = 0; x < w; ++x) {
            Px o;
            for (const Tap& t : tx[static_cast<std::size_t>(x)]) {
                const Px& p = src.At(t.index, y);
                o.r += p.r * t.weight;
                o.g += p.g * t.weight;
                o.b += p.b * t.weight;
                o.a += p.a * t.weight;
            }
            mid.At(x, y) = o;
        }
    }
    Canvas out(w, h);
    for (int y = 0; y < h; ++y) {
        // Taps are the outer loop so memory is read and written row by row; out starts at zero and
        // gathers the weighted rows.
        for (const Tap& t : ty[static_cast<std::size_t>(y)]) {
            for (int x = 0; x < w; ++x) {
                const Px& p = mid.At(x, t.index);
                Px& o = out.At(x, y);
                o.r += p.r * t.weight;
                o.g += p.g * t.weight;
                o.b += p.b * t.weight;
                o.a += p.a * t.weight;
            }
        }
    }
    return out;
}

void ComposedSize(const ArtPicture& picture, float recordW, float recordH, int& w, int& h, bool sliced) {
    const float scale = sliced ? 1.f : picture.scale;
    auto side = [&](float v) {
        float s = v * scale;
        // Rounding infinity or NaN to an integer has no defined result, so such a side becomes 1
        // before the clamp.
        if (!std::isfinite(s)) s = 1;
        return std::clamp(static_cast<int>(std::lround(s)), 1, MaxSide);
    };
    w = side(recordW);
    h = side(recordH);
}

RasterImage Compose(const ArtPicture& picture, int w, int h, IGlyphSource* glyphs) {
    // Clamped here too, so a size that did not come from ComposedSize still gives a canvas of 1 to
    // MaxSide on a side.
    Canvas c(std::clamp(w, 1, MaxSide), std::clamp(h, 1, MaxSide));
    for (const ArtLayer& l : picture.layers) {
        // There is no default case: a new layer type needs its own case, or its layers draw
        // nothing.
        switch (l.type) {
        case ArtLayerType::Glyph:
            PaintGlyph(c, l, glyphs);
            break;
        case ArtLayerType::Rect:
            PaintRect(c, l);
            break;
        case ArtLayerType::Circle:
            PaintCircle(c, l);
            break;
        case ArtLayerType::Glow:
            PaintGlow(c, l);
            break;
        case ArtLayerType::Rays:
            PaintRays(c, l);
            break;
        case ArtLayerType::Sparkle:
            PaintSparkle(c, l);
            break;
        case ArtLayerType::Checker:
            PaintChecker(c, l);
            break;
        case ArtLayerType::Pattern:
            PaintPattern(c, l);
            break;
        }
    }
    return ToRaster(c);
}

// Works on premultiplied pixels, so colours hidden in transparent pixels do not bleed into the
// edges. Sizes below 1 are raised to 1; MaxSide is not applied here.
RasterImage ResizeImage(const RasterImage& image, int w, int h) {
    return ToRaster(Resize(FromRaster(image), std::max(1, w), std::max(1, h)));
}

} // namespace Engine::Art
