/*
 * Flies the icons of a gained prop from a screen point to its counter in the top bar, raising the
 * counter as they land. Play settles the real total first, splits the amount into shares and
 * builds one sequence in which each icon pops up, then flies a curve from StartTrail to Arrive;
 * Finish announces the total and releases the handle. The icons of one Play call share a Flight,
 * while each has its own Icon. The caller watches a pooled PropFlight, whose pending count returns
 * to 0 when the flight finishes or the screen is destroyed.
 */
#include "screens/board/UIShowGetPropView.h"

#include "core/EnumNames.h"
#include "core/Log.h"
#include "core/ParticleMgr.h"
#include "core/ParticleObject.h"
#include "core/ResMgr.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "engine/anim/Tween.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/base/Random.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/UiRect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "systems/props/PropMgr.h"
#include "ui/UIFlyElementWidget.h"
#include "ui/UILayers.h"
#include "ui/UITopWidget.h"

#include <algorithm>
#include <cmath>

namespace Game {

namespace {

using Engine::Vec2;
using Engine::Vec3;

// The deque owns the handles and never shrinks; idle only borrows pointers into it. A pointer kept
// by a caller therefore stays readable after the flight, but may by then describe a newer one.
struct HandleStore {
    // A deque keeps the addresses of the handles stable as it grows.
    std::deque<PropFlight> all;
    std::vector<PropFlight*> idle;
};

HandleStore& Handles() {
    static HandleStore store;
    return store;
}

// Prefers the context's generator and falls back to a private one, so icons can be scattered
// without a context.
Engine::Random& Rng() {
    if (Engine::HasContext() && Engine::Ctx().random) return *Engine::Ctx().random;
    static Engine::Random fallback;
    return fallback;
}

// Stops the trail's emission, lets its last points fade and gives it back to its pool.
Engine::Routine ReleaseTrailLater(ParticleObject* trail, float seconds) {
    trail->StopEmitting();
    co_await Engine::WaitGame(seconds);
    ParticleMgr::Instance().ReleaseEffect(trail);
}

// One slot for the whole process: replaced calls apply to every instance of the screen.
UIShowGetPropView::BarCalls& CallSlot() {
    static UIShowGetPropView::BarCalls calls;
    return calls;
}

} // namespace

// --- handles ---

PropFlight* ShowGetPropHandlePool::Take() {
    HandleStore& store = Handles();
    PropFlight* handle = nullptr;
    if (!store.idle.empty()) {
        handle = store.idle.back();
        store.idle.pop_back();
    } else {
        handle = &store.all.emplace_back();
    }
    // Stays 0 until Play has built the whole sequence and raises it.
    handle->pending = 0;
    return handle;
}

void ShowGetPropHandlePool::Return(PropFlight* handle) {
    if (!handle) return;
    HandleStore& store = Handles();
    handle->pending = 0;
    // A handle listed twice would later be given to two flights at once, so a repeated return is
    // ignored.
    if (std::find(store.idle.begin(), store.idle.end(), handle) == store.idle.end()) store.idle.push_back(handle);
}

int ShowGetPropHandlePool::IdleCount() {
    return static_cast<int>(Handles().idle.size());
}

int ShowGetPropHandlePool::MadeCount() {
    return static_cast<int>(Handles().all.size());
}

// --- binding ---

void UIShowGetPropViewBase::Bind() {
    root = GetNode();
}

void UIShowGetPropViewBase::Unbind() {
    root.Reset();
}

// --- the flights ---

struct UIShowGetPropView::Flight {
    PropType type = PropType::None;
    // Held as a Ref because the bar can disappear during the flight; Arrive checks it before each
    // use.
    Engine::Ref<UITopWidget> bar;
    float k = 1;
    // The value the counter shows, counted up as the icons arrive.
    int shown = 0;
    // The icon's scale at the end of the pop and on landing; Play makes the first 1.1 times the
    // second, so the icon shrinks as it flies.
    Vec3 popScale{1, 1, 1};
    Vec3 endScale{1, 1, 1};
    float endRotation = 0;
    // Borrowed from the handle pool; null once Finish has released it.
    PropFlight* handle = nullptr;
};

struct UIShowGetPropView::Icon {
    float t = 0;
    Engine::Ref<Engine::UiRect> rect;
    // Start, two control points and end of the cubic curve, in the screen's local coordinates.
    Vec2 p0, p1, p2, p3;
    // Owned by the icon from StartTrail until Arrive takes it over; the destructor releases
    // whatever is still here.
    ParticleObject* trail = nullptr;
    int share = 0;
    Engine::Ref<UIFlyElementWidget> element;
    std::shared_ptr<Flight> flight;

    Icon() = default;
    // A copy would release the same trail a second time from its destructor.
    Icon(const Icon&) = delete;
    Icon& operator=(const Icon&) = delete;
    // A flight cut short (the screen went away) still gives its trail back.
    ~Icon() {
        if (trail && ParticleMgr::HasInstance()) ParticleMgr::Instance().ReleaseEffect(trail);
    }
};

void UIShowGetPropView::SetBarCalls(BarCalls calls) {
    CallSlot() = std::move(calls);
}

const UIShowGetPropView::BarCalls& UIShowGetPropView::Calls() {
    // Each empty entry is filled on its own, so SetBarCalls may replace a single call, and passing
    // an empty set brings back the bar's own methods.
    BarCalls& calls = CallSlot();
    if (!calls.flyTarget) calls.flyTarget = [](UITopWidget& bar, PropType type) { return bar.GetFlyTarget(type); };
    if (!calls.animateTo)
        calls.animateTo = [](UITopWidget& bar, PropType type, int amount) { bar.AnimateTo(type, amount); };
    if (!calls.punch) calls.punch = [](UITopWidget& bar, PropType type) { bar.Punch(type); };
    return calls;
}

void UIShowGetPropView::OnCreate() {
    if (Engine::Node* node = GetNode()) rect = node->GetOrAdd<Engine::UiRect>();
}

void UIShowGetPropView::OnDestroyed() {
    // The sequences die with the screen and run no callbacks: their handles end here, so no caller waits forever.
    for (PropFlight* handle : active)
        ShowGetPropHandlePool::Return(handle);
    active.clear();
    idleIcons.Clear();
    UIShowGetPropViewBase::OnDestroyed();
}

Engine::Camera* UIShowGetPropView::Camera() const {
    const Engine::Node* node = GetNode();
    const Engine::Canvas* canvas = nullptr;
    for (const Engine::Node* n = node; n && !canvas; n = n->Parent())
        canvas = n->Get<Engine::Canvas>();
    return canvas ? canvas->RootCanvas()->GetCamera() : nullptr;
}

Vec2 UIShowGetPropView::ScreenToLocal(Vec2 screen) const {
    Vec2 local{0, 0};
    if (const Engine::UiRect* own = rect.Get()) own->ScreenToLocal(screen, Camera(), local);
    return local;
}

// Only looks up what ReferenceDistance has stored; an empty result means that type has not been
// measured yet.
std::optional<float> UIShowGetPropView::ReferenceDistanceOf(PropType type) const {
    const auto it = referenceDistance.find(type);
    if (it == referenceDistance.end()) return std::nullopt;
    return it->second;
}

// Measured on the first flight of each prop type and kept from then on, including a 0 when the
// target could not be located. Later moves of the counter do not change it.
float UIShowGetPropView::ReferenceDistance(PropType type, Engine::UiRect* target) {
    if (const auto known = ReferenceDistanceOf(type)) return *known;
    float distance = 0;
    Vec2 screen;
    if (target && rect && GameUtil::ScreenPointOf(target, screen)) {
        const Vec2 p = ScreenToLocal(screen);
        const float h = rect->Size().y;
        // Half the height beyond 640 is added to y. With a height of 1600 that is 800 - 640 = 160,
        // so a target at (300, 240) counts as (300, 400), a distance of 500. Heights up to 1280
        // add nothing.
        distance = Vec2{p.x, p.y + std::max(0.0f, h / 2 - 640)}.Length();
    }
    referenceDistance[type] = distance;
    return distance;
}

// Starts well above the centre take the short time and starts well below it the long one, with a
// fifth of the reference as the limit. With a reference of 500, y above 100 gives 0.48 and y below
// -100 gives 0.72; between them the distance decides.
float UIShowGetPropView::FlightSeconds(Vec2 p0, float distance, float reference) {
    if (p0.y > 0.2f * reference) return 0.48f;
    if (p0.y < -0.2f * reference) return 0.72f;
    // A counter at the very centre has no reference distance: the middle time then.
    if (reference <= 0) return 0.6f;
    // The reference is positive here, so the division is defined. With a reference of 500, a
    // distance of 500 takes 0.6 seconds and one of 600 takes 100 * 0.6 / 500 + 0.6 = 0.72.
    return std::max(0.0f, (distance - reference) * 0.6f / reference + 0.6f);
}

std::vector<int> UIShowGetPropView::Shares(int amount) {
    if (amount <= 0) return {};
    // Capping the icon count at the amount keeps every share at 1 or more. The last icon takes the
    // remainder so that the shares add up: if MaxIcons were 10, an amount of 23 would give nine
    // shares of 2 and a last one of 5.
    const int n = std::min(MaxIcons, amount);
    std::vector<int> shares(static_cast<std::size_t>(n), amount / n);
    shares.back() += amount % n;
    return shares;
}

UIFlyElementWidget* UIShowGetPropView::TakeIcon() {
    return idleIcons.Take(rect ? rect->GetNode() : nullptr);
}

void UIShowGetPropView::RecycleIcon(UIFlyElementWidget* icon) {
    idleIcons.Recycle(icon);
}

void UIShowGetPropView::ReleaseHandle(PropFlight* handle) {
    if (!handle) return;
    handle->pending = std::max(0, handle->pending - 1);
    if (handle->pending > 0) return;
    // Taken out of active before going back to the pool; otherwise OnDestroyed could return a
    // handle that already serves another flight.
    std::erase(active, handle);
    ShowGetPropHandlePool::Return(handle);
}

// Null means there is no flight to wait for, not that the grant failed: with no bar or no target
// the prop is still added. The total is settled before any icon moves, so a flight cut short loses
// only its animation.
PropFlight* UIShowGetPropView::Play(const ShowGetPropParam& param) {
    const PropType type = param.resource;
    if (param.amount <= 0) return nullptr;
    PropMgr& props = PropMgr::Instance();
    UITopWidget* bar = param.topWidget ? param.topWidget : GameUtil::GetTopWidget();
    if (!bar) {
        // Nothing to fly to; a reward left to this screen is still the player's.
        if (!param.shown) {
            props.AddProp(type, param.amount, param.reason, true, true);
            Log::Warn("UIShowGetPropView.Play: no top bar, {0} x{1} granted without a flight", EnumName(type),
                      param.amount);
        }
        return nullptr;
    }

    auto flight = std::make_shared<Flight>();
    flight->type = type;
    flight->bar = bar;
    // Read before AddProp, so the counter starts from the old total. With param.shown the total
    // already includes the amount, which is taken off again: 120 with an amount of 20 starts at
    // 100.
    flight->shown = props.GetProp(type);
    if (param.shown) {
        flight->shown -= param.amount;
    } else if (!props.AddProp(type, param.amount, param.reason, false, true)) {
        Log::Warn("UIShowGetPropView.Play: {0} x{1} could not be added", EnumName(type), param.amount);
        return nullptr;
    }
    flight->k = type == PropType::Exp ? ExpScaleFactor : ScaleFactor;

    Engine::UiRect* target = nullptr;
    // The target stays null if the call fails, which leads to the branch without a flight below.
    Engine::SafeCall("UIShowGetPropView.flyTarget", [&] { target = Calls().flyTarget(*bar, type); });
    Vec2 targetScreen;
    if (!target || !rect || !GameUtil::ScreenPointOf(target, targetScreen)) {
        // The prop is added; the counter, when it exists, shows the true total.
        ZEventSystem::Dispatch(ZEventType::OnAddProp, Args(type, props.GetProp(type)));
        return nullptr;
    }

    // Taken only after the last early return, so no handle is left without a sequence to release
    // it. Listing it in active lets OnDestroyed end it if the screen goes first.
    PropFlight* handle = ShowGetPropHandlePool::Take();
    active.push_back(handle);
    flight->handle = handle;

    const Vec2 s = ScreenToLocal(param.screenPos);
    const Vec2 t = ScreenToLocal(targetScreen);
    const Engine::Node* targetNode = target->GetNode();
    // Only the target's own scale and its parent's are combined; scales further up do not count.
    Vec3 b = targetNode->LocalScale();
    if (const Engine::Node* parent = targetNode->Parent()) b = b * parent->LocalScale();
    flight->endScale = b * flight->k;
    flight->popScale = flight->endScale * 1.1f;
    flight->endRotation = EndRotation;
    const float reference = ReferenceDistance(type, target);

    const ResMgr* res = ResMgr::Instance();
    const int sprite = res ? res->GetSprite(PropMgr::GetPropSprite(type)) : -1;
    const std::vector<int> shares = Shares(param.amount);
    Engine::Random& rng = Rng();
    Engine::Tween seq = Engine::Tweens::Sequence(Life().Token());
    float at = 0;
    // Carried from one icon to the next, so the starting points wander away from the source
    // instead of all scattering around it.
    Vec2 point = s;
    for (const int share : shares) {
        // The scatter shrinks to the room left before BorderWidth, so x cannot wander past it. If
        // BorderWidth were 500 and StartScatter 50, a point at x = 480 would move by at most 20 on
        // either axis.
        const float r = std::clamp(BorderWidth - std::fabs(point.x), 0.0f, StartScatter);
        const float dx = rng.Float(-r, r);
        const float dy = rng.Float(-r, r);
        point = point + Vec2{dx, dy};

        UIFlyElementWidget* widget = TakeIcon();
        Engine::Node* node = widget ? widget->GetNode() : nullptr;
        Engine::UiRect* iconRect = node ? node->GetOrAdd<Engine::UiRect>() : nullptr;
        if (!iconRect) {
            Log::Error("UIShowGetPropView.Play failed, no fly icon");
            // Icons queued so far still fly, and the code after the loop still finishes the flight
            // and its handle.
            break;
        }
        widget->SetSprite(sprite, IconSpriteScale);
        widget->SetAlpha(1);
        iconRect->SetAnchorPos(point);
        node->SetLocalScale(0);
        node->SetLocalEuler({0, 0, 0});

        // Shared by the tween callbacks below; when the last of them is dropped, the destructor
        // gives back a trail that never arrived.
        auto icon = std::make_shared<Icon>();
        icon->rect = iconRect;
        icon->element = widget;
        icon->flight = flight;
        icon->share = share;
        icon->p0 = point;
        icon->p3 = t;
        const float d = Vec2::Distance(point, t);
        // The bend is limited by whichever end lies further left. If BendLimit were 400 and
        // BendShift 300, a start at x = -100 and a target at x = 50 would give min(400, 200, 350)
        // = 200. An end left of -BendShift makes it negative, and the control points then move
        // right.
        const float m = std::min({BendLimit, point.x + BendShift, t.x + BendShift});
        icon->p1 = {point.x - m, point.y};
        icon->p2 = {t.x - m, t.y - m};

        const float g = rng.Float(StaggerMin, StaggerMax);
        seq.At(at, Engine::Tweens::Scale(node, flight->popScale, PopSeconds).Ease(Engine::Ease::OutSine));
        const float seconds = FlightSeconds(point, d, reference);
        // The trail starts from the move's start callback, so it appears when the icon takes off
        // and not while the sequence is being built.
        Engine::Tween move = Engine::Tweens::Progress(
            node, seconds, [this, icon] { StartTrail(*icon); },
            [icon](float progress) {
                Icon& i = *icon;
                const Flight& f = *i.flight;
                i.t = std::clamp(progress, 0.0f, 1.0f);
                Engine::UiRect* moving = i.rect.Get();
                // The icon's rect may be gone while the tween still runs; that step is then
                // skipped.
                if (!moving) return;
                Engine::Node* n = moving->GetNode();
                n->SetLocalScale(f.popScale + (f.endScale - f.popScale) * i.t);
                moving->SetAnchorPos(GameUtil::CubicBezier(i.t, i.p0, i.p1, i.p2, i.p3));
                n->SetLocalEuler({0, 0, f.endRotation * i.t});
            });
        move.Ease(Engine::Ease::InCubic);
        move.AtComplete([this, icon] { Arrive(*icon); });
        // Each flight follows its own icon's pop, while the start time advances only by the random
        // stagger, so icons can overlap in the air.
        seq.At(at + PopSeconds, move);
        ++flyingIcons;
        at += g;
    }
    seq.Call([this, flight] { Finish(*flight); });
    // Counted once per flight, however many icons it has, to match the single ReleaseHandle in
    // Finish.
    ++handle->pending;
    return handle;
}

void UIShowGetPropView::StartTrail(Icon& icon) {
    SoundMgr::Instance().PlaySound(AudioName::SFX_UNI_SOURCE_THROW, 0.01f, 1);
    Engine::UiRect* moving = icon.rect.Get();
    if (!moving) return;
    // Attached to the icon's node so that it travels along without being moved here.
    ParticleObject* trail =
        ParticleMgr::Instance().Play(PrefabName::EFFECT_SOURCE_TRAIL, 0, 0, 0, false, moving->GetNode());
    Engine::Node* instance = trail ? trail->Instance() : nullptr;
    if (!instance) return;
    icon.trail = trail;
    const int layer = RenderLayers::UI();
    if (layer >= 0) instance->SetLayerRecursive(layer);
    instance->SetLocalPosition({0, 0, 0});
    const float k = icon.flight ? icon.flight->k : 1;
    instance->SetLocalScale({100 * k, 100 * k, 1});
    if (Engine::Canvas* canvas = GetCanvas()) {
        trail->SetSortingLayer(canvas->SortLayer());
        // One step below the canvas, so the trail is drawn behind the icons; the hit effect in
        // Arrive goes one step above.
        trail->SetSortingOrder(canvas->SortOrder() - 1);
    }
}

void UIShowGetPropView::Arrive(Icon& icon) {
    if (flyingIcons > 0) --flyingIcons;
    Flight& flight = *icon.flight;
    const AudioName hit = PropMgr::GetPropHitSound(flight.type);
    if (hit != AudioName::None) SoundMgr::Instance().PlaySound(hit, 0.01f, 1);

    flight.shown += icon.share;
    // Experience keeps its running value but does not drive the bar here; its total goes out with
    // the event in Finish.
    if (flight.type != PropType::Exp) {
        if (UITopWidget* bar = flight.bar.Get()) {
            const PropType type = flight.type;
            const int value = flight.shown;
            // The two bar calls are guarded separately, so a failure in one stops neither the
            // other nor the trail clean-up below. Starting from 100 with shares 2, 2 and 3, the
            // counter is sent to 102, 104 and 107.
            Engine::SafeCall("UIShowGetPropView.animateTo", [&] { Calls().animateTo(*bar, type, value); });
            Engine::SafeCall("UIShowGetPropView.punch", [&] { Calls().punch(*bar, type); });
        }
    }

    Engine::UiRect* moving = icon.rect.Get();
    const Vec2 at = moving ? moving->AnchorPos() : icon.p3;
    if (ParticleObject* trail = icon.trail) {
        // Cleared before the hand-over, or the icon's destructor would release the trail a second
        // time.
        icon.trail = nullptr;
        // Moved from the icon to the screen's node, because the icon is recycled after its own
        // delay while the trail is still fading.
        if (Engine::Node* instance = trail->Instance()) instance->SetParent(GetNode(), true);
        RoutineTask::Get()->Run(ReleaseTrailLater(trail, TrailLinger));
    }

    ParticleObject* effect =
        ParticleMgr::Instance().Play(PrefabName::EFFECT_UNI_SOURCE_HIT, at.x, at.y, HitLifetime, false, GetNode());
    if (Engine::Node* instance = effect ? effect->Instance() : nullptr) {
        const int layer = RenderLayers::UI();
        if (layer >= 0) instance->SetLayerRecursive(layer);
        instance->SetLocalScale(100);
        if (Engine::Canvas* canvas = GetCanvas()) {
            effect->SetSortingLayer(canvas->SortLayer());
            effect->SetSortingOrder(canvas->SortOrder() + 1);
        }
    }

    Engine::Ref<UIFlyElementWidget> element = icon.element;
    Engine::Tweens::Sequence(Life().Token()).Wait(RecycleDelay).Call([this, element] { RecycleIcon(element.Get()); });
}

void UIShowGetPropView::Finish(Flight& flight) {
    // Sends the manager's total and not the flight's running value, so prop changes made during
    // the flight are included.
    ZEventSystem::Dispatch(ZEventType::OnAddProp, Args(flight.type, PropMgr::Instance().GetProp(flight.type)));
    ReleaseHandle(flight.handle);
    // ReleaseHandle ignores null, so this flight can no longer reach a handle that has been given
    // to another.
    flight.handle = nullptr;
}

// --- controller ---

PropFlight* UIShowGetPropViewCtrl::Play(const ShowGetPropParam& param) {
    UIShowGetPropView* v = GetView();
    // With no view, nothing is added either, since the grant happens inside the view's Play.
    return v ? v->Play(param) : nullptr;
}

} // namespace Game
