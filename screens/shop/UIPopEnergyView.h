#pragma once
// The out-of-energy offer: the energy group's refill for diamonds (free while its price is 0, with the guide
// arrow over the button) and, while the refill costs diamonds, its refill for a rewarded `energy` video when one
// is ready and the day's videos are not used up. Opened with no arguments by the energy shortage flow
// (GameUtil::OnNotEnoughEnergy) and by a guide step.
//
// The shop checks, grants, then charges (ShopMgr::BuyWithCurrency): a refill the group refuses costs nothing.
// With too few diamonds the screen closes and the diamond shortage flow starts. A video pays only when this
// screen started it; every purchase shows the energy flying to the resource bar in front and closes the screen.
//
// RegisterEnergyOfferScreens registers this screen and the buy energy window (UIBuyEnergyView.h).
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

class ParticleObject;
class ShopProduct;
class UIGuideArrow;
class UITopWidget;

void RegisterEnergyOfferScreens(Engine::ComponentRegistry& registry);

struct PopEnergyPaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Light = "main_rect/light_rect";
    static constexpr std::string_view Energy = "main_rect/energy_rect";
    static constexpr std::string_view Count = "main_rect/count_tmpu";
    static constexpr std::string_view Title = "main_rect/tittle_tmpu";
    static constexpr std::string_view Desc = "main_rect/desc_tmpu";
    static constexpr std::string_view Recover = "main_rect/recover_tmpu";
    static constexpr std::string_view Pay = "main_rect/pay_btn";
    static constexpr std::string_view Free = "main_rect/pay_btn/free_tmpu";
    static constexpr std::string_view PayGroup = "main_rect/pay_btn/pay_go";
    static constexpr std::string_view Price = "main_rect/pay_btn/pay_go/price_tmpu";
    static constexpr std::string_view Ad = "main_rect/ad_go";
    static constexpr std::string_view AdBtn = "main_rect/ad_go/ad_btn";
    static constexpr std::string_view AdText = "main_rect/ad_go/ad_btn/ad_tmpu";
    static constexpr std::string_view AdDesc = "main_rect/ad_go/ad_desc_tmpu";
    static constexpr std::string_view AdCount = "main_rect/ad_go/ad_energy_count_tmpu";
    static constexpr std::string_view Close = "main_rect/close_btn";
};

class UIPopEnergyView : public UIViewBase {
public:
    static constexpr const char* TitleKey = "PopEnergyTittle";
    static constexpr const char* DescKey = "PopEnergyDesc1";
    static constexpr const char* RecoverKey = "PopEnergyDesc2";
    static constexpr const char* AdDescKey = "PopEnergyAdDesc";
    static constexpr const char* FreeKey = "FREE";
    static constexpr const char* AdButtonKey = "EnergyAdBtn";
    // The panel's height: the pay button last, with room for the guide arrow under it, or the video offer
    // under it (the offer takes the panel's bottom).
    static constexpr float PanelHeight = 680;
    static constexpr float PanelHeightWithArrow = 790;
    static constexpr float PanelHeightWithAd = 950;
    // The idle light behind the energy icon: its scale and its sorting order above the screen's canvas.
    static constexpr float LightScale = 100;
    static constexpr int LightOrderAbove = 1;

    void Bind() override;
    void Unbind() override;
    void OnCreate() override;
    void RefreshTexts() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;
    void OnShow() override;
    void OnHide() override;

    void RefreshOffer();
    // The idle light over the panel and the energy icon over the light, on the screen canvas's sorting.
    void SortLight();
    void RefreshPrice();
    void ShowGuideArrow(bool show);
    void OnPayClick();
    void OnAdClick();
    void OnCloseClick();
    // A video ended (or was cancelled: place None); it pays only when this screen started it.
    void OnVideoAdOver(AdPlacement place);
    void OnVideoAdCancel();
    void FlyEnergy(int count);
    void CloseScreen();

    // The video offer is shown: the refill costs diamonds, the video product has videos left and one is ready.
    bool IsAdOffered() const;
    // The energy group's two refills, looked up on every use: a refresh of the group makes new products.
    static ShopProduct* PayProduct();
    static ShopProduct* AdProduct();
    UIGuideArrow* GuideArrow() const { return guideArrow.Get(); }
    // The resource bar the energy flies to: the board screen's when it is open, else the town map's; or none.
    static UITopWidget* FlightTarget();

private:
    Engine::Ref<Engine::Node> root, payGroup, adGroup;
    Engine::Ref<Engine::UiRect> mainRect, lightRect, energyRect, payRect;
    Engine::Ref<Engine::Label> countTxt, titleTxt, descTxt, recoverTxt, freeTxt, priceTxt, adTxt, adDescTxt, adCountTxt;
    Engine::Ref<Engine::Button> payBtn, adBtn, closeBtn;
    Engine::Subscription paySub, adSub, closeSub;
    Engine::Ref<UIGuideArrow> guideArrow;
    ParticleObject* idleEffect = nullptr;
    // The video this screen asked for and has not been paid for yet.
    AdPlacement startedVideo = AdPlacement::None;
    // This showing has sold its refill; the screen is on its way out.
    bool paid = false;
};

class UIPopEnergyController : public UIController<UIPopEnergyView> {
public:
    void OnOpened() override;
    void OnClosed() override;
};

} // namespace Game
