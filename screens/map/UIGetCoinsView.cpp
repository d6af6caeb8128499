/*
 * Runs a small dialog that either closes or sends the player to the board. The binding class
 * resolves elements by path and caches them, OnCreate attaches the tap handlers, and RefreshTexts
 * fills the labels from text keys. The backdrop and the close button both end in UIMgr's Close,
 * while the play button leaves the closing to the board switch.
 */
#include "screens/map/UIGetCoinsView.h"

#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/MergeTouchInput.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

#include <array>

namespace Game {

namespace {

constexpr UIBinding kBindings[] = {
    {GetCoinsPaths::Backdrop, "Image"}, {GetCoinsPaths::Main, ""},     {GetCoinsPaths::Title, "Label"},
    {GetCoinsPaths::Close, "Button"},   {GetCoinsPaths::Desc, "Label"}, {GetCoinsPaths::Play, "Button"},
    {GetCoinsPaths::PlayText, "Label"},
};

// BoundTemplates returns a span over this array, and its entry is built from kBindings, so both
// need static storage to outlive the call.
const std::array kTemplates = {UIBoundTemplate{"UI_GET_COINS", kBindings}};

} // namespace

// --- binding ---

void UIGetCoinsViewBinding::Bind() {
    root = GetNode();
}

// Clears the root and all cached elements together, so a later Bind starts with fresh lookups.
void UIGetCoinsViewBinding::Unbind() {
    root.Reset();
    backdrop.Reset();
    mainRect.Reset();
    titleTxt.Reset();
    descTxt.Reset();
    playTxt.Reset();
    closeBtn.Reset();
    playBtn.Reset();
}

// The backdrop is needed as a plain node, not as a component, so it goes through Find with its own
// cache check. A failed lookup leaves the cache empty and is tried again on the next call.
Engine::Node* UIGetCoinsViewBinding::Backdrop() {
    if (!backdrop) backdrop = UIBindings::Find(root.Get(), GetCoinsPaths::Backdrop);
    return backdrop.Get();
}
Engine::UiRect* UIGetCoinsViewBinding::MainRect() {
    return UIBindings::Element(root, mainRect, GetCoinsPaths::Main);
}
Engine::Label* UIGetCoinsViewBinding::TitleTxt() {
    return UIBindings::Element(root, titleTxt, GetCoinsPaths::Title);
}
Engine::Button* UIGetCoinsViewBinding::CloseBtn() {
    return UIBindings::Element(root, closeBtn, GetCoinsPaths::Close);
}
Engine::Label* UIGetCoinsViewBinding::DescTxt() {
    return UIBindings::Element(root, descTxt, GetCoinsPaths::Desc);
}
Engine::Button* UIGetCoinsViewBinding::PlayBtn() {
    return UIBindings::Element(root, playBtn, GetCoinsPaths::Play);
}
Engine::Label* UIGetCoinsViewBinding::PlayTxt() {
    return UIBindings::Element(root, playTxt, GetCoinsPaths::PlayText);
}

// --- the screen ---

std::span<const UIBoundTemplate> UIGetCoinsView::BoundTemplates() {
    return kTemplates;
}

void UIGetCoinsView::OnCreate() {
    // The backdrop is tapped through an event listener on its node, unlike the two buttons, whose
    // subscriptions are held in members.
    if (ZEventListener* listener = ZEventListener::Get(Backdrop())) listener->OnClick = [this] { OnBackgroundClick(); };
    closeSub = UIBindings::OnTap(CloseBtn(), Life().Token(), [this] { OnCloseClick(); });
    playSub = UIBindings::OnTap(PlayBtn(), Life().Token(), [this] { OnPlayClick(); });
}

void UIGetCoinsView::RefreshTexts() {
    UIText::SetText(TitleTxt(), TitleKey);
    UIText::SetText(DescTxt(), DescKey, true);
    UIText::SetText(PlayTxt(), PlayKey);
}

void UIGetCoinsView::OnBackgroundClick() {
    UIMgr::Instance().Close(UIId::GetCoins);
}

void UIGetCoinsView::OnCloseClick() {
    UISound::PlayClick();
    UIMgr::Instance().Close(UIId::GetCoins);
}

// There is no Close call here, because EnterBoard already takes this dialog down.
void UIGetCoinsView::OnPlayClick() {
    UISound::PlayClick();
    // The board switch closes every screen outside its keep list, this one too.
    MergeGameMgr::Instance().EnterBoard({});
}

// Paired with the Unblock in OnHide, so the two must stay balanced.
void UIGetCoinsView::OnShow() {
    MergeTouchInput::Instance().Block();
}

void UIGetCoinsView::OnHide() {
    MergeTouchInput::Instance().Unblock();
}

Engine::Routine UIGetCoinsView::PlayOpenAnim() {
    return GameUtil::PunchScaleRoutine(MainRect());
}

Engine::Routine UIGetCoinsView::PlayCloseAnim() {
    return GameUtil::EmptySequenceRoutine(MainRect());
}

} // namespace Game
