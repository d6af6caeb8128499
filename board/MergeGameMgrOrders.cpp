// The board orders of MergeGameMgr: which orders are active, their progress, their completion and the marks on
// the items they want.
#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/PlayTimeMgr.h"
#include "board/orders/DynamicOrderGenerator.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/StaticHelpers.h"
#include "core/config/ConfigMgr.h"
#include "engine/app/Context.h"
#include "engine/base/Random.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "systems/services/AttributionLogger.h"

#include <algorithm>
#include <string>

namespace Game {

namespace {

void AddToCounter(PlayerDataKey key, int amount) {
    SaveMgr::SetInt(key, SaveMgr::GetInt(key) + amount);
}

// The analytics letter of a dynamic order's expected difficulty.
std::string_view DifficultyLetter(int expected) {
    // The letters jump from D to Z at 5, so they cannot be computed from the number. A value
    // outside 1 to 5 gives an empty string, which goes into the event as it is.
    switch (expected) {
    case 1:
        return "A";
    case 2:
        return "B";
    case 3:
        return "C";
    case 4:
        return "D";
    case 5:
        return "Z";
    default:
        return "";
    }
}

} // namespace

// Null stands for "no board chosen", so callers test the result before they walk the list.
const google::protobuf::RepeatedPtrField<MergeProto::MergeOrderConfig>* MergeGameMgr::GetOrderConfigs() const {
    if (boardName.empty()) return nullptr;
    return ConfigMgr::Instance().GetOrderList(boardName);
}

void MergeGameMgr::SaveOrderConfigs() {
    if (boardName.empty()) return;
    ConfigMgr::Instance().SaveOrderList(boardName);
}

// Fixed orders are searched first, so a fixed order wins if a dynamic one has the same id. The
// result points into one of the two lists; adding to or erasing from the dynamic list can leave it
// dangling, so do not keep it across such a change.
const MergeProto::MergeOrderConfig* MergeGameMgr::FindOrderConfig(int id) const {
    if (const auto* fixed = GetOrderConfigs()) {
        for (const auto& config : *fixed)
            if (config.id() == id) return &config;
    }
    for (const auto& config : PlayerDataMgr::GetDynamicOrders(boardName))
        if (config.id() == id) return &config;
    return nullptr;
}

// --- demand matching ---

std::vector<MergeGameMgr::OpenDemand>
MergeGameMgr::CopyDemands(const google::protobuf::RepeatedPtrField<MergeProto::MergeOrderEntity>& demands) {
    std::vector<OpenDemand> open;
    CopyDemands(demands, open);
    return open;
}

// Refills the caller's vector so that its storage can be used again. There is one entry for each
// demand, in the same order, and GetOrderProgress relies on that when it subtracts by index.
void MergeGameMgr::CopyDemands(const google::protobuf::RepeatedPtrField<MergeProto::MergeOrderEntity>& demands,
                               std::vector<OpenDemand>& open) {
    open.clear();
    open.reserve(static_cast<std::size_t>(demands.size()));
    for (const auto& demand : demands)
        open.push_back({demand.id(), demand.lv(), demand.count()});
}

// Lowers the open counts by the items found. An item pays for one unit at most: it goes to the
// first entry of its id and level that still has a count above 0. With two entries asking for 2
// and 1 of the same item and two such items on the board, the first entry drops to 0 and the
// second stays at 1. The chosen items are listed in the order they were taken.
void MergeGameMgr::MatchUsableItems(std::vector<OpenDemand>& open, bool withInventories,
                                    std::vector<MergeEntity*>* chosen) const {
    if (!grid) return;
    grid->ForEachUsableEntity(
        [&](MergeEntity* item) {
            for (OpenDemand& demand : open) {
                if (demand.id != item->Id() || demand.level != item->Level() || demand.count <= 0) continue;
                --demand.count;
                if (chosen) chosen->push_back(item);
                return;
            }
        },
        withInventories, false);
}

// Counts of 0 or less are met, and so is an empty list: an order without demands is complete at
// once.
bool MergeGameMgr::AllMet(const std::vector<OpenDemand>& open) {
    return std::none_of(open.begin(), open.end(), [](const OpenDemand& d) { return d.count > 0; });
}

// --- conditions and activation ---

bool MergeGameMgr::CheckOrderCondition(OrderConditionType type, int param, int param2,
                                       const google::protobuf::RepeatedPtrField<MergeProto::MergeOrderEntity>& demands,
                                       bool whenNone) {
    switch (type) {
    case OrderConditionType::None:
        // The caller decides what an order without a condition means. RefreshOrders passes false,
        // so it does not start such an order.
        return whenNone;
    case OrderConditionType::Level:
        return SaveMgr::GetInt(PlayerDataKey::CurLevel) >= param;
    case OrderConditionType::FinishOrder: {
        // Here param is the id of an order that must have been completed. CompleteOrder does not
        // add orders of type OverEntity to this list.
        const auto& past = PlayerDataMgr::GetPastOrders(boardName);
        return std::find(past.begin(), past.end(), param) != past.end();
    }
    case OrderConditionType::OverEntity: {
        // The order's own demands are its condition. Items in both inventories count here, while
        // CompleteOrder takes items from the board only, so an order may appear before all its
        // items lie on the board.
        if (!grid) return false;
        std::vector<OpenDemand> open = CopyDemands(demands);
        MatchUsableItems(open, true, nullptr);
        return AllMet(open);
    }
    case OrderConditionType::Task:
        return true;
    case OrderConditionType::NewEntity:
        // The level looked up is one below param2: a param2 of 5 asks about level 4. The state
        // must be above OrderKnown, so an item that was merely asked for by an order does not
        // pass.
        return static_cast<int>(PlayerDataMgr::GetKnowState(param, param2 - 1)) >
               static_cast<int>(KnowState::OrderKnown);
    }
    return false;
}

// Starts the fixed orders that are due, then the dynamic ones, and returns how many were added.
// New ids are appended to newIds, which is not cleared first. The active list is saved once at the
// end, and only if it grew.
int MergeGameMgr::RefreshOrders(std::vector<int>* newIds) {
    if (boardName.empty()) return 0;
    int count = 0;

    // Fixed orders that are due: not active, not done, unlocked.
    if (const auto* configs = GetOrderConfigs()) {
        const auto& past = PlayerDataMgr::GetPastOrders(boardName);
        for (const auto& config : *configs) {
            // This list grows during the loop, because ActivateOrder appends to it. A second
            // configuration with the same id therefore finds the first one active and is skipped.
            const auto& active = PlayerDataMgr::GetOrders(boardName);
            const bool isActive =
                std::any_of(active.begin(), active.end(), [&](const MergeOrderData& o) { return o.ID == config.id(); });
            if (isActive || std::find(past.begin(), past.end(), config.id()) != past.end()) continue;
            if (!CheckOrderCondition(static_cast<OrderConditionType>(config.unlocktype()), config.unlockparam(),
                                     config.unlockparam2(), config.demands(), false))
                continue;
            ++count;
            if (newIds) newIds->push_back(config.id());
            ActivateOrder(config, OrderDifficulty::None);
        }
    }

    // Dynamic orders the generator makes now.
    std::vector<std::pair<OrderDifficulty, MergeProto::MergeOrderConfig>> made;
    // A source that has been set replaces the generator altogether; both fill the same list of
    // difficulty and configuration.
    if (dynamicOrderSource) {
        dynamicOrderSource(made);
    } else {
        DynamicOrderGenerator::FillDynamicOrders(made);
    }
    bool addedDynamic = false;
    for (const auto& [difficulty, config] : made) {
        if (config.id() <= 0) continue;
        // The configuration must be in the dynamic list before ActivateOrder runs, since
        // CreateOrderRecord looks it up there by id. The other way round, its own portrait type
        // would be missed.
        PlayerDataMgr::GetDynamicOrders(boardName).push_back(config);
        if (newIds) newIds->push_back(config.id());
        ActivateOrder(config, difficulty);
        ++count;
        addedDynamic = true;
    }
    if (addedDynamic) PlayerDataMgr::SaveDynamicOrders(boardName);

    // Cleared even if nothing was due; CompleteOrder sets it again.
    ordersStale = false;
    if (count > 0) PlayerDataMgr::SaveOrders(boardName);
    return count;
}

// The returned reference points into the active list and holds only until that list next changes.
MergeOrderData& MergeGameMgr::CreateOrderRecord(int id, OrderDifficulty difficulty) {
    MergeOrderData record;
    record.ID = id;
    const MergeProto::MergeOrderConfig* config = FindOrderConfig(id);
    // A configured portrait above 0 is taken even if another active order shows it. PickPortrait
    // runs before the record is appended, so the new order does not block a portrait for itself.
    record.Portrait = config && config->orderportraittype() > 0 ? config->orderportraittype() : PickPortrait(boardName);
    record.Time = PlayTimeMgr::Instance().GetGameTime();
    const PropMgr& props = PropMgr::Instance();
    record.Energy = props.GetPropCost(PropType::Energy);
    record.Money = props.GetPropCost(PropType::Money);
    record.Diamond = props.GetPropCost(PropType::Diamond);
    record.DynamicOrderType = static_cast<int>(difficulty);
    auto& orders = PlayerDataMgr::GetOrders(boardName);
    orders.push_back(record);
    return orders.back();
}

// Adds the active record, then marks the demanded items and the award as OrderKnown. It does not
// save the active list; the caller does that once all its orders are in.
void MergeGameMgr::ActivateOrder(const MergeProto::MergeOrderConfig& config, OrderDifficulty difficulty) {
    CreateOrderRecord(config.id(), difficulty);
    for (const auto& demand : config.demands())
        PlayerDataMgr::SetKnowState(demand.id(), demand.lv(), KnowState::OrderKnown);
    if (config.has_award())
        PlayerDataMgr::SetKnowState(config.award().id(), config.award().lv(), KnowState::OrderKnown);
}

// Returns the lowest portrait that neither the daily task nor an active order uses. With 1 and 3
// on active orders and 2 on the daily task, the result is 4, provided that OrderPortraitCount is
// above 4, since the count itself is excluded. An empty board name means the current board.
int MergeGameMgr::PickPortrait(std::string_view board) {
    const std::string_view name = board.empty() ? std::string_view(boardName) : board;
    const int taskPortrait = PlayerDataMgr::GetDailyTask().Portrait;
    const auto& active = PlayerDataMgr::GetOrders(name);
    for (int portrait = 1; portrait < OrderPortraitCount; ++portrait) {
        if (portrait == taskPortrait) continue;
        const bool used = std::any_of(active.begin(), active.end(),
                                      [portrait](const MergeOrderData& o) { return o.Portrait == portrait; });
        if (!used) return portrait;
    }
    Engine::Random* random = Engine::Ctx().random.get();
    // Every portrait is taken, so one has to repeat, and it may be the daily task's. Without a
    // random source it is 1.
    return random ? random->Int(1, OrderPortraitCount) : 1;
}

// --- progress and completion ---

void MergeGameMgr::GetOrderProgress(int id, std::vector<int>* counts) {
    // The progress of a demand is what it asks for minus what is still open: 3 asked and 1 open
    // gives 2. Surplus items therefore never push a number above its demand. Only items on the
    // board count, and counts is left untouched if the order or the grid is missing.
    const MergeProto::MergeOrderConfig* config = FindOrderConfig(id);
    if (!config || !counts || !grid) return;
    std::vector<OpenDemand>& open = progressDemands;
    CopyDemands(config->demands(), open);
    MatchUsableItems(open, false, nullptr);
    counts->clear();
    for (int i = 0; i < config->demands_size(); ++i)
        counts->push_back(config->demands(i).count() - open[static_cast<std::size_t>(i)].count);
}

void MergeGameMgr::SendOrderFinishEvent(int orderId) {
    // The record is the ticket for the event: it is removed after sending, so a second call for
    // the same order finds nothing and sends nothing.
    const std::optional<MergeDynamicOrderRecord> record = PlayerDataMgr::FindDynamicOrderRecord(orderId);
    if (!record) return;
    AnalyticsMgr::Params params = AnalyticsMgr::Params::object();
    params["order_id"] = std::to_string(record->OrderId);
    params["difficulty_type"] = std::string(DifficultyLetter(record->ExpectDifficulty));
    params["preset_difficulty_value"] = record->ExpectDifficulty;
    params["actual_difficulty_value"] = record->RealDifficulty;
    // Optional values that are missing go out as empty text, so the event has the same keys each
    // time.
    params["item_1"] = record->Demand1.value_or("");
    params["item_2"] = record->Demand2.value_or("");
    params["order_coin"] = record->Coin;
    params["order_occurrence_time"] = record->GenerateTime.value_or("");
    params["button_occurrence_time"] = record->ShowClaimTime.value_or("");
    params["order_finish_time"] = StaticHelpers::FormatDateTime(GameClock::UtcNow());
    AnalyticsMgr::TrackEvent("merge_task_finish", params);
    PlayerDataMgr::RemoveDynamicOrderRecord(orderId);
}

// Nullopt means that nothing was completed, while an empty list means completed with no item
// handed in, as in a forced completion. The demands are checked before any counter, item or list
// is changed, so an incomplete order costs the player nothing.
std::optional<std::vector<OrderFlyRecord>> MergeGameMgr::CompleteOrder(int id, MergeEntity* preferredItem, bool force) {
    // A handler of the events raised below (an item leaving the board, the coins) cannot complete an order
    // again before this one is paid and recorded.
    if (completingOrder || boardName.empty() || !grid) return std::nullopt;
    if (!PlayerDataMgr::FindOrder(id, boardName)) return std::nullopt;
    const MergeProto::MergeOrderConfig* found = FindOrderConfig(id);
    if (!found) return std::nullopt;
    // A copy: the configuration of a dynamic order leaves the dynamic list below.
    const MergeProto::MergeOrderConfig config = *found;

    completingOrder = true;
    // Lowers the flag however the method is left, the early return for an incomplete order
    // included. Without it one failed attempt would block all later completions.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{completingOrder};

    std::vector<OpenDemand> open = CopyDemands(config.demands());
    std::vector<MergeEntity*> chosen;
    MatchUsableItems(open, false, &chosen);

    // The tapped item goes in instead of the first chosen one of its kind; only an item the order could take
    // from the board itself (a usable item on an open cell) is a candidate.
    if (preferredItem && std::find(chosen.begin(), chosen.end(), preferredItem) == chosen.end()) {
        bool usable = false;
        grid->ForEachUsableEntity([&](MergeEntity* item) { usable = usable || item == preferredItem; }, false, false);
        if (usable) {
            // One item is swapped for another of the same id and level, so the demands stay met
            // and the number taken stays the same. If no item of that kind was chosen, the tapped
            // one is ignored.
            auto same = std::find_if(chosen.begin(), chosen.end(), [&](const MergeEntity* item) {
                return item->Id() == preferredItem->Id() && item->Level() == preferredItem->Level();
            });
            if (same != chosen.end()) *same = preferredItem;
        }
    }

    if (force) chosen.clear();
    const bool complete = force || AllMet(open);
    // Set ahead of the return for an incomplete order, so a failed attempt marks the orders as
    // stale too.
    ordersStale = true;
    if (!complete) return std::nullopt;

    AddToCounter(PlayerDataKey::CompleteOrderCount, 1);
    AddToCounter(PlayerDataKey::CompleteOrderCntCurLevel, 1);
    if (!PlayerDataMgr::WithinDaysOfFirstOpen(1)) AddToCounter(PlayerDataKey::CompleteOrderCountDaily, 1);
    AttributionLogger::Instance().LogOrderFinished();

    if (id > DynamicOrderIdFloor) SendOrderFinishEvent(id);

    // The items handed in: where they fly from, then off the board without animation.
    std::vector<OrderFlyRecord> flights;
    flights.reserve(chosen.size());
    for (MergeEntity* item : chosen) {
        // The positions are read in a loop of their own, before the first Destroy, while each item
        // still has its cell.
        const Engine::Vec3 world = CellWorldPosition(item->Cell());
        const Engine::Vec2 screen = WorldToScreen({world.x, world.y});
        flights.push_back({item->Id(), item->Level(), screen.x, screen.y});
    }
    for (MergeEntity* item : chosen)
        item->Destroy(false);
    if (!chosen.empty()) MarkDirty();

    // The active record: the last one with that id.
    int activeType = 0;
    auto& active = PlayerDataMgr::GetOrders(boardName);
    for (auto it = active.rbegin(); it != active.rend(); ++it) {
        if (it->ID != id) continue;
        activeType = it->DynamicOrderType;
        // A reverse iterator's base lies one element further on, so the step forward is needed to
        // erase the record just found. The erase invalidates the iterator, and the break keeps the
        // loop from using it again.
        active.erase(std::next(it).base());
        PlayerDataMgr::SaveOrders(boardName);
        break;
    }

    // Orders unlocked by the items on the board may come again.
    if (static_cast<OrderConditionType>(config.unlocktype()) != OrderConditionType::OverEntity) {
        auto& past = PlayerDataMgr::GetPastOrders(boardName);
        if (std::find(past.begin(), past.end(), id) == past.end()) past.push_back(id);
        PlayerDataMgr::SavePastOrders(boardName);
    }

    auto& dynamic = PlayerDataMgr::GetDynamicOrders(boardName);
    std::optional<MergeProto::MergeOrderConfig> removed;
    // Walks from the back and removes each entry with this id. The erase returns the position
    // after the removed entry, and the next decrement steps to the one before it.
    for (auto it = dynamic.end(); it != dynamic.begin();) {
        --it;
        if (it->id() != id) continue;
        removed = std::move(*it);
        it = dynamic.erase(it);
    }
    if (removed) {
        PlayerDataMgr::SaveDynamicOrders(boardName);
        // The type stays 0 if no active record was found, and then nothing is noted as the last
        // completed order.
        if (activeType != 0) PlayerDataMgr::SetLastCompletedDynamicOrder(activeType, &*removed);
    }

    // Paid after the lists are updated, so whatever the payment sets off already sees the order as
    // finished.
    if (config.has_award()) GiveReward(&config.award(), EntityCreateReason::Order);
    PropMgr::Instance().AddProp(PropType::Money, config.money(), PropChangeReason::CompleteOrder, true, false);
    return flights;
}

// --- marks ---

void MergeGameMgr::RefreshOrderMarks(const std::vector<OrderMarkRecord>& states) {
    if (!grid) return;
    grid->ForEachCell([&](MergeCell* cell) {
        MergeEntity* item = cell->GetEntity();
        if (!item) return;
        // Starting from UnFinish takes the old mark off an item that no order wants any more.
        // Disabled items and items in a bubble keep this value.
        OrderState mark = OrderState::UnFinish;
        if (!item->IsDisabled() && !item->InBubble()) {
            for (const OrderMarkRecord& record : states) {
                // The highest state wins if several orders want the same item. Records that could
                // not raise the mark are skipped before their demands are searched.
                if (!record.demands || static_cast<int>(record.state) <= static_cast<int>(mark)) continue;
                const bool wanted = std::any_of(record.demands->begin(), record.demands->end(), [&](const auto& d) {
                    return d.id() == item->Id() && d.lv() == item->Level();
                });
                if (wanted) mark = record.state;
            }
        }
        item->SetOrderMark(mark);
    });
}

} // namespace Game
