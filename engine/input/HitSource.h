#pragma once
// Pointer picking. Sources (the canvas system for UI, world pickers for hit boxes seen through a
// camera) add the hits under a screen point; the pointer router merges them, topmost first: higher
// camera depth, then higher sort layer, then higher sort order; at equal keys UI beats the world;
// then, between world hits, the nearer one (smaller world z); last the higher order.
#include "engine/base/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Node;

struct PointerHit {
    Node* node = nullptr;
    int cameraDepth = 0; // the camera that shows it
    int sortLayer = 0;
    int sortOrder = 0;
    std::uint64_t order = 0; // draw order within the same key: later drawn = higher
    bool ui = false;
    Vec3 worldPos;
};

class IHitSource {
public:
    virtual ~IHitSource() = default;
    virtual void CollectHits(Vec2 screen, std::vector<PointerHit>& out) = 0;
};

} // namespace Engine
