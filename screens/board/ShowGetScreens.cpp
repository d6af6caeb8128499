/*
 * Registers three overlay screens, their component types and controllers, and forwards gifts and
 * prop changes to them. Both present calls look the overlay up through UIMgr each time and keep no
 * pointer to it. Without the overlay a gift can fall back to a direct grant, while a prop change
 * is dropped.
 */
#include "screens/board/ShowGetScreens.h"

#include "core/EnumNames.h"
#include "core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "screens/board/UIShowGetEntityView.h"
#include "screens/board/UIShowGetPropView.h"
#include "screens/board/UIShowPropChangeView.h"
#include "systems/props/PropMgr.h"
#include "ui/UIMgr.h"

namespace Game {

void RegisterShowGetScreens(Engine::ComponentRegistry& registry) {
    registry.Register<UIShowGetPropView>("UIShowGetPropView");
    UIControllers::Register<UIShowGetPropViewCtrl>(UIId::ShowGetProp);
    registry.Register<UIShowGetEntityView>("UIShowGetEntityView");
    UIControllers::Register<UIShowGetEntityViewCtrl>(UIId::ShowGetEntity);
    registry.Register<UIShowPropChangeView>("UIShowPropChangeView");
    registry.Register<UIShowPropChangeNode>("UIShowPropChangeNode");
    UIControllers::Register<UIShowPropChangeViewCtrl>(UIId::ShowPropChange);
}

PropFlight* PresentGetProp(const ShowGetPropParam& param) {
    auto* ctrl = dynamic_cast<UIShowGetPropViewCtrl*>(UIMgr::Instance().GetCtrl(UIId::ShowGetProp));
    if (ctrl && ctrl->GetView()) return ctrl->Play(param);
    // With shown true nothing is granted here, and an amount of zero or less is skipped too, so a
    // null return alone does not tell that props were added.
    if (!param.shown && param.amount > 0) {
        PropMgr::Instance().AddProp(param.resource, param.amount, param.reason, true, true);
        Log::Warn("PresentGetProp: no got-prop screen, {0} x{1} granted without a flight", EnumName(param.resource),
                  param.amount);
    }
    return nullptr;
}

void PresentPropChange(Engine::Vec2 screenPos, ResourceType resource, int amount) {
    if (auto* view = UIMgr::Instance().GetView<UIShowPropChangeView>(UIId::ShowPropChange))
        view->Present(screenPos, resource, amount);
}

} // namespace Game
