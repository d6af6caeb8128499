// The steps on the board itself: merge, produce, select, drag into the bag.
#include "guide/GuideMgr.h"

namespace Game {

Engine::Routine GuideMgr::RunMergeStep(Guide) { co_return; }
Engine::Routine GuideMgr::RunSpawnStep(Guide) { co_return; }
Engine::Routine GuideMgr::RunProduceStep(Guide) { co_return; }
Engine::Routine GuideMgr::RunSelectStep(Guide) { co_return; }
Engine::Routine GuideMgr::RunBagStep(Guide) { co_return; }

} // namespace Game
