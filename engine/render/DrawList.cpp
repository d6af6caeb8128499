#include "engine/render/DrawList.h"

#include <algorithm>
#include <iterator>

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

DrawCmd& DrawList::Push(DrawKind kind) {
    std::vector<DrawCmd>& spare = pool.spare;
    if (!spare.empty()) {
        cmds.push_back(std::move(spare.back()));
        spare.pop_back();
        ResetCmd(cmds.back());
    } else {
        cmds.emplace_back();
    }
    DrawCmd& c = cmds.back();
    c.kind = kind;
    return c;
}

void DrawList::Recycle() {
    std::vector<DrawCmd>& spare = pool.spare;
    pool.busiest = std::max(pool.busiest, cmds.size());
    // When the pool ran dry (the usual case) this is a swap.
    if (spare.empty()) {
        std::swap(spare, cmds);
    } else {
        spare.insert(spare.end(), std::make_move_iterator(cmds.begin()), std::make_move_iterator(cmds.end()));
    }
    cmds.clear();
    // Pushes take from the pool before they make a command, so only commands appended by hand can take the
    // pool past the busiest frame; without this they would pile up frame after frame.
    if (spare.size() > pool.busiest) spare.erase(spare.begin() + static_cast<std::ptrdiff_t>(pool.busiest), spare.end());
}

} // namespace Engine
