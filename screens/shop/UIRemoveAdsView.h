#pragma once
// The remove-ads offer: its name and description, the energy that comes with it (the line is hidden when none
// does) and its money price. The buy button starts the store's purchase; the shop delivers it (ShopMgr), also
// when it arrives after this screen has closed, and this screen closes once the adverts are removed. Every
// showing counts towards the daily and lifetime records the shop uses to decide whether it offers remove-ads.
#include "board/shop/ShopTypes.h"
#include "core/Types.h"
#include "engine/base/Signal.h"
#include "engine/scene/Ref.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <string_view>
#include <vector>

namespace Engine {
class Button;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

class ShopProduct;

struct RemoveAdsPaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Title = "main_rect/tittle_txt";
    static constexpr std::string_view Close = "main_rect/close_btn";
    static constexpr std::string_view Desc = "main_rect/remove_ads_desc_txt";
    static constexpr std::string_view Energy = "main_rect/energy_count_txt";
    static constexpr std::string_view Buy = "main_rect/buy_btn";
    static constexpr std::string_view BuyText = "main_rect/buy_btn/buy_txt";
};

class UIRemoveAdsView : public UIViewBase {
public:
    static constexpr const char* TitleKey = "RemoveAdsName";
    static constexpr const char* DescKey = "RemoveAdsDesc";
    // The description when no energy comes with the offer.
    static constexpr const char* PlainDescKey = "RemoveAdsPlainDesc";
    // The buy button's height in the panel, below the energy line or in its place.
    static constexpr float BuyWithEnergyY = -290;
    static constexpr float BuyAloneY = -220;

    void Bind() override;
    void Unbind() override;
    void OnCreate() override;
    void RefreshTexts() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;
    void OnShow() override;
    void OnHide() override;

    // The store confirmed a purchase (the shop has delivered it when it was remove-ads).
    void OnPaySuccess(PurchaseProductId product);
    void OnGetShopAwards(const std::vector<ShopProduct*>* list, ShopBuySource source);
    void CloseScreen();
    void OnCloseClick();
    void OnBuyClick();
    // The energy that comes with the offer: the first energy product of the remove-ads group; 0 without one.
    static int OfferedEnergy();

private:
    Engine::Ref<Engine::Node> root;
    Engine::Ref<Engine::UiRect> mainRect, buyRect;
    Engine::Ref<Engine::Label> titleTxt, descTxt, energyTxt, buyTxt;
    Engine::Ref<Engine::Button> closeBtn, buyBtn;
    Engine::Subscription closeSub, buySub;
};

class UIRemoveAdsController : public UIController<UIRemoveAdsView> {
public:
    void OnOpened() override;
    void OnClosed() override;
};

} // namespace Game
