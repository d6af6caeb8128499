#include "ui/UIClearDataView.h"

#include "core/SaveMgr.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/scene/Node.h"
#include "ui/UIBindings.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"

namespace Game {

void UIClearDataViewBinding::Bind() {
    root = GetNode();
}

void UIClearDataViewBinding::Unbind() {
    root.Reset();
    titleTxt.Reset();
    descTxt.Reset();
    confirmTxt.Reset();
    confirmBtn.Reset();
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

void UIClearDataView::OnCreate() {
    if (Engine::Button* button = ConfirmBtn())
        confirmSub = button->onTap.Connect(Life().Token(), [this] { OnConfirm(); });
}

void UIClearDataView::RefreshTexts() {
    UIText::SetText(TitleTxt(), TitleKey);
    UIText::SetText(DescTxt(), DescKey, true);
    UIText::SetText(ConfirmTxt(), ButtonKey);
}

void UIClearDataView::OnConfirm() {
    UISound::PlayClick();
    SaveMgr::ClearAll();
    UIMgr::Instance().Close(UIId::ClearData);
}

} // namespace Game
