/*
 * Plays a full-screen transition effect around a screen change. OnCreate spawns the effect once,
 * scales it and leaves it inactive; OnShow and OnHide switch it on and off, while the open and
 * close routines play one animator state each and wait out its length.
 */
#include "screens/map/UIGameLoadingView.h"

#include "core/Log.h"
#include "engine/app/Context.h"
#include "engine/canvas/UiRect.h"
#include "engine/render/StateAnimator.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "ui/GameUtil.h"
#include "ui/UIViewRoot.h"

#include <algorithm>

namespace Game {

// Taking the larger ratio leaves no uncovered strip, at the price of overflow on the other axis. A
// 1080 x 2400 root gives 1.5 and 1.875, so 1.875 is used and the effect becomes 1350 wide.
float UIGameLoadingView::CoverScale(Engine::Vec2 rootSize) {
    return std::max(rootSize.x / DesignWidth, rootSize.y / DesignHeight);
}

void UIGameLoadingView::Bind() {
    root = GetNode();
}

void UIGameLoadingView::Unbind() {
    root.Reset();
    effect.Reset();
    animator.Reset();
}

void UIGameLoadingView::OnCreate() {
    Engine::Node* own = root.Get();
    // A second call keeps the existing effect instead of spawning another.
    if (!own || effect) return;
    Engine::Node* node = Engine::Ctx().templates->Spawn(EffectTemplate, own);
    if (!node) return;
    node->SetLayerRecursive(own->Layer());
    // Without a view root the design size stands in, which gives a scale of 1.
    Engine::Vec2 rootSize{DesignWidth, DesignHeight};
    if (UIViewRoot* viewRoot = UIViewRoot::Instance()) rootSize = viewRoot->GetSize();
    const float scale = CoverScale(rootSize);
    node->SetLocalScale({scale, scale, 1});
    if (Engine::UiRect* rect = node->Get<Engine::UiRect>()) rect->SetAnchorPos({0, 0});
    node->SetActive(false);
    effect = node;
    Engine::Node* child = node->Find(AnimatedChild);
    animator = child ? child->Get<Engine::StateAnimator>() : nullptr;
    if (!animator) Log::Warn("UIGameLoadingView.OnCreate: {0} has no animated child {1}", EffectTemplate, AnimatedChild);
}

void UIGameLoadingView::OnShow() {
    if (Engine::Node* node = effect.Get()) node->SetActive(true);
}

void UIGameLoadingView::OnHide() {
    if (Engine::Node* node = effect.Get()) node->SetActive(false);
}

Engine::Routine UIGameLoadingView::PlayOpenAnim() {
    Engine::StateAnimator* machine = animator.Get();
    // With no animator the routine ends at once, so opening does not wait for a curtain that
    // cannot play.
    if (!machine) co_return;
    machine->Play(ShowState);
    co_await GameUtil::GetWait(ShowMilliseconds);
}

Engine::Routine UIGameLoadingView::PlayCloseAnim() {
    Engine::StateAnimator* machine = animator.Get();
    if (!machine) co_return;
    machine->Play(HideState);
    co_await GameUtil::GetWait(HideMilliseconds);
}

} // namespace Game
