/*
 * Moves a content rect by its anchor position so that it slides under a viewport. Dragging, the
 * wheel and SetScrollFraction each measure both rects with GetBounds, work out a new position,
 * then call MoveTo and NotifyIfChanged. OnUpdate does the rest: it samples velocity while a drag
 * is on, and afterwards glides, springs back or clamps. Bounds, pointer positions and offsets are
 * all in the space of the content's parent, so they can be added to the anchor position directly.
 */
#include "engine/canvas/ScrollView.h"

#include "engine/app/Context.h"
#include "engine/canvas/UiRect.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

float& Axis(Vec2& v, int a) {
    return a == 0 ? v.x : v.y;
}
float Axis(const Vec2& v, int a) {
    return a == 0 ? v.x : v.y;
}

// Maps a pull past the edge to the overshoot shown, which grows ever more slowly and stays below
// viewSize. In a view of 200, a pull of 100 shows about 43.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1.f - 1.f / (std::fabs(overStretch) * 0.55f / viewSize + 1.f)) * viewSize * (overStretch < 0 ? -1.f : 1.f);
}

// Critically damped spring step. The caller keeps speed between frames; the decay polynomial
// approximates exp(-x), which keeps long frames stable.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.f / smoothTime;
    float x = omega * dt;
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // On reaching or passing the target, it lands exactly there and stops, so the spring cannot
    // oscillate.
    if ((target - current > 0) == (out > target)) {
        out = target;
        speed = 0;
    }
    return out;
}

} // namespace

void ScrollView::SetContent(UiRect* rect) {
    content = NodePath{};
    if (rect) content.node = rect->GetNode();
    // Keeps a running drag from deriving a velocity from the old content's position.
    havePrevious = false;
}

UiRect* ScrollView::Content() const {
    Node* n = content.node.Get();
    return n ? n->Get<UiRect>() : nullptr;
}

void ScrollView::SetViewport(UiRect* rect) {
    viewport = NodePath{};
    if (rect) viewport.node = rect->GetNode();
}

UiRect* ScrollView::Viewport() const {
    Node* n = viewport.node.Get();
    if (!n) n = GetNode();
    return n ? n->Get<UiRect>() : nullptr;
}

bool ScrollView::GetBounds(Bounds& b) const {
    UiRect* c = Content();
    UiRect* v = Viewport();
    if (!c || !v) return false;
    Node* cn = c->GetNode();
    Node* parent = cn->Parent();
    if (!parent) return false;
    Rect lr = c->LocalRect();
    Vec3 pos = cn->LocalPosition();
    Vec3 s = cn->LocalScale();
    // A negative scale swaps the edges, so min and max are taken after scaling.
    b.contentMin = {pos.x + std::min(lr.x * s.x, lr.XMax() * s.x), pos.y + std::min(lr.y * s.y, lr.YMax() * s.y)};
    b.contentMax = {pos.x + std::max(lr.x * s.x, lr.XMax() * s.x), pos.y + std::max(lr.y * s.y, lr.YMax() * s.y)};
    Vec3 corners[4];
    v->WorldCorners(corners);
    Vec2 mn{1e30f, 1e30f}, mx{-1e30f, -1e30f};
    for (const Vec3& w : corners) {
        Vec2 p = parent->WorldToLocal(w).XY();
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    b.viewMin = mn;
    b.viewMax = mx;
    return true;
}

// Content smaller than the viewport is first widened around its pivot to the viewport's length, so
// one edge test serves both cases. With content 0..40 in a view 0..100 and pivot 0.5, it becomes
// -30..70, the offset is 30 and the content ends centred at 30..70. Locked axes give 0.
Vec2 ScrollView::Offset(const Bounds& b, Vec2 delta) const {
    Vec2 off;
    UiRect* c = Content();
    Vec2 pivot = c ? c->Pivot() : Vec2{0.5f, 0.5f};
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical)) continue;
        float mn = Axis(b.contentMin, a) + Axis(delta, a), mx = Axis(b.contentMax, a) + Axis(delta, a);
        float vmin = Axis(b.viewMin, a), vmax = Axis(b.viewMax, a);
        float excess = (vmax - vmin) - (mx - mn);
        if (excess > 0) {
            mn -= excess * Axis(pivot, a);
            mx += excess * (1 - Axis(pivot, a));
        }
        if (mn > vmin) {
            Axis(off, a) = vmin - mn;
        } else if (mx < vmax) {
            Axis(off, a) = vmax - mx;
        }
    }
    return off;
}

// Not clamped, so an elastic overshoot reads below 0 or above 1. Content 0..300 behind a view
// 100..200 gives 100 / 200 = 0.5; an axis with nothing to scroll gives 0.
Vec2 ScrollView::ScrollFraction() const {
    Bounds b;
    if (!GetBounds(b)) return {};
    Vec2 f;
    for (int a = 0; a < 2; ++a) {
        float range = (Axis(b.contentMax, a) - Axis(b.contentMin, a)) - (Axis(b.viewMax, a) - Axis(b.viewMin, a));
        Axis(f, a) = range > 0 ? (Axis(b.viewMin, a) - Axis(b.contentMin, a)) / range : 0.f;
    }
    return f;
}

void ScrollView::SetScrollFraction(Vec2 f) {
    UiRect* c = Content();
    Bounds b;
    if (!c || !GetBounds(b)) return;
    Vec2 pos = c->AnchorPos();
    for (int a = 0; a < 2; ++a) {
        float range = (Axis(b.contentMax, a) - Axis(b.contentMin, a)) - (Axis(b.viewMax, a) - Axis(b.viewMin, a));
        if (range <= 0) continue;
        float targetMin = Axis(b.viewMin, a) - Clamp01(Axis(f, a)) * range;
        Axis(pos, a) += targetMin - Axis(b.contentMin, a);
    }
    MoveTo(pos);
    NotifyIfChanged();
}

// The parent's space stays put while the content moves, so pointer differences taken in it are not
// disturbed by the scrolling itself.
bool ScrollView::PointerInContentParent(Vec2 screen, Vec2& out) const {
    UiRect* c = Content();
    if (!c || !c->GetNode()->Parent()) return false;
    Node* parent = c->GetNode()->Parent();
    if (UiRect* pr = parent->Get<UiRect>()) return pr->ScreenToLocal(screen, out);
    // A parent without a rect: go through the viewport's plane.
    UiRect* v = Viewport();
    Vec2 local;
    if (!v || !v->ScreenToLocal(screen, local)) return false;
    out = parent->WorldToLocal(v->GetNode()->LocalToWorld({local.x, local.y, 0})).XY();
    return true;
}

void ScrollView::MoveTo(Vec2 anchorPos) {
    if (UiRect* c = Content()) c->SetAnchorPos(anchorPos);
}

void ScrollView::NotifyIfChanged() {
    Vec2 f = ScrollFraction();
    if (f == lastFraction) return;
    // Stored before emitting, so a listener that sets the same fraction again does not set off
    // another signal.
    lastFraction = f;
    onChanged.Emit(f);
}

void ScrollView::BeginDrag(const PointerEvent& e) {
    UiRect* c = Content();
    if (!c || !IsActiveAndEnabled()) return;
    Vec2 p;
    if (!PointerInContentParent(e.pos, p)) return;
    dragging = true;
    dragPointerStart = p;
    dragContentStart = c->AnchorPos();
    velocity = {};
}

void ScrollView::Drag(const PointerEvent& e) {
    UiRect* c = Content();
    Bounds b;
    if (!dragging || !c || !GetBounds(b)) return;
    Vec2 p;
    if (!PointerInContentParent(e.pos, p)) return;
    Vec2 current = c->AnchorPos();
    // Measured from the drag's start rather than the last event, so rounding and edge corrections
    // do not build up.
    Vec2 target = dragContentStart + (p - dragPointerStart);
    if (!horizontal) target.x = current.x;
    if (!vertical) target.y = current.y;
    // The bounds describe the content where it is now, so only the step from there is passed on.
    Vec2 off = Offset(b, target - current);
    target += off;
    if (movement == ScrollMovement::Elastic) {
        Vec2 view = b.viewMax - b.viewMin;
        // The line above put the content at the edge; this lets the softened part of the overshoot
        // back in.
        if (off.x != 0) target.x -= RubberDelta(off.x, view.x);
        if (off.y != 0) target.y -= RubberDelta(off.y, view.y);
    }
    MoveTo(target);
    NotifyIfChanged();
}

void ScrollView::EndDrag(const PointerEvent&) {
    // Velocity is kept, and OnUpdate carries it on as the glide.
    dragging = false;
}

void ScrollView::OnWheel(const PointerEvent& e) {
    UiRect* c = Content();
    Bounds b;
    if (!c || e.wheel == 0 || !GetBounds(b)) return;
    // Wheel away from the user shows what is above (or, scrolling only sideways, what is left).
    Vec2 delta = vertical ? Vec2{0, -e.wheel * wheelSensitivity} : Vec2{e.wheel * wheelSensitivity, 0};
    if (!horizontal) delta.x = 0;
    // Adding the offset stops the wheel at the edge, in elastic mode too.
    delta += Offset(b, delta);
    MoveTo(c->AnchorPos() + delta);
    NotifyIfChanged();
}

void ScrollView::OnUpdate() {
    UiRect* c = Content();
    const float dt = Ctx().clock->RealDelta();
    // A zero step would divide by zero in the velocity sample below.
    if (!c || dt <= 0) return;
    // A new press inside the viewport stops the motion.
    if (!dragging) {
        if (UiRect* v = Viewport()) {
            for (const RawPointer& p : Ctx().input->Raw().pointers) {
                Vec2 local;
                if (p.kind == RawPointer::Kind::Down && v->ScreenToLocal(p.pos, local) &&
                    v->LocalRect().Contains(local)) {
                    StopMotion();
                }
            }
        }
    }
    Bounds b;
    if (!GetBounds(b)) return;
    Vec2 pos = c->AnchorPos();
    if (!dragging) {
        Vec2 off = Offset(b, {});
        for (int a = 0; a < 2; ++a) {
            float& v = Axis(velocity, a);
            if (!(a == 0 ? horizontal : vertical)) {
                v = 0;
                continue;
            }
            if (movement == ScrollMovement::Elastic && Axis(off, a) != 0) {
                float& p = Axis(pos, a);
                // The target is the present position plus what is still missing, which is the edge
                // itself, so the spring takes over from a glide with its speed intact.
                p = SmoothDamp(p, p + Axis(off, a), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 is 135 after one second.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Axis(pos, a) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movement == ScrollMovement::Clamped) {
            // The bounds were read before this frame's step, so the pending move is passed as the
            // delta.
            Vec2 back = Offset(b, pos - c->AnchorPos());
            if (back.x != 0) velocity.x = 0;
            if (back.y != 0) velocity.y = 0;
            pos += back;
        }
        if (!(pos == c->AnchorPos())) MoveTo(pos);
    } else if (inertia && havePrevious) {
        Vec2 now = (pos - previousPos) / dt;
        // Blends samples to smooth out jitter: a frame of 0.02 s takes over 20 percent of the new
        // speed, and one of 0.1 s or longer all of it.
        velocity = Lerp(velocity, now, std::min(1.f, dt * 10.f));
    }
    previousPos = pos;
    havePrevious = true;
    NotifyIfChanged();
}

void ScrollView::OnDisabled() {
    dragging = false;
    StopMotion();
}

} // namespace Engine
