/*
 * Turns pointer events on a node into optional callbacks. A press stores its time and position;
 * OnTap measures travel from that position, and OnUpdate measures the hold from that time. Release
 * resets only the time, so a tap that arrives after it can still be tested for distance.
 */
#include "ui/ZEventListener.h"

#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/canvas/ScrollView.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"

namespace Game {

namespace {

float Now() {
    return static_cast<float>(Engine::Ctx().clock->GameTime());
}

// An empty callback is skipped here, so the handlers call this without testing first.
template <class F, class... A> void Fire(const ZEventListener& self, const F& fn, A&&... args) {
    if (fn) Engine::SafeCall(self.Describe(), fn, std::forward<A>(args)...);
}

} // namespace

ZEventListener* ZEventListener::Get(Engine::Node* node) {
    if (!node || node->IsDestroyed()) return nullptr;
    return node->GetOrAdd<ZEventListener>();
}

Engine::PointerMask ZEventListener::Handles() const {
    return Engine::PointerPress | Engine::PointerRelease | Engine::PointerTap | Engine::PointerDrag |
           Engine::PointerHoverIn | Engine::PointerHoverOut;
}

void ZEventListener::OnPress(const Engine::PointerEvent& e) {
    Fire(*this, OnMouseDown);
    // Set after the callback, so on a fresh press IsPressed() is still false inside OnMouseDown.
    pressTime = Now();
    pressPosition = e.pos;
}

void ZEventListener::OnRelease(const Engine::PointerEvent&) {
    Fire(*this, OnMouseUp);
    pressTime = -1;
}

void ZEventListener::OnTap(const Engine::PointerEvent& e) {
    const bool dragAware = IngoreClickIfDragged || (OnStartDrag && OnDraging && OnStopDrag);
    // From a press at (100, 100), a tap at (106, 108) is exactly 10 away and clicks; one at (109,
    // 108) is about 12 away and is dropped.
    if (dragAware && (e.pos - pressPosition).Length() > ClickSlop) return;
    Fire(*this, OnClick);
}

void ZEventListener::OnDragStart(const Engine::PointerEvent& e) {
    // The click test measures from where the press began, which the drag start carries.
    pressPosition = e.pressPos;
    Fire(*this, OnStartDrag, e);
}

void ZEventListener::OnDragMove(const Engine::PointerEvent& e) {
    Fire(*this, OnDraging, e);
}

void ZEventListener::OnDragEnd(const Engine::PointerEvent& e) {
    Fire(*this, OnStopDrag, e);
}

void ZEventListener::OnHoverIn(const Engine::PointerEvent& e) {
    Fire(*this, OnPointerIn, e);
}

void ZEventListener::OnHoverOut(const Engine::PointerEvent& e) {
    Fire(*this, OnPointerOut, e);
}

void ZEventListener::OnUpdate() {
    if (!OnLongPress || pressTime < 0) return;
    const float now = Now();
    // Pressed at 5.0, this first fires at 6.0 or later, then once more than 0.1 has passed since
    // the last firing.
    if (now - pressTime >= LongPressDelay && now - lastLongPress > LongPressRepeat) {
        lastLongPress = now;
        Fire(*this, OnLongPress);
    }
}

void ForwardDragToScroll(ZEventListener* listener, Engine::ScrollView* scrollView) {
    if (!listener || !scrollView) return;
    Engine::Ref<Engine::ScrollView> scroll(scrollView);
    // Replaces the listener's earlier drag callbacks. With all three set, OnTap also starts
    // applying the ClickSlop test.
    listener->OnStartDrag = [scroll](const Engine::PointerEvent& e) {
        if (Engine::ScrollView* s = scroll.Get()) s->BeginDrag(e);
    };
    listener->OnDraging = [scroll](const Engine::PointerEvent& e) {
        if (Engine::ScrollView* s = scroll.Get()) s->Drag(e);
    };
    listener->OnStopDrag = [scroll](const Engine::PointerEvent& e) {
        if (Engine::ScrollView* s = scroll.Get()) s->EndDrag(e);
    };
}

} // namespace Game
