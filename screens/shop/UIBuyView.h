#pragma once
// The buy screen: one scrolling column of the shop's groups (special offers, beginner gift, daily deal, energy,
// flash sale, diamond packs, boxes, remove-ads, daily gift), each drawn by its group widget, under the screen's
// own resource bar. Opened over the board or the map with [PayEnterway, ShopGroupKind to scroll to]: by the
// energy and diamond counters of the resource bar, the board's shop entry, an order's quick-buy and the diamond
// shortage flow.
//
// The widgets do the buying through the shop (ShopMgr checks, delivers, then charges; real-money purchases are
// delivered by the shop itself). The screen hands finished purchases and adverts to its widgets, restacks them
// when one changes height, shows what the shop reports as bought from the shop (a single award flies from the
// node that was tapped, several open the awards screen) and keeps the visit's statistics. An opening with an
// entry way counts as a shop visit: the visit's counters start at 0 and "enter_shop" / "leave_shop" are
// reported; an opening without one counts only in BuyVisitTimes.
#include "board/shop/ShopTypes.h"
#include "core/Types.h"
#include "engine/base/Signal.h"
#include "engine/scene/Ref.h"
#include "screens/shop/ShopGroupWidget.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {
class Button;
class ComponentRegistry;
class Label;
class Node;
class ScrollView;
class UiRect;
} // namespace Engine

namespace Game {

class ShopProduct;
class UITopWidget;

void RegisterBuyScreen(Engine::ComponentRegistry& registry);

struct BuyPaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Top = "main_rect/top_rect";
    static constexpr std::string_view Close = "main_rect/top_rect/close_btn";
    static constexpr std::string_view Title = "main_rect/tittle_txt";
    static constexpr std::string_view List = "main_rect/shop_sr";
    static constexpr std::string_view Content = "main_rect/shop_sr/viewport/shop_content_rect";
};

class UIBuyView : public UIViewBase, public IShopScreen {
public:
    static constexpr const char* TitleKey = "ShopTittle";
    static constexpr double TickSeconds = 1.0;
    // Below the last group.
    static constexpr float BottomMargin = 24;
    // The groups from the top of the list down.
    static constexpr std::array<ShopGroupKind, 9> ShopTypeList = {
        ShopGroupKind::CombineGift, ShopGroupKind::NewbieShop,    ShopGroupKind::DailyDeal,
        ShopGroupKind::Energy,      ShopGroupKind::FlashSale,     ShopGroupKind::Diamond,
        ShopGroupKind::BoxShop,     ShopGroupKind::RemoveAdsShop, ShopGroupKind::DailyGift,
    };

    void Bind() override;
    void Unbind() override;
    void OnCreate() override;
    void RefreshTexts() override;
    void OnShow() override;
    void OnHide() override;
    void OnTick() override;

    void SetOpenArgs(PayEnterway way, ShopGroupKind locate);
    void OnShopLocate(ShopGroupKind kind);
    // Scrolls so that the group's top is at the top of the list, as far as the list allows.
    void LocateGroup(ShopGroupKind kind);
    // Every widget hidden, then the available groups shown, bound and stacked.
    void RefreshShopGroups();
    void LayoutShopGroups();
    // The kind's widget, made on first use (null when its template cannot be made).
    IShopGroupWidget* GetGroupWidget(ShopGroupKind kind);
    IShopGroupWidget* FindGroupWidget(ShopGroupKind kind) const;

    void OnPaySuccess(PurchaseProductId product);
    void OnPayUnfinished(PurchaseProductId product);
    void OnShopRefresh(ShopGroupKind kind, bool animate);
    void OnAddProp(PropType type, int total);
    void RecordBuyNode(Engine::UiRect* node);
    void OnGetShopAwards(const std::vector<ShopProduct*>* awards, ShopBuySource source, int spent);
    void OnVideoAdOver(AdPlacement place);
    void OnLackOfProp(PropType prop, int amount) override;
    void SetCanvasEnabled(bool enabled);
    void OnCloseClick();
    void CloseScreen();
    void OnShowAwardsClosed() { SetCanvasEnabled(true); }

    // A visit with an entry way keeps statistics.
    static bool RecordsStatistics() { return AnalyticsMgr::CurEnterway != PayEnterway::None; }
    UITopWidget* TopWidget() const { return topWidget.Get(); }
    Engine::ScrollView* List();
    Engine::UiRect* Content();
    bool VideoAdWatched() const { return videoAdWatched; }
    ShopGroupKind LocateType() const { return locateType; }
    // The widgets in the order they were made.
    const std::vector<std::pair<ShopGroupKind, IShopGroupWidget*>>& GroupWidgets() const { return groupWidgets; }

private:
    Engine::Ref<Engine::Node> root;
    Engine::Ref<Engine::UiRect> topRect, contentRect;
    Engine::Ref<Engine::ScrollView> list;
    Engine::Ref<Engine::Label> titleTxt;
    Engine::Ref<Engine::Button> closeBtn;
    Engine::Ref<UITopWidget> topWidget;
    Engine::Ref<Engine::UiRect> recordedBuyNode;
    Engine::Subscription closeSub;
    std::vector<std::pair<ShopGroupKind, IShopGroupWidget*>> groupWidgets;
    // The widgets' nodes, so that a widget destroyed with its node is never called again.
    std::vector<Engine::Ref<Engine::Node>> groupNodes;
    // Bound to the remove-ads slot while the shop keeps no group of that kind.
    std::unique_ptr<ShopGroup> removeAdsOffer;
    bool videoAdWatched = false;
    ShopGroupKind locateType = ShopGroupKind::None;
    double lastTickTime = -1;
};

class UIBuyController : public UIController<UIBuyView> {
public:
    void OnOpen(const EventArgs& args) override;
    void OnOpened() override;
    void OnClosed() override;

private:
    void RegisterEvents(bool add);
};

} // namespace Game
