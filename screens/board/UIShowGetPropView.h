#pragma once
// The got-prop overlay: a reward of coins, diamonds, energy or experience pops out as up to five icons at the
// point where it was earned, and the icons fly on curves to the resource's counter of the top bar, which counts
// up, shrinks briefly and sparkles at each arrival. The overlay stays open for the whole game state; any number
// of flights run at once, each with a handle whose pending count stays above 0 until its last icon arrived.
//
//   ShowGetPropParam param;
//   param.resource = PropType::Money;
//   param.amount = 13;                      // five icons carrying 2, 2, 2, 2 and 5
//   param.reason = PropChangeReason::Order;
//   param.screenPos = tapPoint;
//   PropFlight* flight = view->Play(param); // null: nothing flies (see Play)
//
// A reward is never lost: when the screen adds it (shown false) it does so before anything can go wrong, also
// when there is no top bar or counter to fly to. Handles come from one process-wide pool and are never freed,
// so a caller may keep polling a pointer it was given; a handle back in the pool reads 0 pending.
#include "core/Types.h"
#include "engine/base/Math.h"
#include "engine/scene/Ref.h"
#include "ui/GameUtil.h"
#include "ui/PropFlight.h"
#include "ui/UIController.h"
#include "ui/UIFlyElementWidget.h"
#include "ui/UIViewBase.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class Camera;
class UiRect;
} // namespace Engine

namespace Game {

class UITopWidget;

// The handles of the flights: taken by Play, back here when their flight has ended.
class ShowGetPropHandlePool {
public:
    static PropFlight* Take();
    // Sets pending to 0 and queues the handle for reuse; a handle already idle is left alone.
    static void Return(PropFlight* handle);
    static int IdleCount();
    // Handles ever made (never freed).
    static int MadeCount();
};

class UIShowGetPropViewBase : public UIViewBase {
public:
    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::Node> root;
};

class UIShowGetPropView : public UIShowGetPropViewBase {
public:
    static constexpr int MaxIcons = 5;
    static constexpr float StartScatter = 20;
    static constexpr float BorderWidth = 340;
    static constexpr float BendLimit = 100;
    static constexpr float BendShift = 360;
    static constexpr float ScaleFactor = 1.64f;
    static constexpr float ExpScaleFactor = 0.82f;
    static constexpr float PopSeconds = 0.2f;
    static constexpr float StaggerMin = 0.08f;
    static constexpr float StaggerMax = 0.12f;
    static constexpr float EndRotation = -18;
    static constexpr float IconSpriteScale = 0.6f;
    static constexpr float RecycleDelay = 0.02f;
    static constexpr float TrailLinger = 2;
    static constexpr float HitLifetime = 1;

    // What the flights ask of a top bar: its own methods unless replaced (tests stand in for the bar).
    struct BarCalls {
        std::function<Engine::UiRect*(UITopWidget& bar, PropType type)> flyTarget;
        std::function<void(UITopWidget& bar, PropType type, int amount)> animateTo;
        std::function<void(UITopWidget& bar, PropType type)> punch;
    };
    static void SetBarCalls(BarCalls calls);

    // Starts a flight. Null, with nothing flying, when the amount is 0 or less (nothing is added then), when
    // there is no top bar, or when the type has no counter to fly to; in the last two cases a reward left to
    // the screen (shown false) is still granted, at once.
    PropFlight* Play(const ShowGetPropParam& param);

    // Queries for tests and tools.
    int IdleIconCount() const { return idleIcons.IdleCount(); }
    int ActiveFlightCount() const { return static_cast<int>(active.size()); }
    int FlyingIconCount() const { return flyingIcons; }
    // The reference distance of a type's counter once a flight of that type needed it.
    std::optional<float> ReferenceDistanceOf(PropType type) const;
    // The flight time of an icon that starts at local point p0, d away from its target, with reference distance L.
    static float FlightSeconds(Engine::Vec2 p0, float distance, float reference);
    // The amount each of n icons carries: the whole part, the last one also the remainder.
    static std::vector<int> Shares(int amount);

    void OnCreate() override;

protected:
    void OnDestroyed() override;

private:
    struct Flight;
    struct Icon;

    Engine::Vec2 ScreenToLocal(Engine::Vec2 screen) const;
    float ReferenceDistance(PropType type, Engine::UiRect* target);
    UIFlyElementWidget* TakeIcon();
    void RecycleIcon(UIFlyElementWidget* icon);
    void StartTrail(Icon& icon);
    void Arrive(Icon& icon);
    void Finish(Flight& flight);
    void ReleaseHandle(PropFlight* handle);
    static const BarCalls& Calls();

    Engine::Ref<Engine::UiRect> rect;
    Engine::Camera* Camera() const;
    UIFlyElementPool idleIcons;
    std::vector<PropFlight*> active;
    std::map<PropType, float> referenceDistance;
    int flyingIcons = 0;
};

class UIShowGetPropViewCtrl : public UIController<UIShowGetPropView> {
public:
    // The view's Play; null while the screen has no view.
    PropFlight* Play(const ShowGetPropParam& param);
};

} // namespace Game
