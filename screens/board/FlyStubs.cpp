// Stand-ins for the flying icons and the flying item widget until their own files land: icons are plain
// nodes in show_rect, placed and scaled by the caller, and flights of coins and awards do nothing (the board
// has granted those already).
#include "core/Log.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "screens/board/UIGameEntityFlyWidget.h"
#include "screens/board/UIGameFlyIcons.h"

#include <vector>

namespace Game {

struct UIGameFlyIcons::State {
    // Widgets handed back and waiting for reuse. They are held by Ref, so one destroyed with its
    // parent reads as null rather than dangling.
    std::vector<Engine::Ref<UIGameEntityFlyWidget>> idle;
};

UIGameFlyIcons::UIGameFlyIcons(UIGameScreenParts& parts) : parts(parts), state(std::make_unique<State>()) {}

UIGameFlyIcons::~UIGameFlyIcons() = default;

// Gives (0, 0) when there is no show rect or the conversion fails, which a caller cannot tell from
// a real hit on the origin.
Engine::Vec2 UIGameFlyIcons::ScreenToShowLocal(Engine::Vec3 screenPoint) const {
    Engine::Vec2 local;
    Engine::UiRect* show = parts.showRect.Get();
    if (!show || !show->ScreenToLocal({screenPoint.x, screenPoint.y}, local)) return {};
    return local;
}

// Takes the rect's own local origin to the screen and from there into show_rect's space, so the
// two rects need no common parent.
Engine::Vec2 UIGameFlyIcons::GetShowPosition(Engine::UiRect* rect) const {
    if (!rect) return {};
    return ScreenToShowLocal(Engine::Vec3{rect->LocalToScreen({0, 0}).x, rect->LocalToScreen({0, 0}).y, 0});
}

float UIGameFlyIcons::CumulativeScale(Engine::UiRect* rect, Engine::UiRect* root) {
    float scale = 1;
    const Engine::Node* stop = root ? root->GetNode() : nullptr;
    for (const Engine::Node* node = rect ? rect->GetNode() : nullptr; node && node != stop; node = node->Parent())
        scale *= node->LocalScale().x;
    return scale;
}

UIGameEntityFlyWidget* UIGameFlyIcons::TakeFlyWidget() {
    // Takes the last widget returned and drops entries whose widget has gone. Only activity and
    // scale are reset; position and picture are up to the caller.
    while (!state->idle.empty()) {
        UIGameEntityFlyWidget* widget = state->idle.back().Get();
        state->idle.pop_back();
        if (!widget) continue;
        widget->GetNode()->SetActive(true);
        widget->GetNode()->SetLocalScale(1.0f);
        return widget;
    }
    Engine::UiRect* show = parts.showRect.Get();
    if (!show) return nullptr;
    Engine::Node* node = show->GetNode()->CreateChild("fly_entity");
    node->Add<Engine::UiRect>();
    return node->Add<UIGameEntityFlyWidget>();
}

// Hand each widget back once: a second return would list it twice and give it to two takers.
void UIGameFlyIcons::ReturnFlyWidget(UIGameEntityFlyWidget* widget) {
    if (!widget) return;
    widget->GetNode()->SetActive(false);
    state->idle.emplace_back(widget);
}

void UIGameFlyIcons::FlyCoin(PropType, Engine::UiRect*, float) {}

void UIGameFlyIcons::FlyAwardToCache(int, int, int, Engine::UiRect*, float) {}

void UIGameEntityFlyWidget::SetSprite(int) {}

void UIGameEntityFlyWidget::SetBurst(bool) {}

} // namespace Game
