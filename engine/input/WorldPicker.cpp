/*
 * Appends one hit for each world hit box that this camera shows under a screen point. A box must
 * be active, on a layer that both the mask and the camera accept, and not behind the camera before
 * its shape is tested. Hits go out in walking order, and the router does the merging.
 */
#include "engine/input/WorldPicker.h"

#include "engine/app/Context.h"
#include "engine/input/HitBox.h"
#include "engine/input/PointerRouter.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace Engine {

void WorldPicker::CollectHits(Vec2 screen, std::vector<PointerHit>& out) {
    Node* self = GetNode();
    if (!self || !IsActiveAndEnabled()) return;
    const Camera* camera = self->Get<Camera>();
    if (!camera || !camera->IsActiveAndEnabled()) return;
    if (!camera->PixelRect().Contains(screen)) return;
    const float cameraZ = self->WorldPosition().z;
    Ctx().pointer->ForEachHitBox([&](HitBox* box) {
        if (!box->IsActiveAndEnabled()) return;
        Node* n = box->GetNode();
        if (!n || n->IsDestroyed() || !n->IsActiveInTree()) return;
        const int layer = n->Layer();
        if (((layerMask >> (layer & 31)) & 1u) == 0 || !camera->Sees(layer)) return;
        const float z = n->WorldPosition().z;
        if (z < cameraZ) return; // behind the camera
        // Unprojects at the box's own distance along z: a camera at z -10 and a box at z 5 give a
        // depth of 15. The z is then set to the box's exactly, free of rounding.
        Vec3 world = camera->ScreenToWorld(Vec3{screen.x, screen.y, z - cameraZ});
        world.z = z;
        if (!box->ContainsWorld(world)) return;
        PointerHit hit;
        hit.node = n;
        hit.cameraDepth = camera->Depth();
        hit.sortLayer = box->SortLayer();
        hit.sortOrder = box->SortOrder();
        hit.order = n->Sequence();
        hit.ui = false;
        hit.worldPos = world;
        out.push_back(hit);
    });
}

void WorldPicker::OnEnabled() {
    Ctx().pointer->AddHitSource(this, Life().Token());
}

void WorldPicker::OnDisabled() {
    if (HasContext()) Ctx().pointer->RemoveHitSource(this);
}

} // namespace Engine
