#pragma once
// How a frame is drawn over the one before it. A frame that draws what the last one drew is not drawn at all
// (and not presented). On a target that keeps its pixels between frames (a software renderer's surface), a frame
// that changed is drawn only inside the few rectangles where it differs, over what the last frame left: each
// rectangle is filled with the clear colour and every command that reaches into it is drawn again, clipped to
// it. Other targets draw a changed frame whole.
//
// A command drawn on a path that the renderer will not take when it draws the command again (a picture scaled by
// SDL until its copy at that size is made) looks a little different the next time: it is drawn again in the next
// frame even when it did not change, so that the picture is the one a whole redraw gives.
//
// The whole frame is drawn for the first frame, when the target's size changes, when the screen size of the
// list changes, and after RedrawAll (the window was exposed, resized or restored, or the renderer's pictures
// changed).
#include "engine/render/DrawDiff.h"

#include <SDL_rect.h>

#include <vector>

namespace Engine {

class RegionDraw {
public:
    enum class Kind {
        Skip,    // the same as the last frame: nothing to draw
        Regions, // draw inside Pixels(i) for i < Count() only
        Whole,   // draw everything
    };

    // Decides how to draw the frame on a target of outW x outH pixels. keepsPixels: the target still holds the
    // last frame drawn (else a changed frame is drawn whole).
    Kind Plan(const DrawList& list, bool keepsPixels, int outW, int outH);
    // Call once the planned frame was drawn (not after a skip): it is what the next frame is compared with.
    void Drawn(const DrawList& list) { kept.Keep(list); }
    // The next frame is drawn whole.
    void RedrawAll() { kept.Forget(); }
    // While drawing: a command (of these bounds) was drawn on a path it will not take again.
    void NoteUnsettled(const Rect& bounds) { unsettled.push_back(bounds); }

    // The rectangles of a Regions plan, in target pixels (y down); disjoint.
    int Count() const { return count; }
    const SDL_Rect& Pixels(int i) const { return pixels[i]; }
    const SDL_Rect* AllPixels() const { return pixels; }
    // Whether a command may touch rectangle i (bounds: DrawDiff::Bounds of the command).
    bool Touches(const Rect& bounds, int i) const;

private:
    DrawDiff diff;
    KeptFrame kept;
    std::vector<Rect> unsettled;
    int lastW = -1, lastH = -1;
    int count = 0;
    float reach = DrawDiff::Margin + 1; // screen px a draw may reach past its bounds into an area
    Rect areas[DrawDiff::MaxRects];
    SDL_Rect pixels[DrawDiff::MaxRects];
};

} // namespace Engine
