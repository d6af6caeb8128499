#pragma once
// Placeholder until this service is written.
#include "engine/app/AppConfig.h"
#include "engine/render/Renderer.h"

namespace Engine {

class RenderSystem {
public:
    bool Configure(const AppConfig& cfg) { (void)cfg; return true; }
    void Draw(IRenderer* renderer) { (void)renderer; }


};

} // namespace Engine
