#pragma once
// One board item flying from the board to an order node when an order is claimed: the item's picture, and at
// the landing point a burst effect that replaces the picture. The board screen pools, moves and scales it.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Canvas;
class Image;
} // namespace Engine

namespace Game {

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
};

} // namespace Game
