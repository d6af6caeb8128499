#pragma once
// The play introduction: the game's loop in four pictures joined by arrows (make items, merge them, deliver
// orders, rebuild the town), under a title and over a tap-to-continue line. A tap anywhere (or the back key)
// closes it; opened with autoClose it also closes by itself 10 s after it was shown. After closing it can hand
// over to another screen.
//
//   UIMgr::Instance().Open(UIId::PlayIntro, Args(false, UIId::LevelUp));  // the level-up screen's info button
//   UIMgr::Instance().Open(UIId::PlayIntro, Args(true));                  // the idle prompt on the board
//
// While it is shown the board takes no touches; when it closes the idle prompts count idle time again from 0.
#include "core/UIId.h"
#include "engine/anim/Routine.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <array>
#include <span>
#include <string_view>

namespace Engine {
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

struct PlayIntroPaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "bg_close_go/main_rect";
    static constexpr std::string_view Title = "bg_close_go/main_rect/tittle_rect";
    static constexpr std::string_view TitleText = "bg_close_go/main_rect/tittle_rect/tittle_tmpu";
    static constexpr std::array<std::string_view, 4> Steps = {
        "bg_close_go/main_rect/node1_rect", "bg_close_go/main_rect/node2_rect", "bg_close_go/main_rect/node3_rect",
        "bg_close_go/main_rect/node4_rect"};
    static constexpr std::array<std::string_view, 4> StepTexts = {
        "bg_close_go/main_rect/node1_rect/intro1_tmpu", "bg_close_go/main_rect/node2_rect/intro2_tmpu",
        "bg_close_go/main_rect/node3_rect/intro3_tmpu", "bg_close_go/main_rect/node4_rect/intro4_tmpu"};
    static constexpr std::array<std::string_view, 3> Arrows = {"bg_close_go/main_rect/arrow_1_rect",
                                                               "bg_close_go/main_rect/arrow_2_rect",
                                                               "bg_close_go/main_rect/arrow_3_rect"};
    static constexpr std::string_view Close = "bg_close_go/main_rect/close_rect";
    static constexpr std::string_view CloseText = "bg_close_go/main_rect/close_rect/close_tmpu";
};

class UIPlayIntroViewBinding : public UIViewBase {
public:
    Engine::Node* Backdrop();
    Engine::UiRect* MainRect();
    Engine::UiRect* TitleRect();
    Engine::Label* TitleTxt();
    // i from 0: the four steps and their texts, the three arrows between them.
    Engine::UiRect* StepRect(int i);
    Engine::Label* StepTxt(int i);
    Engine::UiRect* ArrowRect(int i);
    Engine::UiRect* CloseRect();
    Engine::Label* CloseTxt();

    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::Node> backdrop;
    Engine::Ref<Engine::UiRect> mainRect, titleRect, closeRect;
    Engine::Ref<Engine::Label> titleTxt, closeTxt;
    std::array<Engine::Ref<Engine::UiRect>, 4> stepRects;
    std::array<Engine::Ref<Engine::Label>, 4> stepTxts;
    std::array<Engine::Ref<Engine::UiRect>, 3> arrowRects;
};

class UIPlayIntroView : public UIPlayIntroViewBinding {
public:
    static constexpr const char* TitleKey = "PlayIntroTittle";
    static constexpr std::array<const char*, 4> StepKeys = {"PlayIntro1", "PlayIntro2", "PlayIntro3", "PlayIntro4"};
    static constexpr const char* CloseKey = "TapToContinue";
    // Game seconds after which a self-closing introduction closes.
    static constexpr double AutoCloseSeconds = 10.0;

    static std::span<const UIBoundTemplate> BoundTemplates();

    void SetArgs(bool autoCloseValue, UIId next) {
        autoClose = autoCloseValue;
        nextScreen = next;
    }
    bool AutoClose() const { return autoClose; }
    UIId NextScreen() const { return nextScreen; }

    // Closes the screen (once per showing) and then opens the next screen, when there is one.
    void OnCloseClick();

    void OnCreate() override;
    void RefreshTexts() override;
    void OnShow() override;
    void OnHide() override;
    void OnTick() override;
    Engine::Routine PlayOpenAnim() override;

private:
    bool autoClose = false;
    UIId nextScreen = UIId::None;
    double shownAt = 0;
    // The close of this showing has been asked for: a later tap or tick does nothing.
    bool closing = false;
};

class UIPlayIntroController : public UIController<UIPlayIntroView> {
public:
    // (autoClose = false, next screen = None), both optional.
    void OnOpen(const EventArgs& args) override;
    // The back key acts as a tap: the next screen still follows.
    bool OnBack(UIId uiid) override;
};

} // namespace Game
