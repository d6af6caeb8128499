/*
 * Shows the offer to remove adverts, with its price and any energy that comes with it, and starts
 * the store purchase. Nothing is granted here: the controller forwards the shop's payment and
 * award events to the view, which closes the screen or moves on to the awards screen. The saved
 * remove-ads flag decides whether the offer still makes sense, both on showing and after a
 * payment. Touch input to the board is blocked from show to hide.
 */
#include "screens/shop/UIRemoveAdsView.h"

#include "board/MergeTouchInput.h"
#include "board/shop/CommodityInfoMgr.h"
#include "board/shop/ShopMgr.h"
#include "core/PlayerDataKey.h"
#include "core/SaveMgr.h"
#include "core/ZEventSystem.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

#include <string>

namespace Game {

using Key = PlayerDataKey;

void UIRemoveAdsView::Bind() {
    root = GetNode();
}

void UIRemoveAdsView::Unbind() {
    root.Reset();
    mainRect.Reset();
    buyRect.Reset();
    titleTxt.Reset();
    descTxt.Reset();
    energyTxt.Reset();
    buyTxt.Reset();
    closeBtn.Reset();
    buyBtn.Reset();
}

void UIRemoveAdsView::OnCreate() {
    const Engine::LifetimeToken token = Life().Token();
    closeSub = UIBindings::OnTap(UIBindings::Element(root, closeBtn, RemoveAdsPaths::Close), token,
                                 [this] { OnCloseClick(); });
    // The buy button and the rectangle moved in OnShow are two components of the same node, found
    // through the same path.
    buySub = UIBindings::OnTap(UIBindings::Element(root, buyBtn, RemoveAdsPaths::Buy), token, [this] { OnBuyClick(); });
    if (ZEventListener* listener = ZEventListener::Get(UIBindings::Find(root.Get(), RemoveAdsPaths::Backdrop)))
        listener->OnClick = [this] { CloseScreen(); };
}

int UIRemoveAdsView::OfferedEnergy() {
    const ShopGroup* group = ShopMgr::Instance().GetGroup(ShopGroupKind::RemoveAdsShop);
    // A missing group counts as an offer without energy, so callers need no special case.
    if (!group) return 0;
    // The first product that is both a prop and has the energy id gives the number. Both tests are
    // needed, because ids of other product types are separate from resource ids and could have the
    // same value.
    for (const ShopProduct* product : group->GetProducts())
        if (product->Type() == ShopProductType::Prop && product->ID() == static_cast<int>(ResourceType::Energy))
            return product->count;
    return 0;
}

void UIRemoveAdsView::RefreshTexts() {
    UIText::SetText(UIBindings::Element(root, titleTxt, RemoveAdsPaths::Title), TitleKey);
    // The text follows the same test as the energy line in OnShow, so the description mentions
    // energy exactly when the number is visible.
    UIText::SetText(UIBindings::Element(root, descTxt, RemoveAdsPaths::Desc), OfferedEnergy() > 0 ? DescKey : PlainDescKey,
                    true);
}

Engine::Routine UIRemoveAdsView::PlayOpenAnim() {
    return GameUtil::PunchScaleRoutine(UIBindings::Element(root, mainRect, RemoveAdsPaths::Main));
}

Engine::Routine UIRemoveAdsView::PlayCloseAnim() {
    return GameUtil::EmptySequenceRoutine(UIBindings::Element(root, mainRect, RemoveAdsPaths::Main));
}

void UIRemoveAdsView::OnShow() {
    // Blocking comes before the early close at the end of this method, so the Unblock in OnHide
    // has a Block to match.
    MergeTouchInput::Instance().Block();
    // Counted ahead of the check for adverts already removed, so a showing that closes itself at
    // once is recorded too.
    SaveMgr::SetInt(Key::RemoveAdsPopTimesToday, SaveMgr::GetInt(Key::RemoveAdsPopTimesToday) + 1);
    SaveMgr::SetInt(Key::HasPopRemoveAds, 1);
    const int energy = OfferedEnergy();
    if (Engine::Label* label = UIBindings::Element(root, energyTxt, RemoveAdsPaths::Energy)) {
        label->SetText(std::to_string(energy));
        // With 50 energy the line reads 50 and the button sits at -290; with 0 the line is hidden
        // and the button moves to -220. Only the height changes, the horizontal position is kept.
        UIBindings::SetShown(label, energy > 0);
    }
    // Without the energy line the button moves up into its place.
    if (Engine::UiRect* buy = UIBindings::Element(root, buyRect, RemoveAdsPaths::Buy))
        buy->SetAnchorPos({buy->AnchorPos().x, energy > 0 ? BuyWithEnergyY : BuyAloneY});
    if (Engine::Label* price = UIBindings::Element(root, buyTxt, RemoveAdsPaths::BuyText))
        price->SetText(CommodityInfoMgr::Instance().GetDisplayPrice(PurchaseProductId::RemoveAds));
    // Removed already (a restore while the offer was on its way): nothing to offer.
    if (SaveMgr::GetInt(Key::HasRemoveAds) > 0) CloseScreen();
}

void UIRemoveAdsView::OnHide() {
    MergeTouchInput::Instance().Unblock();
}

void UIRemoveAdsView::OnBuyClick() {
    UISound::PlayClick();
    ShopMgr::Instance().StartPurchase(PurchaseProductId::RemoveAds, ShopBuySource::RemoveAds, OrderSource::Pop);
}

void UIRemoveAdsView::OnPaySuccess(PurchaseProductId product) {
    if (product != PurchaseProductId::RemoveAds) return;
    // A confirmed payment alone does not close the offer; the saved flag must show that the
    // adverts are really gone.
    if (SaveMgr::GetInt(Key::HasRemoveAds) > 0) CloseScreen();
}

void UIRemoveAdsView::OnGetShopAwards(const std::vector<ShopProduct*>* list, ShopBuySource source) {
    // Awards from other purchases pass through the same event, so the source is checked. A null or
    // empty list leaves the screen open, as there would be nothing to show.
    if (!list || source != ShopBuySource::RemoveAds || list->empty()) return;
    CloseScreen();
    UIMgr::Instance().Open(UIId::ShowAwards, Args(GameUtil::ProductsToAwardInfos(*list)));
}

void UIRemoveAdsView::OnCloseClick() {
    UISound::PlayClick();
    CloseScreen();
}

void UIRemoveAdsView::CloseScreen() {
    UIMgr::Instance().Close(UIId::RemoveAds);
}

void UIRemoveAdsController::OnOpened() {
    ZEventSystem::Regist(ZEventType::OnPaySuccess, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                             if (UIRemoveAdsView* v = GetView())
                                 v->OnPaySuccess(ArgAt<PurchaseProductId>(args, 0, PurchaseProductId::None));
                         }));
    ZEventSystem::Regist(ZEventType::OnGetShopAwards, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                             UIRemoveAdsView* v = GetView();
                             if (!v) return;
                             // The list travels by pointer inside the event and is null when the
                             // argument is missing or of another type. The view uses it during
                             // this call and does not store it.
                             const auto* list = args.empty() ? nullptr : args[0].TryGet<std::vector<ShopProduct*>>();
                             v->OnGetShopAwards(list, ArgAt<ShopBuySource>(args, 1, ShopBuySource::None));
                         }));
}

void UIRemoveAdsController::OnClosed() {
    ZEventSystem::Unregist(ZEventType::OnPaySuccess, this);
    ZEventSystem::Unregist(ZEventType::OnGetShopAwards, this);
}

} // namespace Game
