/*
 * Loads the game's protobuf tables, answers lookups over them and writes edited ones back. Table
 * reads go through ReadTable, which takes raw bytes from ReadConfigBytes (folder first, then
 * built-in) and decodes them. The constructor settles the folder and then LoadAll fills the public
 * tables; the private optionals and maps are filled on first use and emptied by Reload. Lookups
 * mostly hand out pointers into these cached messages, so they last only until the table is
 * replaced or restructured. Item lookups also rely on an index of positions that must match the
 * present Items list.
 */
#include "core/config/ConfigMgr.h"

#include "core/DeviceSettings.h"
#include "core/Log.h"
#include "core/SaveMgr.h"
#include "core/config/MergeProtoUtils.h"
#include "engine/app/Context.h"
#include "engine/base/Fail.h"
#include "engine/io/Assets.h"
#include "engine/io/BuiltinText.h"
#include "engine/io/Files.h"
#include "engine/platform/Platform.h"

#include <fmt/format.h>

#include <algorithm>
#include <span>

#ifndef MERGE_BUILTIN_CONFIG_DIR
#define MERGE_BUILTIN_CONFIG_DIR ""
#endif

namespace Game {

namespace {

using google::protobuf::RepeatedPtrField;

// "main.grid.bytes" -> "main.grid": the name of the built-in resource of a table file.
std::string_view WithoutExtension(std::string_view fileName) {
    // Only the last extension goes, so the inner ".grid" or ".order" stays part of the resource
    // name.
    const auto dot = fileName.rfind('.');
    return dot == std::string_view::npos ? fileName : fileName.substr(0, dot);
}

// Built from the iterator range, so zero bytes inside binary protobuf data are kept.
std::string ToString(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The entry at `index`, or the empty text.
std::string EntryAt(const RepeatedPtrField<std::string>& list, int index) {
    // Callers pass language numbers and tag indices straight in; a list with 3 entries answers 0
    // to 2, and -1 or 3 gives the empty text instead of an out-of-range access.
    return index >= 0 && index < list.size() ? list.Get(index) : std::string();
}

// Board and order names become part of a file path, so this check has to come before any path is
// built from them. `operation` only labels the log line.
bool SafeName(std::string_view operation, std::string_view name) {
    if (Engine::Files::IsSafeFileName(name)) return true;
    Log::Error("ConfigMgr.{0} failed, unsafe name \"{1}\" (only letters, digits, _ and - are allowed)", operation,
               name);
    return false;
}

std::string GridFile(std::string_view name) {
    return fmt::format("{0}.grid.bytes", name);
}

std::string OrderFile(std::string_view name) {
    return fmt::format("{0}.order.bytes", name);
}

} // namespace

std::string ConfigMgr::DefaultBuiltinTablesDir() {
    return MERGE_BUILTIN_CONFIG_DIR;
}

ConfigMgr::ConfigMgr() : ConfigMgr(Options{}) {}

ConfigMgr::ConfigMgr(Options opts) : options(std::move(opts)) {
    configFolder = options.configFolder;
    // An explicit folder wins; the engine's folder is asked for only when a context with a file
    // system exists, so the class also works without an engine.
    if (configFolder.empty())
        configFolder = Engine::HasContext() && Engine::Ctx().files ? Engine::Ctx().files->Working() : "./Config/";
    // Paths are made by plain concatenation with configFolder, so the slash must be in place
    // before LoadAll reads the first file.
    if (configFolder.back() != '/') configFolder += '/';
    LoadAll();
}

// Without an override or a platform the answer is false, which leaves the configuration folder in
// use for reads.
bool ConfigMgr::IsMobile() const {
    if (options.mobile) return *options.mobile;
    return Engine::HasContext() && Engine::Ctx().platform && DeviceSettings::IsMobile();
}

// Without an override or a platform the answer is false, so LoadAll then drops the groups marked
// tempgroup.
bool ConfigMgr::IsDesktopOrEditor() const {
    if (options.desktopOrEditor) return *options.desktopOrEditor;
    return Engine::HasContext() && Engine::Ctx().platform && DeviceSettings::IsDesktopOrEditor();
}

int ConfigMgr::CurrentLanguage() const {
    if (!options.currentLanguage) {
        // The player data's language, once there is a preference store to read it from.
        if (!Engine::HasContext() || !Engine::Ctx().prefs) return 0;
        return SaveMgr::GetInt(PlayerDataKey::CurrentLanguage);
    }
    // Stays 0 if the callback does not get as far as returning a value.
    int language = 0;
    Engine::SafeCall("ConfigMgr.CurrentLanguage", [&] { language = options.currentLanguage(); });
    return language;
}

// ---- File access

std::optional<std::string> ConfigMgr::ReadBuiltin(std::string_view fileName) const {
    const std::string stem(WithoutExtension(fileName));
    const std::string name = std::string(BuiltinFolder) + stem;
    // Once the manifest lists the text, its load result is final: a failed load gives none and
    // does not fall through to the tables folder.
    if (Engine::HasContext() && Engine::Ctx().assets && Engine::Ctx().assets->FindText(name) >= 0) {
        if (auto bytes = Engine::BuiltinText::Load(name)) return ToString(*bytes);
        return std::nullopt;
    }
    if (options.builtinTablesDir.empty()) return std::nullopt;
    std::string path = options.builtinTablesDir;
    if (path.back() != '/') path += '/';
    // The stem regains its extension here: "main.grid.bytes" is looked up as the resource
    // "Config/main.grid" above, but as the file "main.grid.bytes" in this folder.
    path += stem + ".bytes";
    if (auto bytes = Engine::Files::ReadBytes(path)) return ToString(*bytes);
    return std::nullopt;
}

std::optional<std::string> ConfigMgr::ReadConfigBytes(std::string_view fileName, bool preferFolder) {
    // With preferFolder false the folder is passed over even on desktop, which gives a caller the
    // built-in version of an edited table.
    if (preferFolder && !IsMobile()) {
        // Even a read creates the folder when it is missing.
        EnsureConfigFolder();
        const std::string path = configFolder + std::string(fileName);
        if (Engine::Files::Exists(path)) {
            // Any result counts, even an empty one, so an emptied file in the folder hides the
            // built-in table. Only a file that is absent or cannot be read leads on to
            // ReadBuiltin.
            if (auto bytes = Engine::Files::ReadBytes(path)) return ToString(*bytes);
        }
    }
    return ReadBuiltin(fileName);
}

std::string ConfigMgr::ReadConfigText(std::string_view fileName, bool preferFolder) {
    // A missing file and an empty one look the same here; use ReadConfigBytes where the difference
    // matters.
    return ReadConfigBytes(fileName, preferFolder).value_or(std::string());
}

void ConfigMgr::EnsureConfigFolder() {
    if (Engine::Files::Exists(configFolder) || Engine::Files::CreateDir(configFolder)) return;
    // Said once: reads go on from the built-in tables and each failed write is reported on its own.
    if (!folderFailureLogged) Log::Error("ConfigMgr.EnsureConfigFolder failed, cannot create {0}", configFolder);
    folderFailureLogged = true;
}

bool ConfigMgr::WriteConfigBytes(std::string_view fileName, std::string_view bytes) {
    // Its failure is not checked, because the write below then fails and reports the path itself.
    EnsureConfigFolder();
    const std::string path = configFolder + std::string(fileName);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (Engine::Files::WriteBytes(path, std::span<const std::uint8_t>(data, bytes.size()))) return true;
    // The in-memory table keeps the change; the player is told that the device is full.
    Log::Error("ConfigMgr.WriteConfigBytes failed, {0} not written: DeviceNoSpaceNotice", path);
    return false;
}

bool ConfigMgr::WriteConfigText(std::string_view fileName, std::string_view text) {
    return WriteConfigBytes(fileName, text);
}

// Callers depend on the two kinds of failure staying apart: no bytes gives nullopt, which lets
// them put in a default, while damaged bytes give a present but empty message, which they keep as
// it is.
template <class T> std::optional<T> ConfigMgr::ReadTable(std::string_view fileName, bool preferFolder) {
    auto bytes = ReadConfigBytes(fileName, preferFolder);
    if (!bytes) return std::nullopt;
    if (bytes->empty()) {
        // A table the game relies on never serialises to nothing: the file was emptied or cut at its start.
        Log::Error("ConfigMgr: {0} is empty, not a {1}; read as empty", fileName, T::descriptor()->name());
        return T{};
    }
    std::string error;
    auto table = MergeProtoUtils::DeSerialize<T>(*bytes, &error);
    if (!table) {
        Log::Error("ConfigMgr: {0} does not decode as {1} ({2}); read as empty", fileName, T::descriptor()->name(),
                   error);
        return T{};
    }
    return table;
}

// In-memory edits that were not saved are lost. The folder and the options chosen at construction
// stay as they are.
void ConfigMgr::Reload() {
    // Both order maps are cleared together, since the demand lists are derived from the order
    // lists.
    orderLists.clear();
    orderDemandItems.clear();
    levels.reset();
    itemTexts.reset();
    groupTexts.reset();
    categoryTexts.reset();
    guideGroups.reset();
    guides.reset();
    categories.reset();
    guideTexts.reset();
    dialogs.reset();
    LoadAll();
}

void ConfigMgr::LoadAll() {
    Map = ReadTable<MergeProto::MapConfig>("map.bytes");
    if (!Map) {
        Map.emplace();
        Map->set_blocksize(1543);
        Map->set_w(6);
        Map->set_h(4);
        for (int x = 0; x < 6; ++x) {
            for (int y = 0; y < 4; ++y) {
                auto* block = Map->add_blocks();
                block->set_x(x);
                block->set_y(y);
                block->set_resname(fmt::format("map_bg_{0}_{1}", x, y));
            }
        }
    }
    Buildings = ReadTable<MergeProto::MapBuildingConfigGroupList>("building.bytes");
    // Buildings, Items and Boards become empty tables when their file is missing, whereas
    // Decorations, MapTexts, MiniGames and UnknownArea stay unset and need a check before use.
    if (!Buildings) Buildings.emplace();
    Decorations = ReadTable<MergeProto::MapDecorateList>("map_decorate.bytes");
    MapTexts = ReadTable<MergeProto::MapLanguage>("map_language.bytes");
    MiniGames = ReadTable<MergeProto::MiniGameConfigList>("mini_game.bytes");
    UnknownArea = ReadTable<MergeProto::UnknownAreaConfig>("unknown_area.bytes");
    Items = ReadTable<MergeProto::MergeEntityConfigGroupList>("entity.bytes");
    if (!Items) Items.emplace();
    if (!IsDesktopOrEditor()) {
        auto* list = Items->mutable_list();
        // Runs backwards because a deletion shifts the later entries down. With [a, temp, temp,
        // b], a forward loop would delete position 1 and then step over the second temp, which had
        // moved there.
        for (int i = list->size() - 1; i >= 0; --i)
            if (list->Get(i).tempgroup()) list->DeleteSubrange(i, 1);
    }
    // Must follow the removal above, as the index stores list positions and the removal changes
    // them.
    RebuildItemIndex();
    Boards = ReadTable<MergeProto::GridNames>("grid_list.bytes");
    if (!Boards) Boards.emplace();
}

// ---- Boards

std::optional<MergeProto::MergeGridConfig> ConfigMgr::GetGridConfig(std::string_view name, bool preferFolder) {
    // Grids are not cached: each call reads and decodes the file and returns a separate message,
    // so edits last only if they are passed to SaveGridConfig.
    if (!SafeName("GetGridConfig", name)) return std::nullopt;
    return ReadTable<MergeProto::MergeGridConfig>(GridFile(name), preferFolder);
}

void ConfigMgr::SaveGridConfig(const MergeProto::MergeGridConfig* config, std::string_view name) {
    if (!config || !SafeName("SaveGridConfig", name)) return;
    WriteConfigBytes(GridFile(name), MergeProtoUtils::Serialize(*config));
}

void ConfigMgr::SaveBoardList() {
    if (Boards) WriteConfigBytes("grid_list.bytes", MergeProtoUtils::Serialize(*Boards));
}

bool ConfigMgr::AddBoard(std::string_view name) {
    if (!SafeName("AddBoard", name)) return false;
    // The name is taken if a grid exists in the folder or among the built-in tables. An empty file
    // also counts, because the test is on the optional and not on its content.
    if (ReadConfigBytes(GridFile(name), true)) return false;
    if (!Boards) Boards.emplace();
    Boards->add_list(std::string(name));
    SaveBoardList();
    // The new board gets a grid file at once, so that a later AddBoard with the same name finds it
    // and refuses.
    const MergeProto::MergeGridConfig empty;
    SaveGridConfig(&empty, name);
    return true;
}

void ConfigMgr::RemoveBoard(std::string_view name) {
    if (!SafeName("RemoveBoard", name)) return;
    if (Boards) {
        auto* list = Boards->mutable_list();
        for (int i = 0; i < list->size(); ++i) {
            if (list->Get(i) == name) {
                list->DeleteSubrange(i, 1);
                SaveBoardList();
                // Stops at the first match: one entry goes per call, and the list is written only
                // when something was removed.
                break;
            }
        }
    }
    // Only the folder's copy is deleted. A built-in grid of the same name can still be read, and
    // AddBoard would still find it.
    const std::string path = configFolder + GridFile(name);
    if (Engine::Files::Exists(path) && !Engine::Files::DeleteFile(path))
        Log::Error("ConfigMgr.RemoveBoard failed, cannot delete {0}", path);
}

// ---- Orders

std::optional<MergeProto::MergeOrderListConfig> ConfigMgr::ReadOrderList(std::string_view listName) {
    if (!SafeName("GetOrderList", listName)) return std::nullopt;
    return ReadTable<MergeProto::MergeOrderListConfig>(OrderFile(listName), true);
}

const RepeatedPtrField<MergeProto::MergeOrderConfig>* ConfigMgr::GetOrderList(std::string_view listName) {
    auto it = orderLists.find(listName);
    // The result is stored even when it is nullopt, so a missing file or a refused name is not
    // tried again on each call; ReloadOrders or Reload makes a new attempt.
    if (it == orderLists.end()) it = orderLists.emplace(std::string(listName), ReadOrderList(listName)).first;
    return it->second ? &it->second->orders() : nullptr;
}

void ConfigMgr::ReloadOrders(std::string_view listName) {
    auto it = orderLists.find(listName);
    // A list nobody has asked for is left alone, since GetOrderList will read it fresh anyway.
    if (it != orderLists.end()) it->second = ReadOrderList(listName);
}

void ConfigMgr::SaveOrderList(std::string_view listName) {
    if (!SafeName("SaveOrderList", listName)) return;
    auto it = orderLists.find(listName);
    if (it == orderLists.end() || !it->second) {
        Log::Error("ConfigMgr.SaveOrderList failed, no order list {0}", listName);
        return;
    }
    WriteConfigBytes(OrderFile(listName), MergeProtoUtils::Serialize(*it->second));
}

// Gives the distinct (id, level) pairs that the list's orders ask for, in order of first
// appearance. Demands of (5,1) twice and (7,0) with count 0 give just [(5,1)]. The result is
// cached, also when empty, and map nodes do not move, so the reference holds until Reload clears
// the map.
const std::vector<IntPoint2>& ConfigMgr::GetOrderDemandItems(std::string_view listName) {
    if (auto it = orderDemandItems.find(listName); it != orderDemandItems.end()) return it->second;
    std::vector<IntPoint2> items;
    if (const auto* orders = GetOrderList(listName)) {
        for (const auto& order : *orders) {
            for (const auto& demand : order.demands()) {
                if (demand.count() <= 0) continue;
                const IntPoint2 key{demand.id(), demand.lv()};
                if (std::find(items.begin(), items.end(), key) == items.end()) items.push_back(key);
            }
        }
    }
    return orderDemandItems.emplace(std::string(listName), std::move(items)).first->second;
}

// ---- Items

bool ConfigMgr::ItemIndexCurrent() const {
    // A cheap test that avoids comparing ids: added or removed groups change the size, and a
    // replaced or regrown list usually changes the storage address. It cannot see an id edited in
    // place, which GetItemGroup checks for separately.
    return Items && indexedSize == Items->list_size() && indexedList == Items->list().data();
}

// Const because lookups call it; it writes only the mutable index fields. A const lookup can
// therefore modify this object, so lookups must not run at the same time on several threads.
void ConfigMgr::RebuildItemIndex() const {
    itemIndex.clear();
    // Reset first, so that without Items the index is left marked as not built.
    indexedList = nullptr;
    indexedSize = -1;
    if (!Items) return;
    const auto& list = Items->list();
    itemIndex.reserve(static_cast<std::size_t>(list.size()));
    for (int i = 0; i < list.size(); ++i)
        itemIndex.emplace(list.Get(i).id(), i); // keeps the first position of a repeated id
    indexedList = list.data();
    indexedSize = list.size();
}

void ConfigMgr::InvalidateItemIndex() const {
    // No list has size -1, so ItemIndexCurrent fails until the next rebuild. The map itself can
    // stay, as it is cleared there.
    indexedSize = -1;
}

const MergeProto::MergeEntityConfigGroup* ConfigMgr::GetItemGroup(int id) const {
    if (!Items) return nullptr;
    // Must come before the position is used: matching sizes are what keep list.Get below within
    // range.
    if (!ItemIndexCurrent()) RebuildItemIndex();
    const auto& list = Items->list();
    auto it = itemIndex.find(id);
    if (it == itemIndex.end()) return nullptr;
    // Example: 1001 was indexed at position 4 and that group is now 1002. Looking up 1001 notices
    // the mismatch, rebuilds, and finds either another group with id 1001 or nothing. Looking up
    // 1002 misses in the map before reaching this check, which is why such edits need
    // InvalidateItemIndex.
    if (list.Get(it->second).id() != id) {
        // The group's id was changed in place since the index was built.
        RebuildItemIndex();
        it = itemIndex.find(id);
        if (it == itemIndex.end()) return nullptr;
    }
    return &list.Get(it->second);
}

const MergeProto::MergeEntityConfig* ConfigMgr::GetItemConfig(int id, int level) const {
    const auto* group = GetItemGroup(id);
    // Levels are zero-based positions in the group: with 3 entries, 0 to 2 are valid and 3 gives
    // nullptr. Nothing is clamped, unlike in GetBuilding.
    if (!group || level < 0 || level >= group->group_size()) return nullptr;
    return &group->group(level);
}

void ConfigMgr::GetProducts(std::vector<EntityInfoData>* list, int id, int level) {
    // Turns the optional into a plain pointer, null when there is no item table.
    production.GetProducts(Items ? &*Items : nullptr, list, id, level);
}

void ConfigMgr::GetProducers(std::vector<EntityInfoData>* list, int id, int level, SpawnSourceFlags sources) const {
    ItemProductionQueries::GetProducers(Items ? &*Items : nullptr, list, id, level, sources);
}

bool ConfigMgr::FindItemKey(const MergeProto::MergeEntityConfig* config, int& id, int& level) const {
    // Cleared up front so the outputs are defined on failure; (0, 0) may also be a real key, so go
    // by the return value.
    id = 0;
    level = 0;
    if (!config || !Items) return false;
    for (const auto& group : Items->list()) {
        for (int i = 0; i < group.group_size(); ++i) {
            // Compares addresses, not contents: a pointer from GetItemConfig is found, a copy of
            // the same entry is not.
            if (&group.group(i) == config) {
                id = group.id();
                level = i;
                return true;
            }
        }
    }
    return false;
}

void ConfigMgr::ForEachItemConfig(const ItemConfigAction& action) const {
    if (!action || !Items) return;
    for (const auto& group : Items->list())
        for (int i = 0; i < group.group_size(); ++i)
            Engine::SafeCall("ConfigMgr.ForEachItemConfig", action, group.id(), i, group.group(i));
}

bool ConfigMgr::IsGenerator(const MergeProto::MergeEntityConfig* config) {
    return config && config->has_creatorcomp();
}

void ConfigMgr::SaveItemTable() {
    // Done even if the write fails, since the edit in memory is what lookups have to follow.
    InvalidateItemIndex();
    if (Items) WriteConfigBytes("entity.bytes", MergeProtoUtils::Serialize(*Items));
}

const RepeatedPtrField<std::string>* ConfigMgr::GetTags() const {
    return Items ? &Items->tags() : nullptr;
}

std::string ConfigMgr::GetTagName(int index) const {
    return Items ? EntryAt(Items->tags(), index) : std::string();
}

bool ConfigMgr::GroupHasTag(int groupId, int tagIndex) const {
    const auto* group = GetItemGroup(groupId);
    if (!group) return false;
    // Groups store tags as indices into Items->tags(), not as names, so reordering that list would
    // change the meaning of every group's tags.
    for (int tag : group->tags())
        if (tag == tagIndex) return true;
    return false;
}

bool ConfigMgr::HasTag(int groupId, std::string_view tagName) const {
    if (!Items) return false;
    const auto& tags = Items->tags();
    for (int i = 0; i < tags.size(); ++i)
        if (tags.Get(i) == tagName) return GroupHasTag(groupId, i);
    return false;
}

const RepeatedPtrField<MergeProto::MergeGroupCategoryConfig>& ConfigMgr::GetCategories() {
    if (!categories) {
        categories = ReadTable<MergeProto::MergeGroupCategoryConfigList>("category.bytes");
        // Keeps an empty table when the file is missing, so a reference can always be returned and
        // the file is not tried again until Reload.
        if (!categories) categories.emplace();
    }
    return categories->list();
}

// ---- Player levels

const MergeProto::MergeLevelConfig* ConfigMgr::GetLevelConfig(int level) {
    if (!levels) {
        levels = ReadTable<MergeProto::MergeLevelsConfig>("level.bytes");
        if (!levels) levels.emplace();
    }
    for (const auto& config : levels->levels())
        if (config.lv() == level) return &config;
    return nullptr;
}

// ---- Town map

const MergeProto::MapBuildingConfigGroup* ConfigMgr::GetBuildingGroup(int id) const {
    if (!Buildings) return nullptr;
    for (const auto& group : Buildings->groups())
        if (group.id() == id) return &group;
    return nullptr;
}

const MergeProto::MapBuildingConfig* ConfigMgr::GetBuilding(int id, int level) const {
    const auto* group = GetBuildingGroup(id);
    // The empty group must be turned away first: std::clamp with an upper bound of -1 below the
    // lower bound 0 is undefined.
    if (!group || group->list_size() == 0) return nullptr;
    // Out-of-range levels go to the nearest entry: with 3 levels, 7 gives the last one and -1 the
    // first.
    return &group->list(std::clamp(level, 0, group->list_size() - 1));
}

const MergeProto::MapBuildingStageConfig* ConfigMgr::GetBuildingStage(int id, int level, int stage) const {
    const auto* building = GetBuilding(id, level);
    // The level has been clamped by GetBuilding, but the stage is checked strictly, so a stage
    // past the end gives nullptr.
    if (!building || stage < 0 || stage >= building->stages_size()) return nullptr;
    return &building->stages(stage);
}

std::vector<BuildingDialogRef>& ConfigMgr::GetBuildingDialogs(std::vector<BuildingDialogRef>& list, int id, int level,
                                                              int stage) const {
    list.clear();
    const auto* group = GetBuildingGroup(id);
    if (!group) return list;
    for (int i = 0; i < group->list_size(); ++i) {
        const auto& building = group->list(i);
        for (int j = 0; j < building.stages_size(); ++j) {
            const int dialog = building.stages(j).dialogid();
            // Takes all stages of lower levels and, on the given level, those up to `stage`. For
            // level 1, stage 0 that is the whole of level 0 plus the first stage of level 1. Ids
            // of 0 or less mean no dialogue. The level is not clamped, so one past the end takes
            // in the whole building.
            if (dialog > 0 && (i < level || (i == level && j <= stage))) list.push_back({id, i, j, dialog});
        }
    }
    return list;
}

std::vector<BuildingDialogRef> ConfigMgr::GetBuildingDialogs(int id, int level, int stage) const {
    std::vector<BuildingDialogRef> list;
    GetBuildingDialogs(list, id, level, stage);
    return list;
}

std::vector<StageCost>& ConfigMgr::GetStageCosts(std::vector<StageCost>& list,
                                                 const MergeProto::MapBuildingStageConfig* stage) {
    // Cleared before the null check, so a reused list never keeps the costs of an earlier stage.
    list.clear();
    if (!stage) return list;
    const StageCost costs[] = {
        {ResourceType::Money, stage->costmoney()},
        {ResourceType::BuildingMaterial1, stage->costmaterial1()},
        {ResourceType::BuildingMaterial2, stage->costmaterial2()},
        {ResourceType::BuildingMaterial3, stage->costmaterial3()},
        {ResourceType::BuildingMaterial4, stage->costmaterial4()},
    };
    // Keeps the fixed order above and drops zero amounts: money 200 and material two at 3 give
    // exactly two entries.
    for (const StageCost& cost : costs)
        if (cost.amount > 0) list.push_back(cost);
    return list;
}

std::vector<StageCost> ConfigMgr::GetStageCosts(const MergeProto::MapBuildingStageConfig* stage) {
    std::vector<StageCost> list;
    GetStageCosts(list, stage);
    return list;
}

const MergeProto::MiniGameConfig* ConfigMgr::GetMiniGame(int id) const {
    if (!MiniGames) return nullptr;
    for (const auto& game : MiniGames->list())
        if (game.id() == id) return &game;
    return nullptr;
}

std::string ConfigMgr::GetMapText(std::string_view key, int language) const {
    if (!MapTexts) return {};
    for (const auto& node : MapTexts->nodes())
        if (node.key() == key && language >= 0 && language < node.translation_size()) return node.translation(language);
    return {};
}

// ---- Guide and dialogue

const RepeatedPtrField<MergeProto::MergeGuideGroup>* ConfigMgr::GetGuideGroups() {
    // A missing file leaves the optional unset, so the next call tries to read it again; a damaged
    // one is kept as an empty list. GetGuides works the same way.
    if (!guideGroups) guideGroups = ReadTable<MergeProto::MergeGuideGroupList>("guide_group.bytes");
    return guideGroups ? &guideGroups->groups() : nullptr;
}

const MergeProto::MergeGuideGroup* ConfigMgr::GetGuideGroup(int id) {
    if (const auto* groups = GetGuideGroups())
        for (const auto& group : *groups)
            if (group.id() == id) return &group;
    return nullptr;
}

const RepeatedPtrField<MergeProto::MergeGuide>* ConfigMgr::GetGuides() {
    if (!guides) guides = ReadTable<MergeProto::MergeGuideList>("guide.bytes");
    return guides ? &guides->list() : nullptr;
}

const MergeProto::MergeGuide* ConfigMgr::GetGuide(int id) {
    if (const auto* list = GetGuides())
        for (const auto& guide : *list)
            if (guide.id() == id) return &guide;
    return nullptr;
}

const std::vector<MergeProto::DialogConfig>* ConfigMgr::GetDialogs(int groupId) {
    if (!dialogs) {
        // Set before reading, so a missing file leaves an empty map and is not looked for again.
        dialogs.emplace();
        if (auto table = ReadTable<MergeProto::DialogList>("dialog.bytes"))
            for (const auto& dialog : table->list())
                (*dialogs)[dialog.groupid()].push_back(dialog);
    }
    auto it = dialogs->find(groupId);
    return it == dialogs->end() ? nullptr : &it->second;
}

// ---- Texts

namespace {
// Reads a text table on its first use; a missing file gives an empty table, which is kept.
template <class T, class Read> const T& EnsureTable(std::optional<T>& table, Read&& read) {
    // Text getters run often, so a missing file must cost only one read attempt; Reload resets the
    // optional and allows another.
    if (!table) {
        table = read();
        if (!table) table.emplace();
    }
    return *table;
}
} // namespace

std::string ConfigMgr::GetItemTranslation(int id, int level, int language, bool names) {
    const auto& table =
        EnsureTable(itemTexts, [&] { return ReadTable<MergeProto::MergeEntityLanguage>("entity_lan.bytes"); });
    for (const auto& node : table.lans())
        if (node.entityid() == id && node.entitylv() == level)
            return EntryAt(names ? node.names() : node.descs(), language);
    return {};
}

std::string ConfigMgr::GetItemName(int id, int level) {
    std::string text = GetItemTranslation(id, level, CurrentLanguage(), true);
    // An empty text stands for a missing node, a missing language and a blank translation alike;
    // all three fall back to the name in the item table itself. GetItemDesc does the same with the
    // description.
    if (!text.empty()) return text;
    const auto* config = GetItemConfig(id, level);
    return config ? config->name() : std::string();
}

std::string ConfigMgr::GetItemDesc(int id, int level) {
    std::string text = GetItemTranslation(id, level, CurrentLanguage(), false);
    if (!text.empty()) return text;
    const auto* config = GetItemConfig(id, level);
    return config ? config->desc() : std::string();
}

std::string ConfigMgr::GetGroupName(int groupId, int language) {
    const auto& table =
        EnsureTable(groupTexts, [&] { return ReadTable<MergeProto::MergeGroupLanguage>("group_lan.bytes"); });
    for (const auto& node : table.groups())
        if (node.groupid() == groupId) return EntryAt(node.lans(), language);
    return {};
}

std::string ConfigMgr::GetCategoryText(std::string_view key, int language, bool names) {
    const auto& table =
        EnsureTable(categoryTexts, [&] { return ReadTable<MergeProto::MergeCategoryLanguage>("category_lan.bytes"); });
    for (const auto& node : table.lans())
        if (node.key() == key) return EntryAt(names ? node.names() : node.descs(), language);
    return {};
}

std::string ConfigMgr::GetGuideText(std::string_view key, int language) {
    const auto& table =
        EnsureTable(guideTexts, [&] { return ReadTable<MergeProto::MergeGuideLanguage>("guide_lan.bytes"); });
    for (const auto& node : table.lans())
        if (node.key() == key) return EntryAt(node.descs(), language);
    return {};
}

} // namespace Game
