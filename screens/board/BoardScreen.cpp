#include "screens/board/BoardScreen.h"

#include "core/PlayerDataMgr.h"
#include "engine/scene/ComponentRegistry.h"
#include "screens/board/UIGameCacheWidget.h"
#include "screens/board/UIGameEntityFlyWidget.h"
#include "screens/board/UIGameGiftEntry.h"
#include "screens/board/UIGameOrderEntityWidget.h"
#include "screens/board/UIGameOrderNodeWidget.h"
#include "screens/board/UIGameTopNodeWidget.h"
#include "screens/board/UIGameUpgradeWidget.h"
#include "screens/board/UIGameView.h"

namespace Game {

void RegisterBoardScreen(Engine::ComponentRegistry& registry) {
    registry.Register<UIGameView>("UIGameView");
    registry.Register<UIGameOrderNodeWidget>("UIGameOrderNodeWidget");
    registry.Register<UIGameOrderEntityWidget>("UIGameOrderEntityWidget");
    registry.Register<UIGameEntityFlyWidget>("UIGameEntityFlyWidget");
    registry.Register<UIGameCacheWidget>("UIGameCacheWidget");
    registry.Register<UIGameTopNodeWidget>("UIGameTopNodeWidget");
    registry.Register<UIGameUpgradeWidget>("UIGameUpgradeWidget");
    registry.Register<UIGameGiftEntry>("UIGameGiftEntry");
    UIControllers::Register<UIGameViewCtrl>(UIId::Game);
}

void InstallOrderClaimRecorder() {
    UIGameOrderNodeWidget::SetClaimShownRecorder([](int orderId, bool shown, const std::string& utcTime) {
        PlayerDataMgr::SetDynamicOrderShowClaim(orderId, shown, utcTime);
    });
}

} // namespace Game
