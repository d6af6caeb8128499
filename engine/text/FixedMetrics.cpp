/*
 * Answers font questions from the pixel size and character width alone, and paints boxes where
 * glyphs would go. Rasterize sizes its image with MeasureRun and steps by the same Advance, so a
 * box sits where layout expects its character. Faces serve only as ids: equal paths share one.
 */
#include "engine/text/FixedMetrics.h"

#include "engine/base/Utf8.h"

#include <cmath>

namespace Engine {

int FixedMetrics::OpenFace(const std::string& path) {
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (faces[i] == path) return static_cast<int>(i);
    }
    faces.push_back(path);
    return static_cast<int>(faces.size()) - 1;
}

bool FixedMetrics::HasGlyph(int face, char32_t cp) {
    return face >= 0 && cp != 0;
}

float FixedMetrics::Advance(char32_t cp, int pixelSize) {
    return (Utf8::IsWide(cp) ? 1.0f : 0.6f) * static_cast<float>(pixelSize);
}

float FixedMetrics::MeasureRun(int, int pixelSize, bool, std::string_view text) {
    float w = 0;
    std::size_t pos = 0;
    while (pos < text.size())
        w += Advance(Utf8::Next(text, pos), pixelSize);
    return w;
}

bool FixedMetrics::Rasterize(int face, int pixelSize, bool, bool, float outlinePx, std::string_view text,
                             RasterImage& out) {
    // Rounded up so that a fraction of a pixel is not cut off: "ab" at size 16 measures 19.2 and
    // gets 20 columns.
    int w = static_cast<int>(std::ceil(MeasureRun(face, pixelSize, false, text)));
    int h = static_cast<int>(std::ceil(LineHeight(face, pixelSize)));
    if (w <= 0 || h <= 0) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<std::size_t>(w) * h, 0);
    // The outline pass succeeds with a fully transparent image of the usual size.
    if (outlinePx > 0) return true;
    // One box per glyph, with a one-pixel gap, between baseline and cap height.
    float x = 0;
    std::size_t pos = 0;
    int top = static_cast<int>(0.25f * static_cast<float>(pixelSize));
    int bottom = static_cast<int>(0.95f * static_cast<float>(pixelSize));
    while (pos < text.size()) {
        char32_t cp = Utf8::Next(text, pos);
        float adv = Advance(cp, pixelSize);
        if (cp != ' ') {
            // At size 10 a first narrow character advances 6, so columns 1 to 4 and rows 2 to 8
            // are filled.
            int x0 = static_cast<int>(x) + 1, x1 = static_cast<int>(x + adv) - 1;
            for (int yy = top; yy < bottom && yy < h; ++yy) {
                for (int xx = x0; xx < x1 && xx < w; ++xx)
                    out.rgba[static_cast<std::size_t>(yy) * w + xx] = 0xFFFFFFFFu;
            }
        }
        x += adv;
    }
    return true;
}

} // namespace Engine
