/*
 * Makes the board screen's components known to the component registry by name and its controllers
 * known to UIControllers by screen id. One call covers the main board view, its widgets, the
 * inventory, the item information and the forced awards. A separate function connects the order
 * nodes to the player data by installing a callback, and claim records reach the player data
 * through it only once it has run.
 */
#include "screens/board/BoardScreen.h"

#include "core/PlayerDataMgr.h"
#include "engine/scene/ComponentRegistry.h"
#include "screens/board/UIEntityInfoNodeWidget.h"
#include "screens/board/UIEntityInfoView.h"
#include "screens/board/UIForceAwardsView.h"
#include "screens/board/UIGameCacheWidget.h"
#include "screens/board/UIGameDailyNodeWidget.h"
#include "screens/board/UIGameEntityFlyWidget.h"
#include "screens/board/UIGameFormulaWidget.h"
#include "screens/board/UIGameGiftEntry.h"
#include "screens/board/UIGameOrderEntityWidget.h"
#include "screens/board/UIGameOrderNodeWidget.h"
#include "screens/board/UIGamePrivilegeWidget.h"
#include "screens/board/UIGameTopNodeWidget.h"
#include "screens/board/UIGameUpgradeWidget.h"
#include "screens/board/UIGameView.h"
#include "screens/board/UIInventoryView.h"
#include "screens/board/UiEntityInfoWidget.h"

namespace Game {

void RegisterBoardScreen(Engine::ComponentRegistry& registry) {
    registry.Register<UIGameView>("UIGameView");
    registry.Register<UIGameOrderNodeWidget>("UIGameOrderNodeWidget");
    registry.Register<UIGameOrderEntityWidget>("UIGameOrderEntityWidget");
    registry.Register<UIGameEntityFlyWidget>("UIGameEntityFlyWidget");
    registry.Register<UIGameCacheWidget>("UIGameCacheWidget");
    registry.Register<UIGameFormulaWidget>("UIGameFormulaWidget");
    // This type has no include of its own name above; it comes in through another of the board
    // headers, as UIForceAwardNode does further down.
    registry.Register<UIGameFormulaNodeWidget>("UIGameFormulaNodeWidget");
    registry.Register<UIGamePrivilegeWidget>("UIGamePrivilegeWidget");
    registry.Register<UIGameTopNodeWidget>("UIGameTopNodeWidget");
    registry.Register<UIGameUpgradeWidget>("UIGameUpgradeWidget");
    registry.Register<UIGameGiftEntry>("UIGameGiftEntry");
    // Controllers go to UIControllers rather than to the registry passed in, keyed by UIId instead
    // of by a string.
    UIControllers::Register<UIGameViewCtrl>(UIId::Game);
    // The inventory has its own registration function, and calling it here spares the caller a
    // separate step.
    RegisterInventoryScreen(registry);
    registry.Register<UIEntityInfoView>("UIEntityInfoView");
    registry.Register<UIEntityInfoNodeWidget>("UIEntityInfoNodeWidget");
    // The lowercase "i" in "Ui" is part of both the type and its registered name, unlike its
    // neighbours.
    registry.Register<UiEntityInfoWidget>("UiEntityInfoWidget");
    UIControllers::Register<UIEntityInfoViewCtrl>(UIId::EntityInfo);
    registry.Register<UIGameDailyNodeWidget>("UIGameDailyNodeWidget");
    registry.Register<UIForceAwardNode>("UIForceAwardNode");
    registry.Register<UIForceAwardsView>("UIForceAwardsView");
    UIControllers::Register<UIForceAwardsViewCtrl>(UIId::ForceAwards);
}

void InstallOrderClaimRecorder() {
    // The lambda captures nothing, so it can be kept and called at any later time without
    // depending on the lifetime of some object. It passes the order id, the flag and the time text
    // on unchanged.
    UIGameOrderNodeWidget::SetClaimShownRecorder([](int orderId, bool shown, const std::string& utcTime) {
        PlayerDataMgr::SetDynamicOrderShowClaim(orderId, shown, utcTime);
    });
}

} // namespace Game
