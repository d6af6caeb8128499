#pragma once
// The game's configuration tables: read once, kept for the process, looked up by the rest of the game and written
// back by the editor.
//
//   const auto* group = ConfigMgr::Instance().GetItemGroup(1001);
//   const auto* config = ConfigMgr::Instance().GetItemConfig(1001, 2);   // nullptr when missing
//
// Each table is one message of merge_config.proto stored as the whole content of one file. A file is read from
// the configuration folder ("./Config/", desktop and editor builds only) or else from the built-in text resource
// "Config/<file name without .bytes>" (see assets/config/README.md for how those are packaged). Lookups answer the
// first match in file order; a missing table or entry answers nullptr or the empty text. Item groups are found by
// id through an index built when the table is read; code that edits `Items` ends its change with SaveItemTable
// (as the editor does) or InvalidateItemIndex, so the next lookup sees the edit.
#include "core/Singleton.h"
#include "core/Types.h"
#include "core/config/ItemProductionQueries.h"
#include "proto/merge_config.pb.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Game {

// An item key (item id, level) or any other pair of integers.
struct IntPoint2 {
    int x = 0;
    int y = 0;
    bool operator==(const IntPoint2&) const = default;
};

struct IntPoint3 {
    int x = 0;
    int y = 0;
    int z = 0;
    bool operator==(const IntPoint3&) const = default;
};

// A dialogue shown by a building stage.
struct BuildingDialogRef {
    int buildingId = 0;
    int level = 0;
    int stage = 0;
    int dialogId = 0;
    bool operator==(const BuildingDialogRef&) const = default;
};

struct StageCost {
    ResourceType type = ResourceType::None;
    int amount = 0;
    bool operator==(const StageCost&) const = default;
};

class ConfigMgr : public Singleton<ConfigMgr> {
public:
    struct Options {
        // Writable configuration folder; empty: the engine's working folder (Ctx().files->Working()), or
        // "./Config/" without a context.
        std::string configFolder;
        // Where built-in tables that the manifest's texts do not list are found: <folder>/<table>.bytes. Empty
        // for none. The default is the build's compiled tables folder.
        std::string builtinTablesDir = DefaultBuiltinTablesDir();
        // Platform overrides (tests); unset: DeviceSettings.
        std::optional<bool> mobile;
        std::optional<bool> desktopOrEditor;
        // The current language; unset: the player data's CurrentLanguage (0 without a preference store).
        std::function<int()> currentLanguage;
    };

    // Reads the eight tables the game needs at once; the others are read on their first use.
    ConfigMgr();
    explicit ConfigMgr(Options options);

    static std::string DefaultBuiltinTablesDir();

    // Reads every table again, as a new start-up would: the eight start-up tables at once, the others on their
    // next use. Pointers from earlier lookups are invalid afterwards.
    void Reload();

    // The writable configuration folder, with a trailing '/'.
    const std::string& ConfigFolder() const { return configFolder; }
    static constexpr std::string_view BuiltinFolder = "Config/";

    // ---- File access
    // The file's bytes from the configuration folder (when preferFolder and not a phone), else the built-in
    // resource's bytes; none when neither exists.
    std::optional<std::string> ReadConfigBytes(std::string_view fileName, bool preferFolder);
    // The same, as text; the empty text when neither exists.
    std::string ReadConfigText(std::string_view fileName, bool preferFolder);
    void EnsureConfigFolder();
    // Atomic writes into the configuration folder; false (logged, "DeviceNoSpaceNotice") on failure.
    bool WriteConfigBytes(std::string_view fileName, std::string_view bytes);
    bool WriteConfigText(std::string_view fileName, std::string_view text);

    // ---- Boards (board names must be safe file names: letters, digits, '_' and '-')
    std::optional<MergeProto::MergeGridConfig> GetGridConfig(std::string_view name, bool preferFolder);
    void SaveGridConfig(const MergeProto::MergeGridConfig* config, std::string_view name);
    void SaveBoardList();
    bool AddBoard(std::string_view name);
    void RemoveBoard(std::string_view name);

    // ---- Orders
    const google::protobuf::RepeatedPtrField<MergeProto::MergeOrderConfig>* GetOrderList(std::string_view listName);
    void ReloadOrders(std::string_view listName);
    // Writes the order list as kept in memory back to its file (the editor); nothing for a list never read or
    // missing.
    void SaveOrderList(std::string_view listName);
    const std::vector<IntPoint2>& GetOrderDemandItems(std::string_view listName);

    // ---- Items
    const MergeProto::MergeEntityConfigGroup* GetItemGroup(int id) const;
    const MergeProto::MergeEntityConfig* GetItemConfig(int id, int level) const;
    // What (id, level) produces, and what produces it (ItemProductionQueries over the item table).
    void GetProducts(std::vector<EntityInfoData>* list, int id, int level);
    void GetProducers(std::vector<EntityInfoData>* list, int id, int level, SpawnSourceFlags sources) const;
    // Finds the group id and level of this very configuration object.
    bool FindItemKey(const MergeProto::MergeEntityConfig* config, int& id, int& level) const;
    using ItemConfigAction = std::function<void(int groupId, int level, const MergeProto::MergeEntityConfig& config)>;
    void ForEachItemConfig(const ItemConfigAction& action) const;
    static bool IsGenerator(const MergeProto::MergeEntityConfig* config);
    // Writes Items to "entity.bytes"; the item index is rebuilt on the next lookup.
    void SaveItemTable();
    // Items was changed other than through this class: the item index is rebuilt on the next lookup. A change of
    // the number of groups is noticed without it; an id changed in place, or groups replaced or moved without
    // changing their number, may not be.
    void InvalidateItemIndex() const;
    const google::protobuf::RepeatedPtrField<std::string>* GetTags() const;
    std::string GetTagName(int index) const;
    bool GroupHasTag(int groupId, int tagIndex) const;
    bool HasTag(int groupId, std::string_view tagName) const;
    bool IsUpgradeChain(int groupId) const { return HasTag(groupId, "Upgrade"); }
    const google::protobuf::RepeatedPtrField<MergeProto::MergeGroupCategoryConfig>& GetCategories();

    // ---- Player levels
    const MergeProto::MergeLevelConfig* GetLevelConfig(int level);

    // ---- Town map
    const MergeProto::MapBuildingConfigGroup* GetBuildingGroup(int id) const;
    const MergeProto::MapBuildingConfig* GetBuilding(int id, int level) const;
    const MergeProto::MapBuildingStageConfig* GetBuildingStage(int id, int level, int stage) const;
    // Clears `list`, then appends every dialogue of the building up to and including (level, stage).
    std::vector<BuildingDialogRef>& GetBuildingDialogs(std::vector<BuildingDialogRef>& list, int id, int level,
                                                       int stage) const;
    std::vector<BuildingDialogRef> GetBuildingDialogs(int id, int level, int stage) const;
    static std::vector<StageCost>& GetStageCosts(std::vector<StageCost>& list,
                                                 const MergeProto::MapBuildingStageConfig* stage);
    static std::vector<StageCost> GetStageCosts(const MergeProto::MapBuildingStageConfig* stage);
    const MergeProto::MiniGameConfig* GetMiniGame(int id) const;
    std::string GetMapText(std::string_view key, int language) const;

    // ---- Guide and dialogue
    const google::protobuf::RepeatedPtrField<MergeProto::MergeGuideGroup>* GetGuideGroups();
    const MergeProto::MergeGuideGroup* GetGuideGroup(int id);
    const google::protobuf::RepeatedPtrField<MergeProto::MergeGuide>* GetGuides();
    const MergeProto::MergeGuide* GetGuide(int id);
    const std::vector<MergeProto::DialogConfig>* GetDialogs(int groupId);

    // ---- Texts (a language is a GameLanguage value used as an index)
    std::string GetItemTranslation(int id, int level, int language, bool names);
    std::string GetItemName(int id, int level);
    std::string GetItemDesc(int id, int level);
    std::string GetItemText(int id, int level, bool names) {
        return names ? GetItemName(id, level) : GetItemDesc(id, level);
    }
    std::string GetGroupName(int groupId, int language);
    std::string GetCategoryText(std::string_view key, int language, bool names);
    std::string GetGuideText(std::string_view key, int language);
    int CurrentLanguage() const;

    // Tables read at construction; other code may read and replace them.
    std::optional<MergeProto::MapConfig> Map;
    std::optional<MergeProto::MapBuildingConfigGroupList> Buildings;
    std::optional<MergeProto::MapDecorateList> Decorations;
    std::optional<MergeProto::MapLanguage> MapTexts;
    std::optional<MergeProto::MiniGameConfigList> MiniGames;
    std::optional<MergeProto::UnknownAreaConfig> UnknownArea;
    std::optional<MergeProto::MergeEntityConfigGroupList> Items;
    std::optional<MergeProto::GridNames> Boards;

private:
    bool IsMobile() const;
    bool IsDesktopOrEditor() const;
    std::optional<std::string> ReadBuiltin(std::string_view fileName) const;
    // Reads and decodes a table: none without bytes; a table that is empty or does not decode is logged as an
    // error naming the file and read as empty.
    template <class T> std::optional<T> ReadTable(std::string_view fileName, bool preferFolder = true);
    void LoadAll();
    // True when the item index was built over the present Items list (same storage, same size).
    bool ItemIndexCurrent() const;
    void RebuildItemIndex() const;
    std::optional<MergeProto::MergeOrderListConfig> ReadOrderList(std::string_view listName);

    Options options;
    std::string configFolder;
    bool folderFailureLogged = false;

    std::map<std::string, std::optional<MergeProto::MergeOrderListConfig>, std::less<>> orderLists;
    std::map<std::string, std::vector<IntPoint2>, std::less<>> orderDemandItems;
    ItemProductionQueries production;
    std::optional<MergeProto::MergeLevelsConfig> levels;
    std::optional<MergeProto::MergeEntityLanguage> itemTexts;
    std::optional<MergeProto::MergeGroupLanguage> groupTexts;
    std::optional<MergeProto::MergeCategoryLanguage> categoryTexts;
    std::optional<MergeProto::MergeGuideGroupList> guideGroups;
    std::optional<MergeProto::MergeGuideList> guides;
    std::optional<MergeProto::MergeGroupCategoryConfigList> categories;
    std::optional<MergeProto::MergeGuideLanguage> guideTexts;
    std::optional<std::map<int, std::vector<MergeProto::DialogConfig>>> dialogs;

    // Item group id -> position of its first group in Items->list(), with the list storage and size it was built
    // over (indexedSize -1: not built).
    mutable std::unordered_map<int, int> itemIndex;
    mutable const void* indexedList = nullptr;
    mutable int indexedSize = -1;
};

} // namespace Game
