#include "engine/backend/sdl/RegionDraw.h"

#include <algorithm>
#include <cmath>

namespace Engine {

RegionDraw::Kind RegionDraw::Plan(const DrawList& list, bool keepsPixels, int outW, int outH) {
    count = 0;
    if (outW != lastW || outH != lastH) kept.Forget();
    lastW = outW;
    lastH = outH;
    DrawDiff::Result result = diff.Compare(kept, list);
    for (const Rect& r : unsettled)
        result = diff.Include(r);
    unsettled.clear();
    if (result == DrawDiff::Result::Same) return Kind::Skip;
    if (result == DrawDiff::Result::Whole || !keepsPixels) return Kind::Whole;
    // Screen px (y up) to target pixels (y down), rounded outwards.
    const float sx = list.screenSize.x > 0 ? static_cast<float>(outW) / list.screenSize.x : 1.f;
    const float sy = list.screenSize.y > 0 ? static_cast<float>(outH) / list.screenSize.y : 1.f;
    reach = DrawDiff::Margin + 1.f / std::max(0.01f, std::min(sx, sy));
    for (const Rect& r : diff.Rects()) {
        int x0 = std::max(0, static_cast<int>(std::floor(r.x * sx)));
        int x1 = std::min(outW, static_cast<int>(std::ceil(r.XMax() * sx)));
        int y0 = std::max(0, static_cast<int>(std::floor(static_cast<float>(outH) - r.YMax() * sy)));
        int y1 = std::min(outH, static_cast<int>(std::ceil(static_cast<float>(outH) - r.y * sy)));
        if (x1 <= x0 || y1 <= y0) continue;
        areas[count] = r;
        pixels[count] = {x0, y0, x1 - x0, y1 - y0};
        ++count;
    }
    if (count == 0) return Kind::Skip; // every change fell between the target's pixels
    return Kind::Regions;
}

bool RegionDraw::Touches(const Rect& bounds, int i) const {
    if (bounds.Empty()) return false;
    // A draw may reach past its bounds by the diff's margin (text drawn at its own size); the area in target
    // pixels may reach a pixel past the rectangle it was rounded from.
    const Rect& a = areas[i];
    return bounds.x - reach < a.XMax() && a.x < bounds.XMax() + reach && bounds.y - reach < a.YMax() &&
           a.y < bounds.YMax() + reach;
}

} // namespace Engine
