/*
 * Works out the canvas scale for a screen size and has the node's canvas placed again when a
 * setting takes a new value.
 */
#include "engine/canvas/DesignScaler.h"

#include "engine/canvas/Canvas.h"
#include "engine/scene/Node.h"

#include <cmath>

namespace Engine {

float DesignScaler::ScaleFor(Vec2 screen, Vec2 reference, float match) {
    if (!(screen.x > 0 && screen.y > 0 && reference.x > 0 && reference.y > 0)) return 1;
    float m = Clamp01(match);
    // Blending logarithms treats doubling and halving alike: ratios 2 and 0.5 at match 0.5 give
    // scale 1, not 1.25.
    float s = std::exp(Lerp(std::log(screen.x / reference.x), std::log(screen.y / reference.y), m));
    return s > 0 ? s : 1;
}

void DesignScaler::SetReferenceSize(Vec2 size) {
    if (size == referenceSize) return;
    referenceSize = size;
    Replace();
}

void DesignScaler::SetMatch(float m) {
    if (m == match) return;
    match = m;
    Replace();
}

void DesignScaler::Replace() {
    Node* n = GetNode();
    if (!n) return;
    if (Canvas* c = n->Get<Canvas>()) c->Place();
}

} // namespace Engine
