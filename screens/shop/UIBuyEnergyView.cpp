/*
 * Runs the window that sells energy for diamonds or for a watched video. OnCreate wires the
 * buttons once, and OnShow resets the state of a single showing and arranges the offers. Both ways
 * of paying set paid, which turns further buy and video taps away, and then close the window. The
 * controller listens for video events only while the window is open and passes them to the view,
 * where startedVideo decides whether they count.
 */
#include "screens/shop/UIBuyEnergyView.h"

#include "board/MergeTouchInput.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "core/ZEventSystem.h"
#include "engine/canvas/Button.h"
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

#include <string>

namespace Game {

void UIBuyEnergyView::Bind() {
    root = GetNode();
}

// Drops the cached references. The accessors look each element up by its path under root, so root
// must be bound again before they are used.
void UIBuyEnergyView::Unbind() {
    root.Reset();
    adRect.Reset();
    mainRect.Reset();
    buyRect.Reset();
    titleTxt.Reset();
    descTxt.Reset();
    priceTxt.Reset();
    adTxt.Reset();
    closeBtn.Reset();
    buyBtn.Reset();
    adBtn.Reset();
}

Engine::UiRect* UIBuyEnergyView::BuyRect() {
    return UIBindings::Element(root, buyRect, BuyEnergyPaths::BuyRect);
}

// Cached as a node rather than a rectangle, because OnShow only switches the offer on or off.
Engine::Node* UIBuyEnergyView::AdRect() {
    if (Engine::Node* cached = adRect.Get()) return cached;
    adRect = UIBindings::Find(root.Get(), BuyEnergyPaths::AdRect);
    return adRect.Get();
}

// The button taps are tied to the view's lifetime token as well as to the stored subscriptions,
// since the handlers capture this.
void UIBuyEnergyView::OnCreate() {
    const Engine::LifetimeToken token = Life().Token();
    closeSub = UIBindings::OnTap(UIBindings::Element(root, closeBtn, BuyEnergyPaths::Close), token,
                                 [this] { OnCloseClick(); });
    buySub = UIBindings::OnTap(UIBindings::Element(root, buyBtn, BuyEnergyPaths::Buy), token, [this] { OnBuyClick(); });
    adSub = UIBindings::OnTap(UIBindings::Element(root, adBtn, BuyEnergyPaths::Ad), token, [this] { OnAdClick(); });
    if (ZEventListener* listener = ZEventListener::Get(UIBindings::Find(root.Get(), BuyEnergyPaths::Backdrop)))
        listener->OnClick = [this] { OnBackgroundClick(); };
}

void UIBuyEnergyView::RefreshTexts() {
    UIText::SetText(UIBindings::Element(root, titleTxt, BuyEnergyPaths::Title), TitleKey);
    UIText::SetText(UIBindings::Element(root, descTxt, BuyEnergyPaths::Desc), DescKey, true);
    UIText::SetText(UIBindings::Element(root, adTxt, BuyEnergyPaths::AdText), AdKey, true);
}

Engine::Routine UIBuyEnergyView::PlayOpenAnim() {
    return GameUtil::PunchScaleRoutine(UIBindings::Element(root, mainRect, BuyEnergyPaths::Main));
}

Engine::Routine UIBuyEnergyView::PlayCloseAnim() {
    return GameUtil::EmptySequenceRoutine(UIBindings::Element(root, mainRect, BuyEnergyPaths::Main));
}

// Blocks the board's touch input until OnHide unblocks it; the two calls must stay paired.
void UIBuyEnergyView::OnShow() {
    paid = false;
    startedVideo = AdPlacement::None;
    shownAt = GameClock::EngineTime();
    MergeTouchInput::Instance().Block();
    if (Engine::Label* price = UIBindings::Element(root, priceTxt, BuyEnergyPaths::Price))
        price->SetText(std::to_string(Price));
    // Readiness is asked once per showing, so the layout stays as it is even if a video becomes
    // ready or runs out while the window is open. OnAdClick therefore asks again.
    const bool video = AnalyticsMgr::IsVideoReady(AdPlacement::energy);
    UIBindings::SetShown(AdRect(), video);
    if (Engine::UiRect* buy = BuyRect()) buy->SetAnchorPos(video ? BuyBesideAd : BuyAlone);
}

void UIBuyEnergyView::OnHide() {
    MergeTouchInput::Instance().Unblock();
}

// With a price of 10, a balance of 9 starts the shortage flow and a balance of 10 buys and ends at
// 0.
void UIBuyEnergyView::OnBuyClick() {
    UISound::PlayClick();
    if (paid) return;
    PropMgr& props = PropMgr::Instance();
    if (props.GetProp(PropType::Diamond) < Price) {
        GameUtil::OnNotEnoughDiamonds();
        return;
    }
    // Granted first, then charged: energy that cannot be given costs nothing.
    if (!props.AddProp(PropType::Energy, EnergyForDiamonds, PropChangeReason::BuyEnergy, true, true)) {
        Log::Warn("UIBuyEnergyView: the energy was refused; nothing charged");
        return;
    }
    // Set right after the grant and before the charge, so another tap cannot grant a second refill
    // whatever the charge returns.
    paid = true;
    if (!props.AddProp(PropType::Diamond, -Price, PropChangeReason::BuyEnergy, true, true))
        Log::Error("UIBuyEnergyView: the energy was granted but the charge of {0} was refused", Price);
    CloseScreen();
}

void UIBuyEnergyView::OnAdClick() {
    UISound::PlayClick();
    if (paid) return;
    // Only a video that will play is waited for: one that is not ready shows its notice and never ends.
    if (AnalyticsMgr::IsVideoReady(AdPlacement::energy)) startedVideo = AdPlacement::energy;
    AnalyticsMgr::ShowVideo(AdPlacement::energy, VideoAdSource::BuyEnergy);
}

// A video started elsewhere leaves startedVideo at None and pays nothing here. The mark is cleared
// before the grant, so a repeated event for the same video is ignored.
void UIBuyEnergyView::OnVideoAdOver(AdPlacement place) {
    if (place != AdPlacement::energy || startedVideo != place) return;
    startedVideo = AdPlacement::None;
    paid = true;
    PropMgr::Instance().AddProp(PropType::Energy, EnergyForVideo, PropChangeReason::BuyEnergy, true, true);
    CloseScreen();
}

// The window stays open and paid stays false, so the player can start another video or buy with
// diamonds.
void UIBuyEnergyView::OnVideoAdCancel() {
    startedVideo = AdPlacement::None;
}

// Keeps the tap that follows the opening from closing the window at once: shown at 20.0, a tap at
// 20.6 is ignored and one at 21.0 closes. The close button has no such delay.
void UIBuyEnergyView::OnBackgroundClick() {
    if (GameClock::EngineTime() - shownAt >= BackgroundCloseDelay) CloseScreen();
}

void UIBuyEnergyView::OnCloseClick() {
    UISound::PlayClick();
    CloseScreen();
}

void UIBuyEnergyView::CloseScreen() {
    UIMgr::Instance().Close(UIId::BuyEnergy);
}

// An event without a placement reads as None, which OnVideoAdOver rejects.
void UIBuyEnergyController::OnOpened() {
    ZEventSystem::Regist(ZEventType::OnVideoAdOver, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                             if (UIBuyEnergyView* v = GetView())
                                 v->OnVideoAdOver(ArgAt<AdPlacement>(args, 0, AdPlacement::None));
                         }));
    ZEventSystem::Regist(ZEventType::OnVideoAdCancel, this, ZeventHandler::For(this, [this](const EventArgs&) {
                             if (UIBuyEnergyView* v = GetView()) v->OnVideoAdCancel();
                         }));
}

// Must name the same events and owner as OnOpened.
void UIBuyEnergyController::OnClosed() {
    ZEventSystem::Unregist(ZEventType::OnVideoAdOver, this);
    ZEventSystem::Unregist(ZEventType::OnVideoAdCancel, this);
}

} // namespace Game
