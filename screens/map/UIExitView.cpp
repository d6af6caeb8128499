/*
 * Drives a modal confirmation with two outcomes. The binding class takes its node as root in Bind,
 * and each accessor passes that root, its own cached Ref and a path to UIBindings::Element. The
 * view builds on those accessors: OnCreate hooks the two buttons to their handlers and
 * RefreshTexts fills the four labels. Showing and hiding block and unblock board input as a pair.
 */
#include "screens/map/UIExitView.h"

#include "board/MergeTouchInput.h"
#include "core/Log.h"
#include "engine/app/Context.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"

namespace Game {

// --- binding ---

void UIExitViewBinding::Bind() {
    root = GetNode();
}

// Every cached element is dropped along with the root, so no accessor can hand out an element of
// the former node after a new Bind. A new accessor needs its Ref reset here too.
void UIExitViewBinding::Unbind() {
    root.Reset();
    mainRect.Reset();
    titleTxt.Reset();
    descTxt.Reset();
    confirmTxt.Reset();
    cancelTxt.Reset();
    confirmBtn.Reset();
    cancelBtn.Reset();
}

Engine::UiRect* UIExitViewBinding::MainRect() {
    return UIBindings::Element(root, mainRect, ExitPaths::Main);
}

Engine::Label* UIExitViewBinding::TitleTxt() {
    return UIBindings::Element(root, titleTxt, ExitPaths::Title);
}

Engine::Label* UIExitViewBinding::DescTxt() {
    return UIBindings::Element(root, descTxt, ExitPaths::Desc);
}

Engine::Button* UIExitViewBinding::ConfirmBtn() {
    return UIBindings::Element(root, confirmBtn, ExitPaths::Confirm);
}

Engine::Label* UIExitViewBinding::ConfirmTxt() {
    return UIBindings::Element(root, confirmTxt, ExitPaths::ConfirmText);
}

Engine::Button* UIExitViewBinding::CancelBtn() {
    return UIBindings::Element(root, cancelBtn, ExitPaths::Cancel);
}

Engine::Label* UIExitViewBinding::CancelTxt() {
    return UIBindings::Element(root, cancelTxt, ExitPaths::CancelText);
}

// --- the screen ---

void UIExitView::OnCreate() {
    // The returned subscriptions are kept in members, since the handlers capture this and belong
    // to this view.
    confirmSub = UIBindings::OnTap(ConfirmBtn(), Life().Token(), [this] { OnConfirmClick(); });
    cancelSub = UIBindings::OnTap(CancelBtn(), Life().Token(), [this] { OnCancelClick(); });
}

void UIExitView::RefreshTexts() {
    UIText::SetText(TitleTxt(), TitleKey);
    UIText::SetText(DescTxt(), DescKey, true);
    UIText::SetText(ConfirmTxt(), ConfirmKey);
    UIText::SetText(CancelTxt(), CancelKey);
}

Engine::Routine UIExitView::PlayOpenAnim() {
    return GameUtil::PunchScaleRoutine(MainRect());
}

Engine::Routine UIExitView::PlayCloseAnim() {
    return GameUtil::EmptySequenceRoutine(MainRect());
}

void UIExitView::OnShow() {
    // Each Block here is matched by the one Unblock in OnHide; neither may be skipped or doubled
    // on its own.
    MergeTouchInput::Instance().Block();
}

void UIExitView::OnHide() {
    MergeTouchInput::Instance().Unblock();
}

void UIExitView::OnConfirmClick() {
    UISound::PlayClick();
    Log::Info("UIExitView: the player quits the game");
    // The same way out as closing the window: the app leaves its loop after this frame and writes what is
    // pending.
    Engine::Ctx().platform->RequestQuit();
}

// Goes through UIMgr rather than hiding the node directly.
void UIExitView::OnCancelClick() {
    UISound::PlayClick();
    UIMgr::Instance().Close(UIId::Exit);
}

} // namespace Game
