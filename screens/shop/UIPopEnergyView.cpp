/*
 * Registers the two energy screens and runs the out-of-energy offer. OnShow resets the state of
 * the showing, sorts the light and calls RefreshOffer, which sets the panel height, texts and
 * buttons from the shop's current products. The diamond button buys at once, while the video
 * button only records what it started and the grant waits for the controller to pass on the end
 * event. Both paths set paid, fly the energy and close the screen. Two fields guard against paying
 * twice: paid stops further taps, and startedVideo ties a video's end to this showing.
 */
#include "screens/shop/UIPopEnergyView.h"

#include "board/MergeTouchInput.h"
#include "board/shop/ShopGroupKinds.h"
#include "board/shop/ShopMgr.h"
#include "core/Log.h"
#include "core/ParticleMgr.h"
#include "core/ParticleObject.h"
#include "core/SoundMgr.h"
#include "core/ZEventSystem.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "screens/shop/UIBuyEnergyView.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"
#include "ui/UIGuideWidgets.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

#include <string>

namespace Game {

void RegisterEnergyOfferScreens(Engine::ComponentRegistry& registry) {
    registry.Register<UIPopEnergyView>("UIPopEnergyView");
    UIControllers::Register<UIPopEnergyController>(UIId::PopEnergy);
    registry.Register<UIBuyEnergyView>("UIBuyEnergyView");
    UIControllers::Register<UIBuyEnergyController>(UIId::BuyEnergy);
}

namespace {

// Returns the first product whose key or product name equals the given name, skipping empty
// entries. The result is null when the energy group or the product is absent, so callers check it.
ShopProduct* FindEnergyProduct(std::string_view name) {
    ShopGroup* group = ShopMgr::Instance().GetGroup(ShopGroupKind::Energy);
    if (!group) return nullptr;
    for (ShopProduct* product : group->GetProducts())
        if (product && (product->nameKey == name || product->ProductName() == name)) return product;
    return nullptr;
}

} // namespace

ShopProduct* UIPopEnergyView::PayProduct() {
    return FindEnergyProduct(GameUtil::EnergyProductName);
}

ShopProduct* UIPopEnergyView::AdProduct() {
    return FindEnergyProduct(EnergyShopGroup::EnergyAdProductName);
}

void UIPopEnergyView::Bind() {
    root = GetNode();
}

void UIPopEnergyView::Unbind() {
    // The effect is a plain pointer that this view must hand back to ParticleMgr. Clearing it
    // afterwards keeps a second Unbind from releasing it again and makes the other methods skip
    // it.
    if (idleEffect) ParticleMgr::Instance().ReleaseEffect(idleEffect);
    idleEffect = nullptr;
    root.Reset();
    payGroup.Reset();
    adGroup.Reset();
    mainRect.Reset();
    lightRect.Reset();
    energyRect.Reset();
    payRect.Reset();
    // The list holds the addresses of the members, so Reset empties the fields themselves and not
    // copies.
    for (Engine::Ref<Engine::Label>* label :
         {&countTxt, &titleTxt, &descTxt, &recoverTxt, &freeTxt, &priceTxt, &adTxt, &adDescTxt, &adCountTxt})
        label->Reset();
    payBtn.Reset();
    adBtn.Reset();
    closeBtn.Reset();
    guideArrow.Reset();
}

void UIPopEnergyView::OnCreate() {
    const Engine::LifetimeToken token = Life().Token();
    paySub = UIBindings::OnTap(UIBindings::Element(root, payBtn, PopEnergyPaths::Pay), token, [this] { OnPayClick(); });
    adSub = UIBindings::OnTap(UIBindings::Element(root, adBtn, PopEnergyPaths::AdBtn), token, [this] { OnAdClick(); });
    closeSub = UIBindings::OnTap(UIBindings::Element(root, closeBtn, PopEnergyPaths::Close), token,
                                 [this] { OnCloseClick(); });
    if (ZEventListener* listener = ZEventListener::Get(UIBindings::Find(root.Get(), PopEnergyPaths::Backdrop)))
        listener->OnClick = [this] { CloseScreen(); };
    // The two groups are found once here, before RefreshOffer and RefreshPrice show or hide them.
    payGroup = UIBindings::Find(root.Get(), PopEnergyPaths::PayGroup);
    adGroup = UIBindings::Find(root.Get(), PopEnergyPaths::Ad);

    // The light behind the energy icon (sorted when the screen shows, SortLight).
    Engine::UiRect* light = UIBindings::Element(root, lightRect, PopEnergyPaths::Light);
    // The effect is played only when the light's rect exists, so the code below may use light
    // whenever there is an instance.
    idleEffect = light ? ParticleMgr::Instance().Play(PrefabName::EFFECT_REWARD_SHOW_IDLE, 0, 0, 0, false, nullptr)
                       : nullptr;
    if (Engine::Node* instance = idleEffect ? idleEffect->Instance() : nullptr) {
        instance->SetParent(light->GetNode(), false);
        instance->SetLocalPosition({0, 0, 0});
        instance->SetLocalScale(LightScale);
        instance->SetLayerRecursive(root->Layer());
        // Kept hidden until OnShow turns it on; OnHide turns it off again, so one effect serves
        // every showing.
        instance->SetActive(false);
    }
}

void UIPopEnergyView::RefreshTexts() {
    UIText::SetText(UIBindings::Element(root, titleTxt, PopEnergyPaths::Title), TitleKey);
    UIText::SetText(UIBindings::Element(root, descTxt, PopEnergyPaths::Desc), DescKey, true);
    UIText::SetText(UIBindings::Element(root, recoverTxt, PopEnergyPaths::Recover), RecoverKey, true);
    UIText::SetText(UIBindings::Element(root, adDescTxt, PopEnergyPaths::AdDesc), AdDescKey, true);
    UIText::SetText(UIBindings::Element(root, freeTxt, PopEnergyPaths::Free), FreeKey);
    UIText::SetText(UIBindings::Element(root, adTxt, PopEnergyPaths::AdText), AdButtonKey);
}

Engine::Routine UIPopEnergyView::PlayOpenAnim() {
    return GameUtil::PunchScaleRoutine(UIBindings::Element(root, mainRect, PopEnergyPaths::Main));
}

Engine::Routine UIPopEnergyView::PlayCloseAnim() {
    return GameUtil::EmptySequenceRoutine(UIBindings::Element(root, mainRect, PopEnergyPaths::Main));
}

void UIPopEnergyView::OnShow() {
    // The view can be shown again after a sale, so the flags of the last showing must go first: a
    // paid left at true would block both buttons. A video awaited since an earlier showing no
    // longer pays here.
    paid = false;
    startedVideo = AdPlacement::None;
    SortLight();
    RefreshOffer();
    // Reported here and not in RefreshOffer, which also runs on a shop refresh or a refused
    // purchase and would count one showing several times.
    if (IsAdOffered()) AnalyticsMgr::ReportVideoStage(AdStage::Appear, AdPlacement::energy);
    // Paired with Unblock in OnHide; a block without its Unblock would leave the board without
    // touches after the screen has gone.
    MergeTouchInput::Instance().Block();
    if (Engine::Node* instance = idleEffect ? idleEffect->Instance() : nullptr) instance->SetActive(true);
    SoundMgr::Instance().PlaySound(AudioName::SFX_UNI_REWARD_SHOW_IDLE, 0.01f, 1);
}

void UIPopEnergyView::OnHide() {
    MergeTouchInput::Instance().Unblock();
    ShowGuideArrow(false);
    if (Engine::Node* instance = idleEffect ? idleEffect->Instance() : nullptr) instance->SetActive(false);
    SoundMgr::Instance().StopSound(AudioName::SFX_UNI_REWARD_SHOW_IDLE);
}

void UIPopEnergyView::SortLight() {
    Engine::Canvas* canvas = GetCanvas();
    if (!canvas) return;
    if (idleEffect) {
        // Read from the canvas at each show, so the light follows the order the screen has now.
        // With the canvas at 20, the light draws at 21 and the icon at 22.
        idleEffect->SetSortingLayer(canvas->SortLayer());
        idleEffect->SetSortingOrder(canvas->SortOrder() + LightOrderAbove);
    }
    // The icon draws over the light: a canvas of its own, sorted above it.
    if (Engine::UiRect* icon = UIBindings::Element(root, energyRect, PopEnergyPaths::Energy)) {
        Engine::Canvas* own = icon->GetNode()->GetOrAdd<Engine::Canvas>();
        own->SetOwnSorting(true);
        own->SetSortLayer(canvas->SortLayer());
        own->SetSortOrder(canvas->SortOrder() + LightOrderAbove + 1);
    }
}

bool UIPopEnergyView::IsAdOffered() const {
    const ShopProduct* pay = PayProduct();
    const ShopProduct* ad = AdProduct();
    // The price must be above zero, so the video is never offered beside a free refill. Remaining
    // is compared with zero only, so a negative count also passes as videos left.
    return pay && pay->GetPrice() > 0 && ad && ad->GetRemaining() != 0 && AnalyticsMgr::IsVideoReady(ad->adPlacement);
}

void UIPopEnergyView::RefreshOffer() {
    const bool offered = IsAdOffered();
    UIBindings::SetShown(adGroup.Get(), offered);
    const ShopProduct* pay = PayProduct();
    // Refill at 20 diamonds with a video offered: 950. The same price without a video: 680. Price
    // 0: 790, for the arrow under the button. The video and the arrow never share the panel, since
    // the video needs a price above zero.
    const float height = offered ? PanelHeightWithAd : pay && pay->GetPrice() <= 0 ? PanelHeightWithArrow : PanelHeight;
    if (Engine::UiRect* panel = UIBindings::Element(root, mainRect, PopEnergyPaths::Main))
        panel->SetSize({panel->Size().x, height});
    const ShopProduct* ad = AdProduct();
    if (Engine::Label* label = UIBindings::Element(root, adCountTxt, PopEnergyPaths::AdCount))
        label->SetText(ad ? "x" + std::to_string(ad->count) : std::string());
    if (Engine::Label* label = UIBindings::Element(root, countTxt, PopEnergyPaths::Count))
        label->SetText(pay ? "x" + std::to_string(pay->count) : std::string());
    RefreshPrice();
}

void UIPopEnergyView::RefreshPrice() {
    const ShopProduct* pay = PayProduct();
    const int price = pay ? pay->GetPrice() : 0;
    if (Engine::Label* label = UIBindings::Element(root, priceTxt, PopEnergyPaths::Price))
        label->SetText(std::to_string(price));
    // The price group and the free text are opposites on the same test, so exactly one of them is
    // meant to be visible.
    UIBindings::SetShown(payGroup.Get(), price > 0);
    UIBindings::SetShown(UIBindings::Element(root, freeTxt, PopEnergyPaths::Free), price <= 0);
    ShowGuideArrow(price <= 0);
}

void UIPopEnergyView::ShowGuideArrow(bool show) {
    // The arrow is made the first time it is needed and kept for later. Hiding it before then
    // makes nothing, so OnHide may call this at any time.
    if (show && !guideArrow) {
        Engine::UiRect* button = UIBindings::Element(root, payRect, PopEnergyPaths::Pay);
        Engine::Node* made = button ? Engine::Ctx().templates->Spawn(UIGuideArrow::Template, button->GetNode()) : nullptr;
        if (!made) {
            Log::Warn("UIPopEnergyView: the guide arrow could not be made");
            return;
        }
        made->SetLayerRecursive(button->GetNode()->Layer());
        guideArrow = made->GetOrAdd<UIGuideArrow>();
        guideArrow->Init();
        guideArrow->SetTarget(button->Size(), GuideArrowDir::B);
    }
    // Reached both for a new arrow and for a kept one, so this line alone decides whether it is
    // visible.
    if (UIGuideArrow* arrow = guideArrow.Get()) UIBindings::SetShown(arrow->GetNode(), show);
}

void UIPopEnergyView::OnPayClick() {
    UISound::PlayClick();
    ShopProduct* product = PayProduct();
    // One purchase per showing: the screen is on its way out after the first.
    if (!product || paid) return;
    // Price, count and names are copied before the purchase and the product is not read after it:
    // a refresh of the group makes new products, and the price may change. The report and the
    // flight then match what was bought.
    const int price = product->GetPrice();
    const int count = product->count;
    const std::string itemId = product->analyticsKey, itemName = product->analyticsLabel;
    switch (ShopMgr::Instance().BuyWithCurrency(ShopGroupKind::Energy, product, ShopBuySource::PopEnergy, false)) {
    case ShopPayResult::Bought:
        paid = true;
        // A free refill spends no diamonds, so it is not reported as a diamond purchase.
        if (price > 0)
            AnalyticsMgr::ReportDiamondPurchase(true, OrderSource::Pop, PayEnterway::None, price, itemId, itemName);
        // Started before closing, because the flight begins at the energy icon of this screen.
        FlyEnergy(count);
        CloseScreen();
        break;
    case ShopPayResult::NotEnough:
        AnalyticsMgr::ReportDiamondPurchase(false, OrderSource::Pop, PayEnterway::None, price, itemId, itemName);
        CloseScreen();
        GameUtil::OnNotEnoughDiamonds();
        break;
    // The screen stays open with paid still false, so the player can try again after the offer is
    // redrawn from the shop's current state.
    case ShopPayResult::Refused:
        Log::Warn("UIPopEnergyView: the energy group refused the refill; nothing charged");
        RefreshOffer();
        break;
    }
}

void UIPopEnergyView::OnAdClick() {
    UISound::PlayClick();
    if (paid) return;
    const ShopProduct* ad = AdProduct();
    // Only a video that will play is waited for: one that is not ready shows its notice and never ends.
    if (ad && ShopMgr::Instance().CanBuyNow(ShopGroupKind::Energy, ad) && AnalyticsMgr::IsVideoReady(AdPlacement::energy))
        startedVideo = AdPlacement::energy;
    // Called even when startedVideo was not set above. The mark is set before this call, so an end
    // event finds it however soon it comes.
    AnalyticsMgr::ShowVideo(AdPlacement::energy, VideoAdSource::BuyEnergy);
}

void UIPopEnergyView::OnVideoAdOver(AdPlacement place) {
    // Another screen's energy video ends with the same place, so the place alone does not prove
    // that this screen is owed a refill.
    if (place != AdPlacement::energy || startedVideo != place) return;
    // Cleared before the grant, so a second end event for the same video pays nothing.
    startedVideo = AdPlacement::None;
    // Looked up again because the shop may have refreshed while the video played. If the product
    // is gone, nothing is granted and the screen stays open.
    ShopProduct* ad = AdProduct();
    if (!ad) return;
    const int count = ad->count;
    if (!ShopMgr::Instance().Buy(ShopGroupKind::Energy, ad, ShopBuySource::PopEnergy, false)) {
        Log::Warn("UIPopEnergyView: the energy group refused the video's refill");
        RefreshOffer();
        return;
    }
    // Stops both buttons while the screen closes.
    paid = true;
    FlyEnergy(count);
    CloseScreen();
}

void UIPopEnergyView::OnVideoAdCancel() {
    startedVideo = AdPlacement::None;
}

UITopWidget* UIPopEnergyView::FlightTarget() {
    const auto& topWidgetOf = GameUtil::GetHooks().topWidgetOf;
    if (!topWidgetOf) return nullptr;
    // The board comes first, so its bar is chosen when both screens are open. A closed screen is
    // skipped, as is one for which the hook gives no bar.
    for (const UIId screen : {UIId::Game, UIId::Main}) {
        if (!UIMgr::Instance().IsOpen(screen)) continue;
        // Reset for each screen, so a call that yields nothing moves on to the next one.
        UITopWidget* widget = nullptr;
        Engine::SafeCall("UIPopEnergyView.topWidgetOf", [&] { widget = topWidgetOf(screen); });
        if (widget) return widget;
    }
    return nullptr;
}

void UIPopEnergyView::FlyEnergy(int count) {
    UITopWidget* target = FlightTarget();
    Engine::Vec2 from;
    // Without a bar to fly to or a place to start from, only the animation is dropped; the shop
    // has granted the energy by now.
    if (!target || !GameUtil::ScreenPointOf(UIBindings::Element(root, energyRect, PopEnergyPaths::Energy), from)) return;
    ShowGetPropParam param;
    param.resource = ResourceType::Energy;
    param.amount = count;
    param.reason = PropChangeReason::PopEnergy;
    param.screenPos = from;
    param.topWidget = target;
    param.shown = true; // granted already: this only shows it flying
    GameUtil::ShowGetProp(param);
}

void UIPopEnergyView::OnCloseClick() {
    UISound::PlayClick();
    CloseScreen();
}

void UIPopEnergyView::CloseScreen() {
    UIMgr::Instance().Close(UIId::PopEnergy);
}

void UIPopEnergyController::OnOpened() {
    // Registered under this controller for as long as the screen is open. OnClosed must remove the
    // same three events, so an event added here needs its line there.
    ZEventSystem::Regist(ZEventType::OnVideoAdOver, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                             if (UIPopEnergyView* v = GetView())
                                 v->OnVideoAdOver(ArgAt<AdPlacement>(args, 0, AdPlacement::None));
                         }));
    ZEventSystem::Regist(ZEventType::OnVideoAdCancel, this, ZeventHandler::For(this, [this](const EventArgs&) {
                             if (UIPopEnergyView* v = GetView()) v->OnVideoAdCancel();
                         }));
    // A refresh of the shop (the daily reset) may change the price and the videos left.
    ZEventSystem::Regist(ZEventType::OnShopRefresh, this, ZeventHandler::For(this, [this](const EventArgs&) {
                             // Redraws everything that depends on the products, including the
                             // panel height and the arrow, as the refill may have turned from free
                             // to paid or back.
                             if (UIPopEnergyView* v = GetView()) v->RefreshOffer();
                         }));
}

void UIPopEnergyController::OnClosed() {
    ZEventSystem::Unregist(ZEventType::OnVideoAdOver, this);
    ZEventSystem::Unregist(ZEventType::OnVideoAdCancel, this);
    ZEventSystem::Unregist(ZEventType::OnShopRefresh, this);
}

} // namespace Game
