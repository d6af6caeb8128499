/*
 * Carries out a payment with flying icons. The controller unpacks the open arguments, and Fly
 * turns both screen points into local ones and starts a coroutine on the view's lifetime token.
 * The coroutine announces the reduced balance, takes icons from the pool and puts their curves
 * into one sequence; a curve that completes calls Arrive, which plays the hit and puts the icon
 * back. After the sequence the coroutine spends the amount, announces the real balance and closes
 * the screen.
 */
#include "ui/UIShowFlyCoinView.h"

#include "core/Log.h"
#include "core/ParticleMgr.h"
#include "core/ParticleObject.h"
#include "core/ResMgr.h"
#include "core/RoutineTask.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "engine/app/Context.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Assets.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "systems/props/PropMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIFlyElementWidget.h"
#include "ui/UILayers.h"
#include "ui/UIMgr.h"
#include "ui/UIViewRoot.h"

namespace Game {

namespace {

using Engine::Vec2;
using Engine::Vec3;

// An empty list stands for a negative id, a missing asset store or a missing frames asset, so the
// caller needs no null check.
std::vector<int> FlyFrames(ResourceType resource) {
    const int id = PropMgr::GetPropFrames(resource);
    const Engine::FramesAsset* frames = id >= 0 && Engine::Ctx().assets ? Engine::Ctx().assets->Frames(id) : nullptr;
    return frames ? frames->sprites : std::vector<int>{};
}

} // namespace

void UIShowFlyCoinViewBinding::Bind() {
    if (GetNode()) rootRect = GetNode()->Get<Engine::UiRect>();
}

void UIShowFlyCoinViewBinding::Unbind() {
    rootRect.Reset();
}

void UIShowFlyCoinView::Bind() {
    UIShowFlyCoinViewBinding::Bind();
}

// Without a bound root rect the result is (0, 0). The z of the point is dropped, and the camera is
// null when the view has no canvas.
Vec2 UIShowFlyCoinView::ScreenToLocal(Vec3 point) {
    Vec2 local{0, 0};
    Engine::UiRect* rect = rootRect.Get();
    if (!rect) return local;
    Engine::Canvas* canvas = GetCanvas();
    const Engine::Camera* camera = canvas ? canvas->RootCanvas()->GetCamera() : nullptr;
    rect->ScreenToLocal({point.x, point.y}, camera, local);
    return local;
}

// Pool entries are references, and one whose widget is gone is dropped on the way. New icons are
// made under the root rect, the same rect that ScreenToLocal measures in, so the flight's points
// fit them.
UIFlyElementWidget* UIShowFlyCoinView::TakeIcon() {
    while (!pool.empty()) {
        Engine::Ref<UIFlyElementWidget> icon = pool.front();
        pool.pop_front();
        if (UIFlyElementWidget* widget = icon.Get()) {
            widget->GetNode()->SetActive(true);
            return widget;
        }
    }
    ResMgr* res = ResMgr::Instance();
    Engine::Node* parent = rootRect ? rootRect->GetNode() : nullptr;
    Engine::Node* node = res && parent ? res->Spawn(PrefabName::UI_FLY_ELEMENT_WIDGET, parent) : nullptr;
    return node ? node->GetOrAdd<UIFlyElementWidget>() : nullptr;
}

// The icon stays under its parent, merely inactive, until TakeIcon wakes it. Icons join at the
// back and leave at the front.
void UIShowFlyCoinView::ReturnIcon(UIFlyElementWidget* icon) {
    if (!icon || !icon->GetNode()) return;
    icon->GetNode()->SetActive(false);
    pool.emplace_back(icon);
}

void UIShowFlyCoinView::Finish() {
    UIMgr::Instance().Close(UIId::ShowFlyCoin);
}

void UIShowFlyCoinView::Fly(ResourceType resource, Vec3 fromScreen, Vec3 toScreen, int count, PropChangeReason reason,
                            Vec3 extra, Vec3 startScale) {
    (void)extra;
    const Vec2 from = ScreenToLocal(fromScreen);
    const Vec2 to = ScreenToLocal(toScreen);
    // Cleared before the routine starts. The one later write is the result of the spend, so a
    // flight that ends during its wait leaves this false.
    lastFlightPaid = false;
    RoutineTask::Get()->Run(FlyRoutine(resource, from, to, count, reason, startScale), Life().Token());
}

void UIShowFlyCoinView::Arrive(UIFlyElementWidget* icon, ResourceType resource) {
    // Counted down before the null check, so an icon that is gone still counts as arrived.
    if (flying > 0) --flying;
    if (!icon || !icon->GetNode()) return;
    const AudioName sound = PropMgr::GetPropHitSound(resource);
    if (sound != AudioName::None) SoundMgr::Instance().PlaySound(sound, 0.01f, 1);
    ParticleObject* effect = ParticleMgr::Instance().Play(PrefabName::EFFECT_MERGE_SPECIAL, 0, 0, 1, false, nullptr);
    Engine::Node* instance = effect ? effect->Instance() : nullptr;
    if (instance && GetNode()) {
        const int layer = RenderLayers::UI();
        if (layer >= 0) instance->SetLayerRecursive(layer);
        instance->SetParent(GetNode(), false);
        // The burst takes the icon's anchored position, so this must be read before ReturnIcon
        // hands the icon back for reuse.
        const Engine::UiRect* rect = icon->GetNode()->Get<Engine::UiRect>();
        const Vec2 at = rect ? rect->AnchorPos() : Vec2{0, 0};
        instance->SetLocalPosition({at.x, at.y, 0});
        instance->SetLocalScale(100);
        if (Engine::Canvas* canvas = GetCanvas()) {
            effect->SetSortingLayer(canvas->SortLayer());
            // One above the canvas, so the burst draws over it: a canvas at 10 gives 11.
            effect->SetSortingOrder(canvas->SortOrder() + 1);
        }
    }
    ReturnIcon(icon);
}

Engine::Routine UIShowFlyCoinView::FlyRoutine(ResourceType resource, Vec2 from, Vec2 to, int count,
                                              PropChangeReason reason, Vec3 startScale) {
    InputBlockScope block;
    PropMgr& props = PropMgr::Instance();
    // Announces a balance that does not exist yet. With 500 owned and a count of 120, listeners
    // hear 380 here, while the property itself still holds 500 until AddProp below.
    ZEventSystem::Dispatch(ZEventType::OnAddProp, Args(resource, props.GetProp(resource) - count));
    const int n = count > 0 ? IconCount : 0;
    const std::vector<int> frames = FlyFrames(resource);
    Engine::Tween seq = Engine::Tweens::Sequence(Life().Token());
    flying = 0;
    for (int i = 0; i < n; ++i) {
        UIFlyElementWidget* icon = TakeIcon();
        Engine::UiRect* rect = icon ? icon->GetNode()->Get<Engine::UiRect>() : nullptr;
        // Without an icon the loop ends, but icons already queued still fly and the spend still
        // follows.
        if (!rect) {
            Log::Error("UIShowFlyCoinView.Fly failed, no fly icon");
            break;
        }
        icon->SetFrames(frames, FramePeriod, FrameScale);
        rect->SetAnchorPos(from);
        // A waiting icon is invisible at scale 0 until its own curve starts and AtStart sets
        // startScale. A reused icon also keeps the turn of its last flight, hence the reset of the
        // angles.
        icon->GetNode()->SetLocalScale(0);
        icon->GetNode()->SetLocalEuler({0, 0, 0});
        // Starts are staggered: 0, 0.1, 0.2, 0.3 and 0.4 s. With 0.5 s per flight the last icon
        // lands at 0.9 s.
        const float at = static_cast<float>(i) * IconStep;
        seq.At(at, Engine::Tweens::Rotate(icon->GetNode(), -18.0f, FlySeconds).Ease(Engine::Ease::OutSine));
        BezierMoveData move(icon->GetNode());
        move.from = from;
        move.to = to;
        // The control point lies halfway in x and CurveRise below the target's y: from (0, -400)
        // to (300, 500) it is (150, 300).
        move.control = {(from.x + to.x) / 2, to.y - CurveRise};
        move.useControl = true;
        move.duration = FlySeconds;
        move.ease = Engine::Ease::OutSine;
        move.uiSpace = true;
        Engine::Tween curve = GameUtil::BezierMove(move);
        if (!curve.IsActive()) continue;
        // The callbacks hold a reference instead of the raw pointer, because the widget may be
        // gone when they run.
        Engine::Ref<UIFlyElementWidget> ref(icon);
        curve.AtStart([ref, startScale] {
            if (UIFlyElementWidget* w = ref.Get()) w->GetNode()->SetLocalScale(startScale);
        });
        curve.AtComplete([this, ref, resource] { Arrive(ref.Get(), resource); });
        seq.At(at, curve);
        ++flying;
    }
    co_await Engine::WaitTween(seq);
    lastFlightPaid = props.AddProp(resource, -count, reason, false, false);
    if (!lastFlightPaid) Log::Warn("UIShowFlyCoinView: {0} {1} could not be spent", EnumName(resource), count);
    // Sends the real balance. After a refused spend this takes the early reduction back: 380
    // becomes 500 again.
    ZEventSystem::Dispatch(ZEventType::OnAddProp, Args(resource, props.GetProp(resource)));
    block.Release();
    Finish();
}

// A missing resource or reason becomes None, and either missing scale vector becomes (1, 1, 1).
void UIShowFlyCoinCtrl::OnOpen(const EventArgs& args) {
    UIShowFlyCoinView* v = GetView();
    if (!v) return;
    const Engine::Vec3 one{1, 1, 1};
    v->Fly(ArgAt<ResourceType>(args, 0, ResourceType::None), ArgAt<Engine::Vec3>(args, 1), ArgAt<Engine::Vec3>(args, 2),
           ArgAt<int>(args, 3), ArgAt<PropChangeReason>(args, 4, PropChangeReason::None),
           ArgAt<Engine::Vec3>(args, 5, one), ArgAt<Engine::Vec3>(args, 6, one));
}

} // namespace Game
