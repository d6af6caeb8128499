#pragma once
// What the board screen hands to the helpers that run its panels (the order strip, the flying icons, the item
// information panel): its elements and widgets, found once by the screen. Every element may be null (a template
// that lacks it); the helpers then skip what needs it. The screen owns the helpers and outlives them; their
// tweens and routines are bound to owner's lifetime.
#include "engine/scene/Ref.h"

#include <functional>

namespace Engine {
class Camera;
class Canvas;
class Component;
class ScrollView;
class UiRect;
} // namespace Engine

namespace Game {

class UITopWidget;

struct UIGameScreenParts {
    // The board screen's view component: tweens, routines and handlers end with it.
    Engine::Component* owner = nullptr;
    Engine::Ref<Engine::Canvas> canvas;
    // The root of the screen's template.
    Engine::Ref<Engine::UiRect> screenRect;
    // "show_rect": the free layer for hints and flying icons.
    Engine::Ref<Engine::UiRect> showRect;
    // "top_rect/top_sr", its content "…/viewport/top_content_rect" and the orders' holder "…/orders_rect".
    Engine::Ref<Engine::ScrollView> topStrip;
    Engine::Ref<Engine::UiRect> topContent;
    Engine::Ref<Engine::UiRect> ordersRect;
    // The resource bar (null until made).
    Engine::Ref<UITopWidget> topWidget;
    // The cache widget's icon, where award items fly; null while there is no cache widget.
    Engine::Ref<Engine::UiRect> cacheIcon;
    // The scale at which a flying item icon looks as large as the item on the board (set on every show).
    float itemFlyScale = 1.0f;
    // Lays the top strip out again (after nodes were added or removed).
    std::function<void()> layoutTopStrip;
    // Refreshes the cache node of the top strip (animated or not); unset while there is no cache widget.
    std::function<void(bool animated)> refreshCacheNode;
};

} // namespace Game
