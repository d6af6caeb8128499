/*
 * Runs the shop screen: a panel that slides up from the bottom edge with two tabs, each a list of
 * shop groups. The controller picks the tab on opening and, from OnOpened to OnClosed, forwards
 * shop events to the view. SetTab leads to RefreshShopGroups, which hides the widgets made so far,
 * shows those of the tab's available groups, hands each its ShopGroup and ends in
 * LayoutShopGroups. Widgets are made on first need and kept in groupWidgets, which both tabs
 * share, so event handlers check IsShown before they pass anything on.
 */
#include "screens/shop/UIShopView.h"

#include "board/MergeTouchInput.h"
#include "board/shop/ShopMgr.h"
#include "board/shop/ShopProduct.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "core/PlayerDataKey.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/anim/Routine.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "engine/canvas/UiTweens.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "screens/shop/ShopViewEvents.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/UITopWidget.h"
#include "ui/ZEventListener.h"

#include <algorithm>

namespace Game {

using Key = PlayerDataKey;

void RegisterShopScreen(Engine::ComponentRegistry& registry) {
    registry.Register<UIShopView>("UIShopView");
    UIControllers::Register<UIShopController>(UIId::Shop);
}

// The order in each list is the order down the screen. NewbieShop stands in both, and since
// widgets are kept by kind, both tabs use the same one. The lists are static because callers hold
// the returned reference. A tab with no case gets the empty list and so shows no groups.
const std::vector<ShopGroupKind>& UIShopView::TabGroups(ShopTab tab) {
    static const std::vector<ShopGroupKind> diamond{ShopGroupKind::NewbieShop, ShopGroupKind::Diamond};
    static const std::vector<ShopGroupKind> energy{ShopGroupKind::NewbieShop, ShopGroupKind::Energy};
    static const std::vector<ShopGroupKind> none;
    switch (tab) {
    case ShopTab::Diamond: return diamond;
    case ShopTab::Energy: return energy;
    }
    return none;
}

// --- binding ---

void UIShopView::Bind() {
    root = GetNode();
}

void UIShopView::Unbind() {
    root.Reset();
    mainRect.Reset();
    topRect.Reset();
    contentRect.Reset();
    titleTxt.Reset();
    diamondTabTxt.Reset();
    energyTabTxt.Reset();
    closeBtn.Reset();
    list.Reset();
    recordedBuyNode.Reset();
}

Engine::UiRect* UIShopView::MainRect() {
    return UIBindings::Element(root, mainRect, ShopScreenPaths::Main);
}

Engine::UiRect* UIShopView::ContentRect() {
    return UIBindings::Element(root, contentRect, ShopScreenPaths::Content);
}

Engine::ScrollView* UIShopView::List() {
    return UIBindings::Element(root, list, ShopScreenPaths::List);
}

void UIShopView::OnCreate() {
    Engine::Node* self = root.Get();
    if (!self) return;
    // The panel is as wide as the screen and of a fixed height; it waits below the bottom edge.
    Engine::UiRect* screen = self->Get<Engine::UiRect>();
    if (Engine::UiRect* panel = MainRect(); panel && screen) panel->SetSize({screen->Size().x, PanelHeight});

    const Engine::LifetimeToken token = Life().Token();
    // The tap is tied to the view's lifetime token as well as to closeSub, while the listeners
    // below are bound to nodes of the screen itself.
    closeSub = UIBindings::OnTap(UIBindings::Element(root, closeBtn, ShopScreenPaths::Close), token,
                                 [this] { OnCloseClick(); });
    if (ZEventListener* listener = ZEventListener::Get(UIBindings::Find(self, ShopScreenPaths::Backdrop)))
        listener->OnClick = [this] { CloseScreen(); };
    if (ZEventListener* listener = ZEventListener::Get(UIBindings::Find(self, ShopScreenPaths::DiamondTab)))
        listener->OnClick = [this] { OnDiamondTabClick(); };
    if (ZEventListener* listener = ZEventListener::Get(UIBindings::Find(self, ShopScreenPaths::EnergyTab)))
        listener->OnClick = [this] { OnEnergyTabClick(); };

    // A bar that already exists is kept, so running this again doesn't stack a second one.
    if (!topWidget.Get()) {
        if (Engine::UiRect* top = UIBindings::Element(root, topRect, ShopScreenPaths::Top)) {
            const int layer = self->Layer();
            if (UITopWidget* bar = UITopWidget::Spawn(top->GetNode(), GetCanvas(), layer, "UIShopView")) {
                // The shop's own bar only shows the amounts: its taps would open the shop again.
                bar->Init(GetCanvas(), layer, false, TopWidgetParts::All);
                bar->RefreshAddFlags();
                if (Engine::UiRect* rect = bar->GetNode()->Get<Engine::UiRect>()) rect->SetAnchorPos({0, 0});
                topWidget = bar;
            }
        }
    }
}

void UIShopView::RefreshTexts() {
    UIText::SetText(UIBindings::Element(root, titleTxt, ShopScreenPaths::Title), TitleKey);
    UIText::SetText(UIBindings::Element(root, diamondTabTxt, ShopScreenPaths::DiamondTabText), DiamondTabKey);
    UIText::SetText(UIBindings::Element(root, energyTabTxt, ShopScreenPaths::EnergyTabText), EnergyTabKey);
}

// The Block here is paired with the Unblock in OnHide; a change that skips one of them leaves the
// board's touch input in the wrong state. The bar takes the current amounts before it starts
// listening, so later changes build on up-to-date figures.
void UIShopView::OnShow() {
    MergeTouchInput::Instance().Block();
    if (UITopWidget* bar = topWidget.Get()) {
        bar->RefreshAll();
        bar->StartListening();
        UIBindings::SetShown(bar->GetNode(), true);
    }
}

void UIShopView::OnHide() {
    MergeTouchInput::Instance().Unblock();
    if (UITopWidget* bar = topWidget.Get()) bar->StopListening();
    AnalyticsMgr::PlayInterstitial(InterstitialPlacement::shop);
}

// At y 0 the panel lies below the screen, and at PanelHeight it is fully raised. The start
// position is set before the one-frame wait, so that frame already has the panel out of sight.
// OutBack carries it a little past the end and back. Without a panel the routine ends at once.
Engine::Routine UIShopView::PlayOpenAnim() {
    Engine::UiRect* panel = MainRect();
    if (!panel) co_return;
    panel->SetAnchorPos({0, 0});
    co_await Engine::WaitFrame();
    co_await Engine::WaitTween(Engine::UiTweens::AnchorMove(panel, {0, PanelHeight}, SlideSeconds)
                                   .Ease(Engine::Ease::OutBack, SlideOvershoot));
}

// The reverse of the opening. It starts from the fully raised position wherever the panel stood,
// so closing during the opening slide makes it jump up first.
Engine::Routine UIShopView::PlayCloseAnim() {
    Engine::UiRect* panel = MainRect();
    if (!panel) co_return;
    panel->SetAnchorPos({0, PanelHeight});
    co_await Engine::WaitFrame();
    co_await Engine::WaitTween(
        Engine::UiTweens::AnchorMove(panel, {0, 0}, SlideSeconds).Ease(Engine::Ease::InBack, SlideOvershoot));
}

void UIShopView::OnTick() {
    if (UITopWidget* bar = topWidget.Get()) bar->Tick();
    const double now = GameClock::EngineTime();
    // The top bar ticks on each call, the groups only once more than TickSeconds have passed.
    // Because lastTickTime takes the current time instead of advancing by a step, a long pause is
    // followed by one tick, not a burst of them.
    if (now - lastTickTime <= TickSeconds) return;
    for (const auto& [kind, widget] : groupWidgets)
        if (widget->IsShown()) widget->TickGroup();
    lastTickTime = now;
}

// --- the tabs and the groups ---

void UIShopView::SetTab(ShopTab tab) {
    currentTab = tab;
    RefreshShopGroups();
}

void UIShopView::SwitchTab(ShopTab tab) {
    if (tab == currentTab) return;
    SetTab(tab);
}

void UIShopView::ShowTabMarks() {
    Engine::Node* self = root.Get();
    UIBindings::SetShown(UIBindings::Find(self, ShopScreenPaths::DiamondFlag), currentTab == ShopTab::Diamond);
    UIBindings::SetShown(UIBindings::Find(self, ShopScreenPaths::EnergyFlag), currentTab == ShopTab::Energy);
}

void UIShopView::RefreshShopGroups() {
    ShowTabMarks();
    const std::vector<ShopGroupKind>& kinds = TabGroups(currentTab);
    // Hides everything first, because groupWidgets also holds the other tab's widgets and those of
    // groups that are no longer available.
    for (const auto& [kind, widget] : groupWidgets)
        widget->SetShown(false);
    if (!ShopMgr::HasInstance()) return;
    ShopMgr& shop = ShopMgr::Instance();
    for (ShopGroupKind kind : kinds) {
        if (!shop.IsGroupAvailable(kind)) continue;
        IShopGroupWidget* widget = GetGroupWidget(kind);
        if (!widget) continue;
        widget->SetShown(true);
        ShopGroup* group = shop.GetGroup(kind);
        // The group learns that it is shown before the widget gets it, so the widget draws the
        // state that OnShown leaves behind. A null group is still passed on, which makes a pack
        // widget skip its drawing.
        if (group) group->OnShown();
        widget->SetShopGroup(group);
    }
    LayoutShopGroups();
}

// Finds the widget by kind or makes it on first use. A failed attempt is not stored, so the next
// refresh tries again.
IShopGroupWidget* UIShopView::GetGroupWidget(ShopGroupKind kind) {
    for (const auto& [made, widget] : groupWidgets)
        if (made == kind) return widget;
    IShopGroupWidget* widget = ShopWidgets::Of(ShopWidgets::Make(kind, ContentRect(), root.Get(), List(), this));
    if (!widget) return nullptr;
    groupWidgets.emplace_back(kind, widget);
    return widget;
}

// Stacks the shown groups downwards, with GroupSpacing above, between and below them. If the
// spacing were 20 and the heights 300 and 500, the groups would sit at y -20 and -340 and the
// content would be 860 high. It reads each widget's height, so it must run after the widgets have
// been filled.
void UIShopView::LayoutShopGroups() {
    const std::vector<ShopGroupKind>& kinds = TabGroups(currentTab);
    if (kinds.empty() || !ShopMgr::HasInstance()) return;
    float y = GroupSpacing;
    for (ShopGroupKind kind : kinds) {
        if (!ShopMgr::Instance().IsGroupAvailable(kind)) continue;
        const auto found = std::find_if(groupWidgets.begin(), groupWidgets.end(),
                                        [kind](const auto& entry) { return entry.first == kind; });
        // A group without a widget or with a hidden one takes no space, so no gap opens in the
        // list.
        if (found == groupWidgets.end() || !found->second->IsShown()) continue;
        found->second->SetGroupPosition({0, -y});
        y += found->second->GetGroupHeight() + GroupSpacing;
    }
    if (Engine::UiRect* content = ContentRect()) content->SetHeight(y);
    // Stops any scrolling still under way, since the content it was moving through may have
    // changed height.
    if (Engine::ScrollView* scroll = List()) scroll->StopMotion();
}

// --- the taps ---

void UIShopView::CloseScreen() {
    UIMgr::Instance().Close(UIId::Shop);
}

void UIShopView::OnCloseClick() {
    UISound::PlayClick();
    CloseScreen();
}

void UIShopView::OnDiamondTabClick() {
    UISound::PlayClick();
    SwitchTab(ShopTab::Diamond);
}

void UIShopView::OnEnergyTabClick() {
    UISound::PlayClick();
    SwitchTab(ShopTab::Energy);
}

// --- the events ---

void UIShopView::OnPaySuccess(PurchaseProductId product) {
    for (const auto& [kind, widget] : groupWidgets)
        if (widget->IsShown() && widget->OnPaySuccess(product)) return;
}

void UIShopView::OnVideoAdOver(AdPlacement place, VideoAdSource source) {
    // Only the videos that a shop group asked for; the energy screen's, the board's... are not the shop's.
    if (source != VideoAdSource::Shop) return;
    for (const auto& [kind, widget] : groupWidgets)
        if (widget->IsShown() && widget->OnVideoAdOver(place)) return;
}

// NewbieShop gets a full rebuild, because its widget may have to appear or go with the group's
// availability; a plain redraw would reach only widgets already shown. For other kinds the
// matching widget is redrawn, and None stands for all shown ones. The layout follows because a
// redraw can change heights.
void UIShopView::OnShopRefresh(ShopGroupKind kind, bool animate) {
    if (kind == ShopGroupKind::NewbieShop) {
        RefreshShopGroups();
        return;
    }
    for (const auto& [made, widget] : groupWidgets)
        if ((kind == ShopGroupKind::None || made == kind) && widget->IsShown()) widget->RefreshGroup(animate);
    LayoutShopGroups();
}

// Set just before a pack's purchase starts and set to null right after it, so outside that span
// OnGetShopAwards finds no node.
void UIShopView::RecordBuyNode(Engine::UiRect* node) {
    recordedBuyNode = node;
}

void UIShopView::OnAddProp(PropType type, int total) {
    if (UITopWidget* bar = topWidget.Get()) bar->AnimateTo(type, total);
}

// Sets currentTab directly, as SwitchTab would return early on the diamond tab. A lack of any
// other prop is only logged.
void UIShopView::OnLackOfProp(PropType prop, int amount) {
    Log::Info("UIShopView: lack of prop {0} {1}", static_cast<int>(prop), amount);
    if (prop != PropType::Diamond) return;
    // Rebuilt also when the diamond tab is on show: the packs the player needs are at hand.
    currentTab = ShopTab::Diamond;
    RefreshShopGroups();
}

void UIShopView::OnGetShopAwards(const std::vector<ShopProduct*>* awards, ShopBuySource source) {
    if (!awards || source != ShopBuySource::Shop || awards->empty()) return;
    Engine::UiRect* from = recordedBuyNode.Get();
    Engine::Vec2 point;
    // The order of the tests matters: ScreenPointOf runs last, on a node known to exist, and fills
    // point for the code below. Past this block there is exactly one award and from is not null.
    if (awards->size() > 1 || !from || !GameUtil::ScreenPointOf(from, point)) {
        // Bought later (the store, a video) or several things: the award screen, then the shop again.
        CloseScreen();
        UIMgr::Instance().Open(UIId::ShowAwards, Args(GameUtil::ProductsToAwardInfos(*awards), UIId::Shop));
        return;
    }
    const ShopProduct* award = awards->front();
    if (!award) return;
    // A single prop flies from the buy node to the top bar, and a single entity starts there at
    // the node's own scale. The shop stays open in both cases, and any other type shows nothing.
    if (award->Type() == ShopProductType::Prop) {
        ShowGetPropParam param;
        param.resource = static_cast<ResourceType>(award->ID());
        param.amount = award->count;
        param.reason = PropChangeReason::None;
        param.screenPos = point;
        param.topWidget = topWidget.Get();
        param.shown = true;
        GameUtil::ShowGetProp(param);
    } else if (award->Type() == ShopProductType::Entity) {
        GameUtil::ShowGetEntity(award->ID(), award->Lv(), {point.x, point.y, 0},
                                from->GetNode() ? from->GetNode()->LocalScale().x : 1.0f);
    }
}

// --- the controller ---

void UIShopController::OnOpen(const EventArgs& args) {
    // The first argument is the tab's number; without one, 0 is used.
    if (UIShopView* v = GetView()) v->SetTab(static_cast<ShopTab>(ArgAt<int>(args, 0, 0)));
}

// Counts the visit in the save data and starts listening. OnClosed must undo the registration, or
// events would go on being forwarded after the screen has closed.
void UIShopController::OnOpened() {
    SaveMgr::SetInt(Key::ShopVisitTimes, SaveMgr::GetInt(Key::ShopVisitTimes) + 1);
    RegisterEvents(true);
}

void UIShopController::OnClosed() {
    RegisterEvents(false);
}

void UIShopController::RegisterEvents(bool adding) {
    // Removal goes by this list alone. An event that gets a handler below but is left out here
    // would stay registered after closing.
    static constexpr ZEventType Events[] = {ZEventType::OnPaySuccess,    ZEventType::OnShopRefresh,
                                            ZEventType::OnAddProp,       ZEventType::RecordBuyNode,
                                            ZEventType::OnGetShopAwards, ZEventType::OnVideoAdOver,
                                            ZEventType::LayoutShopGroup};
    if (!adding) {
        UnregistAll(Events, this);
        return;
    }
    const auto on = [this](ZEventType event, auto handle) { ForwardToView(this, event, handle); };
    on(ZEventType::OnPaySuccess, [](UIShopView& v, const EventArgs& a) {
        v.OnPaySuccess(ArgAt<PurchaseProductId>(a, 0, PurchaseProductId::None));
    });
    on(ZEventType::OnShopRefresh, [](UIShopView& v, const EventArgs& a) {
        // An event without arguments reads as None and false: redraw all shown groups, without
        // animation.
        v.OnShopRefresh(ArgAt<ShopGroupKind>(a, 0, ShopGroupKind::None), ArgAt<bool>(a, 1, false));
    });
    on(ZEventType::OnAddProp, [](UIShopView& v, const EventArgs& a) {
        v.OnAddProp(ArgAt<PropType>(a, 0, PropType::None), ArgAt<int>(a, 1, 0));
    });
    // The empty dispatch after a purchase arrives here as null and clears the recorded node.
    on(ZEventType::RecordBuyNode,
       [](UIShopView& v, const EventArgs& a) { v.RecordBuyNode(ArgAt<Engine::UiRect*>(a, 0, nullptr)); });
    on(ZEventType::OnGetShopAwards, [](UIShopView& v, const EventArgs& a) {
        // Checks for an empty argument list before reading its first entry; the view then ignores
        // a null list.
        const auto* list = a.empty() ? nullptr : a[0].TryGet<std::vector<ShopProduct*>>();
        v.OnGetShopAwards(list, ArgAt<ShopBuySource>(a, 1, ShopBuySource::None));
    });
    on(ZEventType::OnVideoAdOver, [](UIShopView& v, const EventArgs& a) {
        v.OnVideoAdOver(ArgAt<AdPlacement>(a, 0, AdPlacement::None), ArgAt<VideoAdSource>(a, 1, VideoAdSource::None));
    });
    // Takes no arguments: it only restacks the groups, without redrawing them.
    on(ZEventType::LayoutShopGroup, [](UIShopView& v, const EventArgs&) { v.LayoutShopGroups(); });
}

} // namespace Game
