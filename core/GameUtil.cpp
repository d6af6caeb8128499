/*
 * Forwards a prop change to the installed hook, if any, through Engine::SafeCall.
 */
#include "core/GameUtil.h"

#include "engine/base/Fail.h"

namespace Game {

void GameUtil::ShowPropChange(ResourceType type, int amount) {
    if (showPropChangeHook) Engine::SafeCall("GameUtil.ShowPropChange", showPropChangeHook, type, amount);
}

} // namespace Game
