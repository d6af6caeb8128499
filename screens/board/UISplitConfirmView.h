#pragma once
// The question asked before a splitting tool dropped on an item divides it into two items of the level
// below: the tool's and the item's pictures with a confirm and a cancel button. The decision is carried out
// when the screen hides, whichever way it was closed: confirmed, the tool splits the item; otherwise the tool
// glides back to its cell and the item stays as it was.
#include "engine/base/Signal.h"
#include "engine/scene/Ref.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <string_view>

namespace Engine {
class Button;
class Image;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

class MergeEntity;

class UISplitConfirmViewBase : public UIViewBase {
public:
    Engine::Node* BgClose();
    Engine::UiRect* MainRect();
    Engine::Label* TitleTxt();
    Engine::Button* CloseBtn();
    Engine::Label* DescTxt();
    Engine::Image* SplitterImg();
    Engine::Image* TargetImg();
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
    Engine::Ref<Engine::Image> splitterImg, targetImg;
};

class UISplitConfirmView : public UISplitConfirmViewBase {
public:
    static constexpr const char* TitleKey = "SplitConfirmTittle";
    static constexpr const char* DescKey = "SplitConfirmDesc";
    static constexpr const char* ConfirmKey = "SplitConfirmBtn";
    static constexpr const char* CancelKey = "SplitCancelBtn";

    // Stores both items and shows their pictures (either may be null: nothing happens at the close then).
    void Setup(MergeEntity* splitterItem, MergeEntity* targetItem);
    // The picture of an item's configuration; SPRITE_COMMON_NULL's without a configuration or a picture, -1
    // without a resource manager.
    static int GetEntitySprite(int id, int level);

    void OnConfirmClick();
    void OnCancelClick();
    void Close();

    bool Confirmed() const { return confirmed; }
    MergeEntity* Splitter() const { return splitter; }
    MergeEntity* Target() const { return target; }

    void OnCreate() override;
    void RefreshTexts() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;
    void OnShow() override;
    void OnHide() override;

private:
    bool confirmed = false;
    MergeEntity* splitter = nullptr;
    MergeEntity* target = nullptr;
    Engine::Subscription closeSub, confirmSub, cancelSub;
};

// Passes the open's items (splitter at 0, target at 1; none past the end of the arguments) to the view.
class UISplitConfirmViewCtrl : public UIController<UISplitConfirmView> {
public:
    void OnOpen(const EventArgs& args) override;
};

} // namespace Game
