#pragma once
// Base of the components the canvas walks visit (canvases, graphics, fade groups, clip rects,
// canvas inputs, layout groups), so that one cast per component tells what it is.
#include "engine/scene/Component.h"

#include <cstdint>

namespace Engine {

enum class CanvasRole : std::uint8_t { Canvas, Graphic, Fade, Clip, Input, Layout };

class CanvasElement : public Component {
public:
    explicit CanvasElement(CanvasRole r) : role(r) {}
    CanvasRole Role() const { return role; }

private:
    CanvasRole role;
};

} // namespace Engine
