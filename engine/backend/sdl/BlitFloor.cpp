/*
 * Estimates how many pixels a draw list touches, as a multiple of the screen. Commands are summed
 * one by one, so overlapping draws count repeatedly and the result can exceed 1.
 */
#include "engine/backend/sdl/BlitFloor.h"

#include <algorithm>
#include <cmath>

namespace Engine {

double DrawnArea(const DrawCmd& cmd, Vec2 screen) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Stays negative for quads, which marks that only the box counts.
    double triangles = -1;
    auto bound = [&](Vec2 p, bool first) {
        x0 = first ? p.x : std::min(x0, p.x);
        x1 = first ? p.x : std::max(x1, p.x);
        y0 = first ? p.y : std::min(y0, p.y);
        y1 = first ? p.y : std::max(y1, p.y);
    };
    if (cmd.kind == DrawKind::Geometry) {
        if (cmd.vertices.size() < 3) return 0;
        triangles = 0;
        for (std::size_t i = 0; i < cmd.vertices.size(); ++i)
            bound(cmd.vertices[i].pos, i == 0);
        // Vertices are taken in threes as separate triangles, and one or two left over are
        // ignored.
        for (std::size_t i = 0; i + 2 < cmd.vertices.size(); i += 3) {
            Vec2 a = cmd.vertices[i].pos, b = cmd.vertices[i + 1].pos, c = cmd.vertices[i + 2].pos;
            triangles += std::fabs(static_cast<double>((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y))) * 0.5;
        }
    } else {
        for (int i = 0; i < 4; ++i)
            bound(cmd.quad[i], i == 0);
    }
    Rect r = Rect::FromMinMax({x0, y0}, {x1, y1}).Intersect(Rect{0, 0, screen.x, screen.y});
    if (cmd.clipped) r = r.Intersect(cmd.clip);
    // Draws wholly off screen or with non-finite sizes add nothing, so one bad command cannot
    // spoil the sum.
    if (r.Empty() || !std::isfinite(r.w) || !std::isfinite(r.h)) return 0;
    double box = static_cast<double>(r.w) * r.h;
    // The triangle sum is unclipped, so the clipped box caps it: a right triangle with legs of 10
    // has a box of 100 and counts 50.
    return triangles >= 0 ? std::min(box, triangles) : box;
}

double DrawnScreens(const DrawList& list) {
    const double screen = static_cast<double>(list.screenSize.x) * list.screenSize.y;
    if (screen <= 0) return 0;
    double area = 0;
    for (const DrawCmd& cmd : list.cmds)
        area += DrawnArea(cmd, list.screenSize);
    return area / screen;
}

} // namespace Engine
