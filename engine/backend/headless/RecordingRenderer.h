#pragma once
// A renderer that draws nothing and keeps the last few frames' draw lists for tests: what each
// command drew (kind, asset, screen quad, uv, colour, blend, effect, clip, text, face and size,
// vertices) and the path of the node that drew it, computed when the list is submitted.
//
//   const auto& frame = renderer.Draws();          // the last frame
//   frame.ByPath(".../shop_btn")                    // draws of nodes whose path ends so
//   frame.IndexOf("Board/cell_3")                   // position in draw order, -1 if absent
//   frame.Texts()                                   // text runs in draw order
#include "engine/render/Renderer.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct RecordedDraw {
    DrawKind kind = DrawKind::Sprite;
    int sprite = -1;
    int texture = -1;
    std::string asset;
    Vec2 quad[4];
    Rect uv{0, 0, 1, 1};
    Color color = Color::White();
    BlendMode blend = BlendMode::Alpha;
    DrawEffect effect = DrawEffect::None;
    float effectValue = 0;
    bool clipped = false;
    Rect clip;
    bool mirrorX = false;
    bool mirrorY = false;
    std::vector<DrawVertex> vertices;
    std::string text;
    int face = -1;
    int pixelSize = 0;
    bool bold = false;
    bool italic = false;
    float outlinePx = 0;
    int sortLayer = 0;
    int sortOrder = 0;
    // Names from the scene root to the node that drew it, '/'-joined; empty when unknown.
    std::string path;

    // Screen-space bounds of the quad (or of the vertices for geometry).
    Rect Bounds() const;
    Vec2 Centre() const { return Bounds().Center(); }
    // The path is the pattern or ends with "/" + pattern. A leading ".../" or "…/" is allowed and
    // means the same.
    bool PathMatches(std::string_view pattern) const;
};

struct RecordedFrame {
    std::uint64_t frame = 0;
    Vec2 screenSize;
    bool clear = false;
    Color clearColor;
    std::vector<RecordedDraw> draws;

    std::size_t Size() const { return draws.size(); }
    bool Empty() const { return draws.empty(); }
    const RecordedDraw& operator[](std::size_t i) const { return draws[i]; }
    auto begin() const { return draws.begin(); }
    auto end() const { return draws.end(); }

    // Every draw whose path matches (RecordedDraw::PathMatches), in draw order.
    std::vector<const RecordedDraw*> ByPath(std::string_view pattern) const;
    // Index of the first matching draw, -1 when none.
    int IndexOf(std::string_view pattern) const;
    // The text of every Text command in draw order (outline passes left out).
    std::vector<std::string> Texts() const;
    // Paths in draw order (one per command), handy in failure messages.
    std::vector<std::string> Paths() const;
};

class RecordingRenderer : public IRenderer {
public:
    void Submit(const DrawList& list) override;
    // Always false: this renderer keeps draw lists only (logged).
    bool SaveScreenshot(const std::string& path) override;

    // The last submitted frame (empty before the first).
    const RecordedFrame& Draws() const;
    // back 0 = the last frame, 1 = the one before...; null when not kept.
    const RecordedFrame* Frame(int back) const;
    int KeptFrames() const { return static_cast<int>(frames.size()); }
    // How many frames to keep (at least 1; default 3).
    void SetKeep(int count);
    std::uint64_t SubmitCount() const { return submits; }
    void Reset();

private:
    std::deque<RecordedFrame> frames; // newest last
    std::size_t keep = 3;
    std::uint64_t submits = 0;
};

} // namespace Engine
