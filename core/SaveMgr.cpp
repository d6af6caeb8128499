#include "core/SaveMgr.h"

#include "engine/app/Context.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/PrefStore.h"

namespace Game {

std::string SaveMgr::SaveFolder() {
    return Engine::Ctx().files->Persistent() + SaveFolderName;
}

void SaveMgr::ClearAll(const std::function<void()>& done) {
    // game log facility
    Engine::Log::Error("清空数据");
    Engine::PrefStore& prefs = *Engine::Ctx().prefs;
    prefs.Clear();
    prefs.Flush();
    DeleteSaveFolder();
    if (done) done();
}

void SaveMgr::DeleteSaveFolder() {
    const std::string folder = SaveFolder();
    if (Engine::Files::Exists(folder) && !Engine::Files::DeleteDir(folder, true))
        Engine::Log::Error("SaveMgr.DeleteSaveFolder failed, {0} could not be removed", folder); // game log facility
}

} // namespace Game
