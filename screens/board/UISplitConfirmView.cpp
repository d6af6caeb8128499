/*
 * Asks for a confirmation but acts on the answer only in OnHide; the buttons and the backdrop
 * merely request the close through UIMgr, and the confirm button also sets a flag first. The
 * controller hands over the two items through Setup, OnShow clears the flag and blocks board
 * touches, and OnHide splits or returns the tool, forgets both items and lifts the block. Child
 * elements are looked up on first use and cached until Unbind.
 */
#include "screens/board/UISplitConfirmView.h"

#include "board/MergeEntity.h"
#include "board/MergeTouchInput.h"
#include "board/components/MergeDivideComponent.h"
#include "core/ResMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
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

void UISplitConfirmViewBase::Bind() {
    // The element getters search below this node, so it has to be set before the first of them is
    // called.
    root = GetNode();
}

void UISplitConfirmViewBase::Unbind() {
    root.Reset();
    // The cached elements go together with the root. One kept here would still point into the old
    // tree after the next Bind.
    bgClose.Reset();
    mainRect.Reset();
    titleTxt.Reset();
    descTxt.Reset();
    confirmTxt.Reset();
    cancelTxt.Reset();
    closeBtn.Reset();
    confirmBtn.Reset();
    cancelBtn.Reset();
    splitterImg.Reset();
    targetImg.Reset();
}

Engine::Node* UISplitConfirmViewBase::BgClose() {
    if (Engine::Node* cached = bgClose.Get()) return cached;
    bgClose = UIBindings::Find(root.Get(), SplitConfirmPaths::Backdrop);
    return bgClose.Get();
}

Engine::UiRect* UISplitConfirmViewBase::MainRect() {
    return UIBindings::Element(root, mainRect, SplitConfirmPaths::Main);
}

Engine::Label* UISplitConfirmViewBase::TitleTxt() {
    return UIBindings::Element(root, titleTxt, SplitConfirmPaths::Title);
}

Engine::Button* UISplitConfirmViewBase::CloseBtn() {
    return UIBindings::Element(root, closeBtn, SplitConfirmPaths::Close);
}

Engine::Label* UISplitConfirmViewBase::DescTxt() {
    return UIBindings::Element(root, descTxt, SplitConfirmPaths::Desc);
}

Engine::Image* UISplitConfirmViewBase::SplitterImg() {
    return UIBindings::Element(root, splitterImg, SplitConfirmPaths::SplitterImage);
}

Engine::Image* UISplitConfirmViewBase::TargetImg() {
    return UIBindings::Element(root, targetImg, SplitConfirmPaths::TargetImage);
}

Engine::Button* UISplitConfirmViewBase::ConfirmBtn() {
    return UIBindings::Element(root, confirmBtn, SplitConfirmPaths::Confirm);
}

Engine::Label* UISplitConfirmViewBase::ConfirmTxt() {
    return UIBindings::Element(root, confirmTxt, SplitConfirmPaths::ConfirmText);
}

Engine::Button* UISplitConfirmViewBase::CancelBtn() {
    return UIBindings::Element(root, cancelBtn, SplitConfirmPaths::Cancel);
}

Engine::Label* UISplitConfirmViewBase::CancelTxt() {
    return UIBindings::Element(root, cancelTxt, SplitConfirmPaths::CancelText);
}

// --- the screen ---

void UISplitConfirmView::OnCreate() {
    // A tap on the backdrop closes without the click sound. The flag keeps the false that OnShow
    // gave it, so this counts as a cancel.
    if (ZEventListener* listener = ZEventListener::Get(BgClose())) listener->OnClick = [this] { Close(); };
    // The close and the cancel button share one handler, so they cannot differ in their outcome.
    closeSub = UIBindings::OnTap(CloseBtn(), Life().Token(), [this] { OnCancelClick(); });
    cancelSub = UIBindings::OnTap(CancelBtn(), Life().Token(), [this] { OnCancelClick(); });
    confirmSub = UIBindings::OnTap(ConfirmBtn(), Life().Token(), [this] { OnConfirmClick(); });
}

void UISplitConfirmView::RefreshTexts() {
    UIText::SetText(TitleTxt(), TitleKey);
    UIText::SetText(DescTxt(), DescKey, true);
    UIText::SetText(ConfirmTxt(), ConfirmKey);
    UIText::SetText(CancelTxt(), CancelKey);
}

Engine::Routine UISplitConfirmView::PlayOpenAnim() {
    return GameUtil::PunchScaleRoutine(MainRect());
}

Engine::Routine UISplitConfirmView::PlayCloseAnim() {
    return GameUtil::EmptySequenceRoutine(MainRect());
}

// An item with a missing configuration or an empty sprite name still gets a valid placeholder
// picture; -1 is left for the case where no sprite can be looked up.
int UISplitConfirmView::GetEntitySprite(int id, int level) {
    ResMgr* res = ResMgr::Instance();
    if (!res) return -1;
    const MergeProto::MergeEntityConfig* config = ConfigMgr::Instance().GetItemConfig(id, level);
    if (!config || config->sprite().empty()) return res->GetSprite(SpriteName::SPRITE_COMMON_NULL);
    return res->GetEntitySprite(config->sprite());
}

void UISplitConfirmView::Setup(MergeEntity* splitterItem, MergeEntity* targetItem) {
    splitter = splitterItem;
    target = targetItem;
    // A null item is looked up as id 0, level 0, which gives the placeholder as long as no such
    // configuration exists.
    if (Engine::Image* image = SplitterImg())
        image->SetSpriteId(splitter ? GetEntitySprite(splitter->Id(), splitter->Level()) : GetEntitySprite(0, 0));
    if (Engine::Image* image = TargetImg())
        image->SetSpriteId(target ? GetEntitySprite(target->Id(), target->Level()) : GetEntitySprite(0, 0));
}

void UISplitConfirmView::OnShow() {
    // The flag from an earlier opening must not survive, or closing by the backdrop would split
    // the next pair.
    confirmed = false;
    // Paired with the Unblock at the end of OnHide, which runs whether or not there were items to
    // act on.
    MergeTouchInput::Instance().Block();
}

void UISplitConfirmView::OnHide() {
    if (splitter && target) {
        MergeDivideComponent* divide = splitter->DivideComp();
        // A tool that cannot split (it lost its divide ability) is never left where it was dropped.
        if (confirmed && divide)
            divide->Split(splitter, target);
        else
            splitter->ReturnToCell();
    }
    // One decision per opening: the items may be gone or pooled again before the next one.
    splitter = nullptr;
    target = nullptr;
    MergeTouchInput::Instance().Unblock();
}

void UISplitConfirmView::OnConfirmClick() {
    // Set before Close, since OnHide reads it and may run within that call.
    confirmed = true;
    UISound::PlayClick();
    Close();
}

void UISplitConfirmView::OnCancelClick() {
    UISound::PlayClick();
    Close();
}

void UISplitConfirmView::Close() {
    UIMgr::Instance().Close(UIId::SplitConfirm);
}

void UISplitConfirmViewCtrl::OnOpen(const EventArgs& args) {
    MergeEntity* splitter = ArgAt<MergeEntity*>(args, 0, nullptr);
    MergeEntity* target = ArgAt<MergeEntity*>(args, 1, nullptr);
    // Setup touches neither the flag nor the touch block, and OnShow does not touch the items, so
    // the two may run in either order. Both have to come before OnHide.
    if (UISplitConfirmView* v = GetView()) v->Setup(splitter, target);
}

} // namespace Game
