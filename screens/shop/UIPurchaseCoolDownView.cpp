/*
 * Runs the popup that sells the rest of a board item's cool-down for diamonds or shortens it for a
 * video. The controller hands the item over on opening and listens for finished videos while the
 * screen is open. The view keeps the item's guid and looks the item up on the board again before
 * each price or speed-up, since the stored pointer may have gone stale. The price is redrawn about
 * once a second, and a price of zero closes the screen. Showing blocks the board's touch input and
 * hiding unblocks it, so the two must stay paired.
 */
#include "screens/shop/UIPurchaseCoolDownView.h"

#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/MergeTouchInput.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "core/ResMgr.h"
#include "core/ZEventSystem.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

#include <climits>
#include <string>

namespace Game {

void PayCdView::Bind() {
    root = GetNode();
}

void PayCdView::Unbind() {
    // The pop is ended first, while the references it works with are still set.
    KillRefusePop();
    root.Reset();
    adRect.Reset();
    refuseNode.Reset();
    mainRect.Reset();
    titleTxt.Reset();
    priceTxt.Reset();
    adTxt.Reset();
    refuseTxt.Reset();
    entityImg.Reset();
    closeBtn.Reset();
    buyBtn.Reset();
    adBtn.Reset();
}

Engine::Label* PayCdView::PriceTxt() {
    return UIBindings::Element(root, priceTxt, PayCdPaths::Price);
}

Engine::Node* PayCdView::AdRect() {
    if (Engine::Node* cached = adRect.Get()) return cached;
    adRect = UIBindings::Find(root.Get(), PayCdPaths::AdRect);
    return adRect.Get();
}

void PayCdView::OnCreate() {
    const Engine::LifetimeToken token = Life().Token();
    closeSub = UIBindings::OnTap(UIBindings::Element(root, closeBtn, PayCdPaths::Close), token,
                                 [this] { OnCloseClick(); });
    buySub = UIBindings::OnTap(UIBindings::Element(root, buyBtn, PayCdPaths::Buy), token, [this] { OnBuyClick(); });
    adSub = UIBindings::OnTap(UIBindings::Element(root, adBtn, PayCdPaths::Ad), token, [this] { OnAdClick(); });
    if (ZEventListener* listener = ZEventListener::Get(UIBindings::Find(root.Get(), PayCdPaths::Backdrop)))
        listener->OnClick = [this] { OnBackgroundClick(); };
    refuseNode = UIBindings::Find(root.Get(), PayCdPaths::Refuse);
}

void PayCdView::RefreshTexts() {
    UIText::SetText(UIBindings::Element(root, titleTxt, PayCdPaths::Title), TitleKey);
    UIText::SetText(UIBindings::Element(root, adTxt, PayCdPaths::AdText), AdKey);
    UIText::SetText(UIBindings::Element(root, refuseTxt, PayCdPaths::Refuse), RefuseKey, true);
}

Engine::Routine PayCdView::PlayOpenAnim() {
    return GameUtil::PunchScaleRoutine(UIBindings::Element(root, mainRect, PayCdPaths::Main));
}

Engine::Routine PayCdView::PlayCloseAnim() {
    return GameUtil::EmptySequenceRoutine(UIBindings::Element(root, mainRect, PayCdPaths::Main));
}

MergeEntity* PayCdView::Item() const {
    // The stored pointer is tested for null but not dereferenced; the entity handed back comes
    // from the grid's lookup by guid. Callers must be ready for null, which also covers a board
    // that is not running.
    if (!item || !MergeGameMgr::HasInstance()) return nullptr;
    MergeGrid* grid = MergeGameMgr::Instance().Grid();
    // The pooled item may have left the board, or come back as another one.
    return grid ? grid->FindEntityByGuid(itemGuid) : nullptr;
}

void PayCdView::SetItem(MergeEntity* entity) {
    // A null entity is valid: it clears the pointer and the guid of an earlier opening, so Item()
    // returns null, and hides the picture.
    item = entity;
    itemGuid = entity ? entity->Guid() : std::string();
    if (Engine::Image* image = UIBindings::Element(root, entityImg, PayCdPaths::EntityImg)) {
        const auto* config = entity ? entity->Config() : nullptr;
        ResMgr* res = ResMgr::Instance();
        image->SetSpriteId(config && res ? res->GetEntitySprite(config->sprite()) : -1);
        UIBindings::SetShown(image, config != nullptr);
    }
    // Video readiness is read here, when the item is set, and the tick does not look at it again.
    UIBindings::SetShown(AdRect(), AnalyticsMgr::IsVideoReady(AdPlacement::lesscd));
}

void PayCdView::OnShow() {
    canClose = false;
    UIBindings::SetShown(refuseNode.Get(), false);
    PlayRefusePop();
    lastTickTime = GameClock::EngineTime();
    RefreshPrice();
    MergeTouchInput::Instance().Block();
}

void PayCdView::OnHide() {
    KillRefusePop();
    MergeTouchInput::Instance().Unblock();
}

void PayCdView::PlayRefusePop() {
    KillRefusePop();
    Engine::Node* refuse = refuseNode.Get();
    // Without a refusal text there is nothing to wait for, so the background may close the screen
    // at once. Leaving the flag false here would keep the background dead for the whole showing.
    if (!refuse) {
        canClose = true;
        return;
    }
    refuse->SetLocalScale({RefuseFromScale, RefuseFromScale, RefuseFromScale});
    Engine::Ref<Engine::Node> node = refuse;
    popSequence = Engine::Tweens::Sequence(Life().Token());
    // The text stays hidden for 1 s, then appears at scale 0.4 and grows to 1 over 0.5 s,
    // overshooting a little because of OutBack. The last step of the chain unlocks the background.
    // The first callback keeps a Ref and resolves it when it runs, not a raw pointer.
    popSequence.CallAt(RefuseDelay, [node] { UIBindings::SetShown(node.Get(), true); })
        .At(RefuseDelay, Engine::Tweens::Scale(refuse, 1.0f, RefusePopSeconds).Ease(Engine::Ease::OutBack))
        .Call([this] { canClose = true; });
}

void PayCdView::KillRefusePop() {
    if (popSequence.IsActive()) popSequence.Complete();
    popSequence = {};
}

void PayCdView::RefreshPrice() {
    // No item at all and an item that is gone are different cases. With no item the screen is left
    // as it is; an item that has left the board gives a cost of 0, which is drawn and then closes
    // the screen.
    if (!item) return;
    MergeEntity* live = Item();
    const int cost = live ? live->GetSpeedUpPrice() : 0;
    if (Engine::Label* price = PriceTxt()) price->SetText(std::to_string(cost));
    if (cost <= 0) CloseScreen();
}

void PayCdView::OnTick() {
    const double now = GameClock::EngineTime();
    // The comparison is strict and the next second counts from the tick that did the work. After a
    // refresh at 10.0, a tick at 11.0 is skipped and one at 11.02 refreshes and becomes the new
    // base.
    if (now - lastTickTime <= PriceSeconds) return;
    RefreshPrice();
    lastTickTime = now;
}

void PayCdView::OnBuyClick() {
    UISound::PlayClick();
    MergeEntity* live = Item();
    if (!live) return;
    // The price is asked for again at the click, because the label can be up to about a second
    // old. This one value is used for the balance check, the charge and the report.
    const int cost = live->GetSpeedUpPrice();
    if (cost <= 0) return;
    if (PropMgr::Instance().GetProp(PropType::Diamond) < cost) {
        GameUtil::OnNotEnoughDiamonds();
        return;
    }
    // Cut first, then charge: a cool-down that could not be cut costs nothing.
    int used = 0;
    // INT_MAX seconds asks for the whole remaining cool-down. A false result leaves before the
    // charge, with the screen still open.
    if (!live->SpeedUp(INT_MAX, used)) return;
    if (!PropMgr::Instance().AddProp(PropType::Diamond, -cost, PropChangeReason::PayCd, true, true))
        Log::Error("PayCdView: the cool-down was cut but the charge of {0} was refused", cost);
    else
        AnalyticsMgr::ReportDiamondsChange(-cost, DiamondChangeReason::MergeSpeedUp);
    CloseScreen();
}

void PayCdView::OnAdClick() {
    UISound::PlayClick();
    // The board's own speed-up video follows its target; this one is answered here only.
    AnalyticsMgr::VideoTargetEntityId.clear();
    AnalyticsMgr::ShowVideo(AdPlacement::lesscd, VideoAdSource::PayCd);
}

void PayCdView::OnVideoAdOver(AdPlacement place) {
    // The event is sent for videos of other placements too, and those must not shorten this item.
    // A matching video takes 1800 s off and closes the screen, even when the item has gone and
    // nothing could be cut.
    if (place != AdPlacement::lesscd) return;
    ReduceCooldownBy(VideoSeconds);
    CloseScreen();
}

void PayCdView::ReduceCooldownBy(int seconds) {
    MergeEntity* live = Item();
    if (!live) return;
    int used = 0;
    live->SpeedUp(seconds, used);
}

void PayCdView::OnBackgroundClick() {
    if (canClose) CloseScreen();
}

void PayCdView::OnCloseClick() {
    UISound::PlayClick();
    CloseScreen();
}

void PayCdView::CloseScreen() {
    UIMgr::Instance().Close(UIId::PayCd);
}

void PayCdController::OnOpen(const EventArgs& args) {
    MergeEntity* entity = nullptr;
    // Missing or wrongly typed arguments leave the entity null, and SetItem still runs so that the
    // previous item does not linger.
    if (!args.empty())
        if (const auto* p = args[0].TryGet<MergeEntity*>()) entity = *p;
    if (PayCdView* v = GetView()) v->SetItem(entity);
}

void PayCdController::OnOpened() {
    // Registered on opening and removed in OnClosed under the same owner. An event without
    // arguments reads as None, which the view ignores.
    ZEventSystem::Regist(ZEventType::OnVideoAdOver, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                             if (PayCdView* v = GetView())
                                 v->OnVideoAdOver(ArgAt<AdPlacement>(args, 0, AdPlacement::None));
                         }));
}

void PayCdController::OnClosed() {
    ZEventSystem::Unregist(ZEventType::OnVideoAdOver, this);
}

} // namespace Game
