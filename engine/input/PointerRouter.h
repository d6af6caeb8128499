#pragma once
// Routes pointer events to PointerTargets (frame phase 4, after the pump).
//
// Hits come from the canvas system (once it is an IHitSource it is asked directly) and from the
// sources added with AddHitSource (world pickers add themselves while enabled). They are merged
// topmost first (see HitSource.h). Each kind of event goes to the nearest ancestor-or-self of the
// top hit whose Handles() includes it, so a hit on a node nobody handles (an invisible blocker)
// absorbs the event.
//
// - Press: OnPress to the press target; the release, tap, drag and long-press targets are found
//   from the same hit and remembered.
// - Moved at least DragThreshold() px from the press: OnDragStart, then OnDragMove on every frame
//   the pointer moves, to the drag target. When the drag target is not the press target (or there
//   is none), the press's release target gets OnRelease at once and the tap is lost.
// - Release: OnRelease (unless sent already); OnTap when the tap is still eligible, the tap
//   handler under the release point is the same and the target's tap slop allows it; then
//   OnDragEnd and OnDropOn to the drop handler under the release point (hits on the dragged node's
//   subtree are skipped, and the drag target itself never gets its own drop).
// - Long press: OnLongPress once held for the target's delay (game time), then each time more than
//   its repeat has passed since the last one; at most once per frame; ends at release.
// - Hover: every frame, nodes entering the hovered chain (the top hit and its ancestors) get
//   OnHoverIn, nodes leaving it OnHoverOut. The mouse hovers always, a finger from press to
//   release. During a drag the dragged node's subtree is skipped, so the nodes under it hover.
// - Wheel: OnWheel to the wheel handler under the mouse.
// - A pointer that ends without a release (cancel) sends OnRelease and OnDragEnd, no tap or drop.
// - Blocked (Block() count above zero): gestures in progress are cancelled, hovers end, and
//   pointers pressed meanwhile are ignored until they are released.
// Targets are held by Ref: one destroyed mid-gesture gets nothing more. Handlers run through
// SafeCall.
#include "engine/base/Lifetime.h"
#include "engine/base/Math.h"
#include "engine/input/HitSource.h"
#include "engine/input/PointerTarget.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace Engine {

class HitBox;
class Node;

struct HitInfo {
    Node* node = nullptr;
    int layer = 0; // the node's render layer
};

class PointerRouter {
public:
    static constexpr float DefaultDragThreshold = 10;
    // Presses closer in time and space than this count up PointerEvent::clickCount.
    static constexpr double MultiClickSeconds = 0.4;

    // Frame phase 4: delivers this frame's pointer events, long presses, wheel and hover.
    void Dispatch();

    // --- hit sources ---
    // A source is asked for hits until removed or until its owner's lifetime ends. The canvas
    // system needs no registration once it derives from IHitSource; adding it as well is harmless.
    void AddHitSource(IHitSource* source, LifetimeToken owner = LifetimeToken::Forever());
    void RemoveHitSource(IHitSource* source);
    // World hit boxes register themselves while enabled; world pickers walk them.
    void AddHitBox(HitBox* box);
    void RemoveHitBox(HitBox* box);
    template <class F> void ForEachHitBox(F&& fn) const {
        for (const auto& e : boxes) {
            if (e.box && e.life.Alive()) fn(e.box);
        }
    }

    // Every hit under a screen point, topmost first (one per node).
    void CollectHits(Vec2 screen, std::vector<PointerHit>& out);
    std::vector<HitInfo> HitsAt(Vec2 screen);
    // The pointer's top hit was a UI hit (as of its last position this frame).
    bool IsOverUi(int pointerId = 0) const;
    bool IsHovered(const Node* node) const;
    bool IsPressed(int pointerId = 0) const;
    bool IsDragging(int pointerId = 0) const;

    // --- blocking (the game's view root blocks while screens change) ---
    void Block() { ++blockCount; }
    void Unblock();
    bool IsBlocked() const { return blockCount > 0; }

    float DragThreshold() const { return dragThreshold; }
    void SetDragThreshold(float px) { dragThreshold = px > 0 ? px : DefaultDragThreshold; }

    // Merge order: true when a is above b.
    static bool Above(const PointerHit& a, const PointerHit& b);

private:
    struct SourceEntry {
        IHitSource* source = nullptr;
        LifetimeToken owner;
    };
    struct BoxEntry {
        HitBox* box = nullptr;
        LifetimeToken life;
    };
    struct PointerState {
        int id = 0;
        bool isMouse = true;
        bool known = false; // pos is valid
        bool pressed = false;
        bool ignoreUntilUp = false;
        bool dragging = false;
        bool moved = false;
        bool tapEligible = false;
        bool releaseSent = false;
        bool longFired = false;
        bool overUi = false;
        Vec2 pos, lastPos, pressPos, lastPressPos;
        double pressTime = 0;
        double lastPressTime = -1e9;
        double lastLongPress = 0;
        int clickCount = 1;
        Ref<PointerTarget> pressTarget, releaseTarget, tapTarget, dragTarget, longTarget;
        Ref<Node> dragNode;
        std::vector<Ref<Node>> hover; // the hovered chain, deepest first
    };
    using Handler = void (PointerTarget::*)(const PointerEvent&);

    PointerState& State(int id);
    const PointerState* FindState(int id) const;
    void Press(PointerState& s);
    void FlushMove(PointerState& s);
    void Release(PointerState& s);
    void Cancel(PointerState& s);
    void CancelAllForBlock();
    void LongPresses();
    void Wheel();
    void UpdateHover(PointerState& s);
    // First live hit under pos outside exclude's subtree; sets *overUi from the first live hit.
    Node* TopHit(Vec2 pos, const Node* exclude, bool* overUi);
    static PointerTarget* FindHandler(Node* from, PointerMask kind);
    PointerEvent MakeEvent(const PointerState& s, Vec2 delta) const;
    static void Send(PointerTarget* target, Handler fn, const PointerEvent& ev, const char* what);
    static void SendHover(Node* node, bool in, const PointerEvent& ev);
    void Prune();

    std::vector<SourceEntry> sources;
    std::vector<BoxEntry> boxes;
    std::vector<PointerState> states;
    std::vector<PointerHit> scratch;
    std::vector<Node*> chain;
    std::vector<Ref<Node>> previousHover;
    double now = 0;
    float dragThreshold = DefaultDragThreshold;
    int blockCount = 0;
    int collecting = 0;
    bool needsPrune = false;
};

} // namespace Engine
