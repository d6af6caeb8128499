/*
 * Shows a blinking notice while the device cannot reach the network. The controller listens for
 * UpdateOfflineState from open to close and passes each event to the view, which asks
 * ReachabilityWatcher for the present state and takes nothing from the event itself. Showing the
 * screen makes the same check, so a loss that came before it opened is seen too.
 */
#include "screens/map/UIOfflineView.h"

#include "board/timed/ReachabilityWatcher.h"
#include "core/ZEventSystem.h"
#include "engine/anim/Ease.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/canvas/UiTweens.h"
#include "engine/scene/Node.h"
#include "ui/UIText.h"

#include <array>

namespace Game {

namespace {

constexpr UIBinding kBindings[] = {
    {OfflinePaths::Notice, ""},
    {OfflinePaths::Blink, "FadeGroup"},
    {OfflinePaths::Text, "Label"},
};

const std::array kTemplates = {UIBoundTemplate{"UI_OFFLINE", kBindings}};

} // namespace

// --- binding ---

void UIOfflineViewBinding::Bind() {
    root = GetNode();
}

void UIOfflineViewBinding::Unbind() {
    root.Reset();
    noticeRect.Reset();
    blinkGroup.Reset();
    noticeTxt.Reset();
}

Engine::UiRect* UIOfflineViewBinding::NoticeRect() {
    return UIBindings::Element(root, noticeRect, OfflinePaths::Notice);
}
Engine::FadeGroup* UIOfflineViewBinding::BlinkGroup() {
    return UIBindings::Element(root, blinkGroup, OfflinePaths::Blink);
}
Engine::Label* UIOfflineViewBinding::NoticeTxt() {
    return UIBindings::Element(root, noticeTxt, OfflinePaths::Text);
}

// --- the screen ---

std::span<const UIBoundTemplate> UIOfflineView::BoundTemplates() {
    return kTemplates;
}

void UIOfflineView::RefreshTexts() {
    UIText::SetText(NoticeTxt(), TextKey);
}

void UIOfflineView::OnShow() {
    RefreshOfflineState();
}

void UIOfflineView::RefreshOfflineState() {
    const bool offline = !ReachabilityWatcher::Instance().IsReachable();
    UIBindings::SetShown(NoticeRect(), offline);
    // Back online only hides the notice: the blink goes on unseen until the next loss restarts it.
    if (offline) StartBlink();
}

// The old blink is stopped before the alpha is set, so that two tweens don't pull at one group.
// Alpha then runs from 0 to 1 in 1 s and back in the next, without end: 0.5 s and 1.5 s after the
// start both give 0.5.
void UIOfflineView::StartBlink() {
    StopBlink();
    Engine::FadeGroup* group = BlinkGroup();
    if (!group) return;
    group->SetAlpha(0);
    blinkTween = Engine::UiTweens::Fade(group, 1.0f, BlinkSeconds)
                     .Ease(Engine::Ease::Linear)
                     .Repeat(-1, Engine::LoopMode::PingPong);
}

void UIOfflineView::StopBlink() {
    blinkTween.Kill();
    blinkTween = {};
}

void UIOfflineView::OnDestroyed() {
    StopBlink();
    UIOfflineViewBinding::OnDestroyed();
}

// --- controller ---

void UIOfflineController::OnOpened() {
    // The handler captures this and is keyed by it, so OnClosed must unregister with the same
    // event type and key. The view is fetched at each event because it can be null.
    ZEventSystem::Regist(ZEventType::UpdateOfflineState, this,
                         ZeventHandler::For(this, [this](const EventArgs&) {
                             if (UIOfflineView* v = GetView()) v->RefreshOfflineState();
                         }));
}

void UIOfflineController::OnClosed() {
    ZEventSystem::Unregist(ZEventType::UpdateOfflineState, this);
}

} // namespace Game
