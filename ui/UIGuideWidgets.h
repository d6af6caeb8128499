#pragma once
// The three pieces the guide screen points with: the hand (UI_GUIDE_HAND) that taps or drags over the board,
// the arrow (UI_GUIDE_ARROW) that stands on one side of an area and bobs toward it, and the text box
// (UI_GUIDE_TEXT_WIDGET) with the step's text and, for some steps, an OK button. The weak guide widget uses
// the hand too.
//
//   hand->Init(); hand->SetSorting(canvas->SortLayer(), canvas->SortOrder());
//   hand->PlayDrag(from, to);             // local points of the hand's parent
//   arrow->SetTarget(areaSize, GuideArrowDir::RT);
//   text->Show("guide_100002", 420, {});  // no OK button
#include "engine/anim/Tween.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"
#include "ui/UIGuideParam.h"

#include <functional>
#include <span>
#include <string_view>

namespace Engine {
class Canvas;
class FadeGroup;
class Label;
class Node;
class UiRect;
} // namespace Engine

namespace Game {

class ParticleObject;

struct GuideHandPaths {
    static constexpr std::string_view Effects = "effect_rect";
    static constexpr std::string_view Hand = "hand_rect";
};

struct GuideArrowPaths {
    static constexpr std::string_view Area = "pos_rect";
    static constexpr std::string_view Anchor = "pos_rect/arrow_pos_rect";
    static constexpr std::string_view Arrow = "pos_rect/arrow_pos_rect/arrow_rect";
};

struct GuideTextPaths {
    static constexpr std::string_view Content = "content_rect";
    static constexpr std::string_view Text = "content_rect/bg/show_tmpu";
    static constexpr std::string_view Ok = "ok_btn";
    static constexpr std::string_view OkText = "ok_btn/ok_tmpu";
};

// The hand: taps in place (with a spreading ring under the finger) or drags from one point to another (with
// a trail), looping until stopped. Its root moves; the picture's pivot is the fingertip.
class UIGuideHand : public Engine::Component {
public:
    static constexpr std::string_view Template = "UI_GUIDE_HAND";
    static constexpr float EffectScale = 100;
    static constexpr float PressScale = 0.8f;
    static constexpr float PressSeconds = 0.66f;
    static constexpr float ReleaseSeconds = 0.33f;
    static constexpr float FadeSeconds = 0.3f;
    static constexpr float TiltAt = 0.15f;
    static constexpr float TiltSeconds = 0.15f;
    static constexpr float Tilt = 20;
    // Units a second of the drag, and its shortest and longest run.
    static constexpr float DragSpeed = 100;
    static constexpr float MinDragSeconds = 1;
    static constexpr float MaxDragSeconds = 2;

    // The seconds a drag between the points takes.
    static float DragSeconds(Engine::Vec2 from, Engine::Vec2 to);

    // Binds, makes the two touch effects (hidden) and takes the hand's canvas and fade group.
    void Init();
    // The effects sort from order + 1 on that sorting layer, the hand's canvas at order + 10.
    void SetSorting(int layer, int order);
    void PlayTap(Engine::Vec2 pos);
    void PlayDrag(Engine::Vec2 from, Engine::Vec2 to);
    // Ends the running animation at its end state and puts the hand upright at full size and alpha.
    void StopAnim();
    // The trail for a drag, the ring for a tap.
    void ShowEffect(bool triangle);

    bool IsAnimating() const { return anim.IsActive(); }
    const Engine::Tween& Anim() const { return anim; }
    ParticleObject* RoundEffect() const { return roundEffect; }
    ParticleObject* TriangleEffect() const { return triangleEffect; }
    Engine::UiRect* Root();
    Engine::UiRect* HandRect();
    Engine::Canvas* HandCanvas() const { return handCanvas.Get(); }
    Engine::FadeGroup* HandGroup() const { return handGroup.Get(); }

protected:
    void OnDestroyed() override;

private:
    ParticleObject* MakeEffect(int effect, bool scaled);
    void SetEffectShown(ParticleObject* effect, bool shown);

    ParticleObject* roundEffect = nullptr;
    ParticleObject* triangleEffect = nullptr;
    Engine::Ref<Engine::Canvas> handCanvas;
    Engine::Tween anim;
    Engine::Ref<Engine::FadeGroup> handGroup;
    Engine::Ref<Engine::UiRect> hand;
    bool initialised = false;
};

// The arrow: its area rect takes the pointed area's size; the arrow stands on the side the direction names,
// turned toward the area, and bobs for as long as it lives.
class UIGuideArrow : public Engine::Component {
public:
    static constexpr std::string_view Template = "UI_GUIDE_ARROW";
    static constexpr float BobTo = -25;
    static constexpr float BobSeconds = 0.5f;

    struct Placement {
        Engine::Vec2 anchor;
        float rotation = 0;
    };
    // Where on the area (anchor, 0..1) the arrow stands for a direction and how it is turned; none for a value
    // outside the eight.
    static const Placement* PlacementOf(GuideArrowDir dir);

    void Init();
    void SetTarget(Engine::Vec2 size, GuideArrowDir dir);
    bool IsBobbing() const { return bob.IsActive(); }

    Engine::UiRect* Root();
    Engine::UiRect* Area();
    Engine::UiRect* Anchor();
    Engine::UiRect* Arrow();

protected:
    void OnDestroyed() override;

private:
    Engine::Tween bob;
    Engine::Ref<Engine::UiRect> area, anchor, arrow;
};

// The text box: the guide text of a key in the player's language, at a height of the screen, with an OK
// button when the step has one.
class UIGuideTextWidget : public Engine::Component {
public:
    static constexpr std::string_view Template = "UI_GUIDE_TEXT_WIDGET";
    static constexpr const char* OkKey = "OK";
    // The text's margins inside the box (left and right, top, bottom; the bottom one with the OK button under it).
    static constexpr float TextSide = 32;
    static constexpr float TextTop = 24;
    static constexpr float TextBottom = 36;
    static constexpr float TextBottomWithOk = 98;

    // The text a key shows: its guide text in the current language, else the key itself.
    static std::string TextOf(std::string_view key);

    void Init();
    // onOk empty: no OK button.
    void Show(std::string_view key, int posY, std::function<void()> onOk);
    // The OK button's label in the current language.
    void LocaliseOk();

    Engine::UiRect* Root() const { return root.Get(); }
    Engine::UiRect* Content();
    Engine::Label* Text();
    Engine::Node* OkBtn();
    Engine::Label* OkTxt();

private:
    Engine::Ref<Engine::UiRect> root, content;
    Engine::Ref<Engine::Label> text, okText;
    Engine::Ref<Engine::Node> ok;
};

// The templates of the hand, the arrow and the text box with the paths they bind.
std::span<const UIBoundTemplate> GuideWidgetTemplates();

} // namespace Game
