/*
 * Enters the interface's component types and screen controllers in their registries, in one
 * function. Views, nodes and widgets go into the ComponentRegistry passed in, each under a string
 * equal to its type name; controllers go into UIControllers under a UIId. A screen therefore takes
 * two entries, its view and its controller, while a part without an id of its own takes one. The
 * component entries are the same in every build, and only the two debug controllers depend on the
 * build.
 */
#include "ui/UiComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "ui/UIClearDataView.h"
#include "ui/UICommonDialogWidget.h"
#include "ui/UICommonPropConfigWidget.h"
#include "ui/UICommonSwitch.h"
#include "ui/UICommonTransparentMask.h"
#include "ui/UIController.h"
#include "ui/UIDailyTasksSubNodeWidget.h"
#include "ui/UIDailyTasksView.h"
#include "ui/UIDebugInfoView.h"
#include "ui/UIDebugView.h"
#include "ui/UIEndlessTreasureView.h"
#include "ui/UIFlyElementWidget.h"
#include "ui/UIGuideView.h"
#include "ui/UIGrowUpPassView.h"
#include "ui/UIGrowUpView.h"
#include "ui/UIGuideWidgets.h"
#include "ui/UIParachuteView.h"
#include "ui/UIPopTextView.h"
#include "ui/UIPrivilegeView.h"
#include "ui/UIRedPointWidget.h"
#include "ui/UIShowAwardsView.h"
#include "ui/UIShowFlyCoinView.h"
#include "ui/UITopWidget.h"
#include "ui/UIViewRoot.h"
#include "ui/UIWeakGuideWidget.h"
#include "ui/ZEventListener.h"

namespace Game {

void RegisterUiComponents(Engine::ComponentRegistry& registry) {
    // Has no controller entry because it is the parent of screens, not a screen with an id.
    registry.Register<UIViewRoot>("UIViewRoot");
    registry.Register<ZEventListener>("ZEventListener");
    registry.Register<UIClearDataView>("UIClearDataView");
    // The usual shape of a screen's entry: the view first, then its controller under the screen's
    // id. The controller goes through a static call, so it does not land in the registry passed
    // in.
    UIControllers::Register<UIClearDataCtrl>(UIId::ClearData);
    registry.Register<UIPopTextView>("UIPopTextView");
    // A node type used next to a view needs its own component entry but shares the screen's single
    // controller.
    registry.Register<UIPopTextNode>("UIPopTextNode");
    UIControllers::Register<UIPopTextCtrl>(UIId::PopText);
    registry.Register<UIFlyElementWidget>("UIFlyElementWidget");
    registry.Register<UIShowAwardsNodeWidget>("UIShowAwardsNodeWidget");
    registry.Register<UIShowAwardsView>("UIShowAwardsView");
    UIControllers::Register<UIShowAwardsCtrl>(UIId::ShowAwards);
    registry.Register<UIShowFlyCoinView>("UIShowFlyCoinView");
    UIControllers::Register<UIShowFlyCoinCtrl>(UIId::ShowFlyCoin);
    // The types from here to UIWeakGuideWidget are components only; none of them has a UIId.
    registry.Register<UITopWidget>("UITopWidget");
    registry.Register<UICommonDialogWidget>("UICommonDialogWidget");
    registry.Register<UICommonDialogRole>("UICommonDialogRole");
    registry.Register<UICommonDialogRoleName>("UICommonDialogRoleName");
    registry.Register<UICommonPropConfigWidget>("UICommonPropConfigWidget");
    registry.Register<UICommonSwitch>("UICommonSwitch");
    registry.Register<UICommonSwitchWithDesc>("UICommonSwitchWithDesc");
    registry.Register<UIRedPointWidget>("UIRedPointWidget");
    registry.Register<UICommonTransparentMask>("UICommonTransparentMask");
    // UIWeakGuideWidget::Init gets this component from the hand template it spawns, or adds it
    // when the template has none.
    registry.Register<UIGuideHand>("UIGuideHand");
    registry.Register<UIGuideArrow>("UIGuideArrow");
    registry.Register<UIGuideTextWidget>("UIGuideTextWidget");
    registry.Register<UIWeakGuideWidget>("UIWeakGuideWidget");
    registry.Register<UIGuideView>("UIGuideView");
    UIControllers::Register<UIGuideCtrl>(UIId::Guide);
    registry.Register<UIDailyTasksSubNodeWidget>("UIDailyTasksSubNodeWidget");
    registry.Register<UIDailyTasksView>("UIDailyTasksView");
    UIControllers::Register<UIDailyTasksCtrl>(UIId::DailyTasks);
    // The hint is a screen of its own, with an id separate from the DailyTasks one.
    registry.Register<UIDailyTasksHintView>("UIDailyTasksHintView");
    UIControllers::Register<UIDailyTasksHintCtrl>(UIId::DailyTasksHint);

    registry.Register<UIPrivilegeNode>("UIPrivilegeNode");
    registry.Register<UIPrivilegeView>("UIPrivilegeView");
    UIControllers::Register<UIPrivilegeCtrl>(UIId::Privilege);
    registry.Register<UIGrowUpAwardNode>("UIGrowUpAwardNode");
    registry.Register<UIGrowUpNode>("UIGrowUpNode");
    registry.Register<UIGrowUpView>("UIGrowUpView");
    UIControllers::Register<UIGrowUpCtrl>(UIId::GrowUp);
    registry.Register<UIGrowUpPassNode>("UIGrowUpPassNode");
    registry.Register<UIGrowUpPassView>("UIGrowUpPassView");
    UIControllers::Register<UIGrowUpPassCtrl>(UIId::GrowUpPass);
    // The lower-case p is part of the type's name as well; the string has to keep the same
    // spelling wherever it is used to look the component up.
    registry.Register<UIGrowupPassInfoNode>("UIGrowupPassInfoNode");
    registry.Register<UIGrowUpPassInfoView>("UIGrowUpPassInfoView");
    UIControllers::Register<UIGrowUpPassInfoCtrl>(UIId::GrowUpPassInfo);
    registry.Register<UIEndlessTreasureAwardNode>("UIEndlessTreasureAwardNode");
    registry.Register<UIEndlessTreasureNode>("UIEndlessTreasureNode");
    registry.Register<UIEndlessTreasureView>("UIEndlessTreasureView");
    UIControllers::Register<UIEndlessTreasureCtrl>(UIId::EndlessTreasure);
    registry.Register<UIParachuteView>("UIParachuteView");
    UIControllers::Register<UIParachuteCtrl>(UIId::Parachute);
    // The award screen has its own view and id, apart from the Parachute screen's.
    registry.Register<UIParachuteAwardView>("UIParachuteAwardView");
    UIControllers::Register<UIParachuteAwardCtrl>(UIId::ParachuteAward);
    // The testers' screen and the debug overlay exist in development builds only; the hidden entry is a hidden
    // nothing elsewhere.
    registry.Register<UIDebugView>("UIDebugView");
    registry.Register<UIOnlineParamNodeWidget>("UIOnlineParamNodeWidget");
    registry.Register<UIDebugInfoView>("UIDebugInfoView");
    registry.Register<UIDebugTapEntry>("UIDebugTapEntry");
    // Only the controllers are held back, so the debug component names stay registered in every
    // build. This is an ordinary if, so both controller types must still compile when the tools
    // are off.
    if (DevToolsBuilt()) {
        UIControllers::Register<UIDebugCtrl>(UIId::Debug);
        UIControllers::Register<UIDebugInfoCtrl>(UIId::DebugInfo);
    }
}

} // namespace Game
