#pragma once
// The walk over a canvas item's elements in draw order, shared by drawing and hit testing.
// Internal to the canvas area.
#include "engine/canvas/CanvasView.h"
#include "engine/canvas/Graphic.h"
#include "engine/scene/Node.h"

namespace Engine {

struct CanvasWalkState {
    float alpha = 1;
    bool input = false;   // the nearest CanvasInput is enabled
    bool blocked = false; // a fade group lets hits through
    bool clipped = false;
    Rect clip; // screen px
};

namespace CanvasWalk {

enum class Place { Start, Below, Above };

// Applies one node's fade group, canvas input, clip rect and canvas to the state. False: the
// node's canvas elements are not part of this walk (a disabled canvas, or below: a canvas drawn on
// its own).
bool Apply(const Node& node, Place place, const CanvasView& view, CanvasWalkState& state);
// The state the nodes above start hand down; false when a canvas above is disabled.
bool Inherited(const Node* start, const CanvasView& view, CanvasWalkState& state);

// Calls fn(Graphic&, const CanvasWalkState&) for every live graphic in draw order.
template <class F> void Visit(Node* node, Place place, const CanvasView& view, CanvasWalkState state, F& fn) {
    if (node->IsDestroyed() || !node->IsActiveInTree()) return;
    // Squashed flat (a widget sprung shut): nothing under it can be drawn or hit.
    const Vec3 scale = node->LocalScale();
    if (scale.x == 0 || scale.y == 0) return;
    if (!Apply(*node, place, view, state)) return;
    for (const auto& c : node->Components()) {
        if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        CanvasElement* e = c->AsCanvasElement();
        if (e && e->Role() == CanvasRole::Graphic)
            fn(static_cast<Graphic&>(*e), static_cast<const CanvasWalkState&>(state));
    }
    for (int i = 0; i < node->ChildCount(); ++i)
        Visit(node->Child(i), Place::Below, view, state, fn);
}

} // namespace CanvasWalk

} // namespace Engine
