/*
 * Walks spawn weight groups of the item table in both directions: from one configuration down to
 * what it yields, and from an item back to the configurations that name it. The downward search
 * recurses through generators and transforming items and shares the visited member across its
 * recursive calls, so one instance can run one such search at a time. The backward search is a
 * flat scan over every level of every group and keeps no state. Both build their rows from
 * pointers into the table passed in, not from copies of its configurations.
 */
#include "core/config/ItemProductionQueries.h"

#include "core/StaticHelpers.h"

#include <algorithm>

namespace Game {

using MergeProto::MergeEntityConfig;
using MergeProto::MergeEntityConfigGroupList;
using MergeProto::MergeSpawnWeightConfigGroup;

// The level is a zero-based index into the group: with three entries, 0 to 2 are accepted and 3
// gives null. The first group with the id decides, so a later group with the same id is not tried
// even when the level is out of range. The result points into the table and is valid only while
// that table stays unchanged.
const MergeEntityConfig* ItemProductionQueries::FindItemConfig(const MergeEntityConfigGroupList* items, int id,
                                                               int level) {
    if (items == nullptr) return nullptr;
    for (const auto& group : items->list()) {
        if (group.id() != id) continue;
        if (level < 0 || level >= group.group_size()) return nullptr;
        return &group.group(level);
    }
    return nullptr;
}

// Runs one pass per spawn list, so rows arrive in the order merge output, generator, automatic
// generator, transformation. Rows already in the list count as duplicates.
void ItemProductionQueries::GetProducts(const MergeEntityConfigGroupList* items, std::vector<EntityInfoData>* list,
                                        int id, int level) {
    if (list == nullptr) return;
    const MergeEntityConfig* config = FindItemConfig(items, id, level);
    if (config == nullptr) return;

    auto pass = [&](const MergeSpawnWeightConfigGroup& group, bool recursive) {
        // Reset between passes, not inside the recursion: a later list may follow an entry again,
        // while a running descent keeps the keys that stop it.
        visited.clear();
        CollectProducts(items, group, *list, recursive);
    };
    // Not recursive, so a generator in the merge output is listed as itself instead of being
    // replaced by its products.
    if (config->has_mergedefaultcomp() && config->mergedefaultcomp().has_spawn())
        pass(config->mergedefaultcomp().spawn(), false);
    if (config->has_creatorcomp()) {
        const auto& creator = config->creatorcomp();
        if (creator.has_spawn()) pass(creator.spawn(), true);
        if (creator.autospawn() && creator.has_autospawngroup()) pass(creator.autospawngroup(), true);
    }
    if (config->has_deformcomp() && config->deformcomp().has_deformweights())
        pass(config->deformcomp().deformweights(), true);
    visited.clear();
}

void ItemProductionQueries::CollectProducts(const MergeEntityConfigGroupList* items,
                                            const MergeSpawnWeightConfigGroup& group, std::vector<EntityInfoData>& list,
                                            bool recursive) {
    // Weights are not consulted: an entry of weight 0 is still a possible product.
    for (const auto& entry : group.weights()) {
        if (!entry.has_spawninfo()) continue;
        const auto& info = entry.spawninfo();
        // The enabled state is part of the key, so an enabled and a disabled entry for the same
        // item and level are both examined.
        const VisitedKey key{info.id(), info.lv(), info.disable() ? 0 : 1};
        // Each entry key is followed once per pass, which also ends cycles between generators.
        if (std::find(visited.begin(), visited.end(), key) != visited.end()) continue;
        // Recorded before descending. If A spawns B and B spawns A, a search from A follows B,
        // then A once, then meets B again and stops.
        visited.push_back(key);

        const MergeEntityConfig* config = FindItemConfig(items, info.id(), info.lv());
        if (config == nullptr) continue;

        // Set when the component is present, even if it holds no list, so a generator with nothing
        // to spawn adds no row of its own.
        bool followed = false;
        if (recursive && config->has_creatorcomp()) {
            const auto& creator = config->creatorcomp();
            if (creator.has_spawn()) CollectProducts(items, creator.spawn(), list, true);
            if (creator.has_autospawngroup()) CollectProducts(items, creator.autospawngroup(), list, true);
            followed = true;
        }
        if (recursive && config->has_deformcomp()) {
            if (config->deformcomp().has_deformweights())
                CollectProducts(items, config->deformcomp().deformweights(), list, true);
            followed = true;
        }
        if (followed) continue;

        const EntityInfoData row(info.id(), info.lv(), config, info.disable());
        // The visited keys do not cover this case: an item reached in two passes passes that check
        // twice and is held back here.
        if (std::find(list.begin(), list.end(), row) == list.end()) list.push_back(row);
    }
}

// Looks one step back. A generator that spawns another generator, which in turn spawns the item,
// is not reported; just the second one is.
void ItemProductionQueries::GetProducers(const MergeEntityConfigGroupList* items, std::vector<EntityInfoData>* list,
                                         int id, int level, SpawnSourceFlags sources) {
    if (list == nullptr || items == nullptr) return;

    // The row describes the producing configuration, not the matched entry. Its index is the same
    // zero-based level that FindItemConfig takes.
    auto collect = [&](const MergeSpawnWeightConfigGroup& group, int groupId, int index, const MergeEntityConfig* c) {
        for (const auto& entry : group.weights()) {
            if (!entry.has_spawninfo()) continue;
            const auto& info = entry.spawninfo();
            if (info.hasbubble() || info.disable() || info.id() != id || info.lv() != level) continue;
            if (!StaticHelpers::ContainsEntityInfo(list, c, false)) list->emplace_back(groupId, index, c, false);
        }
    };

    for (const auto& group : items->list()) {
        for (int j = 0; j < group.group_size(); ++j) {
            const MergeEntityConfig* c = &group.group(j);
            const int g = group.id();
            if (HasFlag(sources, SpawnSourceFlags::DefaultSpawn) && c->has_mergedefaultcomp() &&
                c->mergedefaultcomp().has_spawn())
                collect(c->mergedefaultcomp().spawn(), g, j, c);
            // The two inner flags depend on this bit: CreatorAutoSpawn with CreatorDestroy is 4 +
            // 8 = 12, and 12 & 2 is 0, so the branch is skipped. Adding CreatorSpawn gives 14,
            // which enters it.
            if (HasFlag(sources, SpawnSourceFlags::CreatorSpawn) && c->has_creatorcomp()) {
                const auto& creator = c->creatorcomp();
                if (creator.has_spawn()) collect(creator.spawn(), g, j, c);
                if (HasFlag(sources, SpawnSourceFlags::CreatorAutoSpawn) && creator.autospawn() &&
                    creator.has_autospawngroup())
                    collect(creator.autospawngroup(), g, j, c);
                if (HasFlag(sources, SpawnSourceFlags::CreatorDestroy) && creator.has_spawnondestroy())
                    collect(creator.spawnondestroy(), g, j, c);
            }
            if (HasFlag(sources, SpawnSourceFlags::DeformSpawn) && c->has_deformcomp() &&
                c->deformcomp().has_deformweights())
                collect(c->deformcomp().deformweights(), g, j, c);
            if (HasFlag(sources, SpawnSourceFlags::TimerDestroy) && c->has_mergetimercomp() &&
                c->mergetimercomp().has_spawnondestroy())
                collect(c->mergetimercomp().spawnondestroy(), g, j, c);
        }
    }
}

} // namespace Game
