#pragma once
// The paid refresh of one shop group: the time left until the group renews by itself and a button that renews
// it now for a fixed number of diamonds, with the screen's own resource bar. Opened with [ShopGroupKind] by the
// refresh button of a shop group. The shop checks, refreshes, then charges (ShopMgr::BuyRefresh); with too few
// diamonds this screen and the buy screen close and the diamond shortage flow starts once both have closed.
//
// RegisterShopPayScreens registers this screen, the cool-down skip (UIPurchaseCoolDownView.h) and the
// remove-ads offer (UIRemoveAdsView.h).
#include "board/shop/ShopTypes.h"
#include "core/Types.h"
#include "engine/base/Signal.h"
#include "engine/scene/Ref.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <string_view>

namespace Engine {
class Button;
class ComponentRegistry;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

class UITopWidget;

void RegisterShopPayScreens(Engine::ComponentRegistry& registry);

struct PayRefreshPaths {
    static constexpr std::string_view Top = "top_rect";
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Title = "main_rect/tittle/tittle_tmpu";
    static constexpr std::string_view Close = "main_rect/tittle/close_btn";
    static constexpr std::string_view Inner = "main_rect/inner_rect";
    static constexpr std::string_view Clock = "main_rect/inner_rect/clock_rect";
    static constexpr std::string_view TimeLeft = "main_rect/inner_rect/time_left_tmpu";
    static constexpr std::string_view Desc = "main_rect/desc_tmpu";
    static constexpr std::string_view Buy = "main_rect/buy_btn";
    static constexpr std::string_view Diamond = "main_rect/buy_btn/diamond_rect";
    static constexpr std::string_view Price = "main_rect/buy_btn/buy_price_tmpu";
};

class UIPayRefreshView : public UIViewBase {
public:
    static constexpr int Price = 10;
    static constexpr const char* TitleKey = "PayRefreshTittle";
    static constexpr const char* DescKey = "PayRefreshDesc";
    static constexpr double TickSeconds = 1.0;
    // The common clock is drawn at its small size; here it stands beside a large countdown.
    static constexpr float ClockScale = 2.0f;

    void Bind() override;
    void Unbind() override;
    void OnCreate() override;
    void RefreshTexts() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;
    void OnShow() override;
    void OnHide() override;
    void OnTick() override;

    void SetGroup(ShopGroupKind kind) { shopType = kind; }
    ShopGroupKind Group() const { return shopType; }
    void OnBuyClick();
    // Plays a refresh video for the group; the shop refreshes it when the video ends.
    void OnAdClick();
    void OnCloseClick();
    void CloseScreen();
    // A refresh video ended: the shop has refreshed the group, the screen closes.
    void OnVideoAdOver(AdPlacement place);
    void OnPropAdded(PropType type, int total);
    void RefreshTimeLeft();

    Engine::Label* TimeLeftTxt();
    Engine::Label* PriceTxt();
    Engine::Button* BuyBtn();
    UITopWidget* TopWidget() const { return topWidget.Get(); }

private:
    Engine::Ref<Engine::Node> root;
    Engine::Ref<Engine::UiRect> mainRect, topRect, clockRect;
    Engine::Ref<Engine::Label> titleTxt, timeLeftTxt, descTxt, priceTxt;
    Engine::Ref<Engine::Button> closeBtn, buyBtn;
    Engine::Ref<UITopWidget> topWidget;
    Engine::Subscription closeSub, buySub;
    ShopGroupKind shopType = ShopGroupKind::None;
    double lastTickTime = -1;
};

class UIPayRefreshCtrl : public UIController<UIPayRefreshView> {
public:
    void OnOpen(const EventArgs& args) override;
    void OnOpened() override;
    void OnClosed() override;
};

} // namespace Game
