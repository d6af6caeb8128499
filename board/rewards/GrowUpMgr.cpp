/*
 * Pays out a fixed ladder of level awards with a free and a pass track, and runs the timed
 * activity around it. The activity state goes from 0 to running in StartActivityIfDue and from
 * running to ended in Tick. ClaimAward checks a claim, pays it through Pay and then marks the
 * track, while a store success reaches OnPassBought through the event registered in Init. The
 * award lookups compare the growth level with the table and consult the taken marks, which are
 * kept by table index.
 */
#include "board/rewards/GrowUpMgr.h"

#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/MergeTouchInput.h"
#include "board/rewards/Privileges.h"
#include "board/shop/CommodityInfoMgr.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "core/PlayerDataMgr.h"
#include "core/SaveMgr.h"
#include "core/UIId.h"
#include "core/ZEventSystem.h"
#include "systems/props/PropMgr.h"
#include "ui/GameUtil.h"
#include "ui/ShowAwardInfo.h"
#include "ui/UIMgr.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Game {

namespace {

using Key = PlayerDataKey;

// These values are stored in the save, so they must keep their meaning; 0 stands for an activity
// that has not started.
constexpr int StateRunning = 1;
constexpr int StateEnded = 2;

GrowUpAward PrivilegeAward() {
    return {.kind = GrowUpAwardKind::Privilege};
}
GrowUpAward PropAward(PropType prop, int count) {
    return {.kind = GrowUpAwardKind::Prop, .prop = prop, .count = count};
}
GrowUpAward ItemAward(int id, int level) {
    return {.kind = GrowUpAwardKind::Entity, .itemId = id, .itemLevel = level, .count = 1};
}

// The screens' view of the growth awards and the privileges.
class GrowUpScreenSource final : public IGrowUpSource {
public:
    const GrowUpTable& Table() const override { return Mgr().Table(); }
    bool IsActivityRunning() const override { return Mgr().IsActivityRunning(); }
    std::string GetTimeLeftText() const override { return Mgr().GetTimeLeftText(); }
    int GetGrowthLevel() const override { return Mgr().GetGrowthLevel(); }
    bool HasBoughtPass() const override { return Mgr().HasBoughtPass(); }
    int GetReachedIndex(int level) const override { return Mgr().GetReachedIndex(level); }
    int GetFirstClaimableIndex(int level) const override { return Mgr().GetFirstClaimableIndex(level); }
    bool ClaimAward(int index, bool pass) override { return Mgr().ClaimAward(index, pass); }
    const std::vector<IPrivilege*>& Privileges() const override { return PrivilegeList::Instance().GetAll(); }
    std::string PassPriceText() const override {
        return CommodityInfoMgr::Instance().GetDisplayPrice(PurchaseProductId::GrowUpPass);
    }
    void LockBoardTouch(bool lock) override {
        if (lock)
            MergeTouchInput::Instance().Block();
        else
            MergeTouchInput::Instance().Unblock();
    }

private:
    static GrowUpMgr& Mgr() { return GrowUpMgr::Instance(); }
};

} // namespace

GrowUpMgr::GrowUpMgr() {
    // An entry's position is the key under which its claims are saved, so inserting, removing or
    // reordering entries would attach old claims to other awards. Levels must stay ascending: the
    // first decides when the activity starts, and GetReachedIndex takes the last match.
    table = {
        {4, PropAward(PropType::Diamond, 5), PrivilegeAward()},
        {5, PropAward(PropType::Energy, 10), PropAward(PropType::Diamond, 10)},
        {6, ItemAward(1042, 5), ItemAward(1066, 0)},
        {7, PropAward(PropType::Energy, 20), PropAward(PropType::Diamond, 25)},
        {8, ItemAward(1046, 5), ItemAward(1029, 0)},
        {9, PropAward(PropType::Energy, 30), ItemAward(1066, 1)},
        {10, ItemAward(1048, 4), PropAward(PropType::Diamond, 55)},
        {11, ItemAward(1034, 5), ItemAward(1066, 2)},
        {12, PropAward(PropType::Energy, 40), ItemAward(1027, 1)},
        {14, ItemAward(1027, 0), ItemAward(1030, 0)},
        {16, PropAward(PropType::Energy, 50), PropAward(PropType::Diamond, 150)},
        {18, ItemAward(1066, 0), ItemAward(1025, 1)},
        {20, PropAward(PropType::Diamond, 20), ItemAward(1028, 0)},
    };
}

void GrowUpMgr::Init() {
    // Once per game: a second start (a restart in the same process) replaces the first registration.
    ZEventSystem::Unregist(ZEventType::OnPaySuccess, this);
    ZEventSystem::Regist(ZEventType::OnPaySuccess, this, ZeventHandler::For(this, [this](const EventArgs& args) {
                             OnPaySuccess(ArgAt<PurchaseProductId>(args, 0, PurchaseProductId::None));
                         }));
    StartActivityIfDue();
}

IGrowUpSource& GrowUpMgr::ScreenSource() {
    static GrowUpScreenSource source;
    return source;
}

// The state test turns away an ended activity as well as a running one, so one save gets one run.
// With this table the threshold is level 4.
bool GrowUpMgr::StartActivityIfDue() {
    if (SaveMgr::GetInt(Key::GrowUpAcitivityState) != 0 || table.empty()) return false;
    if (SaveMgr::GetInt(Key::CurLevel) < table.front().level) return false;
    const DateTime now = GameClock::Now();
    // Both times are stored before the state turns to running, because Tick relies on the end time
    // from then on.
    SaveMgr::SetDateTime(Key::GrowUpActivityStartTime, now);
    SaveMgr::SetDateTime(Key::GrowUpActivityEndTime, now.AddDays(ActivityDays));
    SaveMgr::SetInt(Key::GrowUpAcitivityState, StateRunning);
    Log::Info("GrowUpMgr.StartActivityIfDue, the growth activity runs for {0} days", ActivityDays);
    ZEventSystem::Dispatch(ZEventType::OnPrivilegeWidgetRefresh);
    return true;
}

bool GrowUpMgr::OnPaySuccess(PurchaseProductId product) {
    if (product != PurchaseProductId::GrowUpPass) return false;
    if (HasBoughtPass()) {
        Log::Warn("GrowUpMgr.OnPaySuccess, the growth pass is open already; nothing more granted");
        return false;
    }
    OnPassBought();
    return true;
}

bool GrowUpMgr::IsActivityRunning() const {
    return SaveMgr::GetInt(Key::GrowUpAcitivityState) == StateRunning;
}

bool GrowUpMgr::IsActivityEnded() const {
    return SaveMgr::GetInt(Key::GrowUpAcitivityState) == StateEnded;
}

// The division drops the fraction towards zero, so 0.9 seconds left reads as 0, and so does half a
// second past the end.
std::int64_t GrowUpMgr::GetSecondsLeft() const {
    const DateTime end = SaveMgr::GetDateTime(Key::GrowUpActivityEndTime);
    return end.TicksSince(GameClock::Now()) / DateTime::TicksPerSecond;
}

std::string GrowUpMgr::GetTimeLeftText() const {
    return GameUtil::FormatDuration(static_cast<double>(GetSecondsLeft()));
}

// The presence of the key decides, not its value. If the activity ended at level 9 and the player
// is now at 14, this still answers 9, and the entries from level 10 up stay closed.
int GrowUpMgr::GetGrowthLevel() const {
    if (SaveMgr::HasKey(Key::GrowUpActivityLevel)) return SaveMgr::GetInt(Key::GrowUpActivityLevel);
    return SaveMgr::GetInt(Key::CurLevel);
}

bool GrowUpMgr::HasBoughtPass() const {
    return SaveMgr::GetInt(Key::HasBuyGrowUpPass) > 0;
}

// The second argument of the taken marks is true for the free track and false for the pass track,
// the reverse of the pass parameter of CanClaim and ClaimAward.
std::vector<GrowUpAward> GrowUpMgr::GetUnclaimedAwards() const {
    const int level = GetGrowthLevel();
    const bool pass = HasBoughtPass();
    std::vector<GrowUpAward> awards;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const GrowUpLevel& entry = table[i];
        if (entry.level > level) continue;
        const int index = static_cast<int>(i);
        if (!PlayerDataMgr::IsGrowUpAwardTaken(index, true)) awards.push_back(entry.freeAward);
        if (pass && !PlayerDataMgr::IsGrowUpAwardTaken(index, false)) awards.push_back(entry.passAward);
    }
    return awards;
}

// Applies the same filter as GetUnclaimedAwards, and the two must stay in step. A caller that
// needs the list must fetch it first, because afterwards these awards no longer appear in it.
void GrowUpMgr::MarkUnclaimedTaken() {
    const int level = GetGrowthLevel();
    const bool pass = HasBoughtPass();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].level > level) continue;
        const int index = static_cast<int>(i);
        if (!PlayerDataMgr::IsGrowUpAwardTaken(index, true)) PlayerDataMgr::SetGrowUpAwardTaken(index, true);
        if (pass && !PlayerDataMgr::IsGrowUpAwardTaken(index, false)) PlayerDataMgr::SetGrowUpAwardTaken(index, false);
    }
    ZEventSystem::Dispatch(ZEventType::OnPrivilegeWidgetRefresh);
}

// Level 13 gives index 8, the entry for level 12. A result of 0 can mean that the first entry is
// reached or that none is.
int GrowUpMgr::GetReachedIndex(int level) const {
    int reached = 0;
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].level <= level) reached = static_cast<int>(i);
    return reached;
}

// Both tracks of an entry answer with the same index. At level 6, with entries 0 and 1 fully taken
// except for the pass award of entry 1, and entry 2 untouched, the result is 1 with the pass and 2
// without it.
int GrowUpMgr::GetFirstClaimableIndex(int level) const {
    const bool pass = HasBoughtPass();
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].level > level) continue;
        const int index = static_cast<int>(i);
        if (!PlayerDataMgr::IsGrowUpAwardTaken(index, true)) return index;
        if (pass && !PlayerDataMgr::IsGrowUpAwardTaken(index, false)) return index;
    }
    return -1;
}

bool GrowUpMgr::CanClaim(int index, bool pass) const {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) return false;
    if (pass && !HasBoughtPass()) return false;
    if (GetGrowthLevel() < table[static_cast<std::size_t>(index)].level) return false;
    return !PlayerDataMgr::IsGrowUpAwardTaken(index, !pass);
}

bool GrowUpMgr::ClaimAward(int index, bool pass) {
    if (index < 0 || static_cast<std::size_t>(index) >= table.size()) {
        Log::Error("GrowUpMgr.ClaimAward failed, index {0} out of range", index);
        return false;
    }
    if (pass && !HasBoughtPass()) {
        if (IsActivityRunning()) UIMgr::Instance().Open(UIId::GrowUpPass);
        return false;
    }
    if (claiming || !CanClaim(index, pass)) return false;
    const GrowUpLevel& entry = table[static_cast<std::size_t>(index)];
    // Whatever the payment sets off cannot claim the same track again before it is marked.
    claiming = true;
    const bool paid = Pay(pass ? entry.passAward : entry.freeAward);
    claiming = false;
    if (!paid) {
        Log::Error("GrowUpMgr.ClaimAward failed, award of index {0} could not be paid", index);
        return false;
    }
    // Marked after the payment succeeded, so a failed one leaves the track open for another try.
    // The refresh follows the mark, so listeners already see the award as claimed.
    PlayerDataMgr::SetGrowUpAwardTaken(index, !pass);
    ZEventSystem::Dispatch(ZEventType::OnPrivilegeWidgetRefresh);
    return true;
}

// The result decides whether ClaimAward marks the track: a prop passes on the answer of AddProp,
// and a kind that no case handles ends in false.
bool GrowUpMgr::Pay(const GrowUpAward& award) {
    switch (award.kind) {
    case GrowUpAwardKind::Entity: {
        MergeProto::MergeOrderEntity item;
        item.set_id(award.itemId);
        item.set_lv(award.itemLevel);
        item.set_count(std::max(1, award.count));
        MergeGameMgr::Instance().GiveReward(&item, EntityCreateReason::GrowUpActivity);
        return true;
    }
    case GrowUpAwardKind::Prop:
        return PropMgr::Instance().AddProp(award.prop, award.count, PropChangeReason::GrowUpActivity, true, true);
    case GrowUpAwardKind::Privilege:
        GrantPassPrivileges();
        return true;
    }
    return false;
}

// The flag is saved first, so the code below already sees the pass as bought. The loop settles the
// first privilege award, entry 0 in this table, without a level check, and leaves the other pass
// awards to ClaimAward.
void GrowUpMgr::OnPassBought() {
    SaveMgr::SetInt(Key::HasBuyGrowUpPass, 1);
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].passAward.kind != GrowUpAwardKind::Privilege) continue;
        const int index = static_cast<int>(i);
        if (!PlayerDataMgr::IsGrowUpAwardTaken(index, false)) {
            // Marked before the grant, so the refreshes dispatched while the privileges are
            // extended already find it taken.
            PlayerDataMgr::SetGrowUpAwardTaken(index, false);
            GrantPassPrivileges();
        }
        break;
    }
    ZEventSystem::Dispatch(ZEventType::OnPrivilegeWidgetRefresh);
}

void GrowUpMgr::GrantPassPrivileges() {
    // The rest is cut to the range 0 to INT_MAX because Extend takes an int. Extend adds to a
    // running privilege: with 3 days of activity left, one that had 1 day to go now ends in 4
    // days.
    const std::int64_t left = std::max<std::int64_t>(0, GetSecondsLeft());
    if (left == 0) return;
    const int seconds = static_cast<int>(std::min<std::int64_t>(left, INT_MAX));
    DailyEnergyPrivilege& energy = DailyEnergyPrivilege::Instance();
    InventoryPrivilege& inventory = InventoryPrivilege::Instance();
    SkipBubblePrivilege& skipBubble = SkipBubblePrivilege::Instance();
    energy.Extend(0, 0, 0, seconds);
    inventory.Extend(0, 0, 0, seconds);
    skipBubble.Extend(0, 0, 0, seconds);
    std::vector<ShowAwardInfo> awards;
    for (Privilege* privilege :
         {static_cast<Privilege*>(&energy), static_cast<Privilege*>(&inventory), static_cast<Privilege*>(&skipBubble)})
        awards.push_back({.kind = ShopProductType::Privilege, .privilege = privilege});
    UIMgr::Instance().Open(UIId::ShowAwards, Args(std::move(awards)));
}

void GrowUpMgr::Tick() {
    if (!IsActivityRunning()) return;
    // The exact end moment already counts as ended. An end that passed while the game was closed
    // is handled by the first tick afterwards, with the player's level at that time.
    if (GameClock::Now() < SaveMgr::GetDateTime(Key::GrowUpActivityEndTime)) return;
    SaveMgr::SetInt(Key::GrowUpAcitivityState, StateEnded);
    SaveMgr::SetInt(Key::GrowUpActivityLevel, SaveMgr::GetInt(Key::CurLevel));
    // Sent after the state and the frozen level are stored, so listeners read the final values.
    ZEventSystem::Dispatch(ZEventType::OnPrivilegeWidgetRefresh);
}

} // namespace Game
