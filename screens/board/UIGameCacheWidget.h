#pragma once
// The item cache of the board screen's top strip: while items wait in the board's cache (order awards, gifts)
// it shows the first one's picture and how many wait; a tap drops the first onto a free cell of the board.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Image;
class Label;
class UiRect;
} // namespace Engine

namespace Game {

class UIGameCacheWidgetBase : public Engine::Component {
public:
    Engine::UiRect* Rect();
    // "cache_rect", "cache_rect/entity_img", "cache_rect/countbg/count_tmpu".
    Engine::UiRect* CacheRect();
    Engine::Image* EntityImg();
    Engine::Label* CountTmpu();

private:
    Engine::Ref<Engine::UiRect> rect;
    Engine::Ref<Engine::UiRect> cacheRect;
    Engine::Ref<Engine::Image> entityImg;
    Engine::Ref<Engine::Label> countTmpu;
};

class UIGameCacheWidget : public UIGameCacheWidgetBase {
public:
    // The picture, fitted to its box, and the count in decimal.
    void SetEntity(int sprite, int count);
    // The board's cache: the first waiting item and the count, or hidden (scale 0) when nothing waits.
    // True when the widget is shown.
    bool Refresh();
    // Records the guide flag and drops the first waiting item onto the board from the picture's position.
    void TakeFirst();
    // Where award items fly to.
    Engine::UiRect* IconRect();
    bool Shown() const { return shown; }

private:
    bool shown = false;
};

} // namespace Game
