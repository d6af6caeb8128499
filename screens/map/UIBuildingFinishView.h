#pragma once
// The celebration of a building restored to its last level: the screen dims above and below the building at the
// centre, a balloon rises, ribbons and fireworks play, the title and the confirm button scale in. Opened by the
// upgrade 0.8 s after the stage that finished the building, which waits until it is closed (the confirm button,
// or the back key). While it is open the main map screen's panels are out and the board takes no touches.
//
//   UIMgr::Instance().Open(UIId::BuildingFinish, Args(lowerLeftScreen, upperRightScreen));
#include "engine/anim/Routine.h"
#include "engine/base/Math.h"
#include "engine/base/Signal.h"
#include "engine/scene/Ref.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

namespace Engine {
class Button;
class FadeGroup;
class Label;
class Node;
class SkeletonImage;
class UiRect;
} // namespace Engine

namespace Game {

class ParticleObject;

class UIBuildingFinishViewBinding : public UIViewBase {
public:
    Engine::FadeGroup* MaskGroup();
    Engine::UiRect* MaskRect();
    Engine::UiRect* TopMask();
    Engine::UiRect* BottomMask();
    Engine::SkeletonImage* Balloon();
    Engine::UiRect* TitleRect();
    Engine::Label* TitleTxt();
    Engine::UiRect* BottomRect();
    Engine::Button* ConfirmBtn();
    Engine::Label* ConfirmTxt();
    Engine::Node* TopEffectPos();
    Engine::Node* BottomEffectPos();

    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::FadeGroup> maskGroup;
    Engine::Ref<Engine::UiRect> maskRect, topMask, bottomMask, titleRect, bottomRect;
    Engine::Ref<Engine::SkeletonImage> balloon;
    Engine::Ref<Engine::Label> titleTxt, confirmTxt;
    Engine::Ref<Engine::Button> confirmBtn;
    Engine::Ref<Engine::Node> topEffectPos, bottomEffectPos;
};

class UIBuildingFinishView : public UIBuildingFinishViewBinding {
public:
    static constexpr const char* TitleKey = "BuildingFinishTittle";
    static constexpr const char* ConfirmKey = "BuildingFinishConfirm";
    // Each mask covers half the screen less this much, so the building's band at the centre stays bright.
    static constexpr float MaskGap = 31;
    static constexpr float MaskAlpha = 210.0f / 255.0f;
    static constexpr float MaskSeconds = 0.5f;
    static constexpr float TitleAt = 0.8f;
    static constexpr float ButtonAt = 1.1f;
    static constexpr float PopSeconds = 0.5f;
    static constexpr float EffectScale = 100;

    // The building's collider corners on the screen, kept as points of the mask (not drawn from yet).
    void SetBuildingFrame(Engine::Vec3 lowerLeftScreen, Engine::Vec3 upperRightScreen);
    Engine::Vec2 FrameMin() const { return frameMin; }
    Engine::Vec2 FrameMax() const { return frameMax; }
    // Click sound, then the screen closes.
    void OnConfirmClick();
    // Sizes the two mask halves to the screen.
    void LayOutMasks();
    void PlayBalloon();

    ParticleObject* TopEffect() const { return topEffect; }
    ParticleObject* BottomEffect() const { return bottomEffect; }

    void OnCreate() override;
    void RefreshTexts() override;
    Engine::Routine PlayOpenAnim() override;
    void OnShow() override;
    void OnHide() override;

protected:
    void OnDestroyed() override;

private:
    ParticleObject* MakeEffect(int effect, Engine::Node* parent);
    void ShowEffects(bool shown);

    ParticleObject* topEffect = nullptr;
    ParticleObject* bottomEffect = nullptr;
    Engine::Vec2 frameMin{}, frameMax{};
    Engine::Subscription confirmSub, balloonSub;
};

class UIBuildingFinishCtrl : public UIController<UIBuildingFinishView> {
public:
    // (lower-left corner, upper-right corner), screen points.
    void OnOpen(const EventArgs& args) override;
};

} // namespace Game
