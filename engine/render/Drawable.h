#pragma once
// Anything the render system draws: visuals (sprites, labels, particles...) and root canvases.
// The render system walks the live scenes in pre-order each frame, collects the drawables whose
// node layer a camera sees, sorts them stably by (sort layer, sort order, farther z first,
// canvases before visuals, pre-order) and asks each to emit its commands.
#include "engine/render/DrawList.h"

#include <vector>

namespace Engine {

class Camera;
class Node;

// Helpers for emitting commands through one camera. Commands are appended through the list's Push
// (DrawList::Push), which reuses the commands of earlier frames. A returned command stays valid
// until the next push.
class DrawEmitter {
public:
    DrawEmitter(const Camera& cam, DrawList& out);
    const Camera& camera;
    DrawList& list;
    // A command whose quad corners are world positions (bottom-left, bottom-right, top-right,
    // top-left), projected through the camera. Returns the pushed command for further fields.
    DrawCmd& PushWorldQuad(const Vec3 corners[4], DrawKind kind = DrawKind::Sprite);
    // Geometry with vertices already in screen px.
    DrawCmd& PushGeometry(std::vector<DrawVertex> vertices);
    // Geometry with an empty vertex list (recycled capacity) for the caller to fill.
    DrawCmd& PushGeometry();
    // A fresh command with every field at its default.
    DrawCmd& Push(DrawKind kind);

    // Projection through this camera, computed once per emitter.
    Vec2 ToScreen(Vec3 world) const { return ViewToScreen(view.TransformPoint(world)); }
    // Camera space (x right, y up, z forward, world units) to screen px.
    Vec2 ViewToScreen(Vec3 viewPos) const {
        return {centre.x + viewPos.x * pixelsPerUnit, centre.y + viewPos.y * pixelsPerUnit};
    }
    // World to camera space; multiply a node's world matrix on the right to project local points.
    const Mat4& View() const { return view; }
    float PixelsPerUnit() const { return pixelsPerUnit; }

private:
    Mat4 view;
    Vec2 centre;
    float pixelsPerUnit = 1;
};

class IDrawable {
public:
    virtual ~IDrawable() = default;
    // The node whose layer, activity and position decide whether and where this draws.
    virtual const Node* DrawNode() const = 0;
    // False: skip this frame (disabled, nothing to draw).
    virtual bool WantsDraw() const = 0;
    virtual int DrawSortLayer() const = 0;
    virtual int DrawSortOrder() const = 0;
    // A canvas with its own sorting (or a root canvas): sorts before visuals on a tie.
    virtual bool IsCanvasItem() const { return false; }
    // True: the walk does not descend into this node's children (a canvas draws its own subtree).
    // Visuals below such a node are then never collected: to let effects under UI rects sort
    // against canvases by their own keys, return false and keep canvas elements out of IDrawable
    // (a nested canvas drawn inline by its root answers WantsDraw() false).
    virtual bool OwnsSubtree() const { return false; }
    virtual void Draw(DrawEmitter& out) = 0;
};

// Something that shows a sprite (sprite visuals, UI images): frame players and animators use it.
class ISpriteTarget {
public:
    virtual ~ISpriteTarget() = default;
    virtual void SetSpriteId(int spriteId) = 0;
    virtual int SpriteId() const = 0;
};

// Something with an alpha (fades, animator alpha tracks).
class IAlphaTarget {
public:
    virtual ~IAlphaTarget() = default;
    virtual void SetAlpha(float alpha) = 0;
    virtual float Alpha() const = 0;
};

} // namespace Engine
