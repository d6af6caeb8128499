#include "engine/render/Drawable.h"

#include "engine/render/Camera.h"

namespace Engine {

namespace {
// Back to defaults, keeping the capacity of the strings and the vertex buffer.
void ResetCmd(DrawCmd& c) {
    std::string asset = std::move(c.asset);
    std::string text = std::move(c.text);
    std::vector<DrawVertex> vertices = std::move(c.vertices);
    c = DrawCmd{};
    asset.clear();
    text.clear();
    vertices.clear();
    c.asset = std::move(asset);
    c.text = std::move(text);
    c.vertices = std::move(vertices);
}
} // namespace

DrawEmitter::DrawEmitter(const Camera& cam, DrawList& out) : DrawEmitter(cam, out, nullptr) {}

DrawEmitter::DrawEmitter(const Camera& cam, DrawList& out, std::vector<DrawCmd>* pool)
    : camera(cam), list(out), spare(pool), view(cam.WorldToView()) {
    Rect r = cam.PixelRect();
    centre = r.Center();
    float upp = cam.UnitsPerPixel();
    pixelsPerUnit = upp > 0 ? 1.f / upp : 1.f;
}

DrawCmd& DrawEmitter::Push(DrawKind kind) {
    if (spare && !spare->empty()) {
        list.cmds.push_back(std::move(spare->back()));
        spare->pop_back();
        ResetCmd(list.cmds.back());
    } else {
        list.cmds.emplace_back();
    }
    DrawCmd& c = list.cmds.back();
    c.kind = kind;
    return c;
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
