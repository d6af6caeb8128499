#include "board/rewards/GrowUpMgr.h"

namespace Game {

bool GrowUpMgr::IsActivityRunning() const {
    return false;
}

void GrowUpMgr::Tick() {}

} // namespace Game
