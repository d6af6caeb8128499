/*
 * Drives the looping pointers and the text box of a guide step. Templates are registered with the
 * paths they need, and elements are looked up through those bindings. The hand's Init makes its
 * effects and takes its canvas and fade group, so it has to run before SetSorting and the Play
 * calls, which skip whatever is still null. A tap and a drag share one tween handle, and starting
 * either stops the other first. The arrow keeps a single endless bob and is only re-anchored per
 * target, while the text box is refilled on each Show.
 */
#include "ui/UIGuideWidgets.h"

#include "core/ParticleMgr.h"
#include "core/ParticleObject.h"
#include "core/config/ConfigMgr.h"
#include "engine/anim/Ease.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/UiRect.h"
#include "engine/canvas/UiTweens.h"
#include "engine/scene/Node.h"
#include "gen/ResName.h"
#include "ui/UILayers.h"
#include "ui/UIText.h"
#include "ui/ZEventListener.h"

#include <algorithm>
#include <array>

namespace Game {

namespace {

constexpr std::array kHandBindings = {
    UIBinding{GuideHandPaths::Effects, ""},
    UIBinding{GuideHandPaths::Hand, "Canvas"},
    UIBinding{GuideHandPaths::Hand, "FadeGroup"},
    UIBinding{GuideHandPaths::Hand, "Image"},
};

constexpr std::array kArrowBindings = {
    UIBinding{GuideArrowPaths::Area, ""},
    UIBinding{GuideArrowPaths::Anchor, ""},
    UIBinding{GuideArrowPaths::Arrow, "Image"},
};

constexpr std::array kTextBindings = {
    UIBinding{GuideTextPaths::Content, ""},
    UIBinding{GuideTextPaths::Text, "Label"},
    UIBinding{GuideTextPaths::Ok, "ZEventListener"},
    UIBinding{GuideTextPaths::OkText, "Label"},
};

// The spans handed out by GuideWidgetTemplates point into this array, so it has to keep static
// storage.
const std::array kTemplates = {
    UIBoundTemplate{UIGuideHand::Template, kHandBindings},
    UIBoundTemplate{UIGuideArrow::Template, kArrowBindings},
    UIBoundTemplate{UIGuideTextWidget::Template, kTextBindings},
};

// B, LT, T, RT, L, R, LB, RB: the arrow picture points up at rotation 0 and hangs below its anchor.
constexpr std::array<UIGuideArrow::Placement, 8> kPlacements = {{
    {{0.5f, 0}, 0},
    {{0, 1}, -135},
    {{0.5f, 1}, 180},
    {{1, 1}, 135},
    {{0, 0.5f}, -90},
    {{1, 0.5f}, 90},
    {{0, 0}, -45},
    {{1, 0}, 45},
}};

// Gives null for a null component or one without a node, so callers test only the result.
Engine::UiRect* RectOf(Engine::Component* c) {
    return c && c->GetNode() ? c->GetNode()->Get<Engine::UiRect>() : nullptr;
}

} // namespace

std::span<const UIBoundTemplate> GuideWidgetTemplates() {
    return kTemplates;
}

// --- the hand ---

float UIGuideHand::DragSeconds(Engine::Vec2 from, Engine::Vec2 to) {
    // At 100 units a second, 150 units take 1.5 s; 50 units would take 0.5 s and are held to 1 s,
    // and 400 units would take 4 s and are held to 2 s.
    return std::clamp(Engine::Vec2::Distance(from, to) / DragSpeed, MinDragSeconds, MaxDragSeconds);
}

Engine::UiRect* UIGuideHand::Root() {
    return RectOf(this);
}

Engine::UiRect* UIGuideHand::HandRect() {
    return UIBindings::Element(GetNode(), hand, GuideHandPaths::Hand);
}

ParticleObject* UIGuideHand::MakeEffect(int effect, bool scaled) {
    Engine::Node* holder = UIBindings::Find(GetNode(), GuideHandPaths::Effects);
    if (!holder) return nullptr;
    ParticleObject* made = ParticleMgr::Instance().Play(static_cast<PrefabName>(effect), 0, 0, 0, false, holder);
    Engine::Node* instance = made ? made->Instance() : nullptr;
    // Without an instance there is nothing to set up, but the object is still returned so that
    // OnDestroyed can release it.
    if (!instance) return made;
    const int layer = RenderLayers::UI();
    if (layer >= 0) instance->SetLayerRecursive(layer);
    // Hidden until ShowEffect picks one of the two.
    instance->SetActive(false);
    if (scaled) instance->SetLocalScale(EffectScale);
    return made;
}

void UIGuideHand::Init() {
    if (initialised) return;
    // Set before the work, so a second call cannot make another pair of effects and lose the
    // pointers to the first.
    initialised = true;
    roundEffect = MakeEffect(static_cast<int>(PrefabName::EFFECT_SPREAD_ROUND), true);
    triangleEffect = MakeEffect(static_cast<int>(PrefabName::EFFECT_SPREAD_TRIANGLE), false);
    if (Engine::UiRect* rect = HandRect()) {
        handCanvas = rect->GetNode()->GetOrAdd<Engine::Canvas>();
        handGroup = rect->GetNode()->GetOrAdd<Engine::FadeGroup>();
    }
}

void UIGuideHand::OnDestroyed() {
    // The drag's callbacks use the effects, so the animation ends before they are released.
    anim.Kill();
    // The effects' objects belong to the particle manager: they go back to their pools.
    if (ParticleMgr::HasInstance()) {
        ParticleMgr::Instance().ReleaseEffect(roundEffect);
        ParticleMgr::Instance().ReleaseEffect(triangleEffect);
    }
    roundEffect = nullptr;
    triangleEffect = nullptr;
}

void UIGuideHand::SetSorting(int layer, int order) {
    for (ParticleObject* effect : {roundEffect, triangleEffect}) {
        if (!effect) continue;
        effect->SetSortingLayer(layer);
        // With order 100 the effects shift by 101 and the hand's canvas sorts at 110, which leaves
        // room between them for effects with several orders of their own.
        effect->ShiftSortingOrders(order + 1);
    }
    if (Engine::Canvas* canvas = handCanvas.Get()) {
        canvas->SetOwnSorting(true);
        canvas->SetSortLayer(layer);
        canvas->SetSortOrder(order + 10);
    }
}

void UIGuideHand::SetEffectShown(ParticleObject* effect, bool shown) {
    if (Engine::Node* instance = effect ? effect->Instance() : nullptr) instance->SetActive(shown);
}

void UIGuideHand::ShowEffect(bool triangle) {
    SetEffectShown(triangleEffect, triangle);
    SetEffectShown(roundEffect, !triangle);
}

// The drag leaves a tilt and a changed alpha, the tap a changed scale. All three are reset,
// whichever ran, so the next animation starts from a neutral hand.
void UIGuideHand::StopAnim() {
    if (!anim.IsActive()) return;
    anim.Kill(true);
    anim = {};
    if (GetNode()) GetNode()->SetLocalEuler({0, 0, 0});
    if (Engine::UiRect* rect = HandRect()) rect->GetNode()->SetLocalScale(1);
    if (Engine::FadeGroup* group = handGroup.Get()) group->SetAlpha(1);
}

void UIGuideHand::PlayTap(Engine::Vec2 pos) {
    StopAnim();
    ShowEffect(false);
    if (Engine::UiRect* root = Root()) root->SetAnchorPos(pos);
    GetNode()->SetLocalEuler({0, 0, 0});
    Engine::UiRect* rect = HandRect();
    if (!rect) return;
    Engine::Node* picture = rect->GetNode();
    // One press and release lasts 0.66 + 0.33 = 0.99 s, then repeats until StopAnim or the end of
    // this component's life. Scaling the picture rather than the root leaves the ring's size
    // alone.
    anim = Engine::Tweens::Sequence(Life().Token());
    anim.Then(Engine::Tweens::Scale(picture, PressScale, PressSeconds).Ease(Engine::Ease::InBack))
        .Then(Engine::Tweens::Scale(picture, 1.0f, ReleaseSeconds).Ease(Engine::Ease::OutSine));
    anim.Repeat(-1);
}

// The root travels while the picture fades. For t = 1.5 s: fade in 0 to 0.3 s, tilt 0.15 to 0.3 s,
// arrival at 1.5 s, trail hidden at 1.8 s, fade out until 2.1 s, then the next pass.
void UIGuideHand::PlayDrag(Engine::Vec2 from, Engine::Vec2 to) {
    StopAnim();
    ShowEffect(true);
    Engine::UiRect* root = Root();
    if (!root) return;
    root->SetAnchorPos(from);
    const float t = DragSeconds(from, to);
    // A drag to the left tilts by -20 degrees; one to the right, or straight up or down, by +20.
    // The 0.01 margin keeps rounding noise in a vertical drag from flipping the tilt.
    const float tilt = from.x - to.x > 0.01f ? -Tilt : Tilt;
    anim = Engine::Tweens::Sequence(Life().Token());
    anim.CallAt(0, [this, root, from] {
        // Each pass starts over at the first point.
        root->SetAnchorPos(from);
        GetNode()->SetLocalEuler({0, 0, 0});
        // Particles of the previous pass are dropped after the jump back to the first point,
        // before the trail shows again.
        if (triangleEffect) triangleEffect->ClearParticles();
        SetEffectShown(triangleEffect, true);
        if (Engine::FadeGroup* group = handGroup.Get()) group->SetAlpha(0);
    });
    if (Engine::FadeGroup* group = handGroup.Get())
        anim.At(0, Engine::UiTweens::Fade(group, 1, FadeSeconds).Ease(Engine::Ease::Linear));
    anim.At(TiltAt, Engine::Tweens::Rotate(GetNode(), tilt, TiltSeconds));
    anim.At(0, Engine::UiTweens::AnchorMove(root, to, t).Ease(Engine::Ease::OutSine));
    anim.CallAt(t + FadeSeconds, [this] {
        SetEffectShown(triangleEffect, false);
        if (triangleEffect) triangleEffect->ClearParticles();
    });
    if (Engine::FadeGroup* group = handGroup.Get())
        anim.At(t + FadeSeconds, Engine::UiTweens::Fade(group, 0, FadeSeconds).Ease(Engine::Ease::Linear));
    anim.Repeat(-1);
}

// --- the arrow ---

const UIGuideArrow::Placement* UIGuideArrow::PlacementOf(GuideArrowDir dir) {
    // The enum's value is the index into kPlacements, so both must keep the same order: RT is 3
    // and gives anchor (1, 1) with rotation 135.
    const int i = static_cast<int>(dir);
    return i >= 0 && i < static_cast<int>(kPlacements.size()) ? &kPlacements[static_cast<std::size_t>(i)] : nullptr;
}

Engine::UiRect* UIGuideArrow::Root() {
    return RectOf(this);
}
Engine::UiRect* UIGuideArrow::Area() {
    return UIBindings::Element(GetNode(), area, GuideArrowPaths::Area);
}
Engine::UiRect* UIGuideArrow::Anchor() {
    return UIBindings::Element(GetNode(), anchor, GuideArrowPaths::Anchor);
}
Engine::UiRect* UIGuideArrow::Arrow() {
    return UIBindings::Element(GetNode(), arrow, GuideArrowPaths::Arrow);
}

void UIGuideArrow::Init() {
    // The running bob itself is the guard: a second call adds no second tween, while a call that
    // found no picture can be repeated later.
    if (bob.IsActive()) return;
    // The picture is a child of the rotated anchor, so moving it along its own y axis bobs toward
    // and away from the area on all eight sides with the same tween.
    if (Engine::UiRect* picture = Arrow())
        bob = Engine::UiTweens::AnchorMoveY(picture, BobTo, BobSeconds)
                  .Ease(Engine::Ease::OutSine)
                  .Repeat(-1, Engine::LoopMode::PingPong);
}

void UIGuideArrow::OnDestroyed() {
    // The bob repeats without end and is not tied to a life token here, so it is stopped by hand.
    bob.Kill(true);
}

void UIGuideArrow::SetTarget(Engine::Vec2 size, GuideArrowDir dir) {
    if (Engine::UiRect* rect = Area()) rect->SetSize(size);
    Engine::UiRect* point = Anchor();
    if (!point) return;
    // Both anchors are set to the same point, so the arrow keeps to that spot of the area whatever
    // its size. An unknown direction keeps the previous side and rotation.
    if (const Placement* placement = PlacementOf(dir)) {
        point->SetAnchors(placement->anchor, placement->anchor);
        point->GetNode()->SetLocalEuler({0, 0, placement->rotation});
    }
    point->SetAnchorPos({0, 0});
}

// --- the text box ---

std::string UIGuideTextWidget::TextOf(std::string_view key) {
    ConfigMgr& config = ConfigMgr::Instance();
    std::string text = config.GetGuideText(key, config.CurrentLanguage());
    // A key without a text shows as itself, so the box is not left blank.
    return text.empty() ? std::string(key) : text;
}

Engine::UiRect* UIGuideTextWidget::Content() {
    return UIBindings::Element(GetNode(), content, GuideTextPaths::Content);
}
Engine::Label* UIGuideTextWidget::Text() {
    return UIBindings::Element(GetNode(), text, GuideTextPaths::Text);
}
Engine::Node* UIGuideTextWidget::OkBtn() {
    if (!ok) ok = UIBindings::Find(GetNode(), GuideTextPaths::Ok);
    return ok.Get();
}
Engine::Label* UIGuideTextWidget::OkTxt() {
    return UIBindings::Element(GetNode(), okText, GuideTextPaths::OkText);
}

void UIGuideTextWidget::Init() {
    root = RectOf(this);
}

// Reads the text anew on each call, so after a change of language the step's text needs another
// Show.
void UIGuideTextWidget::Show(std::string_view key, int posY, std::function<void()> onOk) {
    if (Engine::Label* label = Text()) label->SetText(TextOf(key));
    if (Engine::UiRect* rect = root.Get()) rect->SetAnchorPos({0, static_cast<float>(posY)});
    Engine::Node* button = OkBtn();
    UIBindings::SetShown(button, static_cast<bool>(onOk));
    // The OK button sits inside the box, under the text.
    if (Engine::UiRect* area = Text() ? Text()->GetNode()->Get<Engine::UiRect>() : nullptr)
        area->SetEdgeOffsets({TextSide, onOk ? TextBottomWithOk : TextBottom}, {-TextSide, -TextTop});
    // Moved last, because the button's visibility and the text's bottom margin are decided from
    // onOk above. An empty onOk also replaces the handler of an earlier step.
    if (ZEventListener* listener = ZEventListener::Get(button)) listener->OnClick = std::move(onOk);
}

// Show does not fill the button's label, so this has to be called as well, and again when the
// language changes.
void UIGuideTextWidget::LocaliseOk() {
    UIText::SetText(OkTxt(), OkKey);
}

} // namespace Game
