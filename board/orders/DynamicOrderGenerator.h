#pragma once
// Makes up the dynamic orders: how many of each kind the player should have at the current level, and, for each
// missing one, which items the newest generators can lead to, weighed against the orders shown, the board and the
// last completed order of the same kind, priced in coins or paid with a building material.
#include "board/BoardTypes.h"
#include "proto/merge_config.pb.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Game {

class DynamicOrderGenerator {
public:
    using OrderList = std::vector<std::pair<DynamicOrderType, MergeProto::MergeOrderConfig>>;

    // Appends the orders missing at the current level; nothing without a current order list or a level band.
    static void FillDynamicOrders(OrderList& out);
    // Builds one order of that kind and difficulty; nullopt when none can be made.
    static std::optional<MergeProto::MergeOrderConfig> GenerateOrder(DynamicOrderType type, int difficulty);
    static bool IsOrderTypeOpen(DynamicOrderType type);

    // Whether a town-map building group is unlocked (the coin orders wait for group 108). Unset: unlocked.
    static void SetBuildingUnlockedHook(std::function<bool(int group)> hook);
    // A text buffer that receives the steps of each generation (null: none, the default).
    static void AttachTrace(std::string* buffer);
};

} // namespace Game
