/*
 * Turns each submitted DrawList into a RecordedFrame that owns copies of its commands, and answers
 * questions about them. Submit adds frames at the back of a deque and drops the oldest beyond
 * keep; Draws and Frame read from the back. The path searches all go through PathMatches, so they
 * agree on what a pattern means.
 */
#include "engine/backend/headless/RecordingRenderer.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <unordered_map>

namespace Engine {

Rect RecordedDraw::Bounds() const {
    // Starts inverted, so the first point added sets both corners.
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    auto add = [&](Vec2 p) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    };
    if (kind == DrawKind::Geometry) {
        for (auto& v : vertices)
            add(v.pos);
    } else {
        for (auto& q : quad)
            add(q);
    }
    // Still inverted means geometry without vertices: an empty list gives a default Rect.
    if (mn.x > mx.x) return {};
    return Rect::FromMinMax(mn, mx);
}

bool RecordedDraw::PathMatches(std::string_view pattern) const {
    for (std::string_view prefix : {std::string_view(".../"), std::string_view("…/")}) {
        if (pattern.substr(0, prefix.size()) == prefix) pattern.remove_prefix(prefix.size());
    }
    // A pattern that is empty once its prefix is gone matches nothing, not every path.
    if (pattern.empty()) return false;
    if (path == pattern) return true;
    // The character before the suffix must be a slash: "shop_btn" matches "ui/shop_btn" but not
    // "ui/my_shop_btn". The size check comes first and keeps that index from going below zero.
    return path.size() > pattern.size() && path.compare(path.size() - pattern.size(), pattern.size(), pattern) == 0 &&
           path[path.size() - pattern.size() - 1] == '/';
}

// The pointers lead into this frame's draws, so they are good only as long as the frame is kept.
std::vector<const RecordedDraw*> RecordedFrame::ByPath(std::string_view pattern) const {
    std::vector<const RecordedDraw*> out;
    for (auto& d : draws) {
        if (d.PathMatches(pattern)) out.push_back(&d);
    }
    return out;
}

int RecordedFrame::IndexOf(std::string_view pattern) const {
    for (std::size_t i = 0; i < draws.size(); ++i) {
        if (draws[i].PathMatches(pattern)) return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::string> RecordedFrame::Texts() const {
    std::vector<std::string> out;
    for (auto& d : draws) {
        // Outline passes have a positive outlinePx; skipping them lists an outlined text once if
        // its fill is a command of its own.
        if (d.kind == DrawKind::Text && d.outlinePx <= 0) out.push_back(d.text);
    }
    return out;
}

std::vector<std::string> RecordedFrame::Paths() const {
    std::vector<std::string> out;
    out.reserve(draws.size());
    for (auto& d : draws)
        out.push_back(d.path);
    return out;
}

void RecordingRenderer::Submit(const DrawList& list) {
    ++submits;
    RecordedFrame f;
    f.frame = list.frame;
    f.screenSize = list.screenSize;
    f.clear = list.clear;
    f.clearColor = list.clearColor;
    f.draws.reserve(list.cmds.size());
    // Paths are built once per node and shared by its commands. The map lives for one call only,
    // so a node renamed, moved or freed between frames cannot leave a stale path behind.
    std::unordered_map<const Node*, std::string> paths;
    for (const DrawCmd& c : list.cmds) {
        RecordedDraw d;
        d.kind = c.kind;
        d.sprite = c.sprite;
        d.texture = c.texture;
        d.asset = c.asset;
        std::copy(std::begin(c.quad), std::end(c.quad), d.quad);
        d.uv = c.uv;
        d.color = c.color;
        d.blend = c.blend;
        d.effect = c.effect;
        d.effectValue = c.effectValue;
        d.clipped = c.clipped;
        d.clip = c.clip;
        d.mirrorX = c.mirrorX;
        d.mirrorY = c.mirrorY;
        d.vertices = c.vertices;
        d.text = c.text;
        d.face = c.face;
        d.pixelSize = c.pixelSize;
        d.bold = c.bold;
        d.italic = c.italic;
        d.outlinePx = c.outlinePx;
        d.sortLayer = c.sortLayer;
        d.sortOrder = c.sortOrder;
        // Commands without a node keep an empty path, which no pattern matches.
        if (c.node) {
            auto it = paths.find(c.node);
            if (it == paths.end()) it = paths.emplace(c.node, c.node->Path()).first;
            d.path = it->second;
        }
        f.draws.push_back(std::move(d));
    }
    frames.push_back(std::move(f));
    // Dropping a frame ends references to it: with keep at 3, a frame from Draws() survives two
    // more submits and goes with the third.
    while (frames.size() > keep)
        frames.pop_front();
}

bool RecordingRenderer::SaveScreenshot(const std::string& path) {
    Log::Error("RecordingRenderer: cannot write the screenshot {}, this renderer only records draw lists", path);
    return false;
}

const RecordedFrame& RecordingRenderer::Draws() const {
    // A shared empty frame lets callers read Draws() before the first submit without a null check.
    static const RecordedFrame none;
    return frames.empty() ? none : frames.back();
}

const RecordedFrame* RecordingRenderer::Frame(int back) const {
    if (back < 0 || static_cast<std::size_t>(back) >= frames.size()) return nullptr;
    // Counts from the newest: with 3 frames kept, back 0 is index 2 and back 2 is index 0.
    return &frames[frames.size() - 1 - static_cast<std::size_t>(back)];
}

void RecordingRenderer::SetKeep(int count) {
    // At least one frame stays, so Draws() can return the latest submit even after SetKeep(0).
    keep = static_cast<std::size_t>(std::max(count, 1));
    while (frames.size() > keep)
        frames.pop_front();
}

// The keep setting survives a reset.
void RecordingRenderer::Reset() {
    frames.clear();
    submits = 0;
}

} // namespace Engine
