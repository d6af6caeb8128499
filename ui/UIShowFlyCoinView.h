#pragma once
// The payment screen: five animated icons of a resource leave one screen point, fly on a curve to another and
// burst there; when the last has arrived the amount is spent (silently). The counter shows the reduced amount
// from the first frame of the flight, and all input stays blocked until the spend has been made; then the
// screen closes itself. LastFlightPaid tells the payer whether the amount was taken.
//
//   UIMgr::Instance().Open(UIId::ShowFlyCoin, Args(ResourceType::Money, fromScreen, toScreen, cost,
//                                                  PropChangeReason::BuildingUpgrade));
#include "engine/anim/Routine.h"
#include "engine/base/Math.h"
#include "engine/scene/Ref.h"
#include "systems/props/PropChangeReason.h"
#include "ui/UIController.h"
#include "ui/UIViewBase.h"

#include <deque>

namespace Engine {
class UiRect;
}

namespace Game {

class UIFlyElementWidget;

class UIShowFlyCoinViewBinding : public UIViewBase {
public:
    void Bind() override;
    void Unbind() override;

protected:
    Engine::Ref<Engine::UiRect> rootRect;
};

class UIShowFlyCoinView : public UIShowFlyCoinViewBinding {
public:
    static constexpr int IconCount = 5;
    static constexpr float IconStep = 0.1f;
    static constexpr float FlySeconds = 0.5f;
    static constexpr float FramePeriod = 0.3f;
    static constexpr float FrameScale = 1.6f;
    static constexpr float CurveRise = 200.0f;

    void Bind() override;
    void Fly(ResourceType resource, Engine::Vec3 fromScreen, Engine::Vec3 toScreen, int count, PropChangeReason reason,
             Engine::Vec3 extra, Engine::Vec3 startScale);
    // A screen point as a local point of the view's rect (through the screen canvas's camera).
    Engine::Vec2 ScreenToLocal(Engine::Vec3 point);
    UIFlyElementWidget* TakeIcon();
    void ReturnIcon(UIFlyElementWidget* icon);
    void Finish();

    // Icons waiting in the pool.
    int PooledCount() const { return static_cast<int>(pool.size()); }
    // Icons started by the running flight and not yet arrived.
    int FlyingCount() const { return flying; }
    // The last flight spent its amount. False while a flight runs, when the spend was refused, and when the
    // flight was cut short: a payer grants what it paid for only on true.
    bool LastFlightPaid() const { return lastFlightPaid; }

private:
    Engine::Routine FlyRoutine(ResourceType resource, Engine::Vec2 from, Engine::Vec2 to, int count,
                               PropChangeReason reason, Engine::Vec3 startScale);
    void Arrive(UIFlyElementWidget* icon, ResourceType resource);

    std::deque<Engine::Ref<UIFlyElementWidget>> pool;
    int flying = 0;
    bool lastFlightPaid = false;
};

class UIShowFlyCoinCtrl : public UIController<UIShowFlyCoinView> {
public:
    // (resource, start screen point, end screen point, amount, reason, unused vector, flying scale).
    void OnOpen(const EventArgs& args) override;
};

} // namespace Game
