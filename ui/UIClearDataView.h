#pragma once
// The screen that asks before the whole local store is erased (opened by the start-up when the stored
// data is too old to keep): a title, a text and one confirm button, which erases every preference and the
// save folder and closes the screen.
#include "engine/base/Signal.h"
#include "engine/scene/Ref.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

namespace Engine {
class Button;
class Label;
class Node;
} // namespace Engine

namespace Game {

class UIClearDataViewBinding : public UIViewBase {
public:
    static constexpr const char* TitleKey = "ClearDataTittle";
    static constexpr const char* DescKey = "ClearDataDesc";
    static constexpr const char* ButtonKey = "ClearDataBtn";

    Engine::Label* TitleTxt();
    Engine::Label* DescTxt();
    Engine::Button* ConfirmBtn();
    Engine::Label* ConfirmTxt();

    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::Label> titleTxt, descTxt, confirmTxt;
    Engine::Ref<Engine::Button> confirmBtn;
};

class UIClearDataView : public UIClearDataViewBinding {
public:
    void OnCreate() override;
    void RefreshTexts() override;
    // The confirm button: click sound, erase the store, close the screen.
    void OnConfirm();

private:
    Engine::Subscription confirmSub;
};

using UIClearDataCtrl = UIController<UIClearDataView>;

} // namespace Game
