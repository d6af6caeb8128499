#include "engine/render/Trail.h"

#include "engine/app/Context.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace Engine {

Trail::Trail() {
    SetAnimates(true);
}

void Trail::Clear() {
    points.clear();
}

void Trail::Sample() {
    Node* n = GetNode();
    if (!n) return;
    double now = Ctx().clock->GameTime();
    std::erase_if(points, [&](const Point& p) { return now - p.time > time; });
    if (!emitting) return;
    Vec3 pos = n->WorldPosition();
    if (points.empty() || Vec3::Distance(points.back().pos, pos) >= minVertexDistance) points.push_back({pos, now});
}

void Trail::Draw(DrawEmitter& out) {
    Node* n = GetNode();
    if (!n || points.empty()) return;
    double now = Ctx().clock->GameTime();
    // Oldest point first, then the head at the node itself.
    screen.clear();
    for (const Point& p : points)
        screen.push_back(out.ToScreen(p.pos));
    Vec2 head = out.ToScreen(n->WorldPosition());
    bool extraHead = emitting && (screen.back() - head).LengthSq() > 0.25f;
    if (extraHead) screen.push_back(head);
    const std::size_t count = screen.size();
    if (count < 2) return;

    auto along = [&](std::size_t i) {
        // 0 at the head, 1 at the tail (by age).
        if (i >= points.size() || time <= 0) return 0.f;
        return Clamp01(static_cast<float>((now - points[i].time) / time));
    };
    DrawCmd& cmd = out.PushGeometry();
    cmd.blend = blend;
    ApplyMaterial(cmd);
    auto& v = cmd.vertices;
    v.reserve((count - 1) * 6);
    float ppu = out.PixelsPerUnit();
    Vec2 prevL, prevR;
    Color prevC;
    for (std::size_t i = 0; i < count; ++i) {
        Vec2 dir = screen[std::min(i + 1, count - 1)] - screen[i > 0 ? i - 1 : 0];
        Vec2 normal = Vec2{-dir.y, dir.x}.Normalized();
        float f = along(i);
        float halfPx = Lerp(widthStart, widthEnd, f) * 0.5f * ppu;
        Color c = Lerp(colorStart, colorEnd, f);
        Vec2 l = screen[i] + normal * halfPx, r = screen[i] - normal * halfPx;
        if (i > 0) {
            v.push_back({prevL, {0, 0}, prevC});
            v.push_back({prevR, {0, 1}, prevC});
            v.push_back({l, {1, 0}, c});
            v.push_back({prevR, {0, 1}, prevC});
            v.push_back({r, {1, 1}, c});
            v.push_back({l, {1, 0}, c});
        }
        prevL = l;
        prevR = r;
        prevC = c;
    }
}

} // namespace Engine
