/*
 * Dims the screen above and below a finished building, raises a balloon and pops in a title and a
 * confirm button on one timeline. Child elements are looked up by path from the root node on first
 * use and kept until Unbind. The two particle effects are made once in OnCreate, switched on and
 * off with the screen, and handed back to ParticleMgr in OnDestroyed. OnShow and OnHide are a
 * strict pair, because the touch block and the main screen's panels are changed in one and
 * restored in the other.
 */
#include "screens/map/UIBuildingFinishView.h"

#include "board/MergeTouchInput.h"
#include "core/Log.h"
#include "core/ParticleMgr.h"
#include "core/ParticleObject.h"
#include "core/ZEventSystem.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/FadeGroup.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/SkeletonImage.h"
#include "engine/canvas/UiRect.h"
#include "engine/canvas/UiTweens.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "gen/ResName.h"
#include "ui/UIBindings.h"
#include "ui/UILayers.h"
#include "ui/UIMgr.h"
#include "ui/UIText.h"

namespace Game {

// --- binding ---

void UIBuildingFinishViewBinding::Bind() {
    // Every getter resolves its path from this node, so it has to be set before the first of them
    // runs.
    root = GetNode();
}

// Every cached ref goes together with the root: one left set would be handed out again instead of
// being looked up under the next root.
void UIBuildingFinishViewBinding::Unbind() {
    root.Reset();
    maskGroup.Reset();
    maskRect.Reset();
    topMask.Reset();
    bottomMask.Reset();
    titleRect.Reset();
    bottomRect.Reset();
    balloon.Reset();
    titleTxt.Reset();
    confirmTxt.Reset();
    confirmBtn.Reset();
    topEffectPos.Reset();
    bottomEffectPos.Reset();
}

Engine::FadeGroup* UIBuildingFinishViewBinding::MaskGroup() {
    return UIBindings::Element(root, maskGroup, BuildingFinishPaths::Mask);
}
Engine::UiRect* UIBuildingFinishViewBinding::MaskRect() {
    return UIBindings::Element(root, maskRect, BuildingFinishPaths::Mask);
}
Engine::UiRect* UIBuildingFinishViewBinding::TopMask() {
    return UIBindings::Element(root, topMask, BuildingFinishPaths::TopMask);
}
Engine::UiRect* UIBuildingFinishViewBinding::BottomMask() {
    return UIBindings::Element(root, bottomMask, BuildingFinishPaths::BottomMask);
}
Engine::SkeletonImage* UIBuildingFinishViewBinding::Balloon() {
    return UIBindings::Element(root, balloon, BuildingFinishPaths::Balloon);
}
Engine::UiRect* UIBuildingFinishViewBinding::TitleRect() {
    return UIBindings::Element(root, titleRect, BuildingFinishPaths::Title);
}
Engine::Label* UIBuildingFinishViewBinding::TitleTxt() {
    return UIBindings::Element(root, titleTxt, BuildingFinishPaths::TitleText);
}
Engine::UiRect* UIBuildingFinishViewBinding::BottomRect() {
    return UIBindings::Element(root, bottomRect, BuildingFinishPaths::Bottom);
}
Engine::Button* UIBuildingFinishViewBinding::ConfirmBtn() {
    return UIBindings::Element(root, confirmBtn, BuildingFinishPaths::Confirm);
}
Engine::Label* UIBuildingFinishViewBinding::ConfirmTxt() {
    return UIBindings::Element(root, confirmTxt, BuildingFinishPaths::ConfirmText);
}
// A plain node is cached by hand here. The search runs while the ref is empty, so a path that was
// not found is searched again at the next call.
Engine::Node* UIBuildingFinishViewBinding::TopEffectPos() {
    if (!topEffectPos) topEffectPos = UIBindings::Find(root.Get(), BuildingFinishPaths::TopEffect);
    return topEffectPos.Get();
}
Engine::Node* UIBuildingFinishViewBinding::BottomEffectPos() {
    if (!bottomEffectPos) bottomEffectPos = UIBindings::Find(root.Get(), BuildingFinishPaths::BottomEffect);
    return bottomEffectPos.Get();
}

// --- the screen ---

void UIBuildingFinishView::OnCreate() {
    LayOutMasks();
    // Each effect is made only while none is held, so creating twice would not lose a handle that
    // OnDestroyed still has to release.
    if (!topEffect) topEffect = MakeEffect(static_cast<int>(PrefabName::EFFECT_JIESUAN_CAIDAI19), TopEffectPos());
    if (!bottomEffect)
        bottomEffect = MakeEffect(static_cast<int>(PrefabName::EFFECT_SHOUJI_YANHUA_CAIDAI11), BottomEffectPos());
    confirmSub = UIBindings::OnTap(ConfirmBtn(), Life().Token(), [this] { OnConfirmClick(); });
}

// The loop walks the addresses of the two members, not copies, so that each pointer is cleared
// after its release and no stale handle stays behind.
void UIBuildingFinishView::OnDestroyed() {
    for (ParticleObject** effect : {&topEffect, &bottomEffect}) {
        if (*effect) ParticleMgr::Instance().ReleaseEffect(*effect);
        *effect = nullptr;
    }
    UIBuildingFinishViewBinding::OnDestroyed();
}

void UIBuildingFinishView::LayOutMasks() {
    const Engine::UiRect* screen = GetNode() ? GetNode()->Get<Engine::UiRect>() : nullptr;
    if (!screen) return;
    const Engine::Vec2 size = screen->Size();
    // On a screen 1920 high each mask gets 960 - 31 = 929, which leaves 62 uncovered in total. The
    // lower bound of 0 keeps a very low screen from producing a negative height.
    const Engine::Vec2 half{size.x, std::max(0.0f, size.y * 0.5f - MaskGap)};
    for (Engine::UiRect* mask : {TopMask(), BottomMask()})
        if (mask) mask->SetSize(half);
}

// Prepares one effect, hidden, under its anchor node. Without an anchor nothing is played; an
// object without an instance is still returned, so that OnDestroyed can release it.
ParticleObject* UIBuildingFinishView::MakeEffect(int effect, Engine::Node* parent) {
    if (!parent) return nullptr;
    ParticleObject* object = ParticleMgr::Instance().Play(static_cast<PrefabName>(effect), 0, 0, 0, false, nullptr);
    Engine::Node* instance = object ? object->Instance() : nullptr;
    if (!instance) return object;
    // The effect takes the canvas's sorting layer and an order shifted by one more than the
    // canvas's own, so it draws above this screen. With a canvas order of 20 the shift is 21.
    if (Engine::Canvas* canvas = GetCanvas()) {
        object->SetSortingLayer(canvas->SortLayer());
        object->ShiftSortingOrders(canvas->SortOrder() + 1);
    }
    // Scale and position are local to the parent, so they are set after the parenting. The
    // instance then stays inactive until ShowEffects turns it on.
    instance->SetParent(parent, false);
    instance->SetLocalScale(EffectScale);
    instance->SetLocalPosition({0, 0, 0});
    if (const int layer = RenderLayers::UI(); layer >= 0) instance->SetLayerRecursive(layer);
    instance->SetActive(false);
    return object;
}

void UIBuildingFinishView::ShowEffects(bool shown) {
    for (ParticleObject* effect : {topEffect, bottomEffect})
        if (Engine::Node* instance = effect ? effect->Instance() : nullptr) instance->SetActive(shown);
}

void UIBuildingFinishView::SetBuildingFrame(Engine::Vec3 lowerLeftScreen, Engine::Vec3 upperRightScreen) {
    // Both corners are cleared first, so a missing mask leaves zeros and not the frame of an
    // earlier opening.
    frameMin = frameMax = {0, 0};
    Engine::UiRect* mask = MaskRect();
    Engine::Canvas* canvas = GetCanvas();
    const Engine::Camera* camera = canvas ? canvas->RootCanvas()->GetCamera() : nullptr;
    if (!mask) return;
    mask->ScreenToLocal({lowerLeftScreen.x, lowerLeftScreen.y}, camera, frameMin);
    mask->ScreenToLocal({upperRightScreen.x, upperRightScreen.y}, camera, frameMax);
}

void UIBuildingFinishView::RefreshTexts() {
    UIText::SetText(TitleTxt(), TitleKey);
    UIText::SetText(ConfirmTxt(), ConfirmKey);
}

void UIBuildingFinishView::OnShow() {
    // The masks are sized again at every show, because the screen's size may have changed since
    // OnCreate.
    LayOutMasks();
    ShowEffects(true);
    MergeTouchInput::Instance().Block();
    ZEventSystem::Dispatch(ZEventType::OnMainUIShow, Args(false, true));
}

// Reverses OnShow step by step; without the Unblock the touch block would outlast the screen.
void UIBuildingFinishView::OnHide() {
    ShowEffects(false);
    MergeTouchInput::Instance().Unblock();
    ZEventSystem::Dispatch(ZEventType::OnMainUIShow, Args(true, true));
}

void UIBuildingFinishView::PlayBalloon() {
    Engine::SkeletonImage* skeleton = Balloon();
    if (!skeleton) return;
    // PlayOpenAnim hid this node. The skeleton is reinitialised before "create" is played, so a
    // repeated opening starts the rise afresh.
    skeleton->GetNode()->SetActive(true);
    skeleton->Reinit();
    skeleton->Play("create", false);
    // The idle loop follows the rise; the subscription is replaced at every play.
    balloonSub = skeleton->onEntryEnd.Connect(Life().Token(), [this](const std::string& name) {
        // Ends of other entries are ignored, so "idle" is started once after the rise and not
        // again at its own end.
        if (name != "create") return;
        if (Engine::SkeletonImage* s = Balloon()) s->Play("idle", true);
    });
}

// The timeline in seconds: the mask fades in from 0 to 0.5 while the balloon starts at 0, the
// title pops from 0.8 to 1.3 and the button block from 1.1 to 1.6. The routine therefore ends
// after about 1.6 s; the balloon's own animation is not waited for.
Engine::Routine UIBuildingFinishView::PlayOpenAnim() {
    Engine::UiRect* title = TitleRect();
    Engine::UiRect* bottom = BottomRect();
    // Both blocks are shrunk to nothing before the timeline starts, otherwise they would stand at
    // full size until their turn comes.
    for (Engine::UiRect* block : {title, bottom})
        if (block) block->GetNode()->SetLocalScale(0);
    if (Engine::SkeletonImage* skeleton = Balloon()) skeleton->GetNode()->SetActive(false);

    // The sequence carries the view's lifetime token because its callback captures this.
    Engine::Tween sequence = Engine::Tweens::Sequence(Life().Token());
    if (Engine::FadeGroup* mask = MaskGroup()) {
        mask->SetAlpha(0);
        sequence.At(0, Engine::UiTweens::Fade(mask, MaskAlpha, MaskSeconds));
    }
    sequence.CallAt(0, [this] { PlayBalloon(); });
    if (title)
        sequence.At(TitleAt, Engine::Tweens::Scale(title->GetNode(), 1.0f, PopSeconds).Ease(Engine::Ease::OutBack));
    if (bottom)
        sequence.At(ButtonAt,
                    Engine::Tweens::Scale(bottom->GetNode(), 1.0f, PopSeconds).Ease(Engine::Ease::OutBack));
    co_await Engine::WaitTween(sequence);
}

void UIBuildingFinishView::OnConfirmClick() {
    UISound::PlayClick();
    UIMgr::Instance().Close(UIId::BuildingFinish);
}

void UIBuildingFinishCtrl::OnOpen(const EventArgs& args) {
    // The lower-left corner comes first and the upper-right second; FrameMin and FrameMax rely on
    // that order.
    if (UIBuildingFinishView* v = GetView()) v->SetBuildingFrame(ArgAt<Engine::Vec3>(args, 0), ArgAt<Engine::Vec3>(args, 1));
}

} // namespace Game
