#pragma once
// One row of the item information screen's list: an item, its level, its configuration and whether it is
// shown disabled. The configuration is referred to, not owned (the configuration tables own it).
namespace MergeProto {
class MergeEntityConfig;
}

namespace Game {

struct EntityInfoData {
    EntityInfoData() = default;
    EntityInfoData(int id, int lv, const MergeProto::MergeEntityConfig* cfg, bool disabled)
        : entityId(id), entityLv(lv), config(cfg), disable(disabled) {}

    int entityId = 0;
    int entityLv = 0;
    const MergeProto::MergeEntityConfig* config = nullptr;
    bool disable = false;

    // All four fields equal, the configuration by identity.
    bool operator==(const EntityInfoData&) const = default;
};

} // namespace Game
