#pragma once
// The buy energy window: 100 energy for 10 diamonds and, while a rewarded `energy` video is ready, 50 energy for
// watching one (the diamond offer moves to the middle when it is alone). Opened by its identifier with no
// arguments. The background closes it only from a second after it showed.
//
// The energy is granted before the diamonds are charged, and only once the balance is known to cover them: a
// grant that is refused costs nothing, and too few diamonds start the diamond shortage flow with the window left
// open. A video pays only when this window started it.
#include "core/Types.h"
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/scene/Ref.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <string_view>

namespace Engine {
class Button;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

struct BuyEnergyPaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Title = "main_rect/tittle_txt";
    static constexpr std::string_view Close = "main_rect/close_btn";
    static constexpr std::string_view Desc = "main_rect/desc_txt";
    static constexpr std::string_view BuyRect = "main_rect/energy_buy_rect";
    static constexpr std::string_view BuyAmount = "main_rect/energy_buy_rect/energy_more_txt";
    static constexpr std::string_view Buy = "main_rect/energy_buy_rect/buy_btn";
    static constexpr std::string_view Price = "main_rect/energy_buy_rect/buy_btn/price_txt";
    static constexpr std::string_view AdRect = "main_rect/energy_ad_rect";
    static constexpr std::string_view AdAmount = "main_rect/energy_ad_rect/energy_less_txt";
    static constexpr std::string_view Ad = "main_rect/energy_ad_rect/ad_btn";
    static constexpr std::string_view AdText = "main_rect/energy_ad_rect/ad_btn/ad_txt";
};

class UIBuyEnergyView : public UIViewBase {
public:
    static constexpr int Price = 10;
    static constexpr int EnergyForDiamonds = 100;
    static constexpr int EnergyForVideo = 50;
    static constexpr double BackgroundCloseDelay = 1.0;
    static constexpr const char* TitleKey = "BuyEnergyTittle";
    static constexpr const char* DescKey = "BuyEnergyDesc";
    static constexpr const char* AdKey = "BuyEnergyAdDesc";
    // The diamond offer's place beside the video offer and alone.
    static constexpr Engine::Vec2 BuyBesideAd{-133.5f, -62};
    static constexpr Engine::Vec2 BuyAlone{0, -62};

    void Bind() override;
    void Unbind() override;
    void OnCreate() override;
    void RefreshTexts() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;
    void OnShow() override;
    void OnHide() override;

    void OnCloseClick();
    void OnBuyClick();
    void OnAdClick();
    void OnBackgroundClick();
    // A video ended (or was cancelled: place None); it pays only when this window started it.
    void OnVideoAdOver(AdPlacement place);
    void OnVideoAdCancel();
    void CloseScreen();

    Engine::UiRect* BuyRect();
    Engine::Node* AdRect();

private:
    Engine::Ref<Engine::Node> root, adRect;
    Engine::Ref<Engine::UiRect> mainRect, buyRect;
    Engine::Ref<Engine::Label> titleTxt, descTxt, priceTxt, adTxt;
    Engine::Ref<Engine::Button> closeBtn, buyBtn, adBtn;
    Engine::Subscription closeSub, buySub, adSub;
    double shownAt = 0;
    AdPlacement startedVideo = AdPlacement::None;
    // This showing has sold its refill; the window is on its way out.
    bool paid = false;
};

class UIBuyEnergyController : public UIController<UIBuyEnergyView> {
public:
    void OnOpened() override;
    void OnClosed() override;
};

} // namespace Game
