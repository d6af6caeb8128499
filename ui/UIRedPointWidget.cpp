/*
 * Drives a small badge whose picture hops in an endless loop and whose number is optional. Init
 * builds one repeating sequence and keeps it in bounce; SetShown pauses and resumes that same
 * sequence, and OnDestroyed kills it. SetCount touches only the label, so it does not depend on
 * the animation.
 */
#include "ui/UIRedPointWidget.h"

#include "engine/anim/Ease.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/canvas/UiTweens.h"
#include "engine/scene/Node.h"

#include <array>
#include <string>

namespace Game {

namespace {

constexpr std::array kBindings = {
    UIBinding{RedPointPaths::Dot, "Image"},
    UIBinding{RedPointPaths::Count, "Label"},
};

const std::array kTemplates = {UIBoundTemplate{UIRedPointWidget::Template, kBindings}};

} // namespace

std::span<const UIBoundTemplate> UIRedPointWidget::BoundTemplates() {
    return kTemplates;
}

Engine::UiRect* UIRedPointWidget::Dot() {
    return UIBindings::Element(GetNode(), dot, RedPointPaths::Dot);
}

Engine::Label* UIRedPointWidget::CountTxt() {
    return UIBindings::Element(GetNode(), count, RedPointPaths::Count);
}

void UIRedPointWidget::Init() {
    if (Engine::UiRect* root = GetNode()->Get<Engine::UiRect>()) root->SetAnchorPos({0, 0});
    // A second call still resets the root position but leaves a live bounce alone, so two
    // sequences never move the same rect.
    if (bounce.IsActive()) return;
    Engine::UiRect* rect = Dot();
    if (!rect) return;
    Engine::Node* node = rect->GetNode();
    rect->SetAnchorPos({0, 0});
    bounce = Engine::Tweens::Sequence(Life().Token());
    bounce.At(0, Engine::UiTweens::AnchorMove(rect, {0, Hop}, HopSeconds).Ease(Engine::Ease::OutQuart));
    bounce.At(HopSeconds, Engine::UiTweens::AnchorMove(rect, {0, 0}, HopSeconds).Ease(Engine::Ease::InQuart));
    // The squash starts when the hop has landed, at 2 * 0.3 = 0.6 s. It is deepest at 0.7 s, full
    // size is back at 0.8 s, and nothing moves from there to 1.6 s.
    bounce.At(2 * HopSeconds,
              Engine::Tweens::Scale(node, Engine::Vec3{1.05f, 0.95f, 1}, SquashSeconds).Ease(Engine::Ease::OutSine));
    bounce.At(2 * HopSeconds + SquashSeconds,
              Engine::Tweens::Scale(node, Engine::Vec3{1, 1, 1}, SquashSeconds).Ease(Engine::Ease::InSine));
    // The rest after the hop ends the cycle.
    bounce.CallAt(CycleSeconds, [] {});
    bounce.Repeat(-1);
}

void UIRedPointWidget::SetCount(int n) {
    if (Engine::Label* label = CountTxt()) label->SetText(n > 0 ? std::to_string(n) : std::string());
}

void UIRedPointWidget::SetShown(bool shown) {
    if (GetNode()) GetNode()->SetActive(shown);
    // A hidden dot does not bounce: its moves would lay the canvas out again every frame for nothing.
    if (shown)
        bounce.Resume();
    else
        bounce.Pause();
}

void UIRedPointWidget::OnDestroyed() {
    bounce.Kill();
}

} // namespace Game
