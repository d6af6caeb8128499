/*
 * Runs the buy screen: a scrolling column of shop group widgets under a bar of the player's props.
 * The controller hands over the opening arguments and, while the screen is open, forwards shop,
 * payment and video events to the view. RefreshShopGroups decides which groups show and binds
 * them, and LayoutShopGroups stacks them; payment and video events are offered to the shown
 * widgets until one accepts. groupWidgets and groupNodes run in parallel, index by index, and must
 * be changed together. Per-visit statistics are zeroed in OnShow, raised by the event handlers and
 * reported in OnHide.
 */
#include "screens/shop/UIBuyView.h"

#include "board/MergeTouchInput.h"
#include "board/shop/ShopMgr.h"
#include "board/shop/ShopProduct.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "core/PlayerDataKey.h"
#include "core/ResMgr.h"
#include "core/RoutineTask.h"
#include "core/SaveMgr.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "screens/shop/ShopViewEvents.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AttributionLogger.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"
#include "ui/UIMgr.h"
#include "ui/UIShowAwardsView.h"
#include "ui/UIText.h"
#include "ui/UITopWidget.h"
#include "ui/ZEventListener.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace Game {

using Key = PlayerDataKey;

// Both registrations are needed: the component by its name, and the controller that UIId::Buy
// opens.
void RegisterBuyScreen(Engine::ComponentRegistry& registry) {
    registry.Register<UIBuyView>("UIBuyView");
    UIControllers::Register<UIBuyController>(UIId::Buy);
}

namespace {

// Raises a saved counter by reading it and writing it back.
void AddTo(Key key, int amount) {
    SaveMgr::SetInt(key, SaveMgr::GetInt(key) + amount);
}

// The remove-ads pack as the list shows it when the shop keeps no group for it: its name and its store price.
// Its purchase goes through the shop like any other (StartPurchase, delivered by the shop).
class RemoveAdsOffer : public ShopGroup {
public:
    RemoveAdsOffer() {
        kind = ShopGroupKind::RemoveAdsShop;
        purchaseId = PurchaseProductId::RemoveAds;
    }
    std::string GetTitleKey() const override { return "RemoveAdsName"; }
};

} // namespace

void UIBuyView::Bind() {
    root = GetNode();
}

// The two group lists are emptied together, so that index i keeps meaning the same group in both.
void UIBuyView::Unbind() {
    root.Reset();
    topRect.Reset();
    contentRect.Reset();
    list.Reset();
    titleTxt.Reset();
    closeBtn.Reset();
    topWidget.Reset();
    recordedBuyNode.Reset();
    groupWidgets.clear();
    groupNodes.clear();
}

Engine::ScrollView* UIBuyView::List() {
    return UIBindings::Element(root, list, BuyPaths::List);
}

Engine::UiRect* UIBuyView::Content() {
    return UIBindings::Element(root, contentRect, BuyPaths::Content);
}

// Wires the close button and the backdrop, and spawns the prop bar under the top rectangle. The
// bar is remembered only when the spawn succeeds, so later uses of topWidget check for null.
void UIBuyView::OnCreate() {
    const Engine::LifetimeToken token = Life().Token();
    closeSub = UIBindings::OnTap(UIBindings::Element(root, closeBtn, BuyPaths::Close), token,
                                 [this] { OnCloseClick(); });
    if (ZEventListener* listener = ZEventListener::Get(UIBindings::Find(root.Get(), BuyPaths::Backdrop)))
        listener->OnClick = [this] { CloseScreen(); };
    const int layer = GetNode()->Layer();
    if (Engine::UiRect* top = UIBindings::Element(root, topRect, BuyPaths::Top)) {
        if (UITopWidget* bar = UITopWidget::Spawn(top->GetNode(), GetCanvas(), layer, "UIBuyView")) {
            bar->Init(GetCanvas(), layer, false, TopWidgetParts::All);
            bar->RefreshAddFlags(); // the bar of the buy screen cannot be tapped: no plus
            topWidget = bar;
        }
    }
}

void UIBuyView::RefreshTexts() {
    UIText::SetText(UIBindings::Element(root, titleTxt, BuyPaths::Title), TitleKey);
}

// Only stores the arguments: OnShow scrolls to the located group and reports the enterway, and
// OnHide sets the enterway back to None.
void UIBuyView::SetOpenArgs(PayEnterway way, ShopGroupKind locate) {
    AnalyticsMgr::CurEnterway = way;
    locateType = locate;
}

// The order matters: the shop refreshes its groups first, then the widgets are bound and stacked,
// and only then can the list scroll to a group, since LocateGroup relies on the positions and the
// content height.
void UIBuyView::OnShow() {
    MergeTouchInput::Instance().Block();
    if (UITopWidget* bar = topWidget.Get()) {
        bar->RefreshAll();
        bar->StartListening();
    }
    GameUtil::RecordShopOpened();
    ShopMgr::Instance().RefreshAll();
    RefreshShopGroups();
    videoAdWatched = false;
    recordedBuyNode.Reset();
    // Starts the countdown interval afresh, so the first group tick comes more than TickSeconds
    // after the showing.
    lastTickTime = GameClock::EngineTime();
    // Every showing starts at the top of the list unless a group is to be located.
    if (Engine::UiRect* content = Content()) content->SetAnchorPos({0, 0});
    if (locateType != ShopGroupKind::None) LocateGroup(locateType);
    SoundMgr::Instance().PlaySound(AudioName::SFX_UNI_STORE_OPEN, 0.01f, 1);
    AttributionLogger::Instance().LogRepeat("2_open_shop_page_act");
    // Everything below is bookkeeping and is skipped when statistics are not recorded; screen work
    // has to stay above this line.
    if (!RecordsStatistics()) return;
    const int visits = SaveMgr::GetInt(Key::OpenShopTimes) + 1;
    SaveMgr::SetInt(Key::OpenShopTimes, visits);
    AnalyticsMgr::UserSet({{"enter_shop_count", visits}});
    // These four counters cover one visit: AddTo raises them while the screen is open and OnHide
    // sends them with leave_shop.
    for (Key key : {Key::BuyViewBuyTimes, Key::BuyViewPayTimes, Key::BuyViewCostMoney, Key::BuyViewCostDiamonds})
        SaveMgr::SetInt(key, 0);
    const PropMgr& props = PropMgr::Instance();
    AnalyticsMgr::TrackEvent("enter_shop", {{"enterway", AnalyticsMgr::GetCurEnterwayText()},
                                            {"current_energy", props.GetProp(ResourceType::Energy)},
                                            {"current_diamonds", props.GetProp(ResourceType::Diamond)}});
}

// Undoes what OnShow set up: unblocks the board's input and stops the bar's listening.
void UIBuyView::OnHide() {
    MergeTouchInput::Instance().Unblock();
    if (UITopWidget* bar = topWidget.Get()) bar->StopListening();
    // The canvas may still be off from an awards window opened by OnGetShopAwards, so it is
    // switched back on here for the next showing.
    SetCanvasEnabled(true);
    // A visit in which a widget delivered a rewarded video's product gets no interstitial on
    // leaving.
    if (!videoAdWatched)
        RoutineTask::Get()->Run(AnalyticsMgr::PlayInterstitialAndWait(InterstitialPlacement::shop, {}));
    ShopProduct::ClearPending();
    if (RecordsStatistics())
        AnalyticsMgr::TrackEvent("leave_shop", {{"enterway", AnalyticsMgr::GetCurEnterwayText()},
                                                {"buy_times", SaveMgr::GetInt(Key::BuyViewBuyTimes)},
                                                {"pay_times", SaveMgr::GetInt(Key::BuyViewPayTimes)},
                                                {"cost_money", SaveMgr::GetInt(Key::BuyViewCostMoney)},
                                                {"cost_diamonds", SaveMgr::GetInt(Key::BuyViewCostDiamonds)}});
    // Cleared last, because the leave_shop event above still reads the enterway's text.
    AnalyticsMgr::CurEnterway = PayEnterway::None;
}

// The bar ticks on each call, the groups only once more than TickSeconds has passed. The time is
// then set to now rather than moved on by one interval, so a long frame gives one tick and no
// catching up.
void UIBuyView::OnTick() {
    if (UITopWidget* bar = topWidget.Get()) bar->Tick();
    const double now = GameClock::EngineTime();
    if (now - lastTickTime <= TickSeconds) return;
    for (const auto& [kind, widget] : groupWidgets)
        if (widget->IsShown()) widget->TickGroup();
    lastTickTime = now;
}

// Looks up without creating. The widget is held as a bare pointer, so the node reference at the
// same index tells whether it still exists; a widget whose node is gone reads as null.
IShopGroupWidget* UIBuyView::FindGroupWidget(ShopGroupKind kind) const {
    for (std::size_t i = 0; i < groupWidgets.size(); ++i)
        if (groupWidgets[i].first == kind) return groupNodes[i].Get() ? groupWidgets[i].second : nullptr;
    return nullptr;
}

// Returns the existing widget of the kind or makes one, so there is at most one entry per kind.
// Null means the template gave no widget, and nothing is stored, so the next call tries again.
IShopGroupWidget* UIBuyView::GetGroupWidget(ShopGroupKind kind) {
    for (std::size_t i = 0; i < groupWidgets.size(); ++i) {
        if (groupWidgets[i].first != kind) continue;
        if (groupNodes[i].Get()) return groupWidgets[i].second;
        // Its node went away with something else: forget it and make a new one.
        groupWidgets.erase(groupWidgets.begin() + static_cast<std::ptrdiff_t>(i));
        // Erased at the same index as the widget, or the remaining entries would be checked
        // against the wrong nodes.
        groupNodes.erase(groupNodes.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    Engine::Node* node = ShopWidgets::Make(kind, Content(), GetNode(), List(), this);
    IShopGroupWidget* widget = ShopWidgets::Of(node);
    if (!widget) return nullptr;
    groupWidgets.emplace_back(kind, widget);
    groupNodes.emplace_back(node);
    return widget;
}

// Hides every living widget first and then shows those whose group is available, so a group that
// has gone disappears without being tracked. Hidden widgets are kept and bound again when their
// group returns.
void UIBuyView::RefreshShopGroups() {
    for (const auto& [kind, widget] : groupWidgets)
        if (FindGroupWidget(kind)) widget->SetShown(false);
    ShopMgr& shop = ShopMgr::Instance();
    for (ShopGroupKind kind : ShopTypeList) {
        if (!shop.IsGroupAvailable(kind)) continue;
        IShopGroupWidget* widget = GetGroupWidget(kind);
        if (!widget) continue;
        widget->SetShown(true);
        ShopGroup* group = shop.GetGroup(kind);
        // The pack can be available while the shop has no group for it; the view then lends its
        // own offer. It is made once and kept in a member, because the widget receives only a
        // pointer to it.
        if (!group && kind == ShopGroupKind::RemoveAdsShop) {
            if (!removeAdsOffer) removeAdsOffer = std::make_unique<RemoveAdsOffer>();
            group = removeAdsOffer.get();
        }
        // The group is told that it is shown before the widget is bound to it and draws it.
        if (group) group->OnShown();
        widget->SetShopGroup(group);
    }
    LayoutShopGroups();
}

// Stacks in the order of ShopTypeList, not in the order the widgets were made. Heights of 300 and
// 200 give positions 0 and -300 and a content height of 500 plus BottomMargin. A negative height
// counts as 0, so a group cannot pull the next one upwards.
void UIBuyView::LayoutShopGroups() {
    float y = 0;
    ShopMgr& shop = ShopMgr::Instance();
    for (ShopGroupKind kind : ShopTypeList) {
        IShopGroupWidget* widget = FindGroupWidget(kind);
        if (!widget || !widget->IsShown() || !shop.IsGroupAvailable(kind)) continue;
        widget->SetGroupPosition({0, -y});
        y += std::max(0.0f, widget->GetGroupHeight());
    }
    // The last group ends a little above the bottom of the panel rather than on its edge.
    if (Engine::UiRect* content = Content()) content->SetHeight(y > 0 ? y + BottomMargin : 0);
    // Ends any scrolling still under way, which would otherwise carry on over the changed layout.
    if (Engine::ScrollView* scroll = List()) scroll->StopMotion();
}

// Scrolls so that the group's top meets the top of the view, as far as the content allows. With
// content 2000 high and a view of 800, the limit is 1200: a group at -900 scrolls to 900, one at
// -1500 stops at 1200. A group that is not shown sends the list to the top.
void UIBuyView::LocateGroup(ShopGroupKind kind) {
    Engine::UiRect* content = Content();
    if (!content) return;
    IShopGroupWidget* widget = GetGroupWidget(kind);
    Engine::ScrollView* scroll = List();
    Engine::UiRect* view = scroll ? scroll->GetNode()->Get<Engine::UiRect>() : nullptr;
    if (!widget || !widget->IsShown() || !view) {
        content->SetAnchorPos({0, 0});
        return;
    }
    const float max = std::max(0.0f, content->Size().y - view->Size().y);
    content->SetAnchorPos({0, std::clamp(-widget->GetGroupPosition().y, 0.0f, max)});
    if (scroll) scroll->StopMotion();
}

// A None request is remembered but leaves the list where it is.
void UIBuyView::OnShopLocate(ShopGroupKind kind) {
    locateType = kind;
    if (kind != ShopGroupKind::None) LocateGroup(kind);
}

// The first shown widget that claims the product ends the search. The payment is counted even when
// no widget claims it, with its price added in cents.
void UIBuyView::OnPaySuccess(PurchaseProductId product) {
    for (const auto& [kind, widget] : groupWidgets)
        if (FindGroupWidget(kind) && widget->IsShown() && widget->OnPaySuccess(product)) break;
    if (!RecordsStatistics()) return;
    AddTo(Key::BuyViewPayTimes, 1);
    AddTo(Key::BuyViewCostMoney, AnalyticsMgr::GetPriceCents(product));
}

void UIBuyView::OnPayUnfinished(PurchaseProductId product) {
    for (const auto& [kind, widget] : groupWidgets)
        if (FindGroupWidget(kind) && widget->IsShown() && widget->OnPayUnfinished(product)) break;
}

// Only a video that a widget accepts sets the flag that OnHide reads before playing an
// interstitial.
void UIBuyView::OnVideoAdOver(AdPlacement place) {
    for (const auto& [kind, widget] : groupWidgets) {
        if (FindGroupWidget(kind) && widget->IsShown() && widget->OnVideoAdOver(place)) {
            videoAdWatched = true;
            break;
        }
    }
}

// For these three kinds the set of visible groups is worked out again, since a change may add or
// remove the whole group. Other kinds redraw in place, and None redraws every shown widget;
// heights may change, so the stacking follows.
void UIBuyView::OnShopRefresh(ShopGroupKind kind, bool animate) {
    if (kind == ShopGroupKind::DailyGift || kind == ShopGroupKind::NewbieShop ||
        kind == ShopGroupKind::RemoveAdsShop) {
        RefreshShopGroups();
        return;
    }
    for (const auto& [k, widget] : groupWidgets)
        if (FindGroupWidget(k) && widget->IsShown() && (kind == ShopGroupKind::None || k == kind))
            widget->RefreshGroup(animate);
    LayoutShopGroups();
}

void UIBuyView::OnAddProp(PropType type, int total) {
    if (UITopWidget* bar = topWidget.Get()) bar->AnimateTo(type, total);
}

// Remembers where the last purchase was tapped, for OnGetShopAwards to let the award fly from
// there.
void UIBuyView::RecordBuyNode(Engine::UiRect* node) {
    recordedBuyNode = node;
}

// Presents what a shop purchase gave. A single award flies from the recorded node; several awards,
// or one without a usable starting point on screen, open the awards window instead. Calls with no
// awards or from another source show nothing but still reach the statistics below.
void UIBuyView::OnGetShopAwards(const std::vector<ShopProduct*>* awards, ShopBuySource source, int spent) {
    if (awards && source == ShopBuySource::Shop && !awards->empty()) {
        Engine::UiRect* node = recordedBuyNode.Get();
        Engine::Vec2 at;
        if (awards->size() > 1 || !node || !GameUtil::ScreenPointOf(node, at)) {
            SetCanvasEnabled(false);
            // The awards window can outlive this view, so the callback checks the lifetime token
            // before it touches the view.
            ActionWrapper done{[this, token = Life().Token()] {
                if (token.Alive()) OnShowAwardsClosed();
            }};
            // If the window does not open, the canvas is switched on again here instead of waiting
            // for the callback.
            if (!UIMgr::Instance().Open(UIId::ShowAwards,
                                        Args(GameUtil::ProductsToAwardInfos(*awards), UIId::None, std::move(done))))
                SetCanvasEnabled(true);
        } else {
            const ShopProduct* award = awards->front();
            if (award->Type() == ShopProductType::Prop) {
                ShowGetPropParam param;
                param.resource = static_cast<ResourceType>(award->ID());
                param.amount = award->count;
                param.screenPos = at;
                param.topWidget = topWidget.Get();
                param.shown = true; // the shop has added it already: this only shows it flying
                GameUtil::ShowGetProp(param);
            } else if (award->Type() == ShopProductType::Entity) {
                GameUtil::ShowGetEntity(award->ID(), award->Lv(), {at.x, at.y, 0}, node->GetNode()->LocalScale().x);
            }
        }
    }
    // One call counts as one purchase, however many awards it carries; diamonds are added only
    // when some were spent.
    if (!RecordsStatistics()) return;
    AddTo(Key::BuyViewBuyTimes, 1);
    if (spent > 0) AddTo(Key::BuyViewCostDiamonds, spent);
}

// Only a lack of diamonds starts a flow here; other props are ignored, and so is the amount.
void UIBuyView::OnLackOfProp(PropType prop, int) {
    if (prop == PropType::Diamond) GameUtil::OnNotEnoughDiamonds();
}

void UIBuyView::SetCanvasEnabled(bool enabled) {
    if (Engine::Canvas* canvas = GetCanvas()) canvas->SetEnabled(enabled);
}

void UIBuyView::OnCloseClick() {
    GameUtil::PlayClickSound();
    CloseScreen();
}

void UIBuyView::CloseScreen() {
    UIMgr::Instance().Close(UIId::Buy);
}

// Both arguments are optional: without them the enterway and the located group are None, and the
// screen opens at the top of its list.
void UIBuyController::OnOpen(const EventArgs& args) {
    UIBuyView* v = GetView();
    if (!v) return;
    const auto way = ArgAt<PayEnterway>(args, 0, PayEnterway::None);
    const auto locate = args.empty() ? ShopGroupKind::None : ArgAt<ShopGroupKind>(args, 1, ShopGroupKind::None);
    v->SetOpenArgs(way, locate);
}

// This counter rises on every opening, unlike the visit count in OnShow, which depends on
// RecordsStatistics.
void UIBuyController::OnOpened() {
    AddTo(Key::BuyVisitTimes, 1);
    RegisterEvents(true);
}

void UIBuyController::OnClosed() {
    RegisterEvents(false);
}

// The one array serves removal, while each event is added by its own call below. A new event needs
// both an entry and a handler: with the handler alone, it would stay registered after closing.
void UIBuyController::RegisterEvents(bool add) {
    constexpr ZEventType events[] = {ZEventType::OnPaySuccess,    ZEventType::OnPayUnFinish,   ZEventType::OnShopRefresh,
                                     ZEventType::OnAddProp,       ZEventType::RecordBuyNode,   ZEventType::OnGetShopAwards,
                                     ZEventType::OnVideoAdOver,   ZEventType::LayoutShopGroup, ZEventType::OnShopLocate};
    if (!add) {
        UnregistAll(events, this);
        return;
    }
    // Goes through ForwardToView, so the handlers below can take the view as a reference; an event
    // that arrives without a view is dropped.
    const auto on = [this](ZEventType event, auto handle) { ForwardToView(this, event, handle); };
    on(ZEventType::OnPaySuccess, [](UIBuyView& v, const EventArgs& a) {
        v.OnPaySuccess(ArgAt<PurchaseProductId>(a, 0, PurchaseProductId::None));
    });
    on(ZEventType::OnPayUnFinish, [](UIBuyView& v, const EventArgs& a) {
        v.OnPayUnfinished(ArgAt<PurchaseProductId>(a, 0, PurchaseProductId::None));
    });
    on(ZEventType::OnShopRefresh, [](UIBuyView& v, const EventArgs& a) {
        v.OnShopRefresh(ArgAt<ShopGroupKind>(a, 0, ShopGroupKind::None), ArgAt<bool>(a, 1, false));
    });
    on(ZEventType::OnAddProp, [](UIBuyView& v, const EventArgs& a) {
        v.OnAddProp(ArgAt<PropType>(a, 0, PropType::None), ArgAt<int>(a, 1, 0));
    });
    on(ZEventType::RecordBuyNode,
       [](UIBuyView& v, const EventArgs& a) { v.RecordBuyNode(ArgAt<Engine::UiRect*>(a, 0, nullptr)); });
    on(ZEventType::OnGetShopAwards, [](UIBuyView& v, const EventArgs& a) {
        // The list is only borrowed from the event: OnGetShopAwards reads it during the call and
        // keeps no pointer to it. A missing or differently typed argument gives null, which it
        // accepts.
        const auto* list = a.empty() ? nullptr : a[0].TryGet<std::vector<ShopProduct*>>();
        v.OnGetShopAwards(list, ArgAt<ShopBuySource>(a, 1, ShopBuySource::None), ArgAt<int>(a, 2, 0));
    });
    on(ZEventType::OnVideoAdOver, [](UIBuyView& v, const EventArgs& a) {
        v.OnVideoAdOver(ArgAt<AdPlacement>(a, 0, AdPlacement::None));
    });
    on(ZEventType::LayoutShopGroup, [](UIBuyView& v, const EventArgs&) { v.LayoutShopGroups(); });
    on(ZEventType::OnShopLocate, [](UIBuyView& v, const EventArgs& a) {
        v.OnShopLocate(ArgAt<ShopGroupKind>(a, 0, ShopGroupKind::None));
    });
}

} // namespace Game
