#pragma once
// The question asked before the whole local store is erased: a title, a text and a confirm button, which erases
// every preference and the save folder.
//
//   UIMgr::Instance().Open(UIId::ClearData);                      // the start-up: the stored data is too old
//   UIMgr::Instance().Open(UIId::ClearData, Args(UIId::Setting)); // the settings' clear entry
//
// Opened by the start-up it has only the confirm button, which erases and closes (the start-up then goes on
// with an empty store). Opened from the settings it explains that all progress goes, and has a cancel button
// beside the confirm one: cancel closes it and keeps everything; confirm erases and quits the game, which starts
// fresh the next time.
#include "engine/anim/Routine.h"
#include "engine/base/Math.h"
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

class UIClearDataViewBinding : public UIViewBase {
public:
    static constexpr const char* TitleKey = "ClearDataTittle";
    static constexpr const char* DescKey = "ClearDataDesc";
    static constexpr const char* AskDescKey = "ClearDataAskDesc";
    static constexpr const char* ButtonKey = "ClearDataBtn";
    static constexpr const char* CancelKey = "ClearDataCancel";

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

class UIClearDataView : public UIClearDataViewBinding {
public:
    // Where the confirm button sits beside the cancel button (x of its centre; the cancel one mirrors it).
    static constexpr float PairOffset = 146;

    // Set before each showing: true when the player asked from the settings.
    void SetAsked(bool value) { asked = value; }
    bool Asked() const { return asked; }

    void OnCreate() override;
    void RefreshTexts() override;
    void OnShow() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;
    // Click sound, erase the store; then close (the start-up's question) or quit (the player's).
    void OnConfirm();
    // Click sound, close; nothing is erased.
    void OnCancel();

private:
    Engine::Subscription confirmSub, cancelSub;
    // The confirm button's place in the template, where it sits alone.
    Engine::Vec2 confirmDesign{};
    bool asked = false;
};

class UIClearDataCtrl : public UIController<UIClearDataView> {
public:
    // (the screen that asks, or none).
    void OnOpen(const EventArgs& args) override;
};

} // namespace Game
