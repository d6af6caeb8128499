/*
 * Drops a parachute down the screen and turns a tap on it into an offer that a rewarded video pays
 * for. The item id and level travel as event arguments: the opener's pair reaches SetItem through
 * UIParachuteCtrl, and the tap passes the same pair on to the offer. The two screens hold no
 * pointer to each other; the offer dispatches OnPauseParachute when it shows and hides, and the
 * parachute's controller hands that to its view. The end of a video arrives as an event too, and
 * OnVideoOver then gives the item through a hook and closes both screens.
 */
#include "ui/UIParachuteView.h"

#include "core/Log.h"
#include "core/ResMgr.h"
#include "core/ZEventSystem.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/Assets.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

#include <array>

namespace Game {

namespace {

using Paths = ParachutePaths;
using AwardPaths = ParachuteAwardPaths;

constexpr std::array kParachute = {
    UIBinding{Paths::Parachute, "ZEventListener"},
    UIBinding{Paths::Picture, "Image"},
};
constexpr std::array kAward = {
    UIBinding{AwardPaths::Backdrop, "ZEventListener"}, UIBinding{AwardPaths::Main, ""},
    UIBinding{AwardPaths::Title, "Label"},             UIBinding{AwardPaths::Close, "Button"},
    UIBinding{AwardPaths::Desc, "Label"},              UIBinding{AwardPaths::Picture, "Image"},
    UIBinding{AwardPaths::Advert, "Button"},           UIBinding{AwardPaths::AdvertText, "Label"},
};
// Static storage keeps the span returned by ParachuteTemplates valid after the call.
constexpr std::array kTemplates = {
    UIBoundTemplate{"UI_PARACHUTE", kParachute},
    UIBoundTemplate{"UI_PARACHUTE_AWARD", kAward},
};

// Accepts null, so a lookup that found no node can be passed straight in and gives a null rect.
Engine::UiRect* RectOf(Engine::Node* node) {
    return node ? node->Get<Engine::UiRect>() : nullptr;
}

// Adds a Button when the node has none, so a plain node can be made tappable. The handle that
// OnTap returns is released instead of stored, which leaves the lifetime token to bound the
// handler.
void OnTapOf(Engine::Node* root, std::string_view path, Engine::LifetimeToken token, std::function<void()> action) {
    Engine::Node* node = UIBindings::Find(root, path);
    UIBindings::OnTap(node ? node->GetOrAdd<Engine::Button>() : nullptr, std::move(token), std::move(action))
        .Release();
}

// Assigns the handler instead of adding one, so binding the same node again replaces the earlier
// action.
void OnClickOf(Engine::Node* root, std::string_view path, std::function<void()> action) {
    if (ZEventListener* listener = ZEventListener::Get(UIBindings::Find(root, path)))
        listener->OnClick = std::move(action);
}

} // namespace

std::span<const UIBoundTemplate> ParachuteTemplates() {
    return kTemplates;
}

// Both early returns leave the image as it was, sprite and enabled state included; it is switched
// on only after a sprite id has been set.
void ShowItemPicture(Engine::Image* image, int id, int level) {
    if (!image) return;
    const auto* config = ConfigMgr::Instance().GetItemConfig(id, level);
    ResMgr* res = ResMgr::Instance();
    if (!config || !res) return;
    image->SetSpriteId(res->GetEntitySprite(config->sprite()));
    image->SetEnabled(true);
}

// --- parachute ---

void UIParachuteView::Bind() {
    root = GetNode();
    // The finish line is the view's height below zero: a view 1920 high gives -1920.
    if (Engine::UiRect* rect = RectOf(root.Get())) endLine = -rect->Size().y;
    OnClickOf(root.Get(), Paths::Parachute,
              [this] { UIMgr::Instance().Open(UIId::ParachuteAward, Args(itemId, itemLevel)); });
}

// UIBindings::Element fills picture from the tree under root, so the two are dropped together.
void UIParachuteView::Unbind() {
    root.Reset();
    picture.Reset();
}

Engine::UiRect* UIParachuteView::ParachuteRect() {
    return RectOf(UIBindings::Find(root.Get(), Paths::Parachute));
}

void UIParachuteView::SetItem(int id, int level) {
    itemId = id;
    itemLevel = level;
    ShowItemPicture(UIBindings::Element(root, picture, Paths::Picture), id, level);
}

void UIParachuteView::OnShow() {
    // The view's height as laid out now (the canvas may have been resized since Bind).
    if (Engine::UiRect* rect = RectOf(root.Get())) endLine = -rect->Size().y;
    // Starts one parachute height above the anchor line. With a parachute 300 high and a view 1920
    // high it goes from 300 to -1920, which is 2220 units or 22.2 seconds at FallSpeed.
    if (Engine::UiRect* rect = ParachuteRect()) rect->SetAnchorPos({0, rect->Size().y});
    // Clears a pause left from an earlier showing, which would otherwise keep OnTick from moving
    // the parachute.
    paused = false;
}

void UIParachuteView::OnTick() {
    if (paused) return;
    Engine::UiRect* rect = ParachuteRect();
    if (!rect || !Engine::Ctx().clock) return;
    // Scaled by the frame time, so the speed does not depend on the frame rate: a frame of 0.02 s
    // moves it 2 units.
    rect->SetAnchorPosY(rect->AnchorPos().y - FallSpeed * Engine::Ctx().clock->Delta());
    // Compares with <= because a step seldom lands exactly on the line and may jump past it.
    if (rect->AnchorPos().y <= endLine) UIMgr::Instance().Close(UIId::Parachute);
}

void UIParachuteCtrl::OnOpen(const EventArgs& args) {
    if (UIParachuteView* v = GetView()) v->SetItem(ArgAt<int>(args, 0), ArgAt<int>(args, 1));
}

// Listens only between OnOpened and OnClosed. An event without an argument counts as false and
// lets the parachute fall again.
void UIParachuteCtrl::OnOpened() {
    ZEventSystem::Regist(ZEventType::OnPauseParachute, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                             if (UIParachuteView* v = GetView()) v->SetPaused(ArgAt<bool>(args, 0, false));
                         }));
}

void UIParachuteCtrl::OnClosed() {
    ZEventSystem::Unregist(ZEventType::OnPauseParachute, this);
}

// --- offer ---

void UIParachuteAwardView::Bind() {
    root = GetNode();
    // A tap on the backdrop closes without the click sound; the close button plays it first.
    OnClickOf(root.Get(), AwardPaths::Backdrop, [] { UIMgr::Instance().Close(UIId::ParachuteAward); });
    OnTapOf(root.Get(), AwardPaths::Close, Life().Token(), [] {
        GameUtil::PlayClickSound();
        UIMgr::Instance().Close(UIId::ParachuteAward);
    });
    OnTapOf(root.Get(), AwardPaths::Advert, Life().Token(), [this] { OnAdvertClick(); });
}

void UIParachuteAwardView::Unbind() {
    root.Reset();
    picture.Reset();
    title.Reset();
    desc.Reset();
    advertText.Reset();
}

void UIParachuteAwardView::OnRefresh() {
    RefreshTexts();
}

void UIParachuteAwardView::RefreshTexts() {
    UIText::SetText(UIBindings::Element(root, title, AwardPaths::Title), TitleKey);
    UIText::SetText(UIBindings::Element(root, desc, AwardPaths::Desc), DescKey, true);
    UIText::SetText(UIBindings::Element(root, advertText, AwardPaths::AdvertText), AdvertKey);
}

void UIParachuteAwardView::SetItem(int id, int level) {
    itemId = id;
    itemLevel = level;
    // Arms the offer again. OnOpen calls SetItem, so every opening can give its item once, even
    // when the same view is used again.
    given = false;
    ShowItemPicture(UIBindings::Element(root, picture, AwardPaths::Picture), id, level);
}

Engine::Routine UIParachuteAwardView::PlayOpenAnim() {
    return GameUtil::PunchScaleRoutine(RectOf(UIBindings::Find(root.Get(), AwardPaths::Main)));
}

Engine::Routine UIParachuteAwardView::PlayCloseAnim() {
    return GameUtil::EmptySequenceRoutine(RectOf(UIBindings::Find(root.Get(), AwardPaths::Main)));
}

void UIParachuteAwardView::OnShow() {
    ZEventSystem::Dispatch(ZEventType::OnPauseParachute, Args(true));
    // touchLocked pairs the calls: a second OnShow without an OnHide between them does not lock
    // again. The flag is set before the hook runs, so OnHide still asks for the unlock if the hook
    // fails.
    if (!touchLocked && hooks.lockBoardTouch) {
        touchLocked = true;
        Engine::SafeCall("UIParachuteAwardView.lockBoardTouch", hooks.lockBoardTouch, true);
    }
}

void UIParachuteAwardView::OnHide() {
    ZEventSystem::Dispatch(ZEventType::OnPauseParachute, Args(false));
    if (touchLocked && hooks.lockBoardTouch)
        Engine::SafeCall("UIParachuteAwardView.lockBoardTouch", hooks.lockBoardTouch, false);
    // Cleared even when no hook is installed, so the next OnShow starts from a known state.
    touchLocked = false;
}

// Gives nothing itself. The outcome comes back later as OnVideoAdOver, which the controller passes
// to OnVideoOver.
void UIParachuteAwardView::OnAdvertClick() {
    GameUtil::PlayClickSound();
    AnalyticsMgr::ReportVideoStage(AdStage::Appear, VideoAdType::parachute);
    AnalyticsMgr::ShowVideo(VideoAdType::parachute, VideoAdSource::Parachute);
}

// The event carries a placement because other offers show videos too; only the parachute's own
// placement counts here.
void UIParachuteAwardView::OnVideoOver(AdPlacement placement) {
    // Once per offer: a second report while the screens close gives nothing more.
    if (placement != AdPlacement::parachute || given) return;
    // Set before the hook and the dispatch below, so a report that arrives while they run is
    // already turned away.
    given = true;
    if (hooks.giveItem) {
        Engine::SafeCall("UIParachuteAwardView.giveItem", hooks.giveItem, itemId, itemLevel);
    } else {
        // Without a hook the offer still counts as used: the item is only logged, and both screens
        // close as usual.
        Log::Error("UIParachuteAwardView.OnVideoOver, no board to take item {0}/{1}", itemId, itemLevel);
    }
    // Sent after giveItem has been called, so that listeners rebuild the cache list with the
    // hook's work behind them.
    ZEventSystem::Dispatch(ZEventType::OnRefreshCacheList);
    UIMgr::Instance().Close(UIId::ParachuteAward);
    UIMgr::Instance().Close(UIId::Parachute);
}

void UIParachuteAwardCtrl::OnOpen(const EventArgs& args) {
    if (UIParachuteAwardView* v = GetView()) v->SetItem(ArgAt<int>(args, 0), ArgAt<int>(args, 1));
}

// A report without a placement becomes AdPlacement::None, which OnVideoOver ignores.
void UIParachuteAwardCtrl::OnOpened() {
    ZEventSystem::Regist(ZEventType::OnVideoAdOver, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                             if (UIParachuteAwardView* v = GetView())
                                 v->OnVideoOver(ArgAt<AdPlacement>(args, 0, AdPlacement::None));
                         }));
}

void UIParachuteAwardCtrl::OnClosed() {
    ZEventSystem::Unregist(ZEventType::OnVideoAdOver, this);
}

} // namespace Game
