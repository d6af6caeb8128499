/*
 * Finds the dialog's elements below its root, fills in their texts and turns taps into either a
 * sale event or a plain close. Bind stores the root that the element getters search from on first
 * use, and Unbind drops that root together with everything found below it. Each way out ends in
 * Close, which leaves the closing to UIMgr. Board touch input is blocked in OnShow and given back
 * in OnHide.
 */
#include "screens/board/UISellConfirmView.h"

#include "board/MergeTouchInput.h"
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

namespace Game {

// --- binding ---

void UISellConfirmViewBase::Bind() {
    root = GetNode();
}

// BgClose returns its cached node without looking at root, so a reference left set here would
// survive a later Bind to another node.
void UISellConfirmViewBase::Unbind() {
    root.Reset();
    bgClose.Reset();
    mainRect.Reset();
    titleTxt.Reset();
    descTxt.Reset();
    confirmTxt.Reset();
    cancelTxt.Reset();
    closeBtn.Reset();
    confirmBtn.Reset();
    cancelBtn.Reset();
}

// The backdrop is needed as a node and not as a component, so it is cached by hand; while the
// cache is empty, each call searches again.
Engine::Node* UISellConfirmViewBase::BgClose() {
    if (Engine::Node* cached = bgClose.Get()) return cached;
    bgClose = UIBindings::Find(root.Get(), SellConfirmPaths::Backdrop);
    return bgClose.Get();
}

Engine::UiRect* UISellConfirmViewBase::MainRect() {
    return UIBindings::Element(root, mainRect, SellConfirmPaths::Main);
}

Engine::Label* UISellConfirmViewBase::TitleTxt() {
    return UIBindings::Element(root, titleTxt, SellConfirmPaths::Title);
}

Engine::Button* UISellConfirmViewBase::CloseBtn() {
    return UIBindings::Element(root, closeBtn, SellConfirmPaths::Close);
}

Engine::Label* UISellConfirmViewBase::DescTxt() {
    return UIBindings::Element(root, descTxt, SellConfirmPaths::Desc);
}

Engine::Button* UISellConfirmViewBase::ConfirmBtn() {
    return UIBindings::Element(root, confirmBtn, SellConfirmPaths::Confirm);
}

Engine::Label* UISellConfirmViewBase::ConfirmTxt() {
    return UIBindings::Element(root, confirmTxt, SellConfirmPaths::ConfirmText);
}

Engine::Button* UISellConfirmViewBase::CancelBtn() {
    return UIBindings::Element(root, cancelBtn, SellConfirmPaths::Cancel);
}

Engine::Label* UISellConfirmViewBase::CancelTxt() {
    return UIBindings::Element(root, cancelTxt, SellConfirmPaths::CancelText);
}

// --- the screen ---

void UISellConfirmView::OnCreate() {
    // The backdrop takes its tap through a listener and calls Close directly, so it skips the
    // click sound that OnCancelClick plays.
    if (ZEventListener* listener = ZEventListener::Get(BgClose())) listener->OnClick = [this] { Close(); };
    // The close button shares the cancel handler, so the two cannot drift apart in what they do.
    closeSub = UIBindings::OnTap(CloseBtn(), Life().Token(), [this] { OnCancelClick(); });
    cancelSub = UIBindings::OnTap(CancelBtn(), Life().Token(), [this] { OnCancelClick(); });
    confirmSub = UIBindings::OnTap(ConfirmBtn(), Life().Token(), [this] { OnConfirmClick(); });
}

// Only texts are written here, so this can run again without touching the tap handlers set in
// OnCreate.
void UISellConfirmView::RefreshTexts() {
    UIText::SetText(TitleTxt(), TitleKey);
    UIText::SetText(DescTxt(), DescKey, true);
    UIText::SetText(ConfirmTxt(), ConfirmKey);
    UIText::SetText(CancelTxt(), CancelKey);
}

Engine::Routine UISellConfirmView::PlayOpenAnim() {
    return GameUtil::PunchScaleRoutine(MainRect());
}

Engine::Routine UISellConfirmView::PlayCloseAnim() {
    return GameUtil::EmptySequenceRoutine(MainRect());
}

// Must stay paired with the Unblock in OnHide, or the board would be left without touch input
// after the question is gone.
void UISellConfirmView::OnShow() {
    MergeTouchInput::Instance().Block();
}

void UISellConfirmView::OnHide() {
    MergeTouchInput::Instance().Unblock();
}

void UISellConfirmView::OnConfirmClick() {
    UISound::PlayClick();
    // Raised before the close starts: the sale happens while the question is still on screen.
    ZEventSystem::Dispatch(ZEventType::OnSellConfirm, {});
    Close();
}

void UISellConfirmView::OnCancelClick() {
    UISound::PlayClick();
    Close();
}

void UISellConfirmView::Close() {
    UIMgr::Instance().Close(UIId::SellConfirm);
}

} // namespace Game
