// Stand-ins of the resource bar's calls the flying icons make, until the bar itself lands: the fly targets are
// the bar's blocks by their template paths, and counting up does nothing.
#include "engine/canvas/UiRect.h"
#include "engine/scene/Node.h"
#include "ui/UITopWidget.h"

#include <string_view>

namespace Game {

Engine::UiRect* UITopWidget::GetFlyTarget(PropType type) {
    std::string_view path;
    switch (type) {
    case PropType::Exp:
        path = "ui_top_exp_rect";
        break;
    case PropType::Energy:
    case PropType::InfinityEnergy:
        path = "ui_top_energy_rect";
        break;
    case PropType::Money:
        path = "ui_top_money_rect";
        break;
    case PropType::Diamond:
        path = "ui_top_diamond_rect";
        break;
    default:
        return nullptr;
    }
    Engine::Node* node = GetNode() ? GetNode()->Find(path) : nullptr;
    return node ? node->Get<Engine::UiRect>() : nullptr;
}

void UITopWidget::AnimateTo(PropType, int) {}

} // namespace Game
