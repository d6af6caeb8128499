/*
 * Computes a rect's size and position from its parent's and writes the position to the node at
 * once. Sizes are not cached: Size climbs through stretched parents on demand. Positions are
 * stored in nodes, so setters must push changes down, and each one refreshes just what its value
 * affects.
 */
#include "engine/canvas/UiRect.h"

#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/CanvasView.h"

namespace Engine {

UiRect* UiRect::ParentRect() const {
    Node* n = GetNode();
    Node* p = n ? n->Parent() : nullptr;
    return p ? p->Get<UiRect>() : nullptr;
}

Vec2 UiRect::ParentSize() const {
    UiRect* p = ParentRect();
    return p ? p->Size() : Vec2{};
}

// Parent 400 x 300, anchors (0, 0) to (1, 0.5) and offset (-20, 10) give 380 x 160. With no span
// the parent is not asked.
Vec2 UiRect::Size() const {
    Vec2 span = anchorMax - anchorMin;
    if (span.x == 0 && span.y == 0) return sizeOffset;
    return ParentSize() * span + sizeOffset;
}

Rect UiRect::LocalRect() const {
    Vec2 s = Size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void UiRect::WorldCorners(Vec3 out[4]) const {
    Rect r = LocalRect();
    const Mat4& m = GetNode()->WorldMatrix();
    out[0] = m.TransformPoint({r.x, r.y, 0});
    out[1] = m.TransformPoint({r.XMax(), r.y, 0});
    out[2] = m.TransformPoint({r.XMax(), r.YMax(), 0});
    out[3] = m.TransformPoint({r.x, r.YMax(), 0});
}

bool UiRect::ScreenToLocal(Vec2 screen, const Camera* camera, Vec2& out) const {
    Node* n = GetNode();
    if (!n) return false;
    CanvasView view{camera, true};
    Vec3 origin, dir;
    view.Ray(screen, origin, dir);
    const Mat4& m = n->WorldMatrix();
    Vec3 hit;
    // The plane passes through the node's origin along its local x and y axes, so rotated rects
    // work too.
    if (!RayPlane(origin, dir, m.Translation(), m.TransformVector({1, 0, 0}), m.TransformVector({0, 1, 0}), hit)) {
        return false;
    }
    out = n->WorldToLocal(hit).XY();
    return true;
}

bool UiRect::ScreenToLocal(Vec2 screen, Vec2& out) const {
    CanvasView view = CanvasSystem::ViewOf(GetNode());
    if (!view.valid) return false;
    return ScreenToLocal(screen, view.camera, out);
}

Vec2 UiRect::LocalToScreen(Vec2 local) const {
    CanvasView view = CanvasSystem::ViewOf(GetNode());
    return view.ToScreen(GetNode()->LocalToWorld({local.x, local.y, 0}));
}

void UiRect::ApplyPosition() {
    Node* n = GetNode();
    if (!n || driven) return;
    UiRect* p = ParentRect();
    Vec2 ps = p ? p->Size() : Vec2{};
    Vec2 parentMin = p ? -(p->pivot * ps) : Vec2{};
    // With a parent 400 wide and pivot 0.5, parentMin.x is -200; both anchors at x 1 and
    // anchorPos.x -30 give -200 + 400 - 30 = 170. The node's z is left alone.
    Vec2 pos = parentMin + ps * (anchorMin + (anchorMax - anchorMin) * pivot) + anchorPos;
    n->SetLocalPosition({pos.x, pos.y, n->LocalPosition().z});
}

void UiRect::ApplyChildren() {
    Node* n = GetNode();
    if (!n) return;
    for (int i = 0; i < n->ChildCount(); ++i) {
        Node* c = n->Child(i);
        if (c->IsDestroyed()) continue;
        if (UiRect* r = c->Get<UiRect>()) {
            r->ApplyPosition();
            // A child that does not stretch keeps its size, so its own children stay put.
            if (r->Stretches()) r->ApplyChildren();
        }
    }
}

void UiRect::Refresh() {
    ApplyPosition();
    ApplyChildren();
}

void UiRect::SetAnchors(Vec2 min, Vec2 max) {
    if (min == anchorMin && max == anchorMax) return;
    anchorMin = min;
    anchorMax = max;
    Refresh();
}

void UiRect::SetPivot(Vec2 p) {
    if (p == pivot) return;
    pivot = p;
    // Children are measured from this rect's corner, which shifts relative to the pivot, so they
    // need placing again.
    Refresh();
}

void UiRect::SetAnchorPos(Vec2 p) {
    if (p == anchorPos) return;
    anchorPos = p;
    // Size is unchanged and children move with the node, so their local positions still hold.
    ApplyPosition();
}

void UiRect::SetSizeOffset(Vec2 s) {
    if (s == sizeOffset) return;
    sizeOffset = s;
    // The pivot's place does not depend on sizeOffset, so only the children need work.
    ApplyChildren();
}

void UiRect::SetSize(Vec2 size) {
    SetSizeOffset(size - ParentSize() * (anchorMax - anchorMin));
}

void UiRect::SetEdgeOffsets(Vec2 min, Vec2 max) {
    sizeOffset = max - min;
    // Insets of 10 on a stretched rect, min 10 and max -10, give sizeOffset -20 and, at pivot 0.5,
    // anchorPos 10 - 10 = 0.
    anchorPos = min + sizeOffset * pivot;
    Refresh();
}

void UiRect::OnFieldsLoaded() {
    if (Node* n = GetNode()) {
        n->SetLocalPositionZ(z);
        n->SetLocalEuler(rot);
        n->SetLocalScale(scale);
    }
    // Fills in x and y after z is set, since ApplyPosition carries the node's current z over.
    Refresh();
}

} // namespace Engine
