// The board orders of MergeGameMgr: which orders are active, their progress, their completion and the marks on
// the items they want.
#include "board/MergeGameMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/config/ConfigMgr.h"

namespace Game {

const google::protobuf::RepeatedPtrField<MergeProto::MergeOrderConfig>* MergeGameMgr::GetOrderConfigs() const {
    return ConfigMgr::Instance().GetOrderList(boardName);
}

void MergeGameMgr::SaveOrderConfigs() {}

const MergeProto::MergeOrderConfig* MergeGameMgr::FindOrderConfig(int id) const {
    if (const auto* fixed = GetOrderConfigs()) {
        for (const auto& config : *fixed)
            if (config.id() == id) return &config;
    }
    for (const auto& config : PlayerDataMgr::GetDynamicOrders(boardName))
        if (config.id() == id) return &config;
    return nullptr;
}

bool MergeGameMgr::CheckOrderCondition(OrderConditionType, int, int,
                                       const google::protobuf::RepeatedPtrField<MergeProto::MergeOrderEntity>&,
                                       bool whenNone) {
    return whenNone;
}

int MergeGameMgr::RefreshOrders(std::vector<int>*) {
    return 0;
}

MergeOrderData& MergeGameMgr::CreateOrderRecord(int id, OrderDifficulty difficulty) {
    auto& orders = PlayerDataMgr::GetOrders(boardName);
    MergeOrderData record;
    record.ID = id;
    record.DynamicOrderType = static_cast<int>(difficulty);
    orders.push_back(record);
    return orders.back();
}

void MergeGameMgr::ActivateOrder(const MergeProto::MergeOrderConfig&, OrderDifficulty) {}

int MergeGameMgr::PickPortrait(std::string_view) {
    return 1;
}

void MergeGameMgr::GetOrderProgress(int, std::vector<int>*) {}

std::optional<std::vector<OrderFlyRecord>> MergeGameMgr::CompleteOrder(int, MergeEntity*, bool) {
    return std::nullopt;
}

void MergeGameMgr::RefreshOrderMarks(const std::vector<OrderMarkRecord>&) {}

} // namespace Game
