/*
 * Drives the dialog that erases stored data, in two forms chosen by the flag asked. The controller
 * sets the flag from the first open argument, and the view then reads it for the description, the
 * button layout and the outcome of confirming. It therefore has to be set before RefreshTexts and
 * OnShow run. The binding class looks widgets up by path and keeps them in refs, which Unbind
 * empties together.
 */
#include "ui/UIClearDataView.h"

#include "core/Log.h"
#include "core/SaveMgr.h"
#include "engine/app/Context.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/io/PrefStore.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "ui/GameUtil.h"
#include "ui/UIBindings.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"

namespace Game {

void UIClearDataViewBinding::Bind() {
    root = GetNode();
}

void UIClearDataViewBinding::Unbind() {
    root.Reset();
    mainRect.Reset();
    titleTxt.Reset();
    descTxt.Reset();
    confirmTxt.Reset();
    cancelTxt.Reset();
    confirmBtn.Reset();
    cancelBtn.Reset();
}

Engine::UiRect* UIClearDataViewBinding::MainRect() {
    return UIBindings::Element(root, mainRect, ClearDataPaths::Main);
}

Engine::Label* UIClearDataViewBinding::TitleTxt() {
    return UIBindings::Element(root, titleTxt, ClearDataPaths::Title);
}

Engine::Label* UIClearDataViewBinding::DescTxt() {
    return UIBindings::Element(root, descTxt, ClearDataPaths::Desc);
}

Engine::Button* UIClearDataViewBinding::ConfirmBtn() {
    return UIBindings::Element(root, confirmBtn, ClearDataPaths::Confirm);
}

Engine::Label* UIClearDataViewBinding::ConfirmTxt() {
    return UIBindings::Element(root, confirmTxt, ClearDataPaths::ConfirmText);
}

Engine::Button* UIClearDataViewBinding::CancelBtn() {
    return UIBindings::Element(root, cancelBtn, ClearDataPaths::Cancel);
}

Engine::Label* UIClearDataViewBinding::CancelTxt() {
    return UIBindings::Element(root, cancelTxt, ClearDataPaths::CancelText);
}

void UIClearDataView::OnCreate() {
    confirmSub = UIBindings::OnTap(ConfirmBtn(), Life().Token(), [this] { OnConfirm(); });
    cancelSub = UIBindings::OnTap(CancelBtn(), Life().Token(), [this] { OnCancel(); });
    // Records the template position before OnShow moves the button. Read later, it could already
    // hold the shifted x of the two-button layout.
    if (Engine::UiRect* confirm = ConfirmBtn() ? ConfirmBtn()->GetNode()->Get<Engine::UiRect>() : nullptr)
        confirmDesign = confirm->AnchorPos();
}

void UIClearDataView::RefreshTexts() {
    UIText::SetText(TitleTxt(), TitleKey);
    UIText::SetText(DescTxt(), asked ? AskDescKey : DescKey, true);
    UIText::SetText(ConfirmTxt(), ButtonKey);
    UIText::SetText(CancelTxt(), CancelKey);
}

void UIClearDataView::OnShow() {
    UIBindings::SetShown(CancelBtn(), asked);
    Engine::UiRect* confirm = ConfirmBtn() ? ConfirmBtn()->GetNode()->Get<Engine::UiRect>() : nullptr;
    if (!confirm) return;
    // Alone in the middle, or on the right of the cancel button.
    confirm->SetAnchorPos(asked ? Engine::Vec2{PairOffset, confirmDesign.y} : confirmDesign);
    // Cancel takes the confirm button's template height, so both stand in one row: confirm at x
    // 146, cancel at x -146.
    if (Engine::UiRect* cancel = CancelBtn() ? CancelBtn()->GetNode()->Get<Engine::UiRect>() : nullptr)
        cancel->SetAnchorPos({-PairOffset, confirmDesign.y});
}

Engine::Routine UIClearDataView::PlayOpenAnim() {
    return GameUtil::PunchScaleRoutine(MainRect());
}

Engine::Routine UIClearDataView::PlayCloseAnim() {
    return GameUtil::EmptySequenceRoutine(MainRect());
}

void UIClearDataView::OnConfirm() {
    UISound::PlayClick();
    if (!asked) {
        // Erasing comes before closing, so that whatever continues after the close finds the store
        // already empty.
        SaveMgr::ClearAll();
        UIMgr::Instance().Close(UIId::ClearData);
        return;
    }
    SaveMgr::ClearAllAndQuit();
}

void UIClearDataView::OnCancel() {
    UISound::PlayClick();
    UIMgr::Instance().Close(UIId::ClearData);
}

void UIClearDataCtrl::OnOpen(const EventArgs& args) {
    // Without an argument the default None makes this the start-up form. The flag is written on
    // each open that has a view, so an earlier settings visit does not carry over.
    if (UIClearDataView* v = GetView()) v->SetAsked(ArgAt<UIId>(args, 0, UIId::None) == UIId::Setting);
}

} // namespace Game
