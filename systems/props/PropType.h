#pragma once
// The player's resources. The enumeration lives in core so that core records can carry it; the
// resource manager of this folder builds on it under either name. The value names are the texts under
// which other services name a resource ("Energy", "Money", ...).
#include "core/EnumNames.h"
#include "core/Types.h"

namespace Game {

template <> struct EnumNames<ResourceType> {
    static constexpr EnumEntry<ResourceType> entries[] = {
        {ResourceType::None, "None"},
        {ResourceType::Exp, "Exp"},
        {ResourceType::Energy, "Energy"},
        {ResourceType::Money, "Money"},
        {ResourceType::Diamond, "Diamond"},
        {ResourceType::InfinityEnergy, "InfinityEnergy"},
        {ResourceType::BuildingMaterial1, "BuildingMaterial1"},
        {ResourceType::BuildingMaterial2, "BuildingMaterial2"},
        {ResourceType::BuildingMaterial3, "BuildingMaterial3"},
        {ResourceType::BuildingMaterial4, "BuildingMaterial4"},
    };
};

} // namespace Game
