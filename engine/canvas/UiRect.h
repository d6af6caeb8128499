#pragma once
// A rectangle in its parent's rectangle: anchors (0..1 of the parent), a pivot (0..1 of itself, from
// the bottom-left), the pivot's offset from the anchor point, and the size beyond the anchor span.
// y is up. The rect writes its node's local x and y whenever something it depends on changes (its
// own values, its parent rect's size or pivot, a new parent), so world positions and Size() are
// right at once, without waiting for the layout phase.
//
//   size          = parentSize * (anchorMax - anchorMin) + sizeOffset
//   localPosition = parentRect.min + parentSize * lerp(anchorMin, anchorMax, pivot) + anchorPos
//
// A node's parent rect is the UiRect of its parent node; without one the parent has zero size.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace Engine {

class Camera;

class UiRect : public Component {
public:
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 AnchorMin() const { return anchorMin; }
    Vec2 AnchorMax() const { return anchorMax; }
    // Moves the rect around its pivot (the anchored position is kept).
    void SetPivot(Vec2 p);
    Vec2 Pivot() const { return pivot; }
    // The pivot's offset from the anchor point.
    void SetAnchorPos(Vec2 p);
    void SetAnchorPosX(float x) { SetAnchorPos({x, anchorPos.y}); }
    void SetAnchorPosY(float y) { SetAnchorPos({anchorPos.x, y}); }
    Vec2 AnchorPos() const { return anchorPos; }
    // The size beyond the anchors' span.
    void SetSizeOffset(Vec2 s);
    Vec2 SizeOffset() const { return sizeOffset; }
    // Sets the size, keeping anchors and anchored position.
    void SetSize(Vec2 size);
    void SetWidth(float w) { SetSize({w, Size().y}); }
    void SetHeight(float h) { SetSize({Size().x, h}); }
    // Offsets of the bottom-left and top-right corners from the anchor corners.
    void SetEdgeOffsets(Vec2 min, Vec2 max);
    Vec2 EdgeOffsetMin() const { return anchorPos - sizeOffset * pivot; }
    Vec2 EdgeOffsetMax() const { return anchorPos + sizeOffset * (Vec2{1, 1} - pivot); }

    Vec2 Size() const;
    Vec2 ParentSize() const;
    // In the node's local space: the pivot is at the origin.
    Rect LocalRect() const;
    // bottom-left, bottom-right, top-right, top-left in world space.
    void WorldCorners(Vec3 out[4]) const;
    // The local point under a screen point, seen through camera (null: world units are screen
    // pixels). False when the rect's plane cannot be hit (zero scale, seen edge-on).
    bool ScreenToLocal(Vec2 screen, const Camera* camera, Vec2& out) const;
    // The same through the camera of the canvas this rect is in.
    bool ScreenToLocal(Vec2 screen, Vec2& out) const;
    // Where a local point appears on the screen, through this rect's canvas.
    Vec2 LocalToScreen(Vec2 local) const;

    // Writes the node's position (and that of the rects below that depend on it) now.
    void Refresh();

    // Designer values; z, rot and scale are the node's local z, Euler rotation and scale.
    template <class V> void Fields(V& v) {
        if (Node* n = GetNode()) {
            z = n->LocalPosition().z;
            rot = n->LocalEuler();
            scale = n->LocalScale();
        }
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("pos", anchorPos);
        v("sizeOffset", sizeOffset);
        v("z", z);
        v("rot", rot);
        v("scale", scale);
    }
    void OnFieldsLoaded() override;

protected:
    void OnCreated() override { Refresh(); }
    void OnParentChanged() override { Refresh(); }

private:
    friend class Canvas;
    UiRect* ParentRect() const;
    void ApplyPosition();
    void ApplyChildren();
    bool Stretches() const { return anchorMin.x != anchorMax.x || anchorMin.y != anchorMax.y; }

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchorPos{0, 0};
    Vec2 sizeOffset{100, 100};
    float z = 0;
    Vec3 rot{0, 0, 0};
    Vec3 scale{1, 1, 1};
    bool driven = false; // a root canvas places its own node
};

} // namespace Engine
