#pragma once
// The item cache node of the board screen's top strip: while items wait in the board's cache (order awards,
// gifts) it shows the first one's picture and how many wait; a tap drops the first onto a free cell of the board.
// The board screen fills it and decides when the top-node widget shows it.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "screens/board/UIGameTopNodeWidget.h"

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

class UIGameCacheWidget : public UIGameCacheWidgetBase, public ITopNode {
public:
    // The picture and the count in decimal. The picture keeps the template's box: item pictures are drawn for the
    // board, much larger than the node.
    void SetEntity(int sprite, int count);
    // Records the guide flag and drops the first waiting item onto the board, flying from the picture.
    void TakeFirst();
    // Where award items fly to.
    Engine::UiRect* IconRect();

    Engine::UiRect* GetRect() override { return Rect(); }
    // Hidden with its picture kept back: the picture becomes the common null picture.
    void SetShown(bool shown, bool animate) override;
};

} // namespace Game
