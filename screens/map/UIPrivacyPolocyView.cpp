/*
 * Puts the policy text and its two links before the player and waits for acceptance. Taps are
 * wired once in OnCreate; the links only open a page and leave the dialog as it is, while the
 * accept button is the one path here that saves the answer, passes on the consent and closes.
 * RefreshTexts sets the wording and then sizes the scrolling text to fit, because its height
 * depends on the text just set.
 */
#include "screens/map/UIPrivacyPolocyView.h"

#include "core/SaveMgr.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "systems/services/LinkSettings.h"
#include "systems/services/NativeBridges.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

#include <algorithm>
#include <array>

namespace Game {

namespace {

constexpr UIBinding kBindings[] = {
    {PrivacyPolocyPaths::Main, ""},
    {PrivacyPolocyPaths::Title, "Label"},
    {PrivacyPolocyPaths::PrivacyLink, "Label"},
    {PrivacyPolocyPaths::TermsLink, "Label"},
    {PrivacyPolocyPaths::Scroll, "ScrollView"},
    {PrivacyPolocyPaths::Viewport, ""},
    {PrivacyPolocyPaths::Desc, "Label"},
    {PrivacyPolocyPaths::Accept, "Button"},
    {PrivacyPolocyPaths::AcceptText, "Label"},
};

const std::array kTemplates = {UIBoundTemplate{"UI_PRIVACY_POLOCY", kBindings}};

} // namespace

// --- binding ---

void UIPrivacyPolocyViewBinding::Bind() {
    root = GetNode();
}

void UIPrivacyPolocyViewBinding::Unbind() {
    root.Reset();
    mainRect.Reset();
    viewport.Reset();
    // The loop runs over pointers so that Reset reaches the members themselves and not copies of
    // them.
    for (auto* ref : {&titleTxt, &privacyLinkTxt, &termsLinkTxt, &descTxt, &acceptTxt})
        ref->Reset();
    descScroll.Reset();
    acceptBtn.Reset();
}

Engine::UiRect* UIPrivacyPolocyViewBinding::MainRect() {
    return UIBindings::Element(root, mainRect, PrivacyPolocyPaths::Main);
}
Engine::Label* UIPrivacyPolocyViewBinding::TitleTxt() {
    return UIBindings::Element(root, titleTxt, PrivacyPolocyPaths::Title);
}
Engine::Label* UIPrivacyPolocyViewBinding::PrivacyLinkTxt() {
    return UIBindings::Element(root, privacyLinkTxt, PrivacyPolocyPaths::PrivacyLink);
}
Engine::Label* UIPrivacyPolocyViewBinding::TermsLinkTxt() {
    return UIBindings::Element(root, termsLinkTxt, PrivacyPolocyPaths::TermsLink);
}
Engine::ScrollView* UIPrivacyPolocyViewBinding::DescScroll() {
    return UIBindings::Element(root, descScroll, PrivacyPolocyPaths::Scroll);
}
Engine::UiRect* UIPrivacyPolocyViewBinding::Viewport() {
    return UIBindings::Element(root, viewport, PrivacyPolocyPaths::Viewport);
}
Engine::Label* UIPrivacyPolocyViewBinding::DescTxt() {
    return UIBindings::Element(root, descTxt, PrivacyPolocyPaths::Desc);
}
Engine::Button* UIPrivacyPolocyViewBinding::AcceptBtn() {
    return UIBindings::Element(root, acceptBtn, PrivacyPolocyPaths::Accept);
}
Engine::Label* UIPrivacyPolocyViewBinding::AcceptTxt() {
    return UIBindings::Element(root, acceptTxt, PrivacyPolocyPaths::AcceptText);
}

// --- the screen ---

std::span<const UIBoundTemplate> UIPrivacyPolocyView::BoundTemplates() {
    return kTemplates;
}

void UIPrivacyPolocyView::OnCreate() {
    // The subscription is kept in a member and also bound to the view's life token. The two links
    // are labels without a button, so they take their taps through an event listener on their
    // node. An element that isn't found is left without a handler and the rest still works.
    acceptSub = UIBindings::OnTap(AcceptBtn(), Life().Token(), [this] { OnAcceptClick(); });
    if (Engine::Label* link = PrivacyLinkTxt())
        if (ZEventListener* listener = ZEventListener::Get(link->GetNode()))
            listener->OnClick = [this] { OnPrivacyPolicyClick(); };
    if (Engine::Label* link = TermsLinkTxt())
        if (ZEventListener* listener = ZEventListener::Get(link->GetNode())) listener->OnClick = [this] { OnTermsClick(); };
}

void UIPrivacyPolocyView::RefreshTexts() {
    UIText::SetText(TitleTxt(), TitleKey);
    UIText::SetText(PrivacyLinkTxt(), PrivacyLinkKey, true);
    UIText::SetText(TermsLinkTxt(), TermsLinkKey, true);
    UIText::SetText(AcceptTxt(), AcceptKey);
    Engine::Label* desc = DescTxt();
    UIText::SetText(desc, DescKey, true);
    // The whole text scrolls from its top: as wide as the viewport, at least as high.
    Engine::UiRect* port = Viewport();
    Engine::UiRect* rect = desc ? desc->GetNode()->Get<Engine::UiRect>() : nullptr;
    // The texts are already set at this point, so a missing viewport or text rect skips only the
    // sizing and the scroll reset.
    if (!port || !rect) return;
    const Engine::Vec2 view = port->Size();
    // Sized twice on purpose: the width has to be in place before MeasuredHeight is read, since
    // line wrapping depends on it. With a viewport of 600 x 800, a text measuring 1400 ends as 600
    // x 1400, and one measuring 300 stays at 600 x 800.
    rect->SetSize({view.x, view.y});
    rect->SetSize({view.x, std::max(view.y, desc->MeasuredHeight())});
    rect->SetAnchorPos({0, 0});
    // Comes last because the fraction is relative to the content height, which has only now become
    // final. Each text refresh therefore takes the reader back to the top.
    if (Engine::ScrollView* scroll = DescScroll()) scroll->SetVerticalFraction(1);
}

Engine::Routine UIPrivacyPolocyView::PlayOpenAnim() {
    return GameUtil::PunchScaleRoutine(MainRect());
}

Engine::Routine UIPrivacyPolocyView::PlayCloseAnim() {
    return GameUtil::EmptySequenceRoutine(MainRect());
}

void UIPrivacyPolocyView::OnAcceptClick() {
    UISound::PlayClick();
    // The answer is stored and the consent passed on before the close, so whatever runs when the
    // dialog closes can already read it.
    SaveMgr::SetInt(PlayerDataKey::AcceptPrivacyPolocy, 1);
    VornikBridge::SetAdConsent(true);
    UIMgr::Instance().Close(UIId::PrivacyPolocy);
}

void UIPrivacyPolocyView::OnPrivacyPolicyClick() {
    UISound::PlayClick();
    OpenLink(Link::PrivacyPolicy);
}

void UIPrivacyPolocyView::OnTermsClick() {
    UISound::PlayClick();
    OpenLink(Link::Terms);
}

} // namespace Game
