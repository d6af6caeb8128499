#pragma once
// The save store: the one place where the game's state reaches the device. Two kinds of storage:
//   - the engine's preference store, addressed by PlayerDataKey (the store key is the key's name), with typed
//     accessors; dates are tick counts in decimal text, lists are comma-joined decimal integers or texts;
//   - the save folder "save" under the persistent data folder, holding the record files and one file per board.
// Both change in memory only. The engine's store commits them together (Engine::PrefStore::Flush, which the app
// runs at the end of every frame that changed something, on pause and at quit): the preferences and every
// changed file of the save folder reach the device in one step, so a kill at any moment leaves all of them as
// they were before a commit or all as after it, and reads see the latest change at once. A commit that fails
// never stops the game: the notice "DeviceNoSpaceNotice" is shown (through the notice hook), play goes on with
// the in-memory state and the next commit tries again. A record file that cannot be read is moved aside
// as "<name>.bad" (".bad.2", ... when older copies exist) before its owner falls back to the default, so the
// only copy of a player's data is never written over.
// Everything here runs on the main thread (the engine's store commits on a writer thread of its own, from the
// finished change set the frame hands it); all operations are static.
#include "core/DateTime.h"
#include "core/PlayerDataKey.h"
#include "engine/base/Signal.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Game {

class SaveMgr {
public:
    static constexpr const char* SaveFolderName = "save";
    static constexpr std::string_view KnowEntityFile = "know_entity.save";
    static constexpr std::string_view DailyTaskFile = "daily_task.save";
    static constexpr std::string_view OnlineParamTestFile = "online_param_test.save";
    static constexpr std::string_view MaterialSpawnRecordsFile = "building_material_spawn_records.save";
    static constexpr std::string_view DynamicOrderRecordsFile = "dynamic_order_records.save";
    static constexpr std::string_view NoSpaceNotice = "DeviceNoSpaceNotice";

    // --- hooks of the services around the store (installed by the UI, the bridges and the player data) ---
    // Shows a notice by its localisation key. Unset: the notice is only logged.
    using NoticeHook = std::function<void(std::string_view key)>;
    static void SetNoticeHook(NoticeHook hook) { noticeHook = std::move(hook); }
    static const NoticeHook& GetNoticeHook() { return noticeHook; }

    // What the start-up steps ask of the other services. Unset members are skipped (an unset appVersion is an
    // unknown version: no upgrade runs).
    struct StartHooks {
        // GameLanguage value that the system language maps to.
        std::function<int()> systemLanguage;
        // Application version reported by the native bridge.
        std::function<std::string()> appVersion;
        // Adds a resource by its ResourceType name ("Energy", "Money", "Diamond") with the reason Init, without
        // the change event and without sound.
        std::function<void(std::string_view resource, int amount)> addStartResource;
        // The attribution service: the player reached this level.
        std::function<void(int level)> levelReached;
        // One analytics user property; setOnce selects the set-once kind.
        std::function<void(std::string_view name, const nlohmann::json& value, bool setOnce)> userProperty;
        // The native bridge, asked once each; the answers are kept under DeviceInfo, SystemMemory and OAID.
        std::function<std::string()> deviceInfo;
        std::function<int()> systemMemory;
        std::function<std::string()> oaid;
        // Number of entries of a map building's level list; nullopt when the building is not configured.
        std::function<std::optional<int>(int buildingId)> buildingLevelCount;
        // Stores a building's level in the player data.
        std::function<void(int buildingId, int level)> setBuildingLevel;
    };
    static void SetStartHooks(StartHooks hooks) { startHooks = std::move(hooks); }
    static const StartHooks& GetStartHooks() { return startHooks; }

    // --- life cycle ---
    // Start-up: on a first run sets CurrentLanguage from the system language; sets the save folder (not created);
    // makes a failing commit of the store show the notice. Run again after the data-version check, which may
    // have erased the store.
    static void Init();
    // After the configuration and the service bridges: first-run defaults, version upgrade, analytics.
    static void InitPlayerData();
    // Erases all stored data in one commit: every preference key and the save folder; then `done` when given.
    // In-memory caches are not touched: callers quit or restart the game afterwards.
    static void ClearAll(const std::function<void()>& done = {});
    // ClearAll, then the game quits. Everything in memory still holds the old game and the way out writes some of
    // it (the board leaving its scene, the frame's last changes), so every later commit of this run empties the
    // store again first: the next start is a new player's.
    static void ClearAllAndQuit();

    // --- preference store ---
    static const std::string& KeyName(PlayerDataKey key);
    static bool HasKey(PlayerDataKey key);
    static void DeleteKey(PlayerDataKey key);
    static std::int32_t GetInt(PlayerDataKey key);
    static void SetInt(PlayerDataKey key, std::int32_t value);
    static bool GetBool(PlayerDataKey key);
    static void SetBool(PlayerDataKey key, bool value);
    static float GetFloat(PlayerDataKey key);
    static void SetFloat(PlayerDataKey key, float value);
    static std::string GetString(PlayerDataKey key);
    static void SetString(PlayerDataKey key, std::string_view value);
    // The minimum date when missing or not a tick count.
    static DateTime GetDateTime(PlayerDataKey key);
    static void SetDateTime(PlayerDataKey key, DateTime value);

    // Empties the list, then appends each piece of the stored text; a piece that is not a 32-bit decimal
    // integer reads as 0. An empty text gives an empty list.
    static void LoadIntList(std::vector<std::int32_t>& list, PlayerDataKey key, char separator = ',');
    // Nothing when the list is absent; otherwise the numbers in decimal joined with the separator.
    static void SaveIntList(const std::vector<std::int32_t>* list, PlayerDataKey key, std::string_view separator = ",");
    // The same for texts; pieces are appended as they are, an empty text gives no element.
    static void LoadStringList(std::vector<std::string>& list, PlayerDataKey key, char separator = ',');
    static void SaveStringList(const std::vector<std::string>* list, PlayerDataKey key,
                               std::string_view separator = ",");
    // A stored integer list read as consecutive groups of N (pairs, triples, quads); a trailing incomplete
    // group is ignored (and logged with the key).
    template <std::size_t N> static std::vector<std::array<std::int32_t, N>> LoadIntGroups(PlayerDataKey key);
    template <std::size_t N>
    static std::vector<std::array<std::int32_t, N>> Group(std::span<const std::int32_t> ints,
                                                          std::string_view source = {});
    // Commits the preferences and the changed save-folder files now; a failure shows the notice.
    static bool Flush();

    // --- files of the save folder ---
    // The persistent data folder joined with "save".
    static std::string SaveFolder();
    // The full path of a save-folder file, creating the folder when missing; empty when it cannot be created or
    // the name is not a plain file name (a separator, "." or "..").
    static std::string GetFilePath(std::string_view name);
    // The contents (the latest change, committed or not); empty when missing. An unreadable file is moved aside
    // and reads as missing.
    static std::string ReadText(std::string_view name);
    // True when the change waits for the next commit; a refusal (the folder cannot be made, a guarded file) shows
    // the notice and returns false.
    static bool WriteText(std::string_view name, std::string_view text);
    static std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view name);
    static bool WriteBytes(std::string_view name, std::span<const std::uint8_t> bytes);

    // Item knowledge: signed 32-bit little-endian integers. A length that is not a multiple of 4 is read up to
    // the last whole integer; the file is copied aside first so the tail is not lost.
    static std::optional<std::vector<std::uint8_t>> ReadKnowEntity();
    static bool WriteKnowEntity(std::span<const std::uint8_t> bytes);
    static std::vector<std::int32_t> BytesToInts(std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> IntsToBytes(std::span<const std::int32_t> ints);
    static std::string ReadDailyTask();
    static bool WriteDailyTask(std::string_view text);
    static std::optional<std::vector<std::uint8_t>> ReadOnlineParamTest();
    static bool WriteOnlineParamTest(const std::optional<std::vector<std::uint8_t>>& bytes);
    static std::optional<std::string> ReadMaterialSpawnRecords();
    static bool WriteMaterialSpawnRecords(const std::optional<std::string>& text);
    static std::optional<std::string> ReadDynamicOrderRecords();
    static bool WriteDynamicOrderRecords(const std::optional<std::string>& text);

    // Moves (or, with keepOriginal, copies) a save-folder file to the first free "<name>.bad", "<name>.bad.2",
    // ... and logs it with the reason. Record owners call this when a file's content cannot be parsed, before
    // the default takes its place. The kept path; empty when nothing could be kept (logged).
    static std::string KeepAside(std::string_view name, std::string_view reason, bool keepOriginal = false);
    // Removes the save folder with everything in it, when it exists, at the next commit.
    static void DeleteSaveFolder();

    // Dot-separated integer parts compared in turn (missing parts count as 0): <0, 0 or >0.
    static int CompareVersion(std::string_view a, std::string_view b);

private:
    static void SetFolder();
    static bool Guarded(const std::string& path);
    static void ShowNotice(std::string_view why, std::string_view name);
    static void FirstRunDefaults();
    static void UpgradeFrom(std::string_view oldVersion);
    static void UnlockEntries();
    static void LogIncompleteGroup(std::string_view source, std::size_t extra, std::size_t groupSize);

    static inline std::string saveFolder;
    static inline std::unordered_map<std::string, std::string> filePaths;
    // Files that could not be read nor kept aside: writing over them would destroy the only copy.
    static inline std::unordered_set<std::string> guardedPaths;
    static inline NoticeHook noticeHook;
    static inline Engine::Subscription wipeGuard;
    static inline StartHooks startHooks;
};

template <std::size_t N>
std::vector<std::array<std::int32_t, N>> SaveMgr::Group(std::span<const std::int32_t> ints, std::string_view source) {
    static_assert(N > 0);
    std::vector<std::array<std::int32_t, N>> out;
    out.reserve(ints.size() / N);
    for (std::size_t i = 0; i + N <= ints.size(); i += N) {
        std::array<std::int32_t, N> group{};
        for (std::size_t k = 0; k < N; ++k)
            group[k] = ints[i + k];
        out.push_back(group);
    }
    if (ints.size() % N != 0) LogIncompleteGroup(source, ints.size() % N, N);
    return out;
}

template <std::size_t N> std::vector<std::array<std::int32_t, N>> SaveMgr::LoadIntGroups(PlayerDataKey key) {
    std::vector<std::int32_t> ints;
    LoadIntList(ints, key);
    return Group<N>(ints, KeyName(key));
}

} // namespace Game
