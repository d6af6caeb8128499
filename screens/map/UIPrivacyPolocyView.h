#pragma once
// The privacy policy question: a title, two tappable links (the privacy policy page and the terms page, both
// addresses of the link settings), the policy text in a scroll view and an accept button. Accepting records the
// answer (AcceptPrivacyPolocy = 1), tells the advert service and the native layer that the user consents and
// closes the dialog. It is not on the back-key stack: only accepting closes it.
//
//   UIMgr::Instance().Open(UIId::PrivacyPolocy);
#include "engine/anim/Routine.h"
#include "engine/base/Signal.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <span>
#include <string_view>

namespace Engine {
class Button;
class Label;
class Node;
class ScrollView;
class UiRect;
} // namespace Engine

namespace Game {

struct PrivacyPolocyPaths {
    static constexpr std::string_view Main = "main_rect";
    static constexpr std::string_view Title = "main_rect/tittle_tmpu";
    static constexpr std::string_view PrivacyLink = "main_rect/inner/privacy_polocy_tmpu";
    static constexpr std::string_view TermsLink = "main_rect/inner/term_conditions_tmpu";
    static constexpr std::string_view Scroll = "main_rect/inner/desc_sr";
    static constexpr std::string_view Viewport = "main_rect/inner/desc_sr/view_port";
    static constexpr std::string_view Desc = "main_rect/inner/desc_sr/view_port/desc_tmpu";
    static constexpr std::string_view Accept = "main_rect/accept_btn";
    static constexpr std::string_view AcceptText = "main_rect/accept_btn/accept_tmpu";
};

class UIPrivacyPolocyViewBinding : public UIViewBase {
public:
    Engine::UiRect* MainRect();
    Engine::Label* TitleTxt();
    Engine::Label* PrivacyLinkTxt();
    Engine::Label* TermsLinkTxt();
    Engine::ScrollView* DescScroll();
    Engine::UiRect* Viewport();
    Engine::Label* DescTxt();
    Engine::Button* AcceptBtn();
    Engine::Label* AcceptTxt();

    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::UiRect> mainRect, viewport;
    Engine::Ref<Engine::Label> titleTxt, privacyLinkTxt, termsLinkTxt, descTxt, acceptTxt;
    Engine::Ref<Engine::ScrollView> descScroll;
    Engine::Ref<Engine::Button> acceptBtn;
};

class UIPrivacyPolocyView : public UIPrivacyPolocyViewBinding {
public:
    static constexpr const char* TitleKey = "PirvacyPolocyTittle";
    static constexpr const char* PrivacyLinkKey = "PrivacyPolocyURL";
    static constexpr const char* TermsLinkKey = "TermConditionURL";
    static constexpr const char* DescKey = "PirvacyPolocyDesc";
    static constexpr const char* AcceptKey = "PirvacyPolocyAccept";

    static std::span<const UIBoundTemplate> BoundTemplates();

    void OnAcceptClick();
    void OnPrivacyPolicyClick();
    void OnTermsClick();

    void OnCreate() override;
    void RefreshTexts() override;
    Engine::Routine PlayOpenAnim() override;
    Engine::Routine PlayCloseAnim() override;

private:
    Engine::Subscription acceptSub;
};

using UIPrivacyPolocyController = UIController<UIPrivacyPolocyView>;

} // namespace Game
