/*
 * Plays a short how-to panel that pops in block by block, then closes on a tap, the back key or a
 * timer. All three ways meet in OnCloseClick, which closes once per showing and then opens the
 * next screen that the controller passed to the view. OnShow starts the timer, clears the closing
 * flag and blocks board touches; OnHide lifts that block, so the two have to stay paired.
 */
#include "screens/map/UIPlayIntroView.h"

#include "board/IdlePromptMgr.h"
#include "board/MergeTouchInput.h"
#include "engine/anim/Tween.h"
#include "engine/app/Context.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Node.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

#include <vector>

namespace Game {

namespace {

using Engine::Ease;
using Engine::Tweens;

constexpr UIBinding kBindings[] = {
    {PlayIntroPaths::Backdrop, "Image"},
    {PlayIntroPaths::Main, ""},
    {PlayIntroPaths::Title, ""},
    {PlayIntroPaths::TitleText, "Label"},
    {PlayIntroPaths::Steps[0], ""},
    {PlayIntroPaths::StepTexts[0], "Label"},
    {PlayIntroPaths::Arrows[0], ""},
    {PlayIntroPaths::Steps[1], ""},
    {PlayIntroPaths::StepTexts[1], "Label"},
    {PlayIntroPaths::Arrows[1], ""},
    {PlayIntroPaths::Steps[2], ""},
    {PlayIntroPaths::StepTexts[2], "Label"},
    {PlayIntroPaths::Arrows[2], ""},
    {PlayIntroPaths::Steps[3], ""},
    {PlayIntroPaths::StepTexts[3], "Label"},
    {PlayIntroPaths::Close, ""},
    {PlayIntroPaths::CloseText, "Label"},
};

const std::array kTemplates = {UIBoundTemplate{"UI_PLAY_INTRO", kBindings}};

// When each block of the panel pops in (seconds from the start of the open animation), in reading order.
struct Pop {
    float at;
    float seconds;
};
// Steps and arrows interleave: the first step starts at 0.35 s, the arrow after it at 0.45 s and
// the second step at 0.55 s. Each pop lasts 0.5 s, so neighbours overlap. Moving one time means
// moving those around it.
constexpr std::array<Pop, 4> kStepPops{{{0.35f, 0.5f}, {0.55f, 0.5f}, {0.75f, 0.5f}, {0.95f, 0.5f}}};
constexpr std::array<Pop, 3> kArrowPops{{{0.45f, 0.5f}, {0.65f, 0.5f}, {0.85f, 0.5f}}};
constexpr Pop kTitleGrow{0.05f, 0.3f};
constexpr Pop kTitleSettle{0.4f, 0.15f};
constexpr float kTitleOvershoot = 1.2f;
constexpr Pop kClosePop{1.15f, 0.5f};
// The second arrow ends mirrored: it leads back from the right-hand column to the left-hand one.
constexpr Engine::Vec3 kMirrored{-1, 1, 1};

// Guards the indexed accessors, which return nullptr when it fails. Index 3 is good for the four
// steps but not for the three arrows.
bool InRange(int i, std::size_t size) {
    return i >= 0 && static_cast<std::size_t>(i) < size;
}

} // namespace

// --- binding ---

void UIPlayIntroViewBinding::Bind() {
    root = GetNode();
}

void UIPlayIntroViewBinding::Unbind() {
    root.Reset();
    backdrop.Reset();
    mainRect.Reset();
    titleRect.Reset();
    closeRect.Reset();
    titleTxt.Reset();
    closeTxt.Reset();
    for (auto& ref : stepRects)
        ref.Reset();
    for (auto& ref : stepTxts)
        ref.Reset();
    for (auto& ref : arrowRects)
        ref.Reset();
}

// Caches by hand because it wants the bare node and not a component on it. A failed search leaves
// the reference empty, so the next call searches again.
Engine::Node* UIPlayIntroViewBinding::Backdrop() {
    if (!backdrop) backdrop = UIBindings::Find(root.Get(), PlayIntroPaths::Backdrop);
    return backdrop.Get();
}
Engine::UiRect* UIPlayIntroViewBinding::MainRect() {
    return UIBindings::Element(root, mainRect, PlayIntroPaths::Main);
}
Engine::UiRect* UIPlayIntroViewBinding::TitleRect() {
    return UIBindings::Element(root, titleRect, PlayIntroPaths::Title);
}
Engine::Label* UIPlayIntroViewBinding::TitleTxt() {
    return UIBindings::Element(root, titleTxt, PlayIntroPaths::TitleText);
}
Engine::UiRect* UIPlayIntroViewBinding::StepRect(int i) {
    return InRange(i, stepRects.size()) ? UIBindings::Element(root, stepRects[i], PlayIntroPaths::Steps[i]) : nullptr;
}
Engine::Label* UIPlayIntroViewBinding::StepTxt(int i) {
    return InRange(i, stepTxts.size()) ? UIBindings::Element(root, stepTxts[i], PlayIntroPaths::StepTexts[i])
                                       : nullptr;
}
Engine::UiRect* UIPlayIntroViewBinding::ArrowRect(int i) {
    return InRange(i, arrowRects.size()) ? UIBindings::Element(root, arrowRects[i], PlayIntroPaths::Arrows[i])
                                         : nullptr;
}
Engine::UiRect* UIPlayIntroViewBinding::CloseRect() {
    return UIBindings::Element(root, closeRect, PlayIntroPaths::Close);
}
Engine::Label* UIPlayIntroViewBinding::CloseTxt() {
    return UIBindings::Element(root, closeTxt, PlayIntroPaths::CloseText);
}

// --- the screen ---

std::span<const UIBoundTemplate> UIPlayIntroView::BoundTemplates() {
    return kTemplates;
}

void UIPlayIntroView::OnCreate() {
    if (ZEventListener* listener = ZEventListener::Get(Backdrop())) listener->OnClick = [this] { OnCloseClick(); };
}

void UIPlayIntroView::RefreshTexts() {
    UIText::SetText(TitleTxt(), TitleKey);
    for (int i = 0; i < static_cast<int>(StepKeys.size()); ++i)
        UIText::SetText(StepTxt(i), StepKeys[i]);
    UIText::SetText(CloseTxt(), CloseKey);
}

void UIPlayIntroView::OnShow() {
    shownAt = Engine::Ctx().clock->GameTime();
    closing = false;
    MergeTouchInput::Instance().Block();
}

void UIPlayIntroView::OnHide() {
    IdlePromptMgr::SetCountingPaused(false);
    MergeTouchInput::Instance().Unblock();
}

void UIPlayIntroView::OnTick() {
    // Measured in game time from OnShow: shown at 42.0, the screen asks to close at the first tick
    // at 52.0 or later.
    if (autoClose && !closing && Engine::Ctx().clock->GameTime() - shownAt >= AutoCloseSeconds) OnCloseClick();
}

void UIPlayIntroView::OnCloseClick() {
    if (closing) return;
    // A refused close (the open animation still runs) is tried again by the next tap or tick.
    if (!UIMgr::Instance().Close(UIId::PlayIntro)) return;
    // Set only once Close has accepted. Set any earlier, a refused close would be final, since
    // later taps and ticks would return at the top.
    closing = true;
    if (nextScreen != UIId::None) UIMgr::Instance().Open(nextScreen);
}

Engine::Routine UIPlayIntroView::PlayOpenAnim() {
    std::vector<Engine::Node*> blocks;
    for (Engine::UiRect* rect : {TitleRect(), CloseRect()})
        if (rect) blocks.push_back(rect->GetNode());
    for (int i = 0; i < 4; ++i)
        if (Engine::UiRect* rect = StepRect(i)) blocks.push_back(rect->GetNode());
    for (int i = 0; i < 3; ++i)
        if (Engine::UiRect* rect = ArrowRect(i)) blocks.push_back(rect->GetNode());
    // Blocks start at scale 0 before the sequence exists. Without this a late one would stand at
    // full size until its own tween began, the close line for 1.15 s.
    for (Engine::Node* node : blocks)
        node->SetLocalScale(0);

    // The sequence is bound to the view's life token. Its last tween is the close line, so with
    // all blocks present the routine ends at 1.15 + 0.5 = 1.65 s. A missing block is left out and
    // the others keep their times.
    Engine::Tween sequence = Tweens::Sequence(Life().Token());
    if (Engine::UiRect* title = TitleRect()) {
        sequence.At(kTitleGrow.at,
                    Tweens::Scale(title->GetNode(), kTitleOvershoot, kTitleGrow.seconds).Ease(Ease::OutCubic));
        sequence.At(kTitleSettle.at, Tweens::Scale(title->GetNode(), 1.0f, kTitleSettle.seconds).Ease(Ease::OutSine));
    }
    for (int i = 0; i < 4; ++i)
        if (Engine::UiRect* step = StepRect(i))
            sequence.At(kStepPops[i].at,
                        Tweens::Scale(step->GetNode(), 1.0f, kStepPops[i].seconds).Ease(Ease::OutBack));
    for (int i = 0; i < 3; ++i)
        if (Engine::UiRect* arrow = ArrowRect(i)) {
            // Growing from 0 straight towards x = -1 keeps this arrow mirrored for the whole pop,
            // where a flip at the end would be seen.
            const Engine::Vec3 to = i == 1 ? kMirrored : Engine::Vec3{1, 1, 1};
            sequence.At(kArrowPops[i].at, Tweens::Scale(arrow->GetNode(), to, kArrowPops[i].seconds).Ease(Ease::OutBack));
        }
    if (Engine::UiRect* close = CloseRect())
        sequence.At(kClosePop.at, Tweens::Scale(close->GetNode(), 1.0f, kClosePop.seconds).Ease(Ease::OutBack));
    co_await Engine::WaitTween(sequence);
}

// --- controller ---

void UIPlayIntroController::OnOpen(const EventArgs& args) {
    // Both values are written at each open, so an open without arguments clears what an earlier
    // one left in the view.
    if (UIPlayIntroView* v = GetView()) v->SetArgs(ArgAt<bool>(args, 0), ArgAt<UIId>(args, 1, UIId::None));
}

bool UIPlayIntroController::OnBack(UIId) {
    // The result is true even when there is no view or the close was refused, in which case the
    // screen stays up until a later try.
    if (UIPlayIntroView* v = GetView()) v->OnCloseClick();
    return true;
}

} // namespace Game
