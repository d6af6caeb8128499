#pragma once
// The language screen: the ten languages of the game in two columns, each under its own name, the current one
// marked. A tap on another language stores it and re-texts every screen at once, while this screen stays open.
// Closing it (its close button, a tap outside the window or the back key) reopens the screen it was given. While
// it is shown the board takes no touches.
//
//   UIMgr::Instance().Open(UIId::Language, Args(UIId::Setting));  // the settings screen comes back on close
#include "core/Types.h"
#include "core/UIId.h"
#include "engine/anim/Routine.h"
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <span>
#include <string_view>
#include <vector>

namespace Engine {
class Button;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

struct LanguagePaths {
    static constexpr std::string_view Backdrop = "bg_close_go";
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Title = "main_rect/tittle/tittle_tmpu";
    static constexpr std::string_view Close = "main_rect/tittle/close_btn";
    static constexpr std::string_view List = "main_rect/language_rect";
};

struct LanguageNodePaths {
    static constexpr std::string_view SelectBg = "select_bg_go";
    static constexpr std::string_view SelectFlag = "select_flag_go";
    static constexpr std::string_view Name = "langauge_tmpu";
    static constexpr std::string_view SelectName = "langauge_select_tmpu";
};

// One language of the list: its own name in a plain look, or in the selected look with a background and a tick.
class UILanguageNodeWidget : public Engine::Component {
public:
    static constexpr std::string_view Template = "LANGUAGE_NODE_WIDGET";

    // Binds the node and puts the language's name on both labels.
    void SetLanguage(GameLanguage language);
    void SetSelected(bool selected);
    GameLanguage LanguageValue() const { return language; }
    bool IsSelected() const { return selected; }

    Engine::UiRect* Root();
    Engine::Node* SelectBg();
    Engine::Node* SelectFlag();
    Engine::Label* NameTxt();
    Engine::Label* SelectNameTxt();

private:
    GameLanguage language = GameLanguage::English;
    bool selected = false;
    Engine::Ref<Engine::Node> selectBg, selectFlag;
    Engine::Ref<Engine::Label> nameTxt, selectNameTxt;
};

class UILanguageViewBinding : public UIViewBase {
public:
    Engine::Node* Backdrop();
    Engine::UiRect* MainRect();
    Engine::Label* TitleTxt();
    Engine::Button* CloseBtn();
    Engine::UiRect* ListRect();

    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::Node> backdrop;
    Engine::Ref<Engine::Button> closeBtn;
    Engine::Ref<Engine::UiRect> mainRect, listRect;
    Engine::Ref<Engine::Label> titleTxt;
};

class UILanguageView : public UILanguageViewBinding {
public:
    static constexpr const char* TitleKey = "LanguageTittle";

    static std::span<const UIBoundTemplate> BoundTemplates();
    // Where node i of the list sits in the list's rect (two columns, rows downwards), for a node of size.
    static Engine::Vec2 NodePosition(int i, Engine::Vec2 size);

    void SetReturnScreen(UIId screen) { returnScreen = screen; }
    UIId ReturnScreen() const { return returnScreen; }
    const std::vector<Engine::Ref<UILanguageNodeWidget>>& LanguageNodes() const { return languageNodes; }

    // Marks the node of the stored language.
    void RefreshSelection();
    // Click sound; another language than the stored one is stored and every screen re-texted.
    void OnLanguageNodeClick(GameLanguage language);
    // Closes the screen, then opens the return screen (if any) with the dimming kept up in between.
    void CloseAndReturn();
    void OnCloseClick();
    void OnBackgroundClick();

    void OnCreate() override;
    void RefreshTexts() override;
    void OnShow() override;
    void OnHide() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;

private:
    Engine::Subscription closeSub;
    std::vector<Engine::Ref<UILanguageNodeWidget>> languageNodes;
    UIId returnScreen = UIId::None;
};

class UILanguageController : public UIController<UILanguageView> {
public:
    // (return screen = None).
    void OnOpen(const EventArgs& args) override;
    // The back key closes and reopens the return screen, as the close button does.
    bool OnBack(UIId uiid) override;
};

} // namespace Game
