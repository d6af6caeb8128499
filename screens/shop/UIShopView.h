#pragma once
// The shop: a panel that slides up from the bottom with two tabs (diamonds, energy), a resource bar at the top and
// one scrolling column of shop group widgets. Each tab lists a fixed, ordered set of shop groups; every group the
// shop offers at the moment gets a widget (made once, hidden on the other tab), which shows its products and does
// the buying. The screen only stacks and refreshes the widgets, hands them the store's, the adverts' and the
// shop's events, turns to the diamond tab when a price cannot be paid in diamonds, and shows what was bought:
// flying from the tapped product when one product was bought at once, otherwise on the award screen, which
// brings the shop back afterwards.
//
//   UIMgr::Instance().Open(UIId::Shop, Args(static_cast<int>(ShopTab::Energy)));   // no arguments: diamonds
#include "board/shop/ShopTypes.h"
#include "core/Types.h"
#include "gen/ResName.h"
#include "engine/base/Signal.h"
#include "engine/scene/Ref.h"
#include "screens/shop/ShopGroupWidget.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <cstdint>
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
enum class VideoAdSource : std::int32_t;

enum class ShopTab : int { Diamond = 0, Energy = 1 };

struct ShopScreenPaths {
    static constexpr std::string_view Top = "top_rect";
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Tabs = "main_rect/tab_rect";
    static constexpr std::string_view Title = "main_rect/tab_rect/tittle_txt";
    static constexpr std::string_view Close = "main_rect/tab_rect/close_btn";
    static constexpr std::string_view DiamondTab = "main_rect/tab_rect/ui_tab_diamond_go";
    static constexpr std::string_view DiamondFlag = "main_rect/tab_rect/ui_tab_diamond_go/ui_tab_diamond_flag_go";
    static constexpr std::string_view DiamondTabText = "main_rect/tab_rect/ui_tab_diamond_go/tab_txt";
    static constexpr std::string_view EnergyTabText = "main_rect/tab_rect/ui_tab_energy_go/tab_txt";
    static constexpr std::string_view EnergyTab = "main_rect/tab_rect/ui_tab_energy_go";
    static constexpr std::string_view EnergyFlag = "main_rect/tab_rect/ui_tab_energy_go/ui_tab_energy_flag_go";
    static constexpr std::string_view List = "main_rect/shop_sr";
    static constexpr std::string_view Content = "main_rect/shop_sr/viewport/shop_content_rect";
};

class UIShopView : public UIViewBase, public IShopScreen {
public:
    static constexpr const char* TitleKey = "ShopTittle";
    static constexpr const char* DiamondTabKey = "DiamondShopTittle";
    static constexpr const char* EnergyTabKey = "EnergyShopTittle";
    static constexpr float GroupSpacing = 12;
    static constexpr float PanelHeight = 1100;
    static constexpr float SlideSeconds = 0.5f;
    static constexpr float SlideOvershoot = 1.05f;
    static constexpr double TickSeconds = 1.0;

    // The groups of a tab, top to bottom; empty for a value outside ShopTab.
    static const std::vector<ShopGroupKind>& TabGroups(ShopTab tab);

    void Bind() override;
    void Unbind() override;
    void OnCreate() override;
    void RefreshTexts() override;
    void OnShow() override;
    void OnHide() override;
    void OnTick() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;

    void SetTab(ShopTab tab);
    // Sets the tab and rebuilds only when it is not the one on show.
    void SwitchTab(ShopTab tab);
    void RefreshShopGroups();
    void LayoutShopGroups();
    // The widget of a group, made on first use; null when its template cannot be made.
    IShopGroupWidget* GetGroupWidget(ShopGroupKind kind);

    // --- the events ---
    void OnPaySuccess(PurchaseProductId product);
    void OnShopRefresh(ShopGroupKind kind, bool animate);
    void OnAddProp(PropType type, int total);
    void RecordBuyNode(Engine::UiRect* node);
    void OnGetShopAwards(const std::vector<ShopProduct*>* awards, ShopBuySource source);
    void OnVideoAdOver(AdPlacement place, VideoAdSource source);
    void OnLackOfProp(PropType prop, int amount) override;

    void CloseScreen();
    void OnCloseClick();
    void OnDiamondTabClick();
    void OnEnergyTabClick();

    ShopTab CurrentTab() const { return currentTab; }
    UITopWidget* TopWidget() const { return topWidget.Get(); }
    // The widgets made so far, in the order they were made.
    const std::vector<std::pair<ShopGroupKind, IShopGroupWidget*>>& GroupWidgets() const { return groupWidgets; }
    Engine::UiRect* ContentRect();
    Engine::ScrollView* List();

private:
    Engine::UiRect* MainRect();
    void ShowTabMarks();

    ShopTab currentTab = ShopTab::Diamond;
    double lastTickTime = 0;
    std::vector<std::pair<ShopGroupKind, IShopGroupWidget*>> groupWidgets;
    Engine::Ref<Engine::UiRect> recordedBuyNode;

    Engine::Ref<Engine::Node> root;
    Engine::Ref<Engine::UiRect> mainRect, topRect, contentRect;
    Engine::Ref<Engine::Label> titleTxt, diamondTabTxt, energyTabTxt;
    Engine::Ref<Engine::Button> closeBtn;
    Engine::Ref<Engine::ScrollView> list;
    Engine::Ref<UITopWidget> topWidget;
    Engine::Subscription closeSub;
};

class UIShopController : public UIController<UIShopView> {
public:
    void OnOpen(const EventArgs& args) override;
    void OnOpened() override;
    void OnClosed() override;

private:
    void RegisterEvents(bool adding);
};

void RegisterShopScreen(Engine::ComponentRegistry& registry);

} // namespace Game
