/*
 * Finds the clip area on the screen by projecting the padded rect's four corners and taking their
 * bounding box, since the node or the camera may turn the rect.
 */
#include "engine/canvas/ClipRect.h"

#include "engine/canvas/CanvasView.h"
#include "engine/canvas/UiRect.h"

#include <algorithm>

namespace Engine {

bool ClipRect::ScreenRect(const CanvasView& view, Rect& out) const {
    const Node* n = GetNode();
    const UiRect* rect = n ? n->Get<UiRect>() : nullptr;
    if (!rect) return false;
    Rect r = rect->LocalRect();
    float x0 = r.x + paddingMin.x, y0 = r.y + paddingMin.y;
    // Padding wider than the rect gives an empty area, not an inverted one: from x = 0, width 100
    // with insets 80 and 40 yields x0 = x1 = 80.
    float x1 = std::max(x0, r.XMax() - paddingMax.x), y1 = std::max(y0, r.YMax() - paddingMax.y);
    const Mat4& m = n->WorldMatrix();
    Vec2 p[4] = {view.ToScreen(m.TransformPoint({x0, y0, 0})), view.ToScreen(m.TransformPoint({x1, y0, 0})),
                 view.ToScreen(m.TransformPoint({x1, y1, 0})), view.ToScreen(m.TransformPoint({x0, y1, 0}))};
    Vec2 mn = p[0], mx = p[0];
    for (const Vec2& q : p) {
        mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
        mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
    }
    out = Rect::FromMinMax(mn, mx);
    return true;
}

} // namespace Engine
