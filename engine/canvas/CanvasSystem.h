#pragma once
// The canvas service: keeps the live canvases, lays them out in the layout phase (scalers, canvas
// placement, layout groups, text) and finds the canvas elements under a screen point for the
// pointer router.
//
// Hit rules: an active graphic with hitTarget set, under an enabled CanvasInput (the nearest one
// decides), in enabled canvases, inside its rect and every ClipRect above it, with no FadeGroup
// above that lets hits through (blocksHits false). Alpha does not matter (an invisible blocker
// absorbs the pointer); a zero-sized or zero-scaled rect never hits. Hits carry the canvas's camera
// depth and draw key; they are added topmost first.
#include "engine/app/AppConfig.h"
#include "engine/base/Math.h"
#include "engine/canvas/CanvasView.h"
#include "engine/input/HitSource.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Canvas;
class Node;
class TextInput;

class CanvasSystem : public IHitSource {
public:
    bool Configure(const AppConfig& cfg);
    // Frame phase 11.
    void Layout();

    // Screen size in pixels. The app sets it at start and whenever the window changes; root
    // canvases follow at once.
    void SetScreenSize(Vec2 px);
    Vec2 ScreenSize() const { return screen; }

    void CollectHits(Vec2 screen, std::vector<PointerHit>& out) override;

    // The text field being edited, if any.
    TextInput* FocusedInput() const { return focused.Get(); }
    // True while a text field takes the keyboard, and in the frames until the Escape that ended
    // an edit is released: back-key handling should ignore Escape then.
    bool KeyboardCaptured() const;

    // How the canvas a node is in maps to the screen (no canvas: screen pixels).
    static CanvasView ViewOf(const Node* node);
    // Runs the layout groups and text of a subtree (pre-order: parents before children).
    static void LayoutSubtree(Node* node);

    int CanvasCount() const { return static_cast<int>(canvases.size()); }

    // Bookkeeping used by canvases and text inputs.
    void Register(Canvas* c);
    void Unregister(Canvas* c);
    void SetFocus(TextInput* input);
    void ClearFocus(TextInput* input);
    void HoldEscape() { escapeHeld = true; }
    void ReleaseEscape() { escapeHeld = false; }

private:
    std::vector<Canvas*> canvases;
    std::vector<Canvas*> scratch;
    std::vector<PointerHit> hits;
    Vec2 screen{720, 1280};
    Ref<TextInput> focused;
    bool escapeHeld = false;
};

} // namespace Engine
