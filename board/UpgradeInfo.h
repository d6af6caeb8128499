#pragma once
// A building step on the town map that the player can pay now: what kind of step it is and the building group.
// The map manager lists them; the board screen's upgrade hint shows the first and how many there are.
#include <cstdint>

namespace Game {

enum class UpgradeKind : std::int32_t { MiniGame = 0, Upgrade = 1, Upstage = 2 };

struct UpgradeInfo {
    UpgradeKind kind = UpgradeKind::Upgrade;
    int buildingId = 0;
    bool operator==(const UpgradeInfo&) const = default;
};

} // namespace Game
