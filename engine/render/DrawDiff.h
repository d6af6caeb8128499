#pragma once
// Where two frames' draw lists draw differently: the screen rectangles a renderer that keeps its last frame
// must draw again, or nothing at all when the frames are the same.
//
// Commands are compared field by field (floats exactly; who drew it and the sort keys, which do not change
// pixels, are left out). The lists are matched as a common prefix and suffix, then pairwise in between, where a
// few commands inserted or removed are skipped over so that the rest pairs up again. A command that differs, or
// has no partner, marks its bounds in both frames: the box of its corners (or its vertices), cut to its clip and
// grown by Margin pixels (text is drawn at its own size when its box is off by rounding). Every pixel outside
// those bounds is covered by the same commands in the same order in both frames, so it keeps its colour.
//
// The marks are merged into at most MaxRects rectangles (near ones first, then those that grow least when
// merged); when they would cover most of the screen anyway the answer is the whole screen. The storage is kept
// between calls, so a steady frame allocates nothing.
#include "engine/base/Math.h"
#include "engine/render/DrawList.h"

#include <cstddef>
#include <span>
#include <vector>

namespace Engine {

// A frame kept for the next comparison. Its commands' storage (strings, vertex buffers) is reused frame after
// frame and kept when a frame has fewer commands, so keeping a frame allocates only when it has more than any
// before.
class KeptFrame {
public:
    void Keep(const DrawList& list);
    // Nothing kept: the next comparison finds the whole screen changed.
    void Forget() { kept = false; }
    bool Kept() const { return kept; }
    std::span<const DrawCmd> Cmds() const { return {cmds.data(), count}; }
    Vec2 ScreenSize() const { return screenSize; }
    bool Clears() const { return clear; }
    Color ClearColor() const { return clearColor; }

private:
    std::vector<DrawCmd> cmds;
    std::size_t count = 0;
    Vec2 screenSize;
    bool clear = true;
    Color clearColor;
    bool kept = false;
};

class DrawDiff {
public:
    static constexpr int MaxRects = 4;
    // Pixels added around each command's bounds.
    static constexpr float Margin = 2;
    // Marks closer than this (px) are merged.
    static constexpr float NearGap = 32;
    // Rectangles covering more than this share of the screen become the whole screen.
    static constexpr float WholeShare = 0.6f;
    // How far apart (in commands) the two lists may get and still pair up again.
    static constexpr int Lookahead = 8;

    DrawDiff() { rects.reserve(MaxRects + 1); }

    enum class Result {
        Same,    // nothing to draw
        Partial, // draw Rects() only
        Whole,   // draw everything (Rects() holds the screen)
    };

    // Compares the frame after with the frame before. The screen size, the clear and its colour changing make
    // the whole screen differ, and so does a kept frame with nothing kept.
    Result Compare(const DrawList& before, const DrawList& after);
    Result Compare(const KeptFrame& before, const DrawList& after);
    // Adds an area to the last comparison's answer as if a command there had changed (a renderer that drew it
    // on a path it will not take again), and returns the answer.
    Result Include(const Rect& area);
    // The rectangles of the last Compare, in screen px (origin bottom-left, y up), inside the screen.
    const std::vector<Rect>& Rects() const { return rects; }

    // True when the two commands draw the same pixels at the same place.
    static bool SameDraw(const DrawCmd& a, const DrawCmd& b);
    // The screen box a command may touch (clip applied, no margin); empty when it draws nothing.
    static Rect Bounds(const DrawCmd& cmd);

private:
    Result Compare(std::span<const DrawCmd> a, std::span<const DrawCmd> b);
    Result WholeScreen();
    Result Conclude();
    bool HasScreen() const { return screen.x > 0 && screen.y > 0; }
    void Mark(const DrawCmd& cmd);
    void AddGrown(const Rect& r);
    void Add(Rect r);
    void MergeCheapest();

    std::vector<Rect> rects;
    Vec2 screen;
    Result last = Result::Same;
};

} // namespace Engine
