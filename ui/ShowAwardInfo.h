#pragma once
// One reward as the show-awards screen lists it: a resource, a board item or a privilege, with its count.
#include "core/Types.h"

namespace Game {

struct ShowAwardInfo {
    ShopProductType kind = ShopProductType::None;
    // The ResourceType value for Prop; the item id for Entity.
    int id = 0;
    // The item level for Entity.
    int level = 0;
    // The amount (seconds for InfinityEnergy).
    int count = 0;
    // The privilege for Privilege; not owned (privileges live in their registry).
    Privilege* privilege = nullptr;
};

} // namespace Game
