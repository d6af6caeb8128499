/*
 * Follows two keys from frame to frame and calls SaveMgr::ClearAllAndQuit once both are held.
 */
#include "core/DataWipeKeys.h"

#include "core/SaveMgr.h"
#include "engine/app/Context.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace Game {

void DataWipeKeys::OnCreated() {
    SetUpdates(true);
}

void DataWipeKeys::OnStarted() {
    Engine::Ctx().scenes->KeepAcrossLoads(GetNode());
    for (WatchedKey& k : keys)
        k.held = false;
}

void DataWipeKeys::OnUpdate() {
    const Engine::Input& input = *Engine::Ctx().input;
    // The held marks carry over between frames, so the keys need not go down in the same one.
    for (WatchedKey& k : keys) {
        if (input.KeyPressed(k.key))
            k.held = true;
        else if (input.KeyReleased(k.key))
            k.held = false;
    }
    if (!std::all_of(keys.begin(), keys.end(), [](const WatchedKey& k) { return k.held; })) return;
    SaveMgr::ClearAllAndQuit();
    // Without this the wipe would run again on the next update while the keys stay down.
    for (WatchedKey& k : keys)
        k.held = false;
}

} // namespace Game
