/*
 * Plays a rising, fading picture for each got-item event. The controller listens between OnOpened
 * and OnClosed and hands the event's values to Show, which looks up the item, converts the screen
 * point to the overlay's own coordinates, dresses a pooled element and starts a tween sequence.
 * The end of that sequence raises the cache refresh, and a second short one recycles the element.
 * OnCreate has to run first, because both the conversion and the pool use the rect it stores.
 */
#include "screens/board/UIShowGetEntityView.h"

#include "core/Log.h"
#include "core/ResMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/UiRect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "ui/GameUtil.h"
#include "ui/UIFlyElementWidget.h"

namespace Game {

using Engine::Vec2;
using Engine::Vec3;

// --- binding ---

void UIShowGetEntityViewBase::Bind() {
    root = GetNode();
}

void UIShowGetEntityViewBase::Unbind() {
    root.Reset();
}

// --- the screen ---

void UIShowGetEntityView::OnCreate() {
    if (Engine::Node* node = GetNode()) rect = node->GetOrAdd<Engine::UiRect>();
}

// Climbs from this node to the nearest ancestor holding a canvas, then asks that canvas's root for
// the camera. The result is null when no canvas is found.
Engine::Camera* UIShowGetEntityView::Camera() const {
    const Engine::Canvas* canvas = nullptr;
    for (const Engine::Node* n = GetNode(); n && !canvas; n = n->Parent())
        canvas = n->Get<Engine::Canvas>();
    return canvas ? canvas->RootCanvas()->GetCamera() : nullptr;
}

// Falls back to the origin when the rect is gone.
Vec2 UIShowGetEntityView::ScreenToLocal(Vec2 screen) const {
    Vec2 local{0, 0};
    if (const Engine::UiRect* own = rect.Get()) own->ScreenToLocal(screen, Camera(), local);
    return local;
}

UIFlyElementWidget* UIShowGetEntityView::TakeElement() {
    return idleElements.Take(rect ? rect->GetNode() : nullptr);
}

void UIShowGetEntityView::RecycleElement(UIFlyElementWidget* element) {
    idleElements.Recycle(element);
}

void UIShowGetEntityView::Show(int entityId, int entityLv, Vec3 fromScreenPos, float fromScale) {
    const MergeProto::MergeEntityConfig* config = ConfigMgr::Instance().GetItemConfig(entityId, entityLv);
    // Checked before an element is taken, so an unknown item leaves the pool and the counter
    // untouched.
    if (!config) return;
    const Vec2 at = ScreenToLocal({fromScreenPos.x, fromScreenPos.y});
    UIFlyElementWidget* element = TakeElement();
    Engine::Node* node = element ? element->GetNode() : nullptr;
    Engine::UiRect* elementRect = node ? node->GetOrAdd<Engine::UiRect>() : nullptr;
    if (!elementRect) {
        Log::Error("UIShowGetEntityView.Show failed, no fly element");
        return;
    }
    ResMgr* res = ResMgr::Instance();
    // Without a resource manager the sprite is -1, but the sequence still runs and the cache
    // refresh is still raised.
    element->SetSprite(res ? res->GetEntitySprite(config->sprite()) : -1, 1);
    // A reused element may still carry the end state of its last flight, so alpha, position,
    // rotation and scale are all set again.
    element->SetAlpha(1);
    elementRect->SetAnchorPos(at);
    node->SetLocalEuler({0, 0, 0});
    node->SetLocalScale(fromScale);

    // Lowered again only in the recycle callback, so ShowingCount includes a picture that has
    // faded but is still waiting out RecycleDelay.
    ++showing;
    Engine::Tween seq = Engine::Tweens::Sequence(Life().Token());
    GameUtil::InsertRiseAndFade(seq, 0, elementRect, element->Group(), fromScale);
    Engine::Ref<UIFlyElementWidget> ref(element);
    seq.Call([this, ref] {
        // The recycling sits on its own delayed sequence, so the refresh event below goes out
        // first, while the element is still counted as showing.
        Engine::Tweens::Sequence(Life().Token()).Wait(RecycleDelay).Call([this, ref] {
            if (showing > 0) --showing;
            RecycleElement(ref.Get());
        });
        ZEventSystem::Dispatch(ZEventType::OnRefreshCacheList);
    });
}

// --- controller ---

void UIShowGetEntityViewCtrl::OnOpened() {
    // The controller itself is the key of the registration; OnClosed passes the same key to remove
    // it.
    ZEventSystem::Regist(ZEventType::OnShowGetEntity, this,
                         ZeventHandler::For(this, [this](const EventArgs& args) { OnShowGetEntity(args); }));
}

void UIShowGetEntityViewCtrl::OnClosed() {
    ZEventSystem::Unregist(ZEventType::OnShowGetEntity, this);
}

void UIShowGetEntityViewCtrl::OnShowGetEntity(const EventArgs& args) {
    UIShowGetEntityView* v = GetView();
    if (!v) return;
    const ShowGetEntityParam* param = args.empty() ? nullptr : args.at(0).TryGet<ShowGetEntityParam>();
    if (!param) {
        // An event without a usable parameter becomes a request for item 0 at level 0, which then
        // depends on the configuration lookup in Show.
        v->Show(0, 0, {0, 0, 0}, 0);
        return;
    }
    v->Show(param->entityId, param->entityLv, param->fromScreenPos, param->fromScale);
}

} // namespace Game
