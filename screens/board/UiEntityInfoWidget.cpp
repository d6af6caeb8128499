/*
 * Provides the binding tables of the hint's three templates and puts an item's picture on the
 * widget. SetEntity looks up the configuration and passes its sprite on to ShowFittedSprite, which
 * can be used on any image.
 */
#include "screens/board/UiEntityInfoWidget.h"

#include "core/ResMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <array>

namespace Game {

namespace {

constexpr std::array kItemBindings = {UIBinding{EntityInfoHintPaths::Image, "Image"}};
constexpr std::array kAddBindings = {UIBinding{EntityInfoHintPaths::AddText, "Label"}};
constexpr std::array kArrowBindings = {UIBinding{EntityInfoHintPaths::Arrow, "Image"}};

} // namespace

void ShowFittedSprite(Engine::Image* image, int spriteId, Engine::Vec2 box) {
    if (!image) return;
    auto* own = image->GetNode()->GetOrAdd<Engine::UiRect>();
    image->SetSpriteId(spriteId);
    // The rect is brought back to the sprite's own size before it is measured; otherwise a picture
    // shrunk earlier would pass its reduced size on to the next one.
    image->FitToSprite();
    const Engine::Vec2 native = own->Size();
    if (native.x <= 0 || native.y <= 0 || box.x <= 0 || box.y <= 0) return;
    if (native.x <= box.x && native.y <= box.y) return;
    // The smaller ratio keeps the proportions and fits both sides: 200 x 100 in a box of 100 x 80
    // gives min(0.5, 0.8) = 0.5, so 100 x 50.
    const float scale = std::min(box.x / native.x, box.y / native.y);
    own->SetSize({native.x * scale, native.y * scale});
}

// The span only refers to the table, which therefore has to have static lifetime.
std::span<const UIBinding> UiEntityInfoWidget::Bindings() {
    return kItemBindings;
}
std::span<const UIBinding> UiEntityInfoWidget::AddBindings() {
    return kAddBindings;
}
std::span<const UIBinding> UiEntityInfoWidget::ArrowBindings() {
    return kArrowBindings;
}

Engine::UiRect* UiEntityInfoWidget::Rect() {
    if (Engine::UiRect* cached = rect.Get()) return cached;
    rect = GetNode()->GetOrAdd<Engine::UiRect>();
    return rect.Get();
}

Engine::Image* UiEntityInfoWidget::EntityImg() {
    return UIBindings::Element(GetNode(), entityImg, EntityInfoHintPaths::Image);
}

void UiEntityInfoWidget::SetEntity(int id, int level) {
    // Recorded before the early returns, so ShownId and ShownLevel name the requested item even
    // when no picture appears.
    shownId = id;
    shownLevel = level;
    Engine::Image* image = EntityImg();
    if (!image) return;
    const MergeProto::MergeEntityConfig* config = ConfigMgr::Instance().GetItemConfig(id, level);
    ResMgr* res = ResMgr::Instance();
    const bool shown = config != nullptr && res != nullptr;
    // Set in both directions, because the widget may have been hidden by an earlier item without
    // configuration.
    image->SetEnabled(shown);
    if (!shown) return;
    ShowFittedSprite(image, res->GetEntitySprite(config->sprite()), Rect()->Size());
}

} // namespace Game
