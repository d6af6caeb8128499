#pragma once
// The analytics facade: the one place through which the game reports events and user properties. Sends
// are fire-and-forget. Until the native analytics bridge is in, they are written to the debug log only.
// Main thread only; all members are static.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string_view>

namespace Game {

// Why the player's diamonds changed, as the "diamonds_change" event names it.
enum class DiamondChangeKind : std::int32_t {
    PayGift = 0,
    ShopBuy = 1,
    MergeResource = 2,
    FlashSale = 3,
    ShopEnergy = 4,
    ShopEnergyBox = 5,
    MergeSpeedUp = 6,
    MergeUnlockBubble = 7,
    UnlockInventorySlot = 8,
    PopEnergy = 9,
};

class AnalyticsMgr {
public:
    // Parameters and properties: an object of names to integers, booleans or texts, sent in insertion order.
    using Params = nlohmann::ordered_json;

    // One analytics event.
    static void TrackEvent(std::string_view name, const Params& params);
    // User properties that may change.
    static void UserSet(const Params& params);
    static void UserSet(std::string_view name, const Params& value);
    // User properties that keep their first value.
    static void UserSetOnce(const Params& params);
    static void UserSetOnce(std::string_view name, const Params& value);
    // The event "diamonds_change" of a gain (amount above 0) or a spend; nothing for 0.
    static void LogDiamondChange(int amount, DiamondChangeKind kind);
    static std::string_view DiamondChangeKindName(DiamondChangeKind kind);

    AnalyticsMgr() = delete;
};

} // namespace Game
