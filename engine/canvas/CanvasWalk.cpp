/*
 * Folds the canvas elements of nodes into one running state for drawing and hit testing. Inherited
 * gathers what the nodes above the start hand down, and Visit carries on from there. Parents must
 * come before children, because the nearest input and a fade group that ignores its parent
 * overwrite what came earlier.
 */
#include "engine/canvas/CanvasWalk.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/ClipRect.h"
#include "engine/canvas/FadeGroup.h"

namespace Engine::CanvasWalk {

bool Apply(const Node& node, Place place, const CanvasView& view, CanvasWalkState& state) {
    bool keep = true;
    for (const auto& comp : node.Components()) {
        if (comp->IsDestroyed()) continue;
        CanvasElement* e = comp->AsCanvasElement();
        if (!e) continue;
        switch (e->Role()) {
        case CanvasRole::Canvas: {
            auto* c = static_cast<Canvas*>(e);
            // The starting canvas is not checked for being enabled or sorting on its own.
            if (place == Place::Start) break;
            if (!c->IsEnabled()) keep = false;
            if (place == Place::Below && c->OwnSorting()) keep = false;
            break;
        }
        case CanvasRole::Input:
            // The nearest canvas input decides, enabled or not.
            state.input = e->IsActiveAndEnabled();
            break;
        case CanvasRole::Fade: {
            if (!e->IsActiveAndEnabled()) break;
            auto* g = static_cast<FadeGroup*>(e);
            if (g->IgnoresParent()) {
                // Replaces instead of multiplying: with 0.5 from above and 0.8 here, alpha becomes
                // 0.8, not 0.4.
                state.alpha = g->Alpha();
                state.blocked = !g->BlocksHits();
            } else {
                state.alpha *= g->Alpha();
                state.blocked = state.blocked || !g->BlocksHits();
            }
            break;
        }
        case CanvasRole::Clip: {
            if (!e->IsActiveAndEnabled()) break;
            Rect r;
            if (static_cast<ClipRect*>(e)->ScreenRect(view, r)) {
                // Until a first clip is met, state.clip holds no area to intersect with.
                state.clip = state.clipped ? state.clip.Intersect(r) : r;
                state.clipped = true;
            }
            break;
        }
        case CanvasRole::Graphic:
        case CanvasRole::Layout:
            break;
        }
    }
    return keep;
}

namespace {
bool ApplyAbove(const Node* node, const CanvasView& view, CanvasWalkState& state) {
    if (!node) return true;
    bool ok = ApplyAbove(node->Parent(), view, state);
    // Apply stands before ok so this node still updates the state after an ancestor returned
    // false.
    return Apply(*node, Place::Above, view, state) && ok;
}
} // namespace

bool Inherited(const Node* start, const CanvasView& view, CanvasWalkState& state) {
    return ApplyAbove(start ? start->Parent() : nullptr, view, state);
}

} // namespace Engine::CanvasWalk
