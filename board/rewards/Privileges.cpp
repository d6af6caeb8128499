/*
 * Keeps timed privileges as an end time and an on flag in the save store, with the shared logic in
 * a template and the differences in hooks. Extend turns its arguments into seconds for AddTime,
 * which moves the end time, sets the flag and calls OnGranted. Tick later clears the flag and
 * calls OnExpired. The keys must be set before any of this runs; the constructors do that, and
 * PrivilegeList::Init sets the same keys again.
 */
#include "board/rewards/Privileges.h"

#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/rewards/GrowUpMgr.h"
#include "core/GameClock.h"
#include "core/Log.h"
#include "core/ResMgr.h"
#include "core/SaveMgr.h"
#include "core/UIId.h"
#include "core/ZEventSystem.h"
#include "ui/GameUtil.h"
#include "ui/UIMgr.h"

#include <algorithm>
#include <cmath>

namespace Game {

template <class T> void PrivilegeBase<T>::SetKeys(PlayerDataKey endTime, PlayerDataKey state) {
    endTimeKey = endTime;
    stateKey = state;
}

// Each part becomes a double before it is multiplied, so large arguments cannot overflow an int.
// One day and two hours make 86400 + 7200 = 93600 seconds.
template <class T> void PrivilegeBase<T>::Extend(int days, int hours, int minutes, int seconds) {
    AddTime(static_cast<double>(days) * GameClock::SecondsPerDay +
            static_cast<double>(hours) * GameClock::SecondsPerHour +
            static_cast<double>(minutes) * GameClock::SecondsPerMinute + static_cast<double>(seconds));
}

template <class T> DateTime PrivilegeBase<T>::EndTime() const {
    return SaveMgr::GetDateTime(endTimeKey);
}

// The end moment itself is not covered, which matches Tick: it expires a privilege when now equals
// the end time.
template <class T> bool PrivilegeBase<T>::CoversTime(DateTime time) const {
    return time < EndTime();
}

template <class T> float PrivilegeBase<T>::GetSecondsLeft() const {
    return static_cast<float>(EndTime().SecondsSince(GameClock::Now()));
}

template <class T> std::string PrivilegeBase<T>::GetTimeLeftText() const {
    return GameUtil::FormatDuration(GetSecondsLeft());
}

// Reads the stored flag and not the clock, so a privilege stays on until Tick notices its end.
template <class T> bool PrivilegeBase<T>::IsOn() const {
    return SaveMgr::GetInt(stateKey) > 0;
}

template <class T> void PrivilegeBase<T>::Tick() {
    if (!IsOn()) return;
    if (GameClock::Now() < EndTime()) return;
    // Cleared before the hook runs, so OnExpired sees the privilege as off and runs once per
    // expiry.
    SaveMgr::SetInt(stateKey, 0);
    OnExpired();
}

template <class T> bool PrivilegeBase<T>::IsActive() const {
    return IsOn();
}

template <class T> int PrivilegeBase<T>::GetIconSprite() const {
    return -1;
}

template <class T> std::string PrivilegeBase<T>::GetDescKey() const {
    return {};
}

template <class T> std::string PrivilegeBase<T>::GetDetailKey() const {
    return {};
}

template <class T> void PrivilegeBase<T>::AddTime(double seconds) {
    if (!std::isfinite(seconds)) {
        Log::Error("PrivilegeBase.AddTime failed, span {0} of {1} is not a number of seconds", seconds,
                   SaveMgr::KeyName(endTimeKey));
        return;
    }
    // Whole ticks; the calendar clamps anything beyond its range.
    const double ticks = std::round(seconds * static_cast<double>(DateTime::TicksPerSecond));
    // The clamp has to come before the cast, since converting a double outside the range of the
    // integer type is undefined.
    const double limit = static_cast<double>(DateTime::MaxTicks);
    const auto span = static_cast<std::int64_t>(std::clamp(ticks, -limit, limit));
    const DateTime now = GameClock::Now();
    const DateTime end = EndTime();
    // With 2 hours left, adding a day ends the privilege 26 hours from now; one that has already
    // ended gets 24 hours from now. An end time equal to now still counts as an extension.
    const bool extended = !(now > end);
    const DateTime newEnd = extended ? end.AddTicks(span) : now.AddTicks(span);
    SaveMgr::SetDateTime(endTimeKey, newEnd);
    SaveMgr::SetInt(stateKey, 1);
    OnGranted(extended);
}

template <class T> void PrivilegeBase<T>::OnGranted(bool) {
    ZEventSystem::Dispatch(ZEventType::OnPrivilegeWidgetRefresh);
}

template <class T> void PrivilegeBase<T>::OnExpired() {
    ZEventSystem::Dispatch(ZEventType::OnPrivilegeWidgetRefresh);
}

// The template's members are defined in this source file, so other files can link to them only
// through these instantiations. A new privilege needs its own line here.
template class PrivilegeBase<DailyEnergyPrivilege>;
template class PrivilegeBase<InventoryPrivilege>;
template class PrivilegeBase<SkipBubblePrivilege>;

// --- daily energy ---

DailyEnergyPrivilege::DailyEnergyPrivilege() {
    SetKeys(PlayerDataKey::DailyEnergyPrivilegeEndTime, PlayerDataKey::DailyEnergyState);
}

void DailyEnergyPrivilege::GrantDailyItem() {
    MergeProto::MergeOrderEntity item;
    item.set_id(DailyItemId);
    item.set_lv(DailyItemLevel);
    item.set_count(1);
    // The main board's cache, or its pending list while another board is shown (which refreshes the cache list).
    MergeGameMgr::Instance().GiveReward(&item, EntityCreateReason::DailyEnergyPrivilege);
}

// A running activity is enough here, even when the privilege was never granted; code that needs
// the granted state must ask IsOn.
bool DailyEnergyPrivilege::IsActive() const {
    return GrowUpMgr::Instance().IsActivityRunning() || IsOn();
}

int DailyEnergyPrivilege::GetIconSprite() const {
    return static_cast<int>(SpriteName::UI_PRIVILEGE_ENERGY);
}

void DailyEnergyPrivilege::ShowDetail() {
    PrivilegeUtil::OpenGrowUpPass();
}

// The item is given for an extension as well as for a first grant. One Extend call therefore means
// one item, and splitting a span over several calls would hand out more.
void DailyEnergyPrivilege::OnGranted(bool extended) {
    PrivilegeBase::OnGranted(extended);
    GrantDailyItem();
}

// --- inventory ---

InventoryPrivilege::InventoryPrivilege() {
    SetKeys(PlayerDataKey::InventoryPrivilegeEndTime, PlayerDataKey::InventoryPrivilegeState);
}

int InventoryPrivilege::GetIconSprite() const {
    return static_cast<int>(SpriteName::UI_PRIVILEGE_INVENTORY);
}

void InventoryPrivilege::ShowDetail() {
    PrivilegeUtil::OpenGrowUpPass();
}

void InventoryPrivilege::OnGranted(bool extended) {
    PrivilegeBase::OnGranted(extended);
    ZEventSystem::Dispatch(ZEventType::OnRefreshInventory);
}

void InventoryPrivilege::OnExpired() {
    PrivilegeBase::OnExpired();
    // The items go back before the inventory refresh is sent, so listeners find the slots already
    // settled.
    MergeGameMgr::Instance().ReturnPrivilegeItems();
    ZEventSystem::Dispatch(ZEventType::OnRefreshInventory);
}

// --- skip bubble ---

SkipBubblePrivilege::SkipBubblePrivilege() {
    SetKeys(PlayerDataKey::SkipBubblePrivilegeEndTime, PlayerDataKey::SkipBubblePrivilegeState);
}

bool SkipBubblePrivilege::IsActive() const {
    return GrowUpMgr::Instance().IsActivityRunning() || IsOn();
}

int SkipBubblePrivilege::GetIconSprite() const {
    return static_cast<int>(SpriteName::UI_PRIVILEGE_SKIP_BUBBLE);
}

void SkipBubblePrivilege::ShowDetail() {
    PrivilegeUtil::OpenGrowUpPass();
}

// --- list and helpers ---

void PrivilegeList::Init() {
    DailyEnergyPrivilege& energy = DailyEnergyPrivilege::Instance();
    InventoryPrivilege& inventory = InventoryPrivilege::Instance();
    SkipBubblePrivilege& skipBubble = SkipBubblePrivilege::Instance();
    energy.SetKeys(PlayerDataKey::DailyEnergyPrivilegeEndTime, PlayerDataKey::DailyEnergyState);
    inventory.SetKeys(PlayerDataKey::InventoryPrivilegeEndTime, PlayerDataKey::InventoryPrivilegeState);
    skipBubble.SetKeys(PlayerDataKey::SkipBubblePrivilegeEndTime, PlayerDataKey::SkipBubblePrivilegeState);
    // Assigned rather than appended, so a second Init leaves three entries.
    list = {&energy, &inventory, &skipBubble};
}

bool PrivilegeUtil::OpenGrowUpPass() {
    if (!GrowUpMgr::Instance().IsActivityRunning()) return false;
    UIMgr::Instance().Open(UIId::GrowUpPass);
    return true;
}

} // namespace Game
