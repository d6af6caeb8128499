#pragma once
// The resource bar along the top of the board and map screens (and, not tappable, of the shop screens): level
// with an experience bar, energy, coins and diamonds. It counts its numbers to new amounts, gives flying rewards
// their targets, shows the energy timer, and on tappable bars opens the level-up or buy screen.
//
// The owning screen makes it from UI_TOP_WIDGET under a rect of its own, calls Init once, then RefreshAll and
// StartListening on every open, StopListening on close, Tick every frame, AnimateTo on OnAddProp.
#include "core/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace Engine {
class Canvas;
class UiRect;
} // namespace Engine

namespace Game {

enum class TopWidgetParts : std::uint32_t { None = 0, Exp = 1, Energy = 2, Money = 4, Diamond = 8, All = 15 };

class UITopWidget : public Engine::Component {
public:
    void Init(Engine::Canvas* canvas, int layer, bool clickable, TopWidgetParts parts);
    // Every label and the bar from the current data, without animation.
    void RefreshAll();
    void StartListening();
    void StopListening();
    // The energy timer pass (acts at most every 0.1 s of game time).
    void Tick();

    // Counts a resource's label (or the experience bar) to a new amount.
    void AnimateTo(PropType type, int amount);
    // The block of a counted resource shrinks briefly (a reward landed).
    void Punch(PropType type);
    // Where flying rewards of a resource aim; null for other types.
    Engine::UiRect* GetFlyTarget(PropType type);
    // Where the change of a resource is shown; null for other types.
    Engine::UiRect* GetChangeAnchor(PropType type);
    void SetExpEffectVisible(bool visible);
    void RefreshAddFlags();

    bool Clickable() const { return clickable; }

private:
    bool clickable = false;
};

} // namespace Game
