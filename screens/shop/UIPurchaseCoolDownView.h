#pragma once
// The paid skip of a board item's cool-down: the item, the diamonds that finish its cool-down now (following the
// time left once a second) and, while a `lesscd` video is ready, a button that takes half an hour off for
// watching one. The background closes the screen only once the refusal text has popped in, a second after the
// screen showed; the screen closes itself when no cool-down is left. Opened with [MergeEntity*].
//
// The diamonds are charged after the cool-down has been cut: an item whose cool-down cannot be shortened any
// more (it ended, or the item left the board) costs nothing.
#include "core/Types.h"
#include "engine/anim/Tween.h"
#include "engine/base/Signal.h"
#include "engine/scene/Ref.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <string>
#include <string_view>

namespace Engine {
class Button;
class Image;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

class MergeEntity;

struct PayCdPaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Title = "main_rect/tittle_txt";
    static constexpr std::string_view Close = "main_rect/close_btn";
    static constexpr std::string_view Infos = "main_rect/infos_rect";
    static constexpr std::string_view EntityImg = "main_rect/infos_rect/entity_img";
    static constexpr std::string_view BuyRect = "main_rect/buttons/buy_rect";
    static constexpr std::string_view Buy = "main_rect/buttons/buy_rect/buy_btn";
    static constexpr std::string_view Diamond = "main_rect/buttons/buy_rect/buy_btn/diamond_rect";
    static constexpr std::string_view Price = "main_rect/buttons/buy_rect/buy_btn/price_txt";
    static constexpr std::string_view AdRect = "main_rect/buttons/ad_rect";
    static constexpr std::string_view Ad = "main_rect/buttons/ad_rect/ad_btn";
    static constexpr std::string_view AdText = "main_rect/buttons/ad_rect/ad_btn/ad_txt";
    static constexpr std::string_view Refuse = "main_rect/refuse_txt";
};

class PayCdView : public UIViewBase {
public:
    static constexpr int VideoSeconds = 1800;
    static constexpr double PriceSeconds = 1.0;
    static constexpr float RefuseDelay = 1.0f;
    static constexpr float RefusePopSeconds = 0.5f;
    static constexpr float RefuseFromScale = 0.4f;
    static constexpr const char* TitleKey = "PayCdTittle";
    static constexpr const char* AdKey = "PayCdAdBtn";
    static constexpr const char* RefuseKey = "PayCdRefuse";

    void Bind() override;
    void Unbind() override;
    void OnCreate() override;
    void RefreshTexts() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;
    void OnShow() override;
    void OnHide() override;
    void OnTick() override;

    void SetItem(MergeEntity* item);
    // The item while it is still the one on the board that the screen was opened for.
    MergeEntity* Item() const;
    void RefreshPrice();
    void PlayRefusePop();
    void KillRefusePop();
    void OnVideoAdOver(AdPlacement place);
    void ReduceCooldownBy(int seconds);
    void CloseScreen();
    void OnBackgroundClick();
    void OnCloseClick();
    void OnBuyClick();
    void OnAdClick();
    bool CanClose() const { return canClose; }

    Engine::Label* PriceTxt();
    Engine::Node* AdRect();

private:
    Engine::Ref<Engine::Node> root, adRect, refuseNode;
    Engine::Ref<Engine::UiRect> mainRect;
    Engine::Ref<Engine::Label> titleTxt, priceTxt, adTxt, refuseTxt;
    Engine::Ref<Engine::Image> entityImg;
    Engine::Ref<Engine::Button> closeBtn, buyBtn, adBtn;
    Engine::Subscription closeSub, buySub, adSub;
    MergeEntity* item = nullptr;
    std::string itemGuid;
    double lastTickTime = 0;
    Engine::Tween popSequence;
    bool canClose = false;
};

class PayCdController : public UIController<PayCdView> {
public:
    void OnOpen(const EventArgs& args) override;
    void OnOpened() override;
    void OnClosed() override;
};

} // namespace Game
