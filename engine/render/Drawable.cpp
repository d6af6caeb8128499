/*
 * Projects positions through one camera into pooled draw commands; view matrix, viewport centre
 * and scale are captured at construction, so a camera moved afterwards needs a new emitter.
 */
#include "engine/render/Drawable.h"

#include "engine/render/Camera.h"

namespace Engine {

DrawEmitter::DrawEmitter(const Camera& cam, DrawList& out) : camera(cam), list(out), view(cam.WorldToView()) {
    Rect r = cam.PixelRect();
    centre = r.Center();
    float upp = cam.UnitsPerPixel();
    // 0.01 units per pixel gives 100; zero or less falls back to 1 instead of dividing by zero.
    pixelsPerUnit = upp > 0 ? 1.f / upp : 1.f;
}

DrawCmd& DrawEmitter::Push(DrawKind kind) {
    return list.Push(kind);
}

DrawCmd& DrawEmitter::PushWorldQuad(const Vec3 corners[4], DrawKind kind) {
    DrawCmd& c = Push(kind);
    for (int i = 0; i < 4; ++i)
        c.quad[i] = ToScreen(corners[i]);
    return c;
}

DrawCmd& DrawEmitter::PushGeometry(std::vector<DrawVertex> vertices) {
    DrawCmd& c = Push(DrawKind::Geometry);
    c.vertices = std::move(vertices);
    return c;
}

DrawCmd& DrawEmitter::PushGeometry() {
    return Push(DrawKind::Geometry);
}

} // namespace Engine
