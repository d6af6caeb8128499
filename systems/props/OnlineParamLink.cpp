// Temporary: the online parameters' own implementation is not in this branch yet. Only what the props call.
#include "core/OnlineParamMgr.h"

namespace Game {

void OnlineParamMgr::UpdateLayer(bool force) {
    (void)force;
}

} // namespace Game
