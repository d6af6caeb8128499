#include "engine/render/DrawList.h"

#include <algorithm>

namespace Engine {

namespace {
// Back to defaults, keeping the capacity of the strings and the vertex buffer. Field by field:
// cheaper than assigning a fresh command. The size check catches a field added to DrawCmd.
static_assert(sizeof(void*) != 8 || sizeof(DrawCmd) == 208, "DrawCmd changed: update ResetCmd");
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

DrawCmd& DrawList::Push(DrawKind kind) {
    // Geometry first takes a command that has a vertex buffer, everything else one without; either takes the
    // other kind when its own has run out.
    std::vector<DrawCmd>* from = kind == DrawKind::Geometry ? &pool.geometry : &pool.plain;
    if (from->empty()) from = from == &pool.plain ? &pool.geometry : &pool.plain;
    if (!from->empty()) {
        cmds.push_back(std::move(from->back()));
        from->pop_back();
        ResetCmd(cmds.back());
    } else {
        cmds.emplace_back();
    }
    DrawCmd& c = cmds.back();
    c.kind = kind;
    return c;
}

void DrawList::Recycle() {
    pool.busiest = std::max(pool.busiest, cmds.size());
    // Last first, so that pushes take them back in this frame's order: a frame like the last one gets each
    // command where it was, and so a text that fitted its string last frame fits it again.
    for (auto it = cmds.rbegin(); it != cmds.rend(); ++it)
        (it->vertices.capacity() > 0 ? pool.geometry : pool.plain).push_back(std::move(*it));
    cmds.clear();
    // Pushes take from the pool before they make a command, so only commands appended by hand can take the
    // pool past the busiest frame; without this they would pile up frame after frame.
    std::size_t over = Pooled() > pool.busiest ? Pooled() - pool.busiest : 0;
    for (std::vector<DrawCmd>* v : {&pool.plain, &pool.geometry}) {
        const std::size_t drop = std::min(over, v->size());
        v->erase(v->end() - static_cast<std::ptrdiff_t>(drop), v->end());
        over -= drop;
    }
}

} // namespace Engine
