#pragma once
// Small components that designers put on template objects to animate or fit them, and the two widget
// bindings of the item information screen's pooled labels and arrows. None is a singleton; each lives on
// its node. Fields marked "designer" are set in the template, never by code.
//
//   AnimatedClock              turns a clock hand in quarter turns; every clock shows the same angle
//   AutoRotate                 spins its node at a constant speed
//   EndlessTreasureLightEffect switches between two light objects every 0.5 s while enabled
//   EnsureTextSingle           after a text change, sizes a label's rect so that its text fits on one line
//   SpriteProgress             circular progress of a fill material over a sprite (timers on board items)
//   SpriteProgressHor          horizontal progress of a fill material over a sprite
#include "core/Singleton.h"
#include "engine/anim/Routine.h"
#include "engine/anim/Tween.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace Engine {
class ComponentRegistry;
class Image;
class Label;
class Material;
class SpriteVisual;
class UiRect;
} // namespace Engine

namespace Game {

// The one looping sequence that every AnimatedClock of a context reads: the angle goes to -90, -180, -270
// and -360 degrees in steps of 0.5 s (back ease-out, so the hand overshoots a little), each followed by a
// pause of 0.5 s, then starts again from 0: one full turn every 4 s. Made when the first clock is created.
class AnimatedClockDriver : public ComponentSingleton<AnimatedClockDriver> {
public:
    static constexpr const char* kNodeName = "Game.AnimatedClockDriver";
    static constexpr float StepDuration = 0.5f;
    static constexpr float PauseDuration = 0.5f;

    // Degrees about z, 0 to -360.
    float Angle() const { return angle; }
    // Starts the sequence unless it runs.
    void EnsureRunning();

protected:
    void OnDestroyed() override;

private:
    float angle = 0;
    Engine::Tween sequence;
};

class AnimatedClock : public Engine::Component {
public:
    // The hand; null: the clock shows nothing.
    Engine::UiRect* Spin() const;

    template <class V> void Fields(V& v) { v("Spin", spin); }

protected:
    void OnCreated() override;
    // Written after the tweens of the frame, so that every clock shows this frame's angle.
    void OnAnimate() override;

private:
    Engine::NodePath spin; // designer
};

class AutoRotate : public Engine::Component {
public:
    float RotateSpeed() const { return rotateSpeed; }
    void SetRotateSpeed(float degreesPerSecond) { rotateSpeed = degreesPerSecond; }

    template <class V> void Fields(V& v) { v("RotateSpeed", rotateSpeed); }

protected:
    void OnCreated() override;
    void OnUpdate() override;

private:
    float rotateSpeed = 0; // designer, degrees per second of scaled game time
};

class EndlessTreasureLightEffect : public Engine::Component {
public:
    static constexpr float SwitchInterval = 0.5f;

    template <class V> void Fields(V& v) {
        v("mLight_1", light1);
        v("mLight_2", light2);
    }

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Engine::Routine Blink();
    // One switch: the active light goes out and the other comes on (light 1 when neither is on).
    void Switch();

    Engine::NodePath light1; // designer
    Engine::NodePath light2; // designer
    Engine::RoutineHandle blinking;
};

class EnsureTextSingle : public Engine::Component {
public:
    // The width the text is measured at.
    static constexpr float MeasuringWidth = 1000.f;

    // Sizes the rect after its label's text changed: measured at width 1000 and the design height, the rect
    // keeps the design width and takes the height H x design width / W of the text laid out on one line
    // (W, H: the label's preferred width and height at its font size). An empty text (W = 0) gives the
    // design size back. Nothing without a rect or a label.
    void Fit();
    Engine::Vec2 DesignSize() const { return designSize; }

    template <class V> void Fields(V&) {}

protected:
    void OnCreated() override;

private:
    Engine::Vec2 designSize{0, 0};
    Engine::Ref<Engine::UiRect> rect;
    Engine::Ref<Engine::Label> label;
};

class SpriteProgress : public Engine::Component {
public:
    static constexpr const char* FillChild = "cd_pro";
    static constexpr const char* FillShader = "Custom/Sprite-FillAmount-Circle";

    // Fill amount 1 - value. The flag is not used (board items pass whether the total time is at least 300 s).
    void SetProgress(bool longTimer, float value);
    // The background at (layer, order), the fill at (layer, order + 1).
    void SetSorting(int sortLayer, int sortOrder);
    // The render layer of both sprites' nodes.
    void SetLayer(int layer);

    Engine::SpriteVisual* Background() const;
    // The sprite at child "cd_pro", looked up on first use (which also gives it its fill material).
    Engine::SpriteVisual* FillSprite();
    // The fill's own material, made with the fill sprite's first look-up; null without a fill sprite.
    const std::shared_ptr<Engine::Material>& FillMaterial() {
        FillSprite();
        return fillMaterial;
    }

    template <class V> void Fields(V&) {}

private:
    Engine::Ref<Engine::SpriteVisual> fill;
    bool fillLookedUp = false;
    std::shared_ptr<Engine::Material> fillMaterial;
};

class SpriteProgressHor : public Engine::Component {
public:
    static constexpr const char* FillChild = "fill";
    static constexpr const char* FillShader = "Custom/Sprite-FillAmount-Horizon";

    // Fill amount = value (0 empty, 1 full).
    void SetProgress(float value);
    // Both sprites at (layer, order).
    void SetSorting(int sortLayer, int sortOrder);
    void SetLayer(int layer);

    Engine::SpriteVisual* Background() const;
    Engine::SpriteVisual* FillSprite() const { return fill.Get(); }
    const std::shared_ptr<Engine::Material>& FillMaterial() const { return fillMaterial; }

    template <class V> void Fields(V&) {}

protected:
    void OnCreated() override;

private:
    Engine::Ref<Engine::SpriteVisual> fill;
    std::shared_ptr<Engine::Material> fillMaterial;
};

// Binding of the item information screen's pooled "+n" label widget (template UI_ENTITY_INFO_ADD_WIDGET).
class UiEntityInfoAddWidgetWidgetBase {
public:
    void Bind(Engine::UiRect* rootRect);
    Engine::UiRect* Root() const { return root.Get(); }
    // The plain label "add_txt" below the root, found on first use; null when the root or the child is absent.
    Engine::Label* AddTxt();

private:
    Engine::Ref<Engine::UiRect> root;
    Engine::Ref<Engine::Label> addTxt;
};

// Binding of the item information screen's pooled arrow widget (template UI_ENTITY_INFO_ARROW_WIDGET).
class UiEntityInfoArrowWidgetWidgetBase {
public:
    void Bind(Engine::UiRect* rootRect);
    Engine::UiRect* Root() const { return root.Get(); }
    // The image "arrow_img" below the root, found on first use; null when the root or the child is absent.
    Engine::Image* ArrowImg();

private:
    Engine::Ref<Engine::UiRect> root;
    Engine::Ref<Engine::Image> arrowImg;
};

void RegisterVisualBehaviours(Engine::ComponentRegistry& registry);

} // namespace Game
