#pragma once
// Placeholder until this service is written.
#include "engine/render/Renderer.h"

namespace Engine {

class RenderSystem {
public:
    void Draw(IRenderer* renderer) { (void)renderer; }


};

} // namespace Engine
