#pragma once
// The question asked before a generator is sold: a fixed title and question with a confirm and a cancel
// button. The screen knows nothing of the item: confirming raises OnSellConfirm (no arguments) before the
// screen starts closing, and the board screen sells the item selected at that moment. Every other way out
// changes nothing.
#include "engine/base/Signal.h"
#include "engine/scene/Ref.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

namespace Engine {
class Button;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

class UISellConfirmViewBase : public UIViewBase {
public:
    Engine::Node* BgClose();
    Engine::UiRect* MainRect();
    Engine::Label* TitleTxt();
    Engine::Button* CloseBtn();
    Engine::Label* DescTxt();
    Engine::Button* ConfirmBtn();
    Engine::Label* ConfirmTxt();
    Engine::Button* CancelBtn();
    Engine::Label* CancelTxt();

    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::Node> bgClose;
    Engine::Ref<Engine::UiRect> mainRect;
    Engine::Ref<Engine::Label> titleTxt, descTxt, confirmTxt, cancelTxt;
    Engine::Ref<Engine::Button> closeBtn, confirmBtn, cancelBtn;
};

class UISellConfirmView : public UISellConfirmViewBase {
public:
    static constexpr const char* TitleKey = "SellConfirmTittle";
    static constexpr const char* DescKey = "SellConfirmDesc";
    static constexpr const char* ConfirmKey = "SellConfirmBtn";
    static constexpr const char* CancelKey = "SellCancelBtn";

    void OnConfirmClick();
    void OnCancelClick();
    void Close();

    void OnCreate() override;
    void RefreshTexts() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;
    void OnShow() override;
    void OnHide() override;

private:
    Engine::Subscription closeSub, confirmSub, cancelSub;
};

using UISellConfirmViewCtrl = UIController<UISellConfirmView>;

} // namespace Game
