#pragma once
// Put on a camera's node: reports the hit boxes that camera shows under a screen point, for the
// layers in its mask. One hit per box, at the camera's depth and the box's draw key.
#include "engine/input/HitSource.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine {

class WorldPicker : public Component, public IHitSource {
public:
    std::uint32_t LayerMask() const { return layerMask; }
    void SetLayerMask(std::uint32_t mask) { layerMask = mask; }

    void CollectHits(Vec2 screen, std::vector<PointerHit>& out) override;

    template <class V> void Fields(V& v) { v("layerMask", layerMask); }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    std::uint32_t layerMask = 0xFFFFFFFFu;
};

} // namespace Engine
