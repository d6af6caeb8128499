/*
 * Finds what lies under each pointer and delivers press, drag, tap, drop, long press, wheel and
 * hover calls to components on the nodes there. Dispatch drives it from the events that Input has
 * processed, so Input::Process must run first. Each pointer has its own state, which fixes its
 * targets at the press and carries them to the release. Handlers run in the middle of this and may
 * destroy nodes, change the scene or block input, so targets are held as refs and the state is
 * checked again after calls.
 */
#include "engine/input/PointerRouter.h"

#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/base/Sort.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/input/HitBox.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <type_traits>

namespace Engine {

namespace {

// The canvas system reports UI hits once it derives from IHitSource; until then it is not asked.
template <class C> IHitSource* AsHitSource(C* system) {
    if constexpr (std::is_base_of_v<IHitSource, C>) {
        return system;
    } else {
        (void)system;
        return nullptr;
    }
}

// Guards comparisons of accumulated game time against designer delays.
constexpr double TimeEpsilon = 1e-6;

bool Usable(const Node* n) {
    return n && !n->IsDestroyed() && n->IsActiveInTree();
}

bool Usable(const PointerTarget* t) {
    return t && !t->IsDestroyed() && t->IsActiveAndEnabled();
}

// A null root contains nothing, so TopHit without an exclusion skips no node.
bool Within(const Node* n, const Node* root) {
    return root && (n == root || root->IsAncestorOf(n));
}

} // namespace

// --- sources ---

void PointerRouter::AddHitSource(IHitSource* source, LifetimeToken owner) {
    ENG_FAIL_IF(!source, "PointerRouter.AddHitSource: source is null");
    for (auto& e : sources) {
        if (e.source == source) {
            e.owner = std::move(owner);
            return;
        }
    }
    sources.push_back({source, std::move(owner)});
}

void PointerRouter::RemoveHitSource(IHitSource* source) {
    for (auto& e : sources) {
        if (e.source == source) {
            // Only blanked here, since CollectHits may be walking the list by index; Prune erases
            // it when no walk is running.
            e.source = nullptr;
            needsPrune = true;
        }
    }
    Prune();
}

void PointerRouter::AddHitBox(HitBox* box) {
    ENG_FAIL_IF(!box, "PointerRouter.AddHitBox: box is null");
    for (auto& e : boxes) {
        if (e.box == box) return;
    }
    boxes.push_back({box, box->Life().Token()});
}

void PointerRouter::RemoveHitBox(HitBox* box) {
    for (auto& e : boxes) {
        if (e.box == box) {
            e.box = nullptr;
            needsPrune = true;
        }
    }
    Prune();
}

void PointerRouter::Prune() {
    // While sources are being asked, collecting is above zero. Erasing then would shift entries
    // under the index loop, so the work waits for the Prune at the end of CollectHits.
    if (!needsPrune || collecting > 0) return;
    std::erase_if(sources, [](const SourceEntry& e) { return !e.source || !e.owner.Alive(); });
    std::erase_if(boxes, [](const BoxEntry& e) { return !e.box || !e.life.Alive(); });
    needsPrune = false;
}

// --- hits ---

bool PointerRouter::Above(const PointerHit& a, const PointerHit& b) {
    if (a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
    if (a.sortLayer != b.sortLayer) return a.sortLayer > b.sortLayer;
    if (a.sortOrder != b.sortOrder) return a.sortOrder > b.sortOrder;
    // UI wins only at equal keys: with the same camera depth, a world hit on sort layer 2 lies
    // above a UI hit on layer 1.
    if (a.ui != b.ui) return a.ui;
    if (!a.ui && a.worldPos.z != b.worldPos.z) return a.worldPos.z < b.worldPos.z;
    return a.order > b.order;
}

void PointerRouter::CollectHits(Vec2 screen, std::vector<PointerHit>& out) {
    out.clear();
    ++collecting;
    IHitSource* canvas = HasContext() ? AsHitSource(Ctx().canvases.get()) : nullptr;
    if (canvas) canvas->CollectHits(screen, out);
    const std::size_t n = sources.size(); // a source added meanwhile is asked next time
    for (std::size_t i = 0; i < n; ++i) {
        // Do not use e after the CollectHits call below: a source added during it can move the
        // entries.
        const SourceEntry& e = sources[i];
        if (!e.source || e.source == canvas) continue;
        if (!e.owner.Alive()) {
            needsPrune = true;
            continue;
        }
        e.source->CollectHits(screen, out);
    }
    --collecting;
    Prune();
    std::erase_if(out, [](const PointerHit& h) { return !Usable(h.node); });
    StableSort(out.begin(), out.end(), Above);
    // One entry per node: the topmost.
    for (std::size_t i = 1; i < out.size();) {
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j)
            seen = out[j].node == out[i].node;
        if (seen) {
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

std::vector<HitInfo> PointerRouter::HitsAt(Vec2 screen) {
    std::vector<PointerHit> hits;
    CollectHits(screen, hits);
    std::vector<HitInfo> out;
    out.reserve(hits.size());
    for (const auto& h : hits)
        out.push_back({h.node, h.node->Layer()});
    return out;
}

Node* PointerRouter::TopHit(Vec2 pos, const Node* exclude, bool* overUi) {
    CollectHits(pos, scratch);
    // Taken from the topmost hit before the exclusion, so a dragged UI node under the pointer
    // still counts as being over UI.
    if (overUi) *overUi = !scratch.empty() && scratch.front().ui;
    for (const auto& h : scratch) {
        if (!Within(h.node, exclude)) return h.node;
    }
    return nullptr;
}

// Climbs from the hit node towards the root and returns the first usable component that handles
// this kind. Each kind is searched separately, so a button can take the press while a scroll area
// above it takes the drag.
PointerTarget* PointerRouter::FindHandler(Node* from, PointerMask kind) {
    for (Node* n = from; n; n = n->Parent()) {
        if (n->IsDestroyed()) return nullptr; // its whole subtree is going away
        for (const auto& c : n->Components()) {
            auto* t = dynamic_cast<PointerTarget*>(c.get());
            if (Usable(t) && (t->Handles() & kind) != 0) return t;
        }
    }
    return nullptr;
}

// --- queries ---

const PointerRouter::PointerState* PointerRouter::FindState(int id) const {
    for (const auto& s : states) {
        if (s.id == id) return &s;
    }
    return nullptr;
}

PointerRouter::PointerState& PointerRouter::State(int id) {
    for (auto& s : states) {
        if (s.id == id) return s;
    }
    states.emplace_back();
    states.back().id = id;
    return states.back();
}

bool PointerRouter::IsOverUi(int pointerId) const {
    const PointerState* s = FindState(pointerId);
    return s && s->overUi;
}

bool PointerRouter::IsHovered(const Node* node) const {
    if (!node) return false;
    for (const auto& s : states) {
        for (const auto& r : s.hover) {
            if (r.Get() == node) return true;
        }
    }
    return false;
}

bool PointerRouter::IsPressed(int pointerId) const {
    const PointerState* s = FindState(pointerId);
    return s && s->pressed;
}

bool PointerRouter::IsDragging(int pointerId) const {
    const PointerState* s = FindState(pointerId);
    return s && s->pressed && s->dragging;
}

void PointerRouter::Unblock() {
    ENG_FAIL_IF(blockCount <= 0, "PointerRouter.Unblock: input is not blocked");
    --blockCount;
}

// --- delivery ---

PointerEvent PointerRouter::MakeEvent(const PointerState& s, Vec2 delta) const {
    PointerEvent ev;
    ev.pointerId = s.id;
    ev.pos = s.pos;
    ev.pressPos = s.pressPos;
    ev.delta = delta;
    ev.dragged = s.dragging;
    ev.pressTime = s.pressTime;
    ev.clickCount = s.clickCount;
    ev.dragNode = s.dragging ? s.dragNode.Get() : nullptr;
    return ev;
}

void PointerRouter::Send(PointerTarget* target, Handler fn, const PointerEvent& ev, const char* what) {
    // Checked at each call, because an earlier handler of the same gesture may have destroyed or
    // disabled the target.
    if (!Usable(target)) return;
    if (!SafeCall(what, [&] { (target->*fn)(ev); })) Log::Error("{}: the handler was {}", what, target->Describe());
}

void PointerRouter::SendHover(Node* node, bool in, const PointerEvent& ev) {
    if (!Usable(node)) return;
    const PointerMask kind = in ? PointerHoverIn : PointerHoverOut;
    // Index walk: a handler may add components to its node.
    for (std::size_t i = 0; i < node->Components().size(); ++i) {
        auto* t = dynamic_cast<PointerTarget*>(node->Components()[i].get());
        if (!Usable(t) || (t->Handles() & kind) == 0) continue;
        if (in) {
            Send(t, &PointerTarget::OnHoverIn, ev, "PointerTarget.OnHoverIn");
        } else {
            Send(t, &PointerTarget::OnHoverOut, ev, "PointerTarget.OnHoverOut");
        }
    }
}

void PointerRouter::Press(PointerState& s) {
    s.pressed = true;
    s.dragging = false;
    s.moved = false;
    s.tapEligible = true;
    s.releaseSent = false;
    s.longFired = false;
    s.pressPos = s.pos;
    s.lastPos = s.pos;
    s.pressTime = now;
    // Compared with the previous press, not the first, so a run of quick presses counts 1, 2, 3
    // and on. This must come before lastPressTime and lastPressPos are overwritten.
    const bool repeat = now - s.lastPressTime <= MultiClickSeconds + TimeEpsilon &&
                        Vec2::Distance(s.pos, s.lastPressPos) <= dragThreshold;
    s.clickCount = repeat ? s.clickCount + 1 : 1;
    s.lastPressTime = now;
    s.lastPressPos = s.pos;

    // One hit test serves all kinds. The targets found here stay for the whole gesture, wherever
    // the pointer goes, and are stored before OnPress runs because that handler may change the
    // scene.
    Node* top = TopHit(s.pos, nullptr, &s.overUi);
    s.pressTarget = FindHandler(top, PointerPress);
    s.releaseTarget = FindHandler(top, PointerRelease);
    s.tapTarget = FindHandler(top, PointerTap);
    s.dragTarget = FindHandler(top, PointerDrag);
    s.longTarget = FindHandler(top, PointerLongPress);
    PointerTarget* drag = s.dragTarget.Get();
    s.dragNode = drag ? drag->GetNode() : nullptr;
    Send(s.pressTarget.Get(), &PointerTarget::OnPress, MakeEvent(s, {}), "PointerTarget.OnPress");
}

// Turns the movement since the last flush into one drag step, however many move events came in.
void PointerRouter::FlushMove(PointerState& s) {
    s.moved = false;
    if (!s.pressed) {
        s.lastPos = s.pos;
        return;
    }
    if (s.pos == s.lastPos) return;
    const Vec2 delta = s.pos - s.lastPos;
    s.lastPos = s.pos;
    // Distance is taken from the press point, so slow movement adds up. With a threshold of 10 and
    // steps of 4, the drag starts on the third step at 12, with a delta of 4; the earlier 8 show
    // only through pressPos.
    if (!s.dragging && Vec2::Distance(s.pos, s.pressPos) >= dragThreshold) {
        s.dragging = true;
        PointerTarget* drag = s.dragTarget.Get();
        PointerTarget* press = s.pressTarget.Get();
        // A target that handles both press and drag can still be tapped after moving. If the drag
        // belongs to another target, or to none, the press is over: the tap is lost, and the
        // release target hears OnRelease now unless it is the drag target itself.
        const bool keepsTap = drag && (drag == press || (!press && drag == s.tapTarget.Get()));
        if (!keepsTap) {
            s.tapEligible = false;
            PointerTarget* release = s.releaseTarget.Get();
            if (release && release != drag && !s.releaseSent) {
                s.releaseSent = true;
                Send(release, &PointerTarget::OnRelease, MakeEvent(s, delta), "PointerTarget.OnRelease");
            }
        }
        if (!s.pressed) return; // a handler cancelled the gesture (blocked input)
        Send(s.dragTarget.Get(), &PointerTarget::OnDragStart, MakeEvent(s, delta), "PointerTarget.OnDragStart");
    }
    // OnDragStart may have ended the gesture. Otherwise the starting step also goes out as the
    // first OnDragMove, with the same delta.
    if (s.dragging && s.pressed) {
        Send(s.dragTarget.Get(), &PointerTarget::OnDragMove, MakeEvent(s, delta), "PointerTarget.OnDragMove");
    }
}

void PointerRouter::Release(PointerState& s) {
    // What the handlers need is copied first and the state is cleared before they run, so queries
    // already say not pressed and a Cancel from a handler does nothing. The event is built before
    // the clearing, since its dragged and dragNode depend on the flag.
    const PointerEvent ev = MakeEvent(s, {});
    const bool wasDragging = s.dragging;
    const bool tapEligible = s.tapEligible;
    const bool releaseSent = s.releaseSent;
    const Ref<PointerTarget> release = s.releaseTarget;
    const Ref<PointerTarget> tap = s.tapTarget;
    const Ref<PointerTarget> drag = s.dragTarget;
    const Ref<Node> dragNode = s.dragNode;
    s.pressed = false;
    s.dragging = false;

    Node* top = TopHit(s.pos, nullptr, &s.overUi);
    PointerTarget* tapUnder = FindHandler(top, PointerTap);
    if (!releaseSent) Send(release.Get(), &PointerTarget::OnRelease, ev, "PointerTarget.OnRelease");
    if (tapEligible && tap && tapUnder == tap.Get()) {
        // Zero or less means no distance limit. With a slop of 20, a press at (0, 0) and a release
        // at (12, 16) are exactly 20 apart and still tap.
        const float slop = tap->TapSlop();
        if (slop <= 0 || Vec2::Distance(ev.pos, ev.pressPos) <= slop) {
            Send(tap.Get(), &PointerTarget::OnTap, ev, "PointerTarget.OnTap");
        }
    }
    if (wasDragging) {
        Send(drag.Get(), &PointerTarget::OnDragEnd, ev, "PointerTarget.OnDragEnd");
        // Tested anew without the dragged node, which could otherwise be the top hit under the
        // pointer, and after OnDragEnd, so the drop sees the scene as that handler left it.
        Node* under = TopHit(s.pos, dragNode.Get(), nullptr);
        PointerTarget* drop = FindHandler(under, PointerDropOn);
        if (drop && drop != drag.Get()) {
            PointerEvent dropEv = ev;
            // Read again, because the handlers run since ev was built may have destroyed the node.
            dropEv.dragNode = dragNode.Get();
            Send(drop, &PointerTarget::OnDropOn, dropEv, "PointerTarget.OnDropOn");
        }
    }
}

// Ends the gesture with OnRelease and OnDragEnd, so targets can undo their pressed or dragged
// look, but with no tap and no drop.
void PointerRouter::Cancel(PointerState& s) {
    if (!s.pressed) return;
    const PointerEvent ev = MakeEvent(s, {});
    const bool wasDragging = s.dragging;
    const bool releaseSent = s.releaseSent;
    const Ref<PointerTarget> release = s.releaseTarget;
    const Ref<PointerTarget> drag = s.dragTarget;
    s.pressed = false;
    s.dragging = false;
    if (!releaseSent) Send(release.Get(), &PointerTarget::OnRelease, ev, "PointerTarget.OnRelease");
    if (wasDragging) Send(drag.Get(), &PointerTarget::OnDragEnd, ev, "PointerTarget.OnDragEnd");
}

void PointerRouter::LongPresses() {
    for (std::size_t i = 0; i < states.size(); ++i) {
        PointerState& s = states[i];
        if (!s.pressed || blockCount > 0) continue;
        PointerTarget* t = s.longTarget.Get();
        if (!Usable(t) || t->LongPressDelay() < 0) continue;
        bool fire = false;
        if (!s.longFired) {
            fire = now - s.pressTime + TimeEpsilon >= t->LongPressDelay();
        } else if (t->LongPressRepeat() > 0) {
            // Measured from the last firing and strictly greater. With a repeat of 0.25 and a
            // firing at 10.5, a frame at 10.75 does not fire, one at 10.77 does, and the next wait
            // counts from 10.77.
            fire = now - s.lastLongPress > t->LongPressRepeat() + TimeEpsilon;
        }
        if (!fire) continue;
        s.longFired = true;
        s.lastLongPress = now;
        Send(t, &PointerTarget::OnLongPress, MakeEvent(s, {}), "PointerTarget.OnLongPress");
    }
}

void PointerRouter::Wheel() {
    const Input& input = *Ctx().input;
    if (input.WheelDelta() == 0 || blockCount > 0) return;
    const PointerState* mouse = FindState(0);
    const Vec2 pos = mouse && mouse->known ? mouse->pos : input.PointerPos();
    PointerTarget* t = FindHandler(TopHit(pos, nullptr, nullptr), PointerWheel);
    if (!t) return;
    PointerEvent ev;
    ev.pos = pos;
    ev.pressPos = pos;
    ev.wheel = input.WheelDelta();
    Send(t, &PointerTarget::OnWheel, ev, "PointerTarget.OnWheel");
}

void PointerRouter::UpdateHover(PointerState& s) {
    chain.clear();
    // A mouse hovers without a button, a finger only while pressed. When this is false the chain
    // stays empty, and the nodes hovered before are sent OnHoverOut.
    const bool hovering = blockCount == 0 && s.known && !s.ignoreUntilUp && (s.isMouse || s.pressed);
    if (hovering) {
        const Node* exclude = s.pressed && s.dragging ? s.dragNode.Get() : nullptr;
        bool overUi = false;
        for (Node* n = TopHit(s.pos, exclude, &overUi); n && !n->IsSceneRoot(); n = n->Parent())
            chain.push_back(n);
        s.overUi = overUi;
    }
    // The new chain is in place before any handler runs, so IsHovered answers for the new state.
    previousHover.swap(s.hover);
    s.hover.clear();
    for (Node* n : chain)
        s.hover.emplace_back(n);
    if (previousHover.empty() && chain.empty()) return;

    const PointerEvent ev = MakeEvent(s, {});
    for (const auto& r : previousHover) {
        Node* n = r.Get();
        if (n && std::find(chain.begin(), chain.end(), n) == chain.end()) SendHover(n, false, ev);
    }
    // Walked backwards, so parents enter before children, while the loop above leaves children
    // first. Moving from a button to a label in the same panel sends out to the button, then in to
    // the label, and nothing to the panel.
    for (std::size_t i = chain.size(); i-- > 0;) {
        Node* n = chain[i];
        bool was = false;
        for (const auto& r : previousHover)
            was = was || r.Get() == n;
        if (!was) SendHover(n, true, ev);
    }
    previousHover.clear();
}

void PointerRouter::CancelAllForBlock() {
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].pressed) {
            // A pointer still down when the block ends must not pick up where it was: it stays
            // ignored until it goes up or is pressed anew.
            states[i].ignoreUntilUp = true;
            Cancel(states[i]);
        }
    }
    for (std::size_t i = 0; i < states.size(); ++i)
        UpdateHover(states[i]); // ends every hover
}

void PointerRouter::Dispatch() {
    const Input& input = *Ctx().input;
    now = Ctx().clock->GameTime();
    const bool mouse = input.FromMouse();
    // Fingers come and go with fresh ids: forget the ones done with (kept a moment for double taps).
    std::erase_if(states, [&](const PointerState& s) {
        return !s.isMouse && !s.pressed && !s.ignoreUntilUp && s.hover.empty() &&
               now - s.lastPressTime > MultiClickSeconds + TimeEpsilon;
    });
    for (auto& s : states) {
        s.moved = false;
        if (!s.isMouse && !s.pressed) s.overUi = false;
    }
    bool cancelled = false; // gestures ended for a block during this dispatch
    auto blocked = [&] {
        // Asked again after each stretch of handlers, as one of them may block. The first yes in a
        // dispatch ends the running gestures and hovers; later ones only report it.
        if (blockCount == 0) return false;
        if (!cancelled) {
            cancelled = true;
            CancelAllForBlock();
        }
        return true;
    };

    for (const RawPointer& p : input.PointerEvents()) {
        PointerState& s = State(p.id);
        s.isMouse = mouse;
        s.pos = p.pos;
        s.known = true;
        if (blocked()) {
            if (p.kind == RawPointer::Kind::Down) s.ignoreUntilUp = true;
            if (p.kind == RawPointer::Kind::Up || p.kind == RawPointer::Kind::Cancel) s.ignoreUntilUp = false;
            s.lastPos = s.pos;
            continue;
        }
        switch (p.kind) {
        case RawPointer::Kind::Down:
            if (s.pressed) Cancel(s); // a second press without a release in between
            s.ignoreUntilUp = false;
            Press(s);
            break;
        case RawPointer::Kind::Move:
            s.moved = true;
            break;
        case RawPointer::Kind::Up:
            if (s.ignoreUntilUp) {
                s.ignoreUntilUp = false;
                s.lastPos = s.pos;
                break;
            }
            // A quick move and up in one frame must start the drag before the release is handled.
            // The handlers this runs may cancel or block, hence the test that follows.
            FlushMove(s);
            if (s.pressed && blockCount == 0) Release(s);
            break;
        case RawPointer::Kind::Cancel:
            s.ignoreUntilUp = false;
            Cancel(s);
            break;
        }
    }
    if (blocked()) return;
    for (std::size_t i = 0; i < states.size() && blockCount == 0; ++i) {
        if (states[i].moved) FlushMove(states[i]);
    }
    if (blocked()) return;
    LongPresses();
    Wheel();
    for (std::size_t i = 0; i < states.size() && blockCount == 0; ++i)
        UpdateHover(states[i]);
    // Catches a block raised by the long press, wheel or hover handlers, so gestures end now and
    // not a frame later.
    blocked();
}

} // namespace Engine
