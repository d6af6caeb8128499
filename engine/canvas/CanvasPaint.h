#pragma once
// What a graphic needs to draw itself: how its canvas maps to the screen, the alpha and clip
// inherited from above, and the sort key of the canvas item it is drawn in.
#include "engine/canvas/CanvasView.h"
#include "engine/render/DrawList.h"

namespace Engine {

struct CanvasPaint {
    CanvasView view;
    float alpha = 1;
    bool clipped = false;
    Rect clip; // screen px
    int sortLayer = 0;
    int sortOrder = 0;

    // A command with this paint's clip and sort key and the quad of a local rectangle.
    DrawCmd& Push(DrawList& out, const Node* node, const Mat4& localToWorld, float x0, float y0, float x1,
                  float y1) const {
        DrawCmd& cmd = out.Push();
        cmd.quad[0] = view.ToScreen(localToWorld.TransformPoint({x0, y0, 0}));
        cmd.quad[1] = view.ToScreen(localToWorld.TransformPoint({x1, y0, 0}));
        cmd.quad[2] = view.ToScreen(localToWorld.TransformPoint({x1, y1, 0}));
        cmd.quad[3] = view.ToScreen(localToWorld.TransformPoint({x0, y1, 0}));
        Stamp(cmd, node);
        return cmd;
    }
    void Stamp(DrawCmd& cmd, const Node* node) const {
        cmd.clipped = clipped;
        cmd.clip = clip;
        cmd.node = node;
        cmd.sortLayer = sortLayer;
        cmd.sortOrder = sortOrder;
    }
};

} // namespace Engine
