// Stand-ins for the resource bar's methods that the got-prop and prop-change overlays call, until the bar itself
// is built; they do nothing and aim nowhere.
#include "ui/UITopWidget.h"

namespace Game {

void UITopWidget::AnimateTo(PropType, int) {}

void UITopWidget::Punch(PropType) {}

Engine::UiRect* UITopWidget::GetFlyTarget(PropType) {
    return nullptr;
}

} // namespace Game
