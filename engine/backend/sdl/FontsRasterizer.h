#pragma once
// Text runs are drawn by face ids of the engine's font service (Ctx().fonts), which keeps the
// rasterised runs; the renderers ask it through this function.
#include "engine/backend/sdl/SdlRenderer.h"

namespace Engine {

TextRasterizer FontsRasterizer();

} // namespace Engine
