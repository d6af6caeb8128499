/*
 * Shows the selectable languages as a two-column list and applies the one tapped. OnCreate spawns
 * one widget per language and wires its tap; OnShow and each change of language then run
 * RefreshSelection, which compares every widget with LanguageMgr's current language. The view
 * stores no choice of its own, so LanguageMgr stays the single source for the mark. Every way out
 * of the screen passes through CloseAndReturn, which can reopen the screen named by the controller
 * when this one was opened.
 */
#include "screens/map/UILanguageView.h"

#include "board/MergeTouchInput.h"
#include "core/Log.h"
#include "engine/app/Context.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Templates.h"
#include "systems/language/LanguageMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

#include <array>

namespace Game {

namespace {

constexpr UIBinding kScreenBindings[] = {
    {LanguagePaths::Backdrop, "Image"}, {LanguagePaths::Main, ""}, {LanguagePaths::Title, "Label"},
    {LanguagePaths::Close, "Button"},   {LanguagePaths::List, ""},
};

constexpr UIBinding kNodeBindings[] = {
    {LanguageNodePaths::SelectBg, "Image"},
    {LanguageNodePaths::SelectFlag, "Image"},
    {LanguageNodePaths::Name, "Label"},
    {LanguageNodePaths::SelectName, "Label"},
};

// Two templates are declared: the screen itself and the list entry that OnCreate spawns
// repeatedly. BoundTemplates hands out a span over this array, so it must have static storage.
const std::array kTemplates = {
    UIBoundTemplate{"UI_LANGUAGE", kScreenBindings},
    UIBoundTemplate{UILanguageNodeWidget::Template, kNodeBindings},
};

// The gaps of the list: between the columns, between the rows and above the first row.
constexpr float kLeftGap = 10;
constexpr float kRightGap = 20;
constexpr float kRowGap = 10;
constexpr float kTopGap = 10;

// Reads the size from the prototype, so positions can be worked out before any entry is spawned.
// If the template set, the prototype or its rect is missing, the result is zero and NodePosition
// spaces the entries by the gaps alone.
Engine::Vec2 TemplateSize(std::string_view name) {
    Engine::Node* prototype = Engine::Ctx().templates ? Engine::Ctx().templates->Prototype(name) : nullptr;
    const Engine::UiRect* rect = prototype ? prototype->Get<Engine::UiRect>() : nullptr;
    return rect ? rect->Size() : Engine::Vec2{0, 0};
}

} // namespace

// --- a language of the list ---

Engine::UiRect* UILanguageNodeWidget::Root() {
    return GetNode() ? GetNode()->Get<Engine::UiRect>() : nullptr;
}
Engine::Node* UILanguageNodeWidget::SelectBg() {
    if (!selectBg) selectBg = UIBindings::Find(GetNode(), LanguageNodePaths::SelectBg);
    return selectBg.Get();
}
Engine::Node* UILanguageNodeWidget::SelectFlag() {
    if (!selectFlag) selectFlag = UIBindings::Find(GetNode(), LanguageNodePaths::SelectFlag);
    return selectFlag.Get();
}
Engine::Label* UILanguageNodeWidget::NameTxt() {
    return UIBindings::Element(GetNode(), nameTxt, LanguageNodePaths::Name);
}
Engine::Label* UILanguageNodeWidget::SelectNameTxt() {
    return UIBindings::Element(GetNode(), selectNameTxt, LanguageNodePaths::SelectName);
}

// Both name labels get the same text, because SetSelected shows only one of them at a time.
void UILanguageNodeWidget::SetLanguage(GameLanguage value) {
    language = value;
    // The name is the language's own, in every language: it is never re-texted.
    const std::string_view name = LanguageMgr::GetLanguageName(value);
    for (Engine::Label* label : {NameTxt(), SelectNameTxt()})
        if (label) label->SetText(name);
    // The results are ignored on purpose: these calls only fill the two node caches ahead of
    // SetSelected.
    SelectBg();
    SelectFlag();
}

// The plain name is the inverse of the other three parts, so exactly one of the two names is meant
// to be visible.
void UILanguageNodeWidget::SetSelected(bool value) {
    selected = value;
    UIBindings::SetShown(SelectBg(), value);
    UIBindings::SetShown(SelectFlag(), value);
    UIBindings::SetShown(SelectNameTxt(), value);
    UIBindings::SetShown(NameTxt(), !value);
}

// --- binding ---

void UILanguageViewBinding::Bind() {
    root = GetNode();
}

void UILanguageViewBinding::Unbind() {
    root.Reset();
    backdrop.Reset();
    closeBtn.Reset();
    mainRect.Reset();
    listRect.Reset();
    titleTxt.Reset();
}

Engine::Node* UILanguageViewBinding::Backdrop() {
    if (!backdrop) backdrop = UIBindings::Find(root.Get(), LanguagePaths::Backdrop);
    return backdrop.Get();
}
Engine::UiRect* UILanguageViewBinding::MainRect() {
    return UIBindings::Element(root, mainRect, LanguagePaths::Main);
}
Engine::Label* UILanguageViewBinding::TitleTxt() {
    return UIBindings::Element(root, titleTxt, LanguagePaths::Title);
}
Engine::Button* UILanguageViewBinding::CloseBtn() {
    return UIBindings::Element(root, closeBtn, LanguagePaths::Close);
}
Engine::UiRect* UILanguageViewBinding::ListRect() {
    return UIBindings::Element(root, listRect, LanguagePaths::List);
}

// --- the screen ---

std::span<const UIBoundTemplate> UILanguageView::BoundTemplates() {
    return kTemplates;
}

// Even indices go left of the centre line and odd ones right, with i / 2 as the row; y grows
// downwards as a negative value. For a 300 x 80 entry, index 0 lands at (-160, -10) and index 3 at
// (170, -100): 150 + 20 across, and one row of 80 + 10 plus the top gap down.
Engine::Vec2 UILanguageView::NodePosition(int i, Engine::Vec2 size) {
    const float x = i % 2 == 0 ? -(size.x / 2 + kLeftGap) : size.x / 2 + kRightGap;
    const float y = -((size.y + kRowGap) * static_cast<float>(i / 2) + kTopGap);
    return {x, y};
}

void UILanguageView::OnCreate() {
    if (ZEventListener* listener = ZEventListener::Get(Backdrop())) listener->OnClick = [this] { OnBackgroundClick(); };
    closeSub = UIBindings::OnTap(CloseBtn(), Life().Token(), [this] { OnCloseClick(); });

    // The list is built once; each showing only moves the mark.
    Engine::UiRect* list = ListRect();
    // The close handlers are attached before this check, so the screen can still be closed when it
    // has no list.
    if (!list) return;
    const Engine::Vec2 size = TemplateSize(UILanguageNodeWidget::Template);
    for (int i = 0; i < kLanguageTypeCount; ++i) {
        Engine::Node* made = Engine::Ctx().templates->Spawn(UILanguageNodeWidget::Template, list->GetNode());
        if (!made) {
            Log::Error("UILanguageView: the template {0} could not be made", UILanguageNodeWidget::Template);
            // A failed spawn ends the loop, since the remaining entries use the same template;
            // those already made stay in the list.
            break;
        }
        made->SetLayerRecursive(list->GetNode()->Layer());
        UILanguageNodeWidget* node = made->GetOrAdd<UILanguageNodeWidget>();
        // The loop index doubles as the enum value, so GameLanguage must run from 0 without holes
        // up to kLanguageTypeCount - 1.
        const auto language = static_cast<GameLanguage>(i);
        node->SetLanguage(language);
        if (Engine::UiRect* rect = node->Root()) rect->SetAnchorPos(NodePosition(i, size));
        // The language is captured by value, because the loop variable is gone by the time a tap
        // arrives.
        if (ZEventListener* listener = ZEventListener::Get(made))
            listener->OnClick = [this, language] { OnLanguageNodeClick(language); };
        languageNodes.emplace_back(node);
    }
}

void UILanguageView::RefreshTexts() {
    UIText::SetText(TitleTxt(), TitleKey);
}

void UILanguageView::OnShow() {
    MergeTouchInput::Instance().Block();
    // The mark is set on each showing, as the entries are built without one and the language may
    // have changed since the last time.
    RefreshSelection();
}

void UILanguageView::OnHide() {
    MergeTouchInput::Instance().Unblock();
}

void UILanguageView::RefreshSelection() {
    const int current = LanguageMgr::Instance().CurrentLanguage();
    for (const auto& node : languageNodes)
        if (UILanguageNodeWidget* widget = node.Get())
            widget->SetSelected(static_cast<int>(widget->LanguageValue()) == current);
}

void UILanguageView::OnLanguageNodeClick(GameLanguage language) {
    UISound::PlayClick();
    // Tapping the language already in use gives the click sound but skips the change and the
    // re-texting of the screens.
    if (static_cast<int>(language) == LanguageMgr::Instance().CurrentLanguage()) return;
    Log::Info("UILanguageView: the player picks the language {0}", static_cast<int>(language));
    // Stores the choice and has every screen that exists re-apply its texts, this one included.
    LanguageMgr::Instance().ChangeLanguage(language);
    // Must follow ChangeLanguage, because the mark is read back from LanguageMgr and would
    // otherwise stay on the previous entry.
    RefreshSelection();
}

// keepMask is held true across both the close and the reopening, then put back to its earlier
// value rather than to false, so a caller that had already set it keeps its setting. The return
// screen opens only if Close reports success and a screen was given.
void UILanguageView::CloseAndReturn() {
    UIMgr& ui = UIMgr::Instance();
    const bool keep = ui.keepMask;
    ui.keepMask = true;
    if (ui.Close(UIId::Language) && returnScreen != UIId::None) ui.Open(returnScreen);
    ui.keepMask = keep;
}

void UILanguageView::OnCloseClick() {
    UISound::PlayClick();
    CloseAndReturn();
}

void UILanguageView::OnBackgroundClick() {
    CloseAndReturn();
}

Engine::Routine UILanguageView::PlayOpenAnim() {
    return GameUtil::PunchScaleRoutine(MainRect());
}

Engine::Routine UILanguageView::PlayCloseAnim() {
    return GameUtil::EmptySequenceRoutine(MainRect());
}

// --- controller ---

void UILanguageController::OnOpen(const EventArgs& args) {
    // An open without arguments yields UIId::None, which makes CloseAndReturn close without
    // opening anything.
    if (UILanguageView* v = GetView()) v->SetReturnScreen(ArgAt<UIId>(args, 0, UIId::None));
}

// Back takes the same route as the backdrop, without a click sound, so the return screen is
// honoured here too. The result is true even when there is no view.
bool UILanguageController::OnBack(UIId) {
    if (UILanguageView* v = GetView()) v->CloseAndReturn();
    return true;
}

} // namespace Game
