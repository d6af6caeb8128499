#pragma once
// What an item can produce and which items produce it, answered from the item table alone. The item
// information screen lists an item's products and sources with these; neither query changes the table.
//
// The configuration manager owns one instance (its product search keeps a work list) and passes its item table
// on each call, so a replaced table is seen at once:
//   production.GetProducts(items, &list, id, level);
#include "core/EntityInfoData.h"
#include "proto/merge_config.pb.h"

#include <cstdint>
#include <vector>

namespace Game {

// The spawn lists a producer search looks into.
enum class SpawnSourceFlags : std::int32_t {
    None = 0,
    DefaultSpawn = 1,     // the fixed output of a merge (MergeDefaultComp.Spawn)
    CreatorSpawn = 2,     // a generator's Spawn
    CreatorAutoSpawn = 4, // a generator's AutoSpawnGroup, only when its AutoSpawn is set
    CreatorDestroy = 8,   // a generator's SpawnOnDestroy
    DeformSpawn = 16,     // DeformComp.DeformWeights
    TimerDestroy = 32,    // MergeTimerComp.SpawnOnDestroy
    All = 63,
};

constexpr SpawnSourceFlags operator|(SpawnSourceFlags a, SpawnSourceFlags b) {
    return static_cast<SpawnSourceFlags>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr SpawnSourceFlags operator&(SpawnSourceFlags a, SpawnSourceFlags b) {
    return static_cast<SpawnSourceFlags>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}
constexpr bool HasFlag(SpawnSourceFlags set, SpawnSourceFlags flag) {
    return (set & flag) != SpawnSourceFlags::None;
}

class ItemProductionQueries {
public:
    // The level entry `level` of the first group with that id; null when the table, the group or the level is
    // missing.
    static const MergeProto::MergeEntityConfig* FindItemConfig(const MergeProto::MergeEntityConfigGroupList* items,
                                                               int id, int level);

    // Appends to `list` what (id, level) produces: its merge output as listed, and through its generator
    // lists, automatic generator list (when AutoSpawn is set) and transformation list the items that the
    // generators and transforming items found there produce in turn, those themselves left out. Each row once.
    // Nothing when the item has no configuration or `list` is absent.
    void GetProducts(const MergeProto::MergeEntityConfigGroupList* items, std::vector<EntityInfoData>* list, int id,
                     int level);

    // Appends one row (group id, level, configuration, not disabled) per item configuration that produces
    // (id, level) without a bubble and not disabled, through one of the lists chosen by `sources`
    // (CreatorAutoSpawn and CreatorDestroy only together with CreatorSpawn). A configuration already listed as
    // not disabled is not listed again. Nothing when `list` or the table is absent.
    static void GetProducers(const MergeProto::MergeEntityConfigGroupList* items, std::vector<EntityInfoData>* list,
                             int id, int level, SpawnSourceFlags sources);

private:
    struct VisitedKey {
        int id = 0;
        int lv = 0;
        int enabled = 0; // 1 when the entry is not Disable
        bool operator==(const VisitedKey&) const = default;
    };

    void CollectProducts(const MergeProto::MergeEntityConfigGroupList* items,
                         const MergeProto::MergeSpawnWeightConfigGroup& group, std::vector<EntityInfoData>& list,
                         bool recursive);

    // Spawn entries already followed during one pass of the product search.
    std::vector<VisitedKey> visited;
};

} // namespace Game
