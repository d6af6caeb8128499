#pragma once
// Clips the canvas elements of its subtree (its own node's included) to its rect, shrunk by
// padding; clipped points do not hit. Screen-aligned only: a rotated clip rect clips to its
// bounding box on the screen. Disable the component to stop clipping.
#include "engine/base/Math.h"
#include "engine/canvas/CanvasElement.h"

namespace Engine {

struct CanvasView;

class ClipRect : public CanvasElement {
public:
    ClipRect() : CanvasElement(CanvasRole::Clip) {}
    // Insets from the left/bottom and right/top edges (negative widens the area).
    void SetPadding(Vec2 min, Vec2 max) {
        paddingMin = min;
        paddingMax = max;
    }
    Vec2 PaddingMin() const { return paddingMin; }
    Vec2 PaddingMax() const { return paddingMax; }
    // The clip area in screen pixels; false when the node has no rect.
    bool ScreenRect(const CanvasView& view, Rect& out) const;

    template <class V> void Fields(V& v) {
        v("paddingMin", paddingMin);
        v("paddingMax", paddingMax);
    }

private:
    Vec2 paddingMin{0, 0};
    Vec2 paddingMax{0, 0};
};

} // namespace Engine
