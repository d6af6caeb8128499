/*
 * Turns typed reads and writes of player data into calls on the engine's preference store, and
 * routes the record files through the same store so that one commit carries both. Bools, dates and
 * lists are encoded on top of the store's integers and texts. File access meets in ReadBytes and
 * WriteBytes, which take their path from GetFilePath; a failed read goes to KeepAside, and a path
 * that could not be cleared there is refused by later writes. Init has to run before
 * InitPlayerData: both test HasInit, and the second one sets it.
 */
#include "core/SaveMgr.h"
#include "core/GameClock.h"
#include "core/GlobalConfig.h"
#include "core/Log.h"
#include "core/StaticHelpers.h"

#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/io/Files.h"
#include "engine/io/PrefStore.h"
#include "engine/platform/Platform.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace Game {
namespace {

Engine::PrefStore& Prefs() {
    return *Engine::Ctx().prefs;
}

// The error_code overload does not throw, so a path that cannot be examined simply counts as no
// directory.
bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// symlink_status looks at the link itself, so a dangling link still counts as a taken name.
bool IsPresent(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Splits at the separator; an empty text gives no piece.
std::vector<std::string_view> Pieces(std::string_view text, char separator) {
    // The pieces are views into text, which must outlive them. Empty pieces are kept: "1,,2" gives
    // "1", "" and "2", and "7," gives "7" and "".
    std::vector<std::string_view> out;
    if (text.empty()) return out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        out.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

// A part that does not parse counts as 0 instead of failing the whole comparison.
std::int32_t VersionPart(std::string_view part) {
    std::int32_t value = 0;
    return StaticHelpers::TryParseInt(part, value) ? value : 0;
}

} // namespace

// --- life cycle ---

void SaveMgr::Init() {
    // A new run keeps what it writes.
    wipeGuard.Disconnect();
    // HasInit is missing until InitPlayerData has run, so a language stored on an earlier start is
    // not replaced by the system's. When the hook call does not succeed, CurrentLanguage is left
    // unwritten.
    if (!HasKey(PlayerDataKey::HasInit) && startHooks.systemLanguage) {
        int language = 0;
        if (Engine::SafeCall("SaveMgr.systemLanguage", [&] { language = startHooks.systemLanguage(); }))
            SetInt(PlayerDataKey::CurrentLanguage, language);
    }
    SetFolder();
    // Every commit of the store, the app's own at the end of a frame included, shows the notice when it fails.
    Prefs().SetFailureHook([](const std::string& what) { ShowNotice("the save could not be committed", what); });
}

void SaveMgr::SetFolder() {
    const std::string folder = SaveFolder();
    if (folder != saveFolder) {
        // A new data folder (another profile, a test): the cached paths belong to the old one.
        saveFolder = folder;
        // Both containers hold full paths built from the previous folder, so they are emptied
        // together with the change.
        filePaths.clear();
        guardedPaths.clear();
    }
}

void SaveMgr::InitPlayerData() {
    if (!HasKey(PlayerDataKey::HasInit)) {
        FirstRunDefaults();
        // Set after the defaults; from here on Init and this method both treat the store as
        // belonging to an existing player.
        SetInt(PlayerDataKey::HasInit, 1);
    }
    std::string version;
    if (startHooks.appVersion) Engine::SafeCall("SaveMgr.appVersion", [&] { version = startHooks.appVersion(); });
    // Empty on a first run, because FirstRunDefaults does not write CurVersion: the version is
    // then recorded without an upgrade.
    const std::string stored = GetString(PlayerDataKey::CurVersion);
    // Any difference counts, not only a newer version. With "1.7.2" stored and "1.9.0" reported,
    // UpgradeFrom gets "1.7.2" and "1.9.0" is stored, so the next start finds them equal and skips
    // the step. An empty version leaves the stored one alone.
    if (!version.empty() && version != stored) {
        if (!stored.empty()) UpgradeFrom(stored);
        SetString(PlayerDataKey::CurVersion, version);
    }
    if (GlobalConfig::IsOperationsBuild()) {
        UnlockEntries();
        SetInt(PlayerDataKey::UnlockNewbieGift, 1);
    }
    if (startHooks.userProperty) {
        // These two properties are sent at each start with setOnce false, so they follow the
        // latest start; the ones in FirstRunDefaults are sent with true.
        Engine::SafeCall("SaveMgr.userProperty", startHooks.userProperty, "current_version", nlohmann::json(version),
                         false);
        const std::string now = StaticHelpers::FormatDateTime(GameClock::Now());
        Engine::SafeCall("SaveMgr.userProperty", startHooks.userProperty, "last_login_time", nlohmann::json(now),
                         false);
    }
}

void SaveMgr::FirstRunDefaults() {
    // Read once, so that FirstOpenTime and the first_login_time property name the same moment.
    const DateTime now = GameClock::Now();
    SetInt(PlayerDataKey::CurLevel, 1);
    SetDateTime(PlayerDataKey::FirstOpenTime, now);
    if (startHooks.addStartResource) {
        Engine::SafeCall("SaveMgr.addStartResource", startHooks.addStartResource, "Energy", 100);
        Engine::SafeCall("SaveMgr.addStartResource", startHooks.addStartResource, "Money", 100);
        Engine::SafeCall("SaveMgr.addStartResource", startHooks.addStartResource, "Diamond", 50);
    }
    if (startHooks.levelReached) Engine::SafeCall("SaveMgr.levelReached", startHooks.levelReached, 1);

    // The native bridge is asked once; the answers stay in the player data.
    if (!HasKey(PlayerDataKey::DeviceInfo) && startHooks.deviceInfo)
        Engine::SafeCall("SaveMgr.deviceInfo", [] { SetString(PlayerDataKey::DeviceInfo, startHooks.deviceInfo()); });
    if (!HasKey(PlayerDataKey::SystemMemory) && startHooks.systemMemory)
        Engine::SafeCall("SaveMgr.systemMemory",
                         [] { SetInt(PlayerDataKey::SystemMemory, startHooks.systemMemory()); });
    if (!HasKey(PlayerDataKey::OAID) && startHooks.oaid)
        Engine::SafeCall("SaveMgr.oaid", [] { SetString(PlayerDataKey::OAID, startHooks.oaid()); });
    // The values sent below are read back from the store, so this block must stay after the bridge
    // queries. With no systemMemory hook and nothing stored, device_memory goes out as 0.
    if (startHooks.userProperty) {
        const auto& set = startHooks.userProperty;
        Engine::SafeCall("SaveMgr.userProperty", set, "first_login_time",
                         nlohmann::json(StaticHelpers::FormatDateTime(now)), true);
        Engine::SafeCall("SaveMgr.userProperty", set, "device_info",
                         nlohmann::json(GetString(PlayerDataKey::DeviceInfo)), true);
        Engine::SafeCall("SaveMgr.userProperty", set, "device_memory",
                         nlohmann::json(GetInt(PlayerDataKey::SystemMemory)), true);
        Engine::SafeCall("SaveMgr.userProperty", set, "oaid", nlohmann::json(GetString(PlayerDataKey::OAID)), true);
    }
}

void SaveMgr::UpgradeFrom(std::string_view oldVersion) {
    // Parts compare as numbers: "1.7.9" is below the limit and goes on, while "1.8" equals "1.8.0"
    // and "1.10.0" is above it, so both return here.
    if (CompareVersion(oldVersion, "1.8.0") >= 0) return;
    SetBool(PlayerDataKey::DisableGuide, true);
    UnlockEntries();
    constexpr int LastBuilding = 99;
    // The unlocks above are already done at this point; only the building step needs both hooks.
    if (!startHooks.buildingLevelCount || !startHooks.setBuildingLevel) return;
    // Stays empty when the hook call fails or the building is not configured, and then no level is
    // stored.
    std::optional<int> count;
    Engine::SafeCall("SaveMgr.buildingLevelCount", [&] { count = startHooks.buildingLevelCount(LastBuilding); });
    // The level is one less than the number of entries: a list of 5 entries stores level 4.
    if (count) Engine::SafeCall("SaveMgr.setBuildingLevel", startHooks.setBuildingLevel, LastBuilding, *count - 1);
}

// Shared by the upgrade and the operations build. The values are fixed, so running it at every
// start of such a build writes the same state again.
void SaveMgr::UnlockEntries() {
    SetInt(PlayerDataKey::UnlockDressEntry, 1);
    SetInt(PlayerDataKey::UnlockInventoryEntry, 1);
    SetInt(PlayerDataKey::UnlockShopEntry, 1);
    SetBool(PlayerDataKey::AutoCheckUpgradeBuilding, true);
    SetBool(PlayerDataKey::UnlockBubble, true);
}

void SaveMgr::ClearAll(const std::function<void()>& done) {
    Log::Error("清空数据");
    // One commit: the emptied preferences and the removed save folder reach the device together.
    Prefs().Clear();
    // Only queues the removal; the Flush that follows commits it together with the emptied
    // preferences.
    DeleteSaveFolder();
    Flush();
    // The files these guards protected go with the folder, so their names may be written again.
    // filePaths can stay, since the folder's path is unchanged.
    guardedPaths.clear();
    if (done) Engine::SafeCall("SaveMgr.ClearAll", done);
}

void SaveMgr::ClearAllAndQuit() {
    ClearAll();
    Engine::PrefStore* prefs = Engine::HasContext() ? Engine::Ctx().prefs.get() : nullptr;
    if (prefs)
        wipeGuard = prefs->OnBeforeFlush().Connect(Engine::LifetimeToken::Forever(), [prefs] {
            // Connected after ClearAll, so that method's own Flush does not pass through here. The
            // subscription has no owner that ends it; it lasts until Init disconnects wipeGuard,
            // after which commits keep their contents again.
            prefs->Clear();
            DeleteSaveFolder();
        });
    Log::Info("SaveMgr: the data was cleared, the game quits");
    // Comes after the guard is connected, so the commits made while quitting are already emptied.
    if (Engine::HasContext() && Engine::Ctx().platform) Engine::Ctx().platform->RequestQuit();
}

// The first differing part decides: "1.10" against "1.9.5" gives 1, because 10 is greater than 9
// and the 5 is not reached. An empty text has no parts and so equals "0".
int SaveMgr::CompareVersion(std::string_view a, std::string_view b) {
    const std::vector<std::string_view> pa = Pieces(a, '.');
    const std::vector<std::string_view> pb = Pieces(b, '.');
    const std::size_t n = std::max(pa.size(), pb.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t x = i < pa.size() ? VersionPart(pa[i]) : 0;
        const std::int32_t y = i < pb.size() ? VersionPart(pb[i]) : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// --- preference store ---

const std::string& SaveMgr::KeyName(PlayerDataKey key) {
    // Entries are not erased, and an unordered_map does not move its elements when it grows, so
    // the returned references stay valid. A lookup may insert, which is why even reading a key
    // belongs on the main thread.
    static std::unordered_map<PlayerDataKey, std::string> keyNames;
    auto it = keyNames.find(key);
    if (it == keyNames.end()) {
        std::string name(EnumName(key));
        // A value outside the table still gets a stable key of its own instead of sharing the empty one.
        if (name.empty()) name = fmt::format("{0}", static_cast<std::int32_t>(key));
        it = keyNames.emplace(key, std::move(name)).first;
    }
    return it->second;
}

bool SaveMgr::HasKey(PlayerDataKey key) {
    return Prefs().Contains(KeyName(key));
}

void SaveMgr::DeleteKey(PlayerDataKey key) {
    Prefs().Remove(KeyName(key));
}

std::int32_t SaveMgr::GetInt(PlayerDataKey key) {
    return Prefs().ReadInt(KeyName(key), 0);
}

void SaveMgr::SetInt(PlayerDataKey key, std::int32_t value) {
    Prefs().WriteInt(KeyName(key), value);
}

// Bools share the integer slot: a missing key is false and any value other than 0 is true, so a
// flag written with SetInt can be read here.
bool SaveMgr::GetBool(PlayerDataKey key) {
    return GetInt(key) != 0;
}

void SaveMgr::SetBool(PlayerDataKey key, bool value) {
    SetInt(key, value ? 1 : 0);
}

float SaveMgr::GetFloat(PlayerDataKey key) {
    return Prefs().ReadFloat(KeyName(key), 0.0f);
}

void SaveMgr::SetFloat(PlayerDataKey key, float value) {
    Prefs().WriteFloat(KeyName(key), value);
}

std::string SaveMgr::GetString(PlayerDataKey key) {
    return Prefs().ReadString(KeyName(key));
}

void SaveMgr::SetString(PlayerDataKey key, std::string_view value) {
    Prefs().WriteString(KeyName(key), value);
}

DateTime SaveMgr::GetDateTime(PlayerDataKey key) {
    // The view is used up within this statement, before any later write to the store could disturb
    // it.
    return DateTime::FromTickText(Prefs().ReadStringView(KeyName(key)));
}

void SaveMgr::SetDateTime(PlayerDataKey key, DateTime value) {
    // Stored a few times a second by the timed services: formatted on the stack, not in a new string.
    char text[24]; // the longest 64-bit number and its sign fit
    // to_chars writes no terminating zero, so the length has to come from the returned end
    // pointer.
    const char* end = std::to_chars(std::begin(text), std::end(text), value.Ticks()).ptr;
    SetString(key, std::string_view(text, static_cast<std::size_t>(end - text)));
}

void SaveMgr::LoadIntList(std::vector<std::int32_t>& list, PlayerDataKey key, char separator) {
    list.clear();
    // Kept in a named local because the pieces below are views into it.
    const std::string text = GetString(key);
    for (std::string_view piece : Pieces(text, separator)) {
        std::int32_t value = 0;
        // A bad piece keeps its place as 0 instead of being dropped: "3,x,5" loads as 3, 0, 5.
        // Dropping it would shift the later numbers into the wrong places of the groups that
        // LoadIntGroups builds.
        if (!StaticHelpers::TryParseInt(piece, value)) value = 0;
        list.push_back(value);
    }
}

void SaveMgr::SaveIntList(const std::vector<std::int32_t>* list, PlayerDataKey key, std::string_view separator) {
    // A null list leaves the stored value as it is, while an empty list overwrites it with an
    // empty text, which loads as an empty list.
    if (!list) return;
    std::string text;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (i > 0) text += separator;
        text += fmt::format("{0}", (*list)[i]);
    }
    SetString(key, text);
}

void SaveMgr::LoadStringList(std::vector<std::string>& list, PlayerDataKey key, char separator) {
    list.clear();
    const std::string text = GetString(key);
    for (std::string_view piece : Pieces(text, separator))
        list.emplace_back(piece);
}

// Elements are joined without escaping, so none may contain the separator: "a,b" as one element
// would load as two. A custom separator must be the same single character that the loader is
// given.
void SaveMgr::SaveStringList(const std::vector<std::string>* list, PlayerDataKey key, std::string_view separator) {
    if (!list) return;
    std::string text;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (i > 0) text += separator;
        text += (*list)[i];
    }
    SetString(key, text);
}

// extra is the number of leftover integers, not the number missing: 8 integers read as triples
// leave 2.
void SaveMgr::LogIncompleteGroup(std::string_view source, std::size_t extra, std::size_t groupSize) {
    Log::Warn("SaveMgr: {0} ends with {1} number(s) short of a group of {2}; they are ignored", source, extra,
              groupSize);
}

bool SaveMgr::Flush() {
    // A failure shows the notice through the store's failure hook (Init).
    return Prefs().Flush();
}

bool SaveMgr::Guarded(const std::string& path) {
    // Compares full paths as GetFilePath builds them, the same form that KeepAside inserts.
    if (!guardedPaths.contains(path)) return false;
    ShowNotice("not written over: it holds data that could not be read nor kept aside", path);
    return true;
}

void SaveMgr::ShowNotice(std::string_view why, std::string_view name) {
    // Logged before the hook runs, because the hook receives only the notice key and not the
    // reason or the name.
    Log::Error("SaveMgr: {0} ({1}); showing {2}", why, name, NoSpaceNotice);
    if (noticeHook) Engine::SafeCall("SaveMgr notice", noticeHook, NoSpaceNotice);
}

// --- files ---

std::string SaveMgr::SaveFolder() {
    // No separator is inserted, so the result relies on Persistent() ending with one.
    return Engine::Ctx().files->Persistent() + SaveFolderName;
}

// The refused characters are passed with an explicit length of 3 because the last one is a zero
// character, where a plain C string would end.
std::string SaveMgr::GetFilePath(std::string_view name) {
    // Only plain names inside the save folder: a name is never a way out of it.
    if (name.empty() || name == "." || name == ".." || name.find_first_of(std::string_view("/\\\0", 3)) != name.npos) {
        Log::Error("SaveMgr: {0} is not a file name of the save folder", name);
        return {};
    }
    // Cheap next to the file access, and it follows a change of the data folder.
    SetFolder();
    // Checked on each call, since a committed DeleteSaveFolder can take the folder away during a
    // run. The cache below only saves joining the path and says nothing about what exists on disk.
    if (!IsDirectory(saveFolder) && !Engine::Files::CreateDir(saveFolder)) {
        Log::Error("SaveMgr: the save folder {0} could not be created", saveFolder);
        return {};
    }
    std::string key(name);
    auto it = filePaths.find(key);
    if (it == filePaths.end()) it = filePaths.emplace(key, saveFolder + "/" + key).first;
    return it->second;
}

std::string SaveMgr::ReadText(std::string_view name) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(name);
    // A missing file and an empty one both give an empty text; callers that need to tell them
    // apart go through ReadOptionalText.
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

bool SaveMgr::WriteText(std::string_view name, std::string_view text) {
    return WriteBytes(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<std::uint8_t>> SaveMgr::ReadBytes(std::string_view name) {
    const std::string path = GetFilePath(name);
    if (path.empty()) return std::nullopt;
    // Separates a file that failed to read from one that is just missing; only the first is moved
    // aside.
    bool unreadable = false;
    std::optional<std::vector<std::uint8_t>> bytes = Prefs().ReadFile(path, &unreadable);
    // After a successful move the name is free for the owner's default. After a failed one the
    // path is guarded, and WriteBytes refuses it.
    if (unreadable) KeepAside(name, "the file could not be read");
    return bytes;
}

bool SaveMgr::WriteBytes(std::string_view name, std::span<const std::uint8_t> bytes) {
    const std::string path = GetFilePath(name);
    if (path.empty()) {
        ShowNotice("no save folder to write into", name);
        return false;
    }
    if (Guarded(path)) return false;
    // The file joins the next commit of the store (the end of this frame), with the preferences changed alongside.
    if (!Prefs().WriteFile(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()))) {
        ShowNotice("the file is not in the store's folder", path);
        return false;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> SaveMgr::ReadKnowEntity() {
    std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(KnowEntityFile);
    // With 10 bytes the remainder is 2: BytesToInts yields two integers and skips the last 2
    // bytes. The file is copied, not moved, because its whole integers are still in use.
    if (bytes && bytes->size() % 4 != 0)
        KeepAside(KnowEntityFile, fmt::format("{0} bytes, not a whole number of integers", bytes->size()), true);
    return bytes;
}

bool SaveMgr::WriteKnowEntity(std::span<const std::uint8_t> bytes) {
    return WriteBytes(KnowEntityFile, bytes);
}

std::vector<std::int32_t> SaveMgr::BytesToInts(std::span<const std::uint8_t> bytes) {
    std::vector<std::int32_t> out;
    out.reserve(bytes.size() / 4);
    // Written as i + 4 <= size because size - 4 would wrap around for an input shorter than 4
    // bytes.
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        // Assembled by shifts on unsigned values, so the result does not depend on the machine's
        // byte order and the top byte may set the sign bit. The bytes FE FF FF FF give -2.
        const std::uint32_t u = static_cast<std::uint32_t>(bytes[i]) | static_cast<std::uint32_t>(bytes[i + 1]) << 8 |
                                static_cast<std::uint32_t>(bytes[i + 2]) << 16 |
                                static_cast<std::uint32_t>(bytes[i + 3]) << 24;
        out.push_back(static_cast<std::int32_t>(u));
    }
    return out;
}

std::vector<std::uint8_t> SaveMgr::IntsToBytes(std::span<const std::int32_t> ints) {
    std::vector<std::uint8_t> out;
    out.reserve(ints.size() * 4);
    for (std::int32_t v : ints) {
        const auto u = static_cast<std::uint32_t>(v);
        // Lowest byte first, the inverse of BytesToInts: 258 becomes 02 01 00 00.
        for (int shift = 0; shift < 32; shift += 8)
            out.push_back(static_cast<std::uint8_t>(u >> shift & 0xFF));
    }
    return out;
}

std::string SaveMgr::ReadDailyTask() {
    return ReadText(DailyTaskFile);
}

bool SaveMgr::WriteDailyTask(std::string_view text) {
    return WriteText(DailyTaskFile, text);
}

std::optional<std::vector<std::uint8_t>> SaveMgr::ReadOnlineParamTest() {
    return ReadBytes(OnlineParamTestFile);
}

bool SaveMgr::WriteOnlineParamTest(const std::optional<std::vector<std::uint8_t>>& bytes) {
    // An absent value writes nothing, shows no notice and leaves the present file alone; an empty
    // but present vector does replace the contents with zero bytes.
    return bytes ? WriteBytes(OnlineParamTestFile, *bytes) : false;
}

namespace {
// Gives nullopt for a missing file and an empty text for a file that exists with no contents,
// which ReadText alone cannot tell apart.
std::optional<std::string> ReadOptionalText(std::string_view name) {
    const std::string path = SaveMgr::GetFilePath(name);
    if (path.empty() || !Prefs().FileExists(path)) return std::nullopt;
    std::string text = SaveMgr::ReadText(name);
    // ReadText moved an unreadable file aside: it reads as missing.
    if (!Prefs().FileExists(path)) return std::nullopt;
    return text;
}
} // namespace

std::optional<std::string> SaveMgr::ReadMaterialSpawnRecords() {
    return ReadOptionalText(MaterialSpawnRecordsFile);
}

bool SaveMgr::WriteMaterialSpawnRecords(const std::optional<std::string>& text) {
    // As with the other optional writers, false here can mean that there was nothing to write, not
    // only that the store refused.
    return text ? WriteText(MaterialSpawnRecordsFile, *text) : false;
}

std::optional<std::string> SaveMgr::ReadDynamicOrderRecords() {
    return ReadOptionalText(DynamicOrderRecordsFile);
}

bool SaveMgr::WriteDynamicOrderRecords(const std::optional<std::string>& text) {
    return text ? WriteText(DynamicOrderRecordsFile, *text) : false;
}

std::string SaveMgr::KeepAside(std::string_view name, std::string_view reason, bool keepOriginal) {
    const std::string path = GetFilePath(name);
    if (path.empty() || !Prefs().FileExists(path)) return {};
    std::string kept = path + ".bad";
    // The numbering starts at 2: with ".bad" and ".bad.2" present the file goes to ".bad.3". The
    // search also matters for the rename below, which on POSIX systems would replace an existing
    // target file.
    for (int n = 2; IsPresent(kept); ++n)
        kept = fmt::format("{0}.bad.{1}", path, n);
    std::error_code ec;
    if (Prefs().IsPending(path)) {
        // The contents read came from memory (a change not committed, or not synced, yet): the copy is written
        // from there, and the file itself leaves with the next commit.
        if (!Engine::Files::WriteBytes(kept, Prefs().ReadFile(path).value_or(std::vector<std::uint8_t>{})))
            ec = std::make_error_code(std::errc::io_error);
        else if (!keepOriginal)
            Prefs().RemoveFile(path);
    } else if (keepOriginal) {
        // copy_file without options reports an error if the target exists, so an earlier kept copy
        // is not overwritten.
        std::filesystem::copy_file(path, kept, ec);
    } else {
        // Takes effect on the disk at once, unlike the pending branch, where the original leaves
        // only with a commit.
        std::filesystem::rename(path, kept, ec);
    }
    if (ec) {
        Log::Error("SaveMgr: {0}: {1}; it could not be kept aside as {2}: {3}", path, reason, kept, ec.message());
        // The guard lasts until ClearAll or a change of data folder empties the set. A failed copy
        // sets no guard, so later writes to the file remain allowed.
        if (!keepOriginal) guardedPaths.insert(path);
        return {};
    }
    Log::Error("SaveMgr: {0}: {1}; kept as {2}", path, reason, kept);
    return kept;
}

void SaveMgr::DeleteSaveFolder() {
    // Also when it is missing: files written since an earlier removal may be waiting below it.
    const std::string folder = SaveFolder();
    if (!Prefs().RemoveFile(folder)) Log::Error("SaveMgr.DeleteSaveFolder failed, {0} could not be removed", folder);
}

} // namespace Game
