/*
 * Runs one pass of checks and offers for the board screen as a coroutine. Chain gathers a local
 * list of entries after its first wait, then plays them one at a time, holding back each later
 * action while an earlier entry's screen is open. The version check compares two sums of item
 * values, what the player should have received and what is held, and turns the gap into a logged
 * report. For the growth entries, progress from one chain to the next lives in saved flags, which
 * are read both when an entry is chosen and when it acts.
 */
#include "screens/board/UIGamePopChain.h"
#include "board/BoardTypes.h"
#include "board/MergeCell.h"
#include "board/MergeEntity.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/rewards/GrowUpMgr.h"
#include "core/Log.h"
#include "core/OnlineParamMgr.h"
#include "core/PlayerDataMgr.h"
#include "core/RoutineTask.h"
#include "core/SaveMgr.h"
#include "core/config/ConfigMgr.h"
#include "engine/base/Fail.h"
#include "systems/props/PropMgr.h"
#include "systems/services/AnalyticsMgr.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"

#include <algorithm>
#include <fmt/format.h>

namespace Game {

namespace {

constexpr int ChainBits = 32;

// With no hook set, or when the call ends before it assigns, the result stays false and the chain
// goes on rather than waiting.
bool GuideRunning() {
    const auto& running = MergeGameMgr::GetHooks().guideRunning;
    bool on = false;
    if (running) Engine::SafeCall("UIGamePopChain.guideRunning", [&] { on = running(); });
    return on;
}

std::string Binary(std::uint32_t value) {
    return fmt::format("{:b}", value);
}

// The growth screen, offered once after the activity ended.
void OpenGrowUpOnce() {
    // AddGrowUpAwardEntry reads this same flag: once it is set, later chains turn from the growth
    // screen to the forced awards.
    if (SaveMgr::GetInt(PlayerDataKey::HasPopGrowUpAfterActivity) != 0) return;
    UIMgr::Instance().Open(UIId::GrowUp);
    SaveMgr::SetInt(PlayerDataKey::HasPopGrowUpAfterActivity, 1);
}

// The forced awards, while they were not granted and are not on the screen already; the grant itself records
// them as handed over. Not while the growth screen is open (another chain opened it in the same frame): the
// player may claim there what the forced awards would hand over, so a later chain offers what is left.
void OpenForceAwardsOnce() {
    if (SaveMgr::GetInt(PlayerDataKey::HasClaimedGrowUpUnclaimedAwards) != 0) return;
    UIMgr& ui = UIMgr::Instance();
    if (ui.IsOpen(UIId::ForceAwards) || ui.IsOpen(UIId::GrowUp)) return;
    OpenGrowUpForceAwards();
}

void OfferEnergyGiftOnce() {
    if (PlayerDataMgr::boardScreenOnce) return;
    if (PlayerDataMgr::AlwaysFalse()) UIMgr::Instance().Open(UIId::EnergyGift);
    PlayerDataMgr::boardScreenOnce = true;
}

} // namespace

void UIGamePopChain::Start(Engine::LifetimeToken owner) {
    RoutineTask::Get()->Run(Chain(), owner);
}

Engine::Routine UIGamePopChain::Chain() {
    co_await Engine::WaitFrame();
    std::vector<PopChainEntry> entries;
    Engine::SafeCall("UIGamePopChain.CheckVersion", [&] { CheckVersion(entries); });
    Engine::SafeCall("UIGamePopChain.AddGrowUpAwardEntry", [&] { AddGrowUpAwardEntry(entries); });
    Engine::SafeCall("UIGamePopChain.AddEnergyGiftEntry", [&] { AddEnergyGiftEntry(entries); });
    // The list lives in the coroutine's frame, so these references stay valid across the waits
    // below, and nothing is added to it once playing starts.
    for (PopChainEntry& entry : entries) {
        if (entry.uiid == UIId::None) continue;
        // Asked afresh for each entry, because a guide step may have started while an earlier
        // entry's screen was open.
        while (GuideRunning())
            co_await Engine::WaitFrame();
        if (entry.open) Engine::SafeCall("UIGamePopChain open", entry.open);
        // The action may have declined because its flag was already set; the chain then moves
        // straight on to the next entry.
        if (!UIMgr::Instance().IsOpen(entry.uiid)) continue;
        co_await GameUtil::WaitWhileAnyOpen(entry.uiid, entry.related.value_or(std::vector<UIId>{}));
    }
}

// --- version check ---

void UIGamePopChain::CheckVersion(std::vector<PopChainEntry>&) {
    const std::string current = AnalyticsMgr::GetAppVersionName();
    // An empty name returns before the save is touched, so it can neither replace the saved
    // version nor count as a change.
    if (current.empty()) return;
    const std::string saved = SaveMgr::GetString(PlayerDataKey::CurVersion);
    if (saved.empty()) {
        SaveMgr::SetString(PlayerDataKey::CurVersion, current);
        return;
    }
    if (current == saved) return;
    Log::Info("version update cur {0} save {1}", current, saved);
    if (!CompensationReport(current).empty()) SaveMgr::SetString(PlayerDataKey::CurVersion, current);
}

void UIGamePopChain::AddChainValue(ChainValues& values, int id, int level, int count) {
    if (!ConfigMgr::Instance().IsUpgradeChain(id)) return;
    // The id gets its entry, at zero, even when the level is then rejected; a zero expectation is
    // skipped later by MissingItems.
    std::uint32_t& value = values[id];
    // Levels beyond the value's bits add nothing (no item of the game comes near).
    if (level < 0 || level >= ChainBits) return;
    // Three items of level 2 add 3 << 2 = 12, the same as one of level 3 (8) and one of level 2
    // (4).
    value += static_cast<std::uint32_t>(count) << level;
}

UIGamePopChain::ChainValues UIGamePopChain::ExpectedChainValues() {
    ChainValues expected;
    ConfigMgr& config = ConfigMgr::Instance();
    const int level = SaveMgr::GetInt(PlayerDataKey::CurLevel);
    // The current level itself is left out: at CurLevel 4 the awards of levels 1, 2 and 3 are
    // summed, and at 1 nothing is.
    for (int l = 1; l < level; ++l) {
        const MergeProto::MergeLevelConfig* levelConfig = config.GetLevelConfig(l);
        if (!levelConfig) continue;
        for (const MergeProto::MergePropConfig& award : levelConfig->awards())
            if (!award.isprop()) AddChainValue(expected, award.entityid(), award.entitylv(), award.count());
    }
    if (const auto grid = config.GetGridConfig(MainBoardName, true))
        for (const MergeProto::MergeCellConfig& cell : grid->cells())
            if (cell.has_item()) AddChainValue(expected, cell.item().id(), cell.item().lv(), 1);
    std::string lines = "等级奖励+棋盘初始生成器";
    for (const auto& [id, value] : expected)
        lines += fmt::format("id {0} info {1}\n", id, value);
    Log::Info(lines);
    return expected;
}

UIGamePopChain::ChainValues UIGamePopChain::PresentChainValues(const ChainValues& expected) {
    ChainValues present;
    // Without a manager or a grid the map stays empty, which MissingItems reads as zero held for
    // every expected id.
    MergeGrid* grid = MergeGameMgr::HasInstance() ? MergeGameMgr::Instance().Grid() : nullptr;
    if (!grid) return present;
    const auto add = [&](const MergeEntity* item) {
        // Empty cells give a null item. Ids that are not expected are dropped here, so a surplus
        // of other chains never enters the comparison.
        if (item && expected.contains(item->Id())) AddChainValue(present, item->Id(), item->Level(), 1);
    };
    grid->ForEachCell([&](MergeCell* cell) { add(cell->GetEntity()); });
    // Items kept off the cells still belong to the player; without these lists they would be
    // reported as missing.
    for (const auto* list : {&grid->Inventory(), &grid->PrivilegeInventory(), &grid->Cache()})
        for (const MergeEntity* item : *list)
            add(item);
    return present;
}

std::vector<ForceAward> UIGamePopChain::MissingItems(const ChainValues& expected, const ChainValues& present) {
    std::vector<ForceAward> missing;
    for (const auto& [id, want] : expected) {
        const auto found = present.find(id);
        const std::uint32_t have = found == present.end() ? 0 : found->second;
        // This must come before the subtraction, which is unsigned: wanting 4 and having 13 would
        // wrap to a huge shortfall with nearly every bit set.
        if (have >= want) continue;
        const std::uint32_t shortfall = want - have;
        Log::Info("AwardEntity Id {0} level {1} cur {2} award {3}", id, want, have, Binary(shortfall));
        // Each set bit becomes one item of that level, the fewest items that make up the sum.
        // Wanting 13 and having 4 leaves 9, binary 1001, so one item of level 0 and one of level 3
        // are listed.
        for (int bit = 0; bit < ChainBits; ++bit)
            if (shortfall & (1u << bit)) missing.push_back({0, id, bit});
    }
    return missing;
}

std::vector<ForceAward> UIGamePopChain::CompensationReport(const std::string& version) {
    std::vector<ForceAward> report;
    int orderCoins = 0;
    // Completed orders whose id has no configuration any more add no coins.
    if (MergeGameMgr::HasInstance())
        for (const std::int32_t id : PlayerDataMgr::GetPastOrders())
            if (const MergeProto::MergeOrderConfig* order = MergeGameMgr::Instance().FindOrderConfig(id))
                orderCoins += order->money();
    Log::Info("订单奖励金币{0}", orderCoins);
    Log::Info("任务花费的金币{0}", 0);
    // With 500 coins earned from orders and 320 held, 180 are reported; holding more than was
    // earned gives 0 and no line.
    const int missingCoins = std::max(0, orderCoins - PropMgr::Instance().GetProp(PropType::Money));
    if (missingCoins > 0) report.push_back({1, static_cast<int>(PropType::Money), missingCoins});

    const ChainValues expected = ExpectedChainValues();
    const std::vector<ForceAward> items = MissingItems(expected, PresentChainValues(expected));
    report.insert(report.end(), items.begin(), items.end());

    std::string line = fmt::format("新版本{0}版本更新奖励:\n", version);
    for (const ForceAward& award : report)
        line += fmt::format("[{0}-{1}-{2}] ", award.kind, award.id, award.value);
    Log::Info(line);
    return report;
}

// --- entries ---

void UIGamePopChain::AddGrowUpAwardEntry(std::vector<PopChainEntry>& entries) {
    GrowUpMgr& growth = GrowUpMgr::Instance();
    if (!growth.IsActivityEnded() || growth.GetUnclaimedAwards().empty()) return;
    // At most one of the two entries is added per chain. The choice is made before anything plays,
    // so the forced awards wait for a later chain even though the growth screen sets its flag
    // during this one.
    if (SaveMgr::GetInt(PlayerDataKey::HasPopGrowUpAfterActivity) == 0)
        entries.push_back({UIId::GrowUp, &OpenGrowUpOnce, std::nullopt});
    else if (SaveMgr::GetInt(PlayerDataKey::HasClaimedGrowUpUnclaimedAwards) == 0)
        entries.push_back({UIId::ForceAwards, &OpenForceAwardsOnce, std::nullopt});
}

void UIGamePopChain::AddEnergyGiftEntry(std::vector<PopChainEntry>& entries) {
    // Only the switch is read here; whether the gift was already offered is left to the action.
    if (OnlineParamMgr::PopEnergyGift()) entries.push_back({UIId::EnergyGift, &OfferEnergyGiftOnce, std::nullopt});
}

} // namespace Game
