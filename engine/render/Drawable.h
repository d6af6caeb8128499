#pragma once
// Anything the render system draws: visuals (sprites, labels, particles...) and root canvases.
// The render system walks the live scenes in pre-order each frame, collects the drawables whose
// node layer a camera sees, sorts them stably by (sort layer, sort order, farther z first,
// canvases before visuals, pre-order) and asks each to emit its commands.
#include "engine/render/DrawList.h"

namespace Engine {

class Camera;
class Node;

// Helpers for emitting commands through one camera.
class DrawEmitter {
public:
    DrawEmitter(const Camera& cam, DrawList& out) : camera(cam), list(out) {}
    const Camera& camera;
    DrawList& list;
    // A command whose quad corners are world positions (bottom-left, bottom-right, top-right,
    // top-left), projected through the camera. Returns the pushed command for further fields.
    DrawCmd& PushWorldQuad(const Vec3 corners[4], DrawKind kind = DrawKind::Sprite);
    // Geometry with vertices already in screen px.
    DrawCmd& PushGeometry(std::vector<DrawVertex> vertices);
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
