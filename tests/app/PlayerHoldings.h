#pragma once
// What the player holds of the props the town's buildings cost and grant, read from the props and from the save
// store, for the whole-game tests of the building upgrade; and the props among a level's awards.
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/config/ConfigMgr.h"
#include "systems/props/PropMgr.h"

#include <ostream>

namespace Game::Testing {

struct Holdings {
    int coins = 0, wood = 0, nails = 0, exp = 0, energy = 0, level = 0;
    bool operator==(const Holdings&) const = default;
};

inline Holdings Held() {
    const PropMgr& props = PropMgr::Instance();
    return {props.GetProp(PropType::Money),           props.GetProp(PropType::BuildingMaterial1),
            props.GetProp(PropType::BuildingMaterial2), props.GetProp(PropType::Exp),
            props.GetProp(PropType::Energy),          SaveMgr::GetInt(PlayerDataKey::CurLevel)};
}

inline Holdings Saved() {
    return {SaveMgr::GetInt(PropMgr::CurrentKey(PropType::Money)),
            SaveMgr::GetInt(PropMgr::CurrentKey(PropType::BuildingMaterial1)),
            SaveMgr::GetInt(PropMgr::CurrentKey(PropType::BuildingMaterial2)),
            SaveMgr::GetInt(PropMgr::CurrentKey(PropType::Exp)),
            SaveMgr::GetInt(PropMgr::CurrentKey(PropType::Energy)),
            SaveMgr::GetInt(PlayerDataKey::CurLevel)};
}

inline std::ostream& operator<<(std::ostream& out, const Holdings& h) {
    return out << "{coins " << h.coins << ", wood " << h.wood << ", nails " << h.nails << ", exp " << h.exp
               << ", energy " << h.energy << ", level " << h.level << "}";
}

// The amount of a prop among a level row's awards.
inline int PropAward(int level, PropType type) {
    int sum = 0;
    for (const auto& award : ConfigMgr::Instance().GetLevelConfig(level)->awards())
        if (award.isprop() && award.entityid() == static_cast<int>(type)) sum += award.count();
    return sum;
}

} // namespace Game::Testing
