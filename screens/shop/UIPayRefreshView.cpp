/*
 * Registers three shop screens and runs the one that renews a shop group early for diamonds. The
 * controller stores the group from the open arguments in the view and, between OnOpened and
 * OnClosed, passes video and resource events on to it. The view finds its elements by path,
 * redraws the countdown about once a second and hands the purchase to ShopMgr, whose result
 * decides what closes. The group kind is the state that the countdown and the purchase share. Taps
 * and events end in CloseScreen, except a purchase with too few diamonds, which a separate routine
 * finishes.
 */
#include "screens/shop/UIPayRefreshView.h"

#include "board/shop/ShopMgr.h"
#include "core/GameClock.h"
#include "core/ResMgr.h"
#include "core/RoutineTask.h"
#include "core/ZEventSystem.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "screens/shop/ShopGroupWidget.h"
#include "screens/shop/UIPurchaseCoolDownView.h"
#include "screens/shop/UIRemoveAdsView.h"
#include "systems/language/LanguageMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UITopWidget.h"
#include "ui/ZEventListener.h"

#include <algorithm>
#include <string>

namespace Game {

// Each screen takes two entries: its view component under a name and its controller under a UIId.
// A new screen in this group needs both.
void RegisterShopPayScreens(Engine::ComponentRegistry& registry) {
    registry.Register<UIPayRefreshView>("UIPayRefreshView");
    UIControllers::Register<UIPayRefreshCtrl>(UIId::PayRefresh);
    registry.Register<PayCdView>("PayCdView");
    UIControllers::Register<PayCdController>(UIId::PayCd);
    registry.Register<UIRemoveAdsView>("UIRemoveAdsView");
    UIControllers::Register<UIRemoveAdsController>(UIId::RemoveAds);
}

namespace {

// Closes this screen and the buy screen, waits until both have closed, then runs the diamond shortage flow.
Engine::Routine NotEnoughRoutine() {
    UIMgr::Instance().Close(UIId::PayRefresh);
    UIMgr::Instance().Close(UIId::Buy);
    // Close only starts the closing as far as this routine relies on it, so it waits for each
    // screen in turn; the shortage flow then never starts over a screen still on its way out.
    co_await GameUtil::WaitWhileOpen(UIId::PayRefresh);
    co_await GameUtil::WaitWhileOpen(UIId::Buy);
    GameUtil::OnNotEnoughDiamonds();
}

} // namespace

void UIPayRefreshView::Bind() {
    root = GetNode();
}

void UIPayRefreshView::Unbind() {
    root.Reset();
    mainRect.Reset();
    topRect.Reset();
    clockRect.Reset();
    titleTxt.Reset();
    timeLeftTxt.Reset();
    descTxt.Reset();
    priceTxt.Reset();
    closeBtn.Reset();
    buyBtn.Reset();
    topWidget.Reset();
}

// The three finders below keep what they find in a Ref, which Unbind resets so that a later Bind
// starts from the new node.
Engine::Label* UIPayRefreshView::TimeLeftTxt() {
    return UIBindings::Element(root, timeLeftTxt, PayRefreshPaths::TimeLeft);
}

Engine::Label* UIPayRefreshView::PriceTxt() {
    return UIBindings::Element(root, priceTxt, PayRefreshPaths::Price);
}

Engine::Button* UIPayRefreshView::BuyBtn() {
    return UIBindings::Element(root, buyBtn, PayRefreshPaths::Buy);
}

void UIPayRefreshView::OnCreate() {
    const Engine::LifetimeToken token = Life().Token();
    buySub = UIBindings::OnTap(BuyBtn(), token, [this] { OnBuyClick(); });
    closeSub = UIBindings::OnTap(UIBindings::Element(root, closeBtn, PayRefreshPaths::Close), token,
                                 [this] { OnCloseClick(); });
    if (ZEventListener* listener = ZEventListener::Get(UIBindings::Find(root.Get(), PayRefreshPaths::Backdrop)))
        listener->OnClick = [this] { CloseScreen(); };
    const int layer = GetNode()->Layer();
    if (Engine::UiRect* top = UIBindings::Element(root, topRect, PayRefreshPaths::Top)) {
        // The bar is spawned here once but stays silent until OnShow starts its listening. Without
        // the top rect or the bar, topWidget stays empty, and every later use checks for that.
        if (UITopWidget* bar = UITopWidget::Spawn(top->GetNode(), GetCanvas(), layer, "UIPayRefreshView")) {
            bar->Init(GetCanvas(), layer, false, TopWidgetParts::All);
            bar->RefreshAddFlags(); // a bar that cannot be tapped shows no plus
            topWidget = bar;
        }
    }
    ResMgr* res = ResMgr::Instance();
    if (Engine::UiRect* clock = UIBindings::Element(root, clockRect, PayRefreshPaths::Clock); clock && res) {
        if (Engine::Node* icon = res->Spawn(PrefabName::UI_COMMON_CLOCK, clock->GetNode())) {
            // The icon comes from a shared prefab, so its whole subtree is moved to this screen's
            // layer.
            icon->SetLayerRecursive(layer);
            icon->SetLocalScale({ClockScale, ClockScale, 1});
        }
    }
}

void UIPayRefreshView::RefreshTexts() {
    UIText::SetText(UIBindings::Element(root, titleTxt, PayRefreshPaths::Title), TitleKey);
    if (Engine::Label* desc = UIBindings::Element(root, descTxt, PayRefreshPaths::Desc))
        LanguageMgr::Instance().SetRawText(desc, ShopWidgets::FormatKey(DescKey, Price), true);
}

Engine::Routine UIPayRefreshView::PlayOpenAnim() {
    return GameUtil::PunchScaleRoutine(UIBindings::Element(root, mainRect, PayRefreshPaths::Main));
}

Engine::Routine UIPayRefreshView::PlayCloseAnim() {
    return GameUtil::EmptySequenceRoutine(UIBindings::Element(root, mainRect, PayRefreshPaths::Main));
}

void UIPayRefreshView::OnShow() {
    // The label, the description and BuyRefresh all take the same Price constant, so the amount
    // shown is the amount asked for.
    if (Engine::Label* price = PriceTxt()) price->SetText(std::to_string(Price));
    if (UITopWidget* bar = topWidget.Get()) {
        bar->RefreshAll();
        // Paired with StopListening in OnHide; keep the two together when changing either.
        bar->StartListening();
    }
    lastTickTime = -1;
    RefreshTimeLeft();
}

void UIPayRefreshView::OnHide() {
    if (UITopWidget* bar = topWidget.Get()) bar->StopListening();
}

void UIPayRefreshView::OnTick() {
    if (UITopWidget* bar = topWidget.Get()) bar->Tick();
    const double now = GameClock::EngineTime();
    // A negative lastTickTime forces a redraw. Otherwise more than TickSeconds must pass: after a
    // redraw at 10.0, a tick at 11.0 is skipped and one at 11.02 redraws.
    if (lastTickTime >= 0 && now - lastTickTime <= TickSeconds) return;
    RefreshTimeLeft();
}

void UIPayRefreshView::RefreshTimeLeft() {
    // Stamped before the early return for a missing label, so such a screen also retries only once
    // per interval.
    lastTickTime = GameClock::EngineTime();
    const ShopGroup* group = shopType != ShopGroupKind::None ? ShopMgr::Instance().GetGroup(shopType) : nullptr;
    Engine::Label* label = TimeLeftTxt();
    if (!label) return;
    // With no group the text is empty. A refresh time already past gives a negative number, which
    // is held at zero, so -0.4 is shown as 0.
    label->SetText(group ? GameUtil::FormatDuration(std::max(0.0, group->SecondsToRefresh())) : std::string());
}

void UIPayRefreshView::OnBuyClick() {
    UISound::PlayClick();
    switch (ShopMgr::Instance().BuyRefresh(shopType, Price)) {
    case ShopPayResult::Bought:
    case ShopPayResult::Refused: // a group the shop cannot refresh: the screen only closes
        CloseScreen();
        break;
    case ShopPayResult::NotEnough:
        // Run by RoutineTask rather than by this view, because the routine closes this very screen
        // and must go on afterwards. It uses nothing from the view, and it does the closing, so
        // CloseScreen is not called here.
        RoutineTask::Get()->Run(NotEnoughRoutine());
        break;
    }
}

void UIPayRefreshView::OnAdClick() {
    UISound::PlayClick();
    ShopMgr::Instance().PlayRefreshVideo(shopType);
}

void UIPayRefreshView::OnCloseClick() {
    UISound::PlayClick();
    CloseScreen();
}

void UIPayRefreshView::CloseScreen() {
    UIMgr::Instance().Close(UIId::PayRefresh);
}

// Videos of other placements also raise this event, so the place is compared and the rest leave
// the screen open.
void UIPayRefreshView::OnVideoAdOver(AdPlacement place) {
    if (place == AdPlacement::replace) CloseScreen();
}

void UIPayRefreshView::OnPropAdded(PropType type, int total) {
    if (UITopWidget* bar = topWidget.Get()) bar->AnimateTo(type, total);
}

void UIPayRefreshCtrl::OnOpen(const EventArgs& args) {
    // A missing argument becomes None, for which RefreshTimeLeft asks the shop for no group and
    // shows an empty countdown.
    if (UIPayRefreshView* v = GetView()) v->SetGroup(ArgAt<ShopGroupKind>(args, 0, ShopGroupKind::None));
}

void UIPayRefreshCtrl::OnOpened() {
    // Both handlers fetch the view at the time of the event and do nothing when there is none.
    // They are registered under this controller, the same key OnClosed uses to remove them.
    ZEventSystem::Regist(ZEventType::OnVideoAdOver, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                             if (UIPayRefreshView* v = GetView())
                                 v->OnVideoAdOver(ArgAt<AdPlacement>(args, 0, AdPlacement::None));
                         }));
    ZEventSystem::Regist(ZEventType::OnAddProp, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                             if (UIPayRefreshView* v = GetView())
                                 v->OnPropAdded(ArgAt<PropType>(args, 0, PropType::None), ArgAt<int>(args, 1, 0));
                         }));
}

void UIPayRefreshCtrl::OnClosed() {
    ZEventSystem::Unregist(ZEventType::OnVideoAdOver, this);
    ZEventSystem::Unregist(ZEventType::OnAddProp, this);
}

} // namespace Game
