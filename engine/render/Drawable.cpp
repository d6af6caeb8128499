#include "engine/render/Drawable.h"

#include "engine/render/Camera.h"

namespace Engine {

namespace {
// Back to defaults, keeping the capacity of the strings and the vertex buffer. Field by field:
// cheaper than assigning a fresh command. The size check catches a field added to DrawCmd.
static_assert(sizeof(void*) != 8 || sizeof(DrawCmd) == 232, "DrawCmd changed: update ResetCmd");
void ResetCmd(DrawCmd& c) {
    c.kind = DrawKind::Sprite;
    c.sprite = -1;
    c.texture = -1;
    c.asset.clear();
    for (auto& q : c.quad)
        q = Vec2{};
    c.uv = Rect{0, 0, 1, 1};
    c.color = Color::White();
    c.blend = BlendMode::Alpha;
    c.effect = DrawEffect::None;
    c.effectValue = 0;
    c.clipped = false;
    c.clip = Rect{};
    c.mirrorX = false;
    c.mirrorY = false;
    c.vertices.clear();
    c.text.clear();
    c.face = -1;
    c.pixelSize = 0;
    c.bold = false;
    c.italic = false;
    c.outlinePx = 0;
    c.node = nullptr;
    c.sortLayer = 0;
    c.sortOrder = 0;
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
