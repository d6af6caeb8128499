#include "systems/services/AnalyticsMgr.h"

#include "core/Log.h"

#include <string>

namespace Game {

namespace {

// Texts that are not valid UTF-8 are sent with replacement characters rather than not at all.
std::string Text(const AnalyticsMgr::Params& params) {
    return params.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

AnalyticsMgr::Params One(std::string_view name, const AnalyticsMgr::Params& value) {
    AnalyticsMgr::Params params = AnalyticsMgr::Params::object();
    params[std::string(name)] = value;
    return params;
}

} // namespace

void AnalyticsMgr::TrackEvent(std::string_view name, const Params& params) {
    Log::Debug("AnalyticsMgr.TrackEvent {0} {1}", name, Text(params));
}

void AnalyticsMgr::UserSet(const Params& params) {
    Log::Debug("AnalyticsMgr.UserSet {0}", Text(params));
}

void AnalyticsMgr::UserSet(std::string_view name, const Params& value) {
    UserSet(One(name, value));
}

void AnalyticsMgr::UserSetOnce(const Params& params) {
    Log::Debug("AnalyticsMgr.UserSetOnce {0}", Text(params));
}

void AnalyticsMgr::UserSetOnce(std::string_view name, const Params& value) {
    UserSetOnce(One(name, value));
}

void AnalyticsMgr::LogDiamondChange(int amount, DiamondChangeKind kind) {
    if (amount == 0) return;
    Params params = Params::object();
    params["change_type"] = amount > 0 ? "获得" : "消耗";
    params["change_num"] = amount > 0 ? static_cast<std::int64_t>(amount) : -static_cast<std::int64_t>(amount);
    params["change_reason"] = std::string(DiamondChangeKindName(kind));
    TrackEvent("diamonds_change", params);
}

std::string_view AnalyticsMgr::DiamondChangeKindName(DiamondChangeKind kind) {
    switch (kind) {
    case DiamondChangeKind::PayGift:
        return "PayGift";
    case DiamondChangeKind::ShopBuy:
        return "ShopBuy";
    case DiamondChangeKind::MergeResource:
        return "MergeResource";
    case DiamondChangeKind::FlashSale:
        return "FlashSale";
    case DiamondChangeKind::ShopEnergy:
        return "ShopEnergy";
    case DiamondChangeKind::ShopEnergyBox:
        return "ShopEnergyBox";
    case DiamondChangeKind::MergeSpeedUp:
        return "MergeSpeedUp";
    case DiamondChangeKind::MergeUnlockBubble:
        return "MergeUnlockBubble";
    case DiamondChangeKind::UnlockInventorySlot:
        return "UnlockInventorySlot";
    case DiamondChangeKind::PopEnergy:
        return "PopEnergy";
    }
    return {};
}

} // namespace Game
