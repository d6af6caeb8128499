#pragma once
// Folders and file access. Three roots:
//   Persistent()  saves and preferences: --data-dir, else $XDG_DATA_HOME/<game>, else ~/.local/share/<game>
//                 (created by Configure)
//   Data()        the assets folder: --assets, else the nearest "assets" folder holding manifest.json above the
//                 executable, else ./assets; its parent holds the desktop's external folders (ExternalRoot())
//   Working()     "./Config/": tables read and written by the editor
// Every root ends with '/'. The file operations take plain paths (compose them with a root), never throw and
// never convert newlines. Writes are atomic: the previous file stays whole until the new one is complete.
#include "engine/app/AppConfig.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Files {
public:
    // Resolves the roots and creates the persistent folder. False (logged) when it cannot be created or no assets
    // folder was found; the roots are still set to their best guesses.
    bool Configure(const AppConfig& cfg);

    const std::string& Persistent() const { return persistent; }
    const std::string& Data() const { return data; }
    const std::string& Working() const { return working; }
    // Parent of the assets folder: where the desktop build looks for replacement pictures and sounds.
    const std::string& ExternalRoot() const { return external; }

    // The roots as Configure would resolve them, without touching the disk (other services use these so that
    // they do not depend on the order of configuration).
    static std::string ResolvePersistent(const AppConfig& cfg);
    static std::string ResolveData(const AppConfig& cfg);

    static bool Exists(const std::string& path);
    // nullopt when the file is missing (not logged) or cannot be read (logged).
    static std::optional<std::string> ReadText(const std::string& path);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path);
    // Atomic replace; false (logged with the reason) on any failure, and then the old file is untouched. With
    // Sync::Now the new file and its folder reach the device before it returns; Sync::Later leaves that to the
    // system (or to SyncPath): a kill still finds the old file or the new one, a power loss may not.
    enum class Sync { Now, Later };
    static bool WriteText(const std::string& path, std::string_view text, Sync sync = Sync::Now);
    static bool WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes, Sync sync = Sync::Now);
    // Makes a file's contents, or a folder's entries, reach the device. False (logged) on failure.
    static bool SyncPath(const std::string& path);
    // The fsync calls made by this process so far (the writes with Sync::Now and SyncPath), for benchmarks.
    // The functions of Files are safe to call from several threads at once (the hook below aside).
    static std::uint64_t SyncCount();
    // Creates the folder and its parents. True when it exists afterwards.
    static bool CreateDir(const std::string& path);
    // Removes a folder: only when empty unless recursive. True when it is gone afterwards.
    static bool DeleteDir(const std::string& path, bool recursive);
    // True when the file is gone afterwards.
    static bool DeleteFile(const std::string& path);
    // Regular files under dir, as paths relative to dir with '/' separators, sorted. Temporary files of
    // unfinished writes are left out. A missing folder gives an empty list.
    static std::vector<std::string> ListFiles(const std::string& dir, bool recursive);
    // Non-empty and only A-Z, a-z, 0-9, '_' and '-': a name typed in the editor that is safe as a file name.
    static bool IsSafeFileName(std::string_view name);

    // Test seam: called after the temporary file of a write is complete (and synced), before it is renamed over
    // the target. Returning false makes the write fail there, as an interrupted write would. Empty: no hook. It
    // runs on the thread that writes (the store's writer thread, when it has one); set it while nothing writes.
    using BeforeRenameHook = std::function<bool(const std::string& target)>;
    static void SetBeforeRenameHook(BeforeRenameHook hook);

private:
    std::string persistent;
    std::string data;
    std::string working = "./Config/";
    std::string external;
};

} // namespace Engine
