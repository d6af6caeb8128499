/*
 * Lets a rectangle on a node be found by pointer picking and ranked against other hits. The
 * component registers with the pointer router only while it is enabled, and answers whether a
 * point falls inside it and which sort key it ranks with.
 */
#include "engine/input/HitBox.h"

#include "engine/app/Context.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace Engine {

namespace {
const IDrawable* DrawableOn(const Node* node) {
    if (!node) return nullptr;
    for (const auto& c : node->Components()) {
        if (c->IsDestroyed()) continue;
        if (const IDrawable* d = c->AsDrawable()) return d;
    }
    return nullptr;
}
} // namespace

int HitBox::SortLayer() const {
    if (ownSortKey) return sortLayer;
    const IDrawable* d = DrawableOn(GetNode());
    return d ? d->DrawSortLayer() : sortLayer;
}

int HitBox::SortOrder() const {
    if (ownSortKey) return sortOrder;
    const IDrawable* d = DrawableOn(GetNode());
    return d ? d->DrawSortOrder() : sortOrder;
}

bool HitBox::ContainsLocal(Vec2 local) const {
    if (size.x <= 0 || size.y <= 0) return false;
    return std::fabs(local.x - offset.x) <= size.x * 0.5f && std::fabs(local.y - offset.y) <= size.y * 0.5f;
}

bool HitBox::ContainsWorld(Vec3 world) const {
    const Node* n = GetNode();
    if (!n) return false;
    const Vec3 scale = n->WorldScale();
    // A zero scale squashes the box to nothing and leaves no inverse for WorldToLocal.
    if (scale.x == 0 || scale.y == 0) return false;
    const Vec3 local = n->WorldToLocal(world);
    return ContainsLocal(local.XY());
}

void HitBox::OnEnabled() {
    Ctx().pointer->AddHitBox(this);
}

void HitBox::OnDisabled() {
    // The box can be disabled after the context is gone, when there is no router left to tell.
    if (HasContext()) Ctx().pointer->RemoveHitBox(this);
}

} // namespace Engine
