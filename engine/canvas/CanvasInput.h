#pragma once
// Lets the pointer reach the canvas elements below it. A graphic is hittable only when the nearest
// CanvasInput above it (itself included) is enabled; below none, nothing is hit.
#include "engine/canvas/CanvasElement.h"

namespace Engine {

class CanvasInput : public CanvasElement {
public:
    CanvasInput() : CanvasElement(CanvasRole::Input) {}
    template <class V> void Fields(V&) {}
};

} // namespace Engine
