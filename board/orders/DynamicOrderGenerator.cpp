#include "board/orders/DynamicOrderGenerator.h"

namespace Game {

void DynamicOrderGenerator::FillDynamicOrders(OrderList&) {}

std::optional<MergeProto::MergeOrderConfig> DynamicOrderGenerator::GenerateOrder(DynamicOrderType, int) {
    return std::nullopt;
}

bool DynamicOrderGenerator::IsOrderTypeOpen(DynamicOrderType) {
    return false;
}

void DynamicOrderGenerator::SetBuildingUnlockedHook(std::function<bool(int)>) {}

void DynamicOrderGenerator::AttachTrace(std::string*) {}

} // namespace Game
