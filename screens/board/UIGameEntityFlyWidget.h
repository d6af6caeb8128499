#pragma once
// One board item flying from the board to an order node when an order is claimed: the item's picture, and at
// the landing point a burst effect that replaces the picture. The board screen pools, moves and scales it.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Canvas;
class Image;
class UiRect;
} // namespace Engine

namespace Game {

class ParticleObject;

class UIGameEntityFlyWidgetBase : public Engine::Component {
public:
    // The picture "entity_img", found on first use below the widget's root.
    Engine::Image* EntityImg();

private:
    Engine::Ref<Engine::Image> entityImg;
};

class UIGameEntityFlyWidget : public UIGameEntityFlyWidgetBase {
public:
    // Binds the widget; the first call also makes the burst effect on the given render layer, sorted above the
    // canvas (hidden until SetBurst).
    void Init(Engine::Canvas* canvas, int layer);
    // The item picture at its native size.
    void SetSprite(int sprite);
    // The picture shows exactly when off, the burst exactly when on.
    void SetBurst(bool on);

    Engine::UiRect* Rect() const { return rect.Get(); }
    // The burst effect; null before Init (or when the effect could not be made).
    ParticleObject* Burst() const { return burst; }
    bool BurstOn() const { return burstOn; }

protected:
    void OnDestroyed() override;

private:
    Engine::Ref<Engine::UiRect> rect;
    // Handed out by the particle manager; ours until released in OnDestroyed.
    ParticleObject* burst = nullptr;
    bool burstOn = false;
};

} // namespace Game
