#pragma once
// The question asked when the back key reaches the board screen: a title, a text, and two buttons. Quit ends
// the game the way closing the window does (the preferences and the board are written on the way out); Cancel,
// or the back key again, closes the question. While it is open the board takes no touches.
#include "engine/anim/Routine.h"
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

class UIExitViewBinding : public UIViewBase {
public:
    Engine::UiRect* MainRect();
    Engine::Label* TitleTxt();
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
    Engine::Ref<Engine::UiRect> mainRect;
    Engine::Ref<Engine::Label> titleTxt, descTxt, confirmTxt, cancelTxt;
    Engine::Ref<Engine::Button> confirmBtn, cancelBtn;
};

class UIExitView : public UIExitViewBinding {
public:
    static constexpr const char* TitleKey = "ExitTittle";
    static constexpr const char* DescKey = "ExitDesc";
    static constexpr const char* ConfirmKey = "ExitConfirm";
    static constexpr const char* CancelKey = "ExitCancel";

    // Click sound, then the app is asked to quit (it stops after the current frame).
    void OnConfirmClick();
    // Click sound, then the question closes.
    void OnCancelClick();

    void OnCreate() override;
    void RefreshTexts() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;
    void OnShow() override;
    void OnHide() override;

private:
    Engine::Subscription confirmSub, cancelSub;
};

using UIExitController = UIController<UIExitView>;

} // namespace Game
