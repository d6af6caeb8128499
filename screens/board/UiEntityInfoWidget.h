#pragma once
// The pieces of the item information screen's formula hint: an item picture (UiEntityInfoWidget), a plus sign
// and an arrow. The plus sign and the arrow are plain template nodes that the screen only places.
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "ui/UIBindings.h"

#include <span>
#include <string_view>

namespace Engine {
class Image;
class UiRect;
} // namespace Engine

namespace Game {

// Shows the sprite on the image at its own size, shrunk in proportion when it is larger than the box (item
// pictures are drawn larger than the nodes and hint pieces that show them).
void ShowFittedSprite(Engine::Image* image, int spriteId, Engine::Vec2 box);

struct EntityInfoHintPaths {
    static constexpr std::string_view Image = "entity_img";
    static constexpr std::string_view AddText = "add_txt";
    static constexpr std::string_view Arrow = "arrow_img";
};

class UiEntityInfoWidget : public Engine::Component {
public:
    static constexpr std::string_view Template = "UI_ENTITY_INFO_WIDGET";
    static constexpr std::string_view AddTemplate = "UI_ENTITY_INFO_ADD_WIDGET";
    static constexpr std::string_view ArrowTemplate = "UI_ENTITY_INFO_ARROW_WIDGET";

    static std::span<const UIBinding> Bindings();
    static std::span<const UIBinding> AddBindings();
    static std::span<const UIBinding> ArrowBindings();

    Engine::UiRect* Rect();
    Engine::Image* EntityImg();
    // The item's picture, fitted into the widget; no picture for an item without configuration.
    void SetEntity(int id, int level);
    int ShownId() const { return shownId; }
    int ShownLevel() const { return shownLevel; }

private:
    Engine::Ref<Engine::UiRect> rect;
    Engine::Ref<Engine::Image> entityImg;
    int shownId = 0;
    int shownLevel = 0;
};

} // namespace Game
