/*
 * Registers each confirmation as a pair: the view by name in the component registry, and its
 * controller in UIControllers under the UIId that stands for that screen.
 */
#include "screens/board/ConfirmScreens.h"

#include "engine/scene/ComponentRegistry.h"
#include "screens/board/UISellConfirmView.h"
#include "screens/board/UISplitConfirmView.h"

namespace Game {

void RegisterConfirmScreens(Engine::ComponentRegistry& registry) {
    registry.Register<UISplitConfirmView>("UISplitConfirmView");
    UIControllers::Register<UISplitConfirmViewCtrl>(UIId::SplitConfirm);
    registry.Register<UISellConfirmView>("UISellConfirmView");
    UIControllers::Register<UISellConfirmViewCtrl>(UIId::SellConfirm);
}

} // namespace Game
