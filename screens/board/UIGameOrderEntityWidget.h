#pragma once
// One demanded item of an order node: the item's picture, a mark when the item is on the board (part of the
// order, or the whole order, done), the point where flying items land, and a shop hint. A drag that starts on
// it scrolls the order strip; a tap is the node's (it opens the item's information).
#include "core/Types.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Engine {
class Image;
class Node;
class ScrollView;
class UiRect;
} // namespace Engine

namespace MergeProto {
class MergeOrderEntity;
}

namespace Game {

class UIGameOrderEntityWidgetBase : public Engine::Component {
public:
    Engine::UiRect* Rect();
    Engine::Node* AllCompleteGo();
    Engine::Node* PartCompleteGo();
    Engine::Image* EntityImg();
    Engine::UiRect* CenterRect();
    Engine::Node* ShopHintGo();

protected:
    Engine::Ref<Engine::Node> root;

private:
    Engine::Ref<Engine::UiRect> rect, centerRect;
    Engine::Ref<Engine::Node> allCompleteGo, partCompleteGo, shopHintGo;
    Engine::Ref<Engine::Image> entityImg;
};

class UIGameOrderEntityWidget : public UIGameOrderEntityWidgetBase {
public:
    int ID = 0;
    int Lv = 0;
    int Count = 0;

    // Binds the rectangle and hands drags on the widget and on its shop hint to the scroll view.
    void Init(Engine::ScrollView* scrollView);
    // Shows the demanded item (the null picture for an item without configuration) at its native size.
    void SetEntity(const MergeProto::MergeOrderEntity& entity);
    // The complete mark exactly for Finish, the part mark exactly for PartFinish.
    void SetState(OrderState state);
    void ShowShopHint(bool show);

    // The picture of an item by its configuration; SPRITE_COMMON_NULL's when the item has none.
    static int EntitySprite(int id, int level);
    // Whether the item has a configuration.
    static bool HasConfig(int id, int level);
    // The picture at its native size, scaled to fit the box (the picture's size in the template, taken on
    // the first call when box is empty).
    static void ShowSprite(Engine::Image* image, int sprite, Engine::Vec2& box);

private:
    Engine::Ref<Engine::ScrollView> scroll;
    Engine::Vec2 imageBox;
};

} // namespace Game
