/*
 * Supplies the steps a concrete group builds its Arrange from: Collect lists the children taking
 * part, then Put sizes and places each one. Put and Resize write only values that differ and
 * report whether they did.
 */
#include "engine/canvas/LayoutGroup.h"

#include "engine/canvas/LayoutHint.h"
#include "engine/canvas/UiRect.h"

namespace Engine {

void LayoutGroup::SetPadding(float left, float right, float top, float bottom) {
    paddingLeft = left;
    paddingRight = right;
    paddingTop = top;
    paddingBottom = bottom;
}

void LayoutGroup::Collect(std::vector<UiRect*>& out) const {
    out.clear();
    const Node* n = GetNode();
    if (!n) return;
    for (int i = 0; i < n->ChildCount(); ++i) {
        Node* c = n->Child(i);
        if (c->IsDestroyed() || !c->IsActiveSelf()) continue;
        if (const LayoutHint* hint = c->Get<LayoutHint>(); hint && hint->IsEnabled() && hint->ignore) continue;
        if (UiRect* r = c->Get<UiRect>()) out.push_back(r);
    }
}

bool LayoutGroup::Resize(UiRect& rect, float width, float height) {
    Vec2 before = rect.Size();
    if (before == Vec2{width, height}) return false;
    rect.SetSize({width, height});
    return true;
}

// Anchor positions run y up from the group's top-left corner and refer to the child's pivot, hence
// the sign flip. A 100 by 40 child with a centred pivot at left 10, top 20 lands at (60, -40).
bool LayoutGroup::Put(UiRect& child, float left, float top, float width, float height) {
    bool changed = false;
    if (!(child.AnchorMin() == Vec2{0, 1}) || !(child.AnchorMax() == Vec2{0, 1})) {
        // Keep the size while re-anchoring.
        Vec2 size = child.Size();
        child.SetAnchors({0, 1}, {0, 1});
        child.SetSizeOffset(size);
        changed = true;
    }
    // Resize stands first so that an earlier change cannot short-circuit it away.
    changed = Resize(child, width, height) || changed;
    Vec2 pivot = child.Pivot();
    Vec2 pos{left + pivot.x * width, -(top + (1 - pivot.y) * height)};
    if (!(child.AnchorPos() == pos)) {
        child.SetAnchorPos(pos);
        changed = true;
    }
    return changed;
}

} // namespace Engine
