#pragma once
// The save store: the one place where the game's state reaches the device (the preference store and the
// save folder "save" under the persistent data folder). Only erasing is here so far; the typed accessors,
// the record files and the start-up steps join it.
#include <functional>
#include <string>

namespace Game {

class SaveMgr {
public:
    static constexpr const char* SaveFolderName = "save";

    // The persistent data folder joined with "save".
    static std::string SaveFolder();
    // Erases all stored data: every preference key (then flushed) and the save folder; then `done` when
    // given. In-memory caches are not touched: callers quit or restart the game afterwards.
    static void ClearAll(const std::function<void()>& done = {});
    static void DeleteSaveFolder();
};

} // namespace Game
