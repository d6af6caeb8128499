/*
 * Fills one component registry with the engine's component types and the game's, by handing that
 * registry to a register function for each group and then adding four app-level types directly.
 */
#include "app/Registration.h"

#include "app/DemoController.h"
#include "app/Entry.h"
#include "board/BadgeBehaviours.h"
#include "core/CoreComponents.h"
#include "core/ResMgr.h"
#include "engine/app/EngineComponents.h"
#include "engine/scene/ComponentRegistry.h"
#include "map/MergeMapObjects.h"
#include "screens/board/BoardScreen.h"
#include "screens/board/ConfirmScreens.h"
#include "screens/board/ShowGetScreens.h"
#include "screens/board/UIGameShowTxtView.h"
#include "screens/map/MapScreens.h"
#include "screens/shop/UIBuyView.h"
#include "screens/shop/UIEnergyGiftView.h"
#include "screens/shop/UIGiftAwardNodeWidget.h"
#include "screens/shop/UIGiftBoxView.h"
#include "screens/shop/UIPayRefreshView.h"
#include "screens/shop/UIPopEnergyView.h"
#include "screens/shop/UIShopView.h"

#include "screens/shop/ShopWidgets.h"
#include "ui/UiComponents.h"

namespace Game {

// Works on the caller's registry in place and keeps no state of its own. It returns nothing, so a
// caller learns of no failure through a result. A new group of components reaches the registry
// through this function only once its register function is called here.
void RegisterComponents(Engine::ComponentRegistry& registry) {
    Engine::RegisterEngineComponents(registry);
    RegisterCoreComponents(registry);
    RegisterUiComponents(registry);
    RegisterConfirmScreens(registry);
    RegisterShowGetScreens(registry);
    RegisterGameShowTxtComponents(registry);
    RegisterBoardScreen(registry);
    RegisterMapComponents(registry);
    RegisterMapScreens(registry);
    RegisterShopPayScreens(registry);
    RegisterBuyScreen(registry);
    RegisterEnergyOfferScreens(registry);

    RegisterShopWidgets(registry);
    RegisterShopScreen(registry);
    RegisterEnergyGiftScreen(registry);
    RegisterGiftBoxScreen(registry);
    RegisterGiftPackScreens(registry);
    RegisterBadgeBehaviours(registry);
    // The types from here on are registered one by one, each under an explicit string. That string
    // is separate from the C++ identifier, so renaming a class leaves its registered name as it
    // was until the literal is changed too.
    registry.Register<DemoController>("DemoController");
    registry.Register<InitScreen>("InitScreen");
    registry.Register<ResMgr>("ResMgr");
    registry.Register<Entry>("Entry");
}

} // namespace Game
