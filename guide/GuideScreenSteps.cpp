// The steps that point at screens, orders, buildings of the town map and the dialogues.
#include "guide/GuideMgr.h"

#include "core/UIId.h"

namespace Game {

Engine::Routine GuideMgr::RunUIStep(Guide, UIId, TargetGetter, TargetGetter, ViewAction, ViewAction, bool, PreWait) {
    co_return;
}
Engine::Routine GuideMgr::WaitMapPanels() { co_return; }
Engine::Routine GuideMgr::RunBoxButtonStep(Guide) { co_return; }
Engine::Routine GuideMgr::RunBubbleButtonStep(Guide) { co_return; }
Engine::Routine GuideMgr::RunBuildingStep(Guide) { co_return; }
Engine::Routine GuideMgr::RunBuildingUpgradeStep(Guide) { co_return; }
Engine::Routine GuideMgr::RunOrderStep(Guide) { co_return; }
Engine::Routine GuideMgr::RunMapButtonStep(Guide) { co_return; }
Engine::Routine GuideMgr::RunPlayButtonStep(Guide) { co_return; }
Engine::Routine GuideMgr::RunDialogStep(Guide) { co_return; }
Engine::Routine GuideMgr::RunOrderItemStep(Guide) { co_return; }
Engine::Routine GuideMgr::RunEnergyStep(Guide) { co_return; }
Engine::Routine GuideMgr::RunBookButtonStep(Guide) { co_return; }
Engine::Routine GuideMgr::RunShopButtonStep(Guide) { co_return; }
Engine::Routine GuideMgr::RunFinishConfirmStep(Guide) { co_return; }
Engine::Routine GuideMgr::RunCacheStep(Guide) { co_return; }
Engine::Routine GuideMgr::RunInfoCloseStep(Guide) { co_return; }
Engine::Routine GuideMgr::RunUpgradeStep(Guide) { co_return; }

} // namespace Game
