/*
 * Finds the few screen rectangles that differ between two frames' command lists. The public
 * Compare overloads first rule out changes that affect the whole screen, then the private one
 * pairs up commands and marks those left without an equal partner. Each mark is grown, cut to the
 * screen and merged into rects, and Conclude turns the result into an answer. The rectangles,
 * screen size and last answer stay in the object, so Include can extend a comparison afterwards.
 */
#include "engine/render/DrawDiff.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

bool SameVertex(const DrawVertex& a, const DrawVertex& b) {
    return a.pos == b.pos && a.uv == b.uv && a.color == b.color;
}

Rect Union(const Rect& a, const Rect& b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    float x1 = std::max(a.XMax(), b.XMax()), y1 = std::max(a.YMax(), b.YMax());
    return {x0, y0, x1 - x0, y1 - y0};
}

float Area(const Rect& r) {
    return r.Empty() ? 0.f : r.w * r.h;
}

bool Near(const Rect& a, const Rect& b) {
    float gapX = std::max(a.x, b.x) - std::min(a.XMax(), b.XMax());
    float gapY = std::max(a.y, b.y) - std::min(a.YMax(), b.YMax());
    return gapX <= DrawDiff::NearGap && gapY <= DrawDiff::NearGap;
}

// The box of some points; everything when one of them is not a number (what such a draw touches is unknown).
template <class Points> Rect BoxOf(const Points& points) {
    constexpr float Inf = std::numeric_limits<float>::infinity();
    float x0 = Inf, y0 = Inf, x1 = -Inf, y1 = -Inf;
    for (const Vec2& p : points) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {-1e30f, -1e30f, 2e30f, 2e30f};
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // No points at all leave the starting infinities in place, which means an empty box.
    if (x0 > x1) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Lets BoxOf read vertex positions in place, without copying them. It holds only a reference, so
// the vertices must outlive it.
struct VertexPositions {
    const std::vector<DrawVertex>& v;
    struct It {
        const DrawVertex* p;
        const Vec2& operator*() const { return p->pos; }
        It& operator++() {
            ++p;
            return *this;
        }
        bool operator!=(const It& o) const { return p != o.p; }
    };
    It begin() const { return {v.data()}; }
    It end() const { return {v.data() + v.size()}; }
};

} // namespace

void KeptFrame::Keep(const DrawList& list) {
    // Grows but never shrinks. Entries past count are leftovers from a longer frame, kept for
    // their buffers, and Cmds() leaves them out.
    if (cmds.size() < list.cmds.size()) cmds.resize(list.cmds.size());
    std::copy(list.cmds.begin(), list.cmds.end(), cmds.begin());
    count = list.cmds.size();
    screenSize = list.screenSize;
    clear = list.clear;
    clearColor = list.clearColor;
    kept = true;
}

bool DrawDiff::SameDraw(const DrawCmd& a, const DrawCmd& b) {
    if (a.kind != b.kind || a.sprite != b.sprite || a.texture != b.texture) return false;
    for (int i = 0; i < 4; ++i) {
        if (!(a.quad[i] == b.quad[i])) return false;
    }
    if (!(a.uv == b.uv) || !(a.color == b.color) || a.blend != b.blend || a.effect != b.effect ||
        a.effectValue != b.effectValue || a.mirrorX != b.mirrorX || a.mirrorY != b.mirrorY) {
        return false;
    }
    // The clip rectangle counts only when clipping is on, so a leftover value in an unclipped
    // command causes no redraw.
    if (a.clipped != b.clipped || (a.clipped && !(a.clip == b.clip))) return false;
    if (a.face != b.face || a.pixelSize != b.pixelSize || a.bold != b.bold || a.italic != b.italic ||
        a.outlinePx != b.outlinePx) {
        return false;
    }
    if (a.vertices.size() != b.vertices.size()) return false;
    for (std::size_t i = 0; i < a.vertices.size(); ++i) {
        if (!SameVertex(a.vertices[i], b.vertices[i])) return false;
    }
    return a.text == b.text && a.asset == b.asset;
}

Rect DrawDiff::Bounds(const DrawCmd& cmd) {
    for (const Vec2& p : cmd.quad) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {}; // renderers skip such a command
    }
    Rect r;
    if (cmd.kind == DrawKind::Geometry) {
        if (cmd.vertices.size() < 3) return {};
        r = BoxOf(VertexPositions{cmd.vertices});
    } else {
        r = BoxOf(cmd.quad);
    }
    if (cmd.clipped) r = r.Intersect(cmd.clip);
    return r;
}

DrawDiff::Result DrawDiff::Compare(const DrawList& before, const DrawList& after) {
    rects.clear();
    // Set before any return or mark, because WholeScreen and Add both work from it.
    screen = after.screenSize;
    // The clear colour is ignored when the new frame does not clear, since it then has no effect.
    if (before.screenSize != after.screenSize || before.clear != after.clear ||
        (after.clear && !(before.clearColor == after.clearColor))) {
        return WholeScreen();
    }
    return Compare(std::span<const DrawCmd>(before.cmds), std::span<const DrawCmd>(after.cmds));
}

DrawDiff::Result DrawDiff::Compare(const KeptFrame& before, const DrawList& after) {
    rects.clear();
    screen = after.screenSize;
    if (!before.Kept() || before.ScreenSize() != after.screenSize || before.Clears() != after.clear ||
        (after.clear && !(before.ClearColor() == after.clearColor))) {
        return WholeScreen();
    }
    return Compare(before.Cmds(), std::span<const DrawCmd>(after.cmds));
}

DrawDiff::Result DrawDiff::WholeScreen() {
    rects.clear();
    rects.push_back({0, 0, screen.x, screen.y});
    return last = Result::Whole;
}

DrawDiff::Result DrawDiff::Include(const Rect& area) {
    // The whole screen already covers any area, and adding to it would only disturb its single
    // rectangle.
    if (last == Result::Whole) return last;
    AddGrown(area);
    return Conclude();
}

DrawDiff::Result DrawDiff::Conclude() {
    if (rects.empty()) return last = Result::Same;
    if (!HasScreen()) return WholeScreen(); // nothing to place the rectangles in
    float covered = 0;
    for (const Rect& r : rects)
        covered += Area(r);
    // On 720x1280 the limit is 0.6 * 921600 = 552960 square pixels. Add keeps the rectangles
    // apart, so the sum counts no pixel twice.
    if (covered > WholeShare * screen.x * screen.y) return WholeScreen();
    return last = Result::Partial;
}

// Going from A B C D to X A B Y D, the suffix takes D. X is then skipped as an insertion, A and B
// pair up, and C and Y are marked as a changed pair.
DrawDiff::Result DrawDiff::Compare(std::span<const DrawCmd> a, std::span<const DrawCmd> b) {
    const std::size_t n = a.size(), m = b.size();
    std::size_t prefix = 0;
    while (prefix < n && prefix < m && SameDraw(a[prefix], b[prefix]))
        ++prefix;
    std::size_t suffix = 0;
    // The limits keep the suffix out of the prefix. From A A to A, the prefix takes one A and the
    // suffix none, so the removed A is still marked.
    while (suffix < n - prefix && suffix < m - prefix && SameDraw(a[n - 1 - suffix], b[m - 1 - suffix]))
        ++suffix;
    std::size_t i = prefix, j = prefix;
    const std::size_t iEnd = n - suffix, jEnd = m - suffix;
    while (i < iEnd || j < jEnd) {
        if (i < iEnd && j < jEnd) {
            if (SameDraw(a[i], b[j])) {
                ++i;
                ++j;
                continue;
            }
            // A few commands inserted into the new frame, or removed from the old, and the rest pair up again.
            bool synced = false;
            // The shortest skip wins, and at equal length an insertion is tried before a removal.
            // Skipped commands are marked because they have no partner in the other frame.
            for (std::size_t k = 1; k <= static_cast<std::size_t>(Lookahead) && !synced; ++k) {
                if (j + k < jEnd && SameDraw(a[i], b[j + k])) {
                    for (std::size_t t = j; t < j + k; ++t)
                        Mark(b[t]);
                    j += k;
                    synced = true;
                } else if (i + k < iEnd && SameDraw(a[i + k], b[j])) {
                    for (std::size_t t = i; t < i + k; ++t)
                        Mark(a[t]);
                    i += k;
                    synced = true;
                }
            }
            // No match within reach: treat the two as one changed command and mark both its old
            // and its new place.
            if (!synced) {
                Mark(a[i++]);
                Mark(b[j++]);
            }
        } else if (i < iEnd) {
            Mark(a[i++]);
        } else {
            Mark(b[j++]);
        }
    }
    return Conclude();
}

void DrawDiff::Mark(const DrawCmd& cmd) {
    AddGrown(Bounds(cmd));
}

void DrawDiff::AddGrown(const Rect& r) {
    // Tested before growing, otherwise a command that draws nothing would become a box 4 pixels
    // wide.
    if (r.Empty()) return;
    Add({r.x - Margin, r.y - Margin, r.w + 2 * Margin, r.h + 2 * Margin});
}

void DrawDiff::Add(Rect r) {
    // Without a valid screen the rectangle stays uncut, so Conclude still sees a change and
    // answers Whole.
    if (HasScreen()) r = r.Intersect({0, 0, screen.x, screen.y});
    if (r.Empty()) return;
    // Merging may bring the grown rectangle near another one: go on until none is near.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t k = 0; k < rects.size(); ++k) {
            if (Near(rects[k], r)) {
                r = Union(r, rects[k]);
                // Order in rects does not matter, so the last one fills the hole. The search then
                // restarts, as the grown r may now be near rectangles already passed.
                rects[k] = rects.back();
                rects.pop_back();
                merged = true;
                break;
            }
        }
    }
    rects.push_back(r);
    // The list briefly holds one more than MaxRects here, which the constructor's reserve allows
    // for.
    if (rects.size() > static_cast<std::size_t>(MaxRects)) MergeCheapest();
}

void DrawDiff::MergeCheapest() {
    std::size_t best0 = 0, best1 = 1;
    float bestCost = std::numeric_limits<float>::infinity();
    for (std::size_t p = 0; p < rects.size(); ++p) {
        for (std::size_t q = p + 1; q < rects.size(); ++q) {
            // The cost is the extra area drawn. Two 100x100 boxes side by side with a gap of 50
            // cost 25000 - 20000 = 5000.
            float cost = Area(Union(rects[p], rects[q])) - Area(rects[p]) - Area(rects[q]);
            if (cost < bestCost) {
                bestCost = cost;
                best0 = p;
                best1 = q;
            }
        }
    }
    // The union may reach near a third rectangle: it goes in again like a new mark, so that the rectangles stay
    // apart (a renderer draws each on its own, and a pixel in two of them would be blended twice).
    Rect merged = Union(rects[best0], rects[best1]);
    // best1 is the higher index, so removing it first leaves best0 valid. Two leave and at most
    // one returns, so the Add below cannot exceed MaxRects and call back here.
    rects[best1] = rects.back();
    rects.pop_back();
    rects[best0] = rects.back();
    rects.pop_back();
    Add(merged);
}

} // namespace Engine
