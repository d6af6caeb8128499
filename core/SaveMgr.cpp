#include "core/SaveMgr.h"
#include "core/Log.h"

#include "engine/app/Context.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/PrefStore.h"

namespace Game {

std::string SaveMgr::SaveFolder() {
    return Engine::Ctx().files->Persistent() + SaveFolderName;
}

void SaveMgr::ClearAll(const std::function<void()>& done) {
    Log::Error("清空数据");
    Engine::PrefStore& prefs = *Engine::Ctx().prefs;
    prefs.Clear();
    prefs.Flush();
    DeleteSaveFolder();
    if (done) done();
}

void SaveMgr::DeleteSaveFolder() {
    const std::string folder = SaveFolder();
    if (Engine::Files::Exists(folder) && !Engine::Files::DeleteDir(folder, true))
        Log::Error("SaveMgr.DeleteSaveFolder failed, {0} could not be removed", folder);
}

} // namespace Game
