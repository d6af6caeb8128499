#pragma once
// Privileges: time-limited advantages with an end time and an on/off state in the save store. The daily-energy
// privilege gives an energy item at once and every day while it lasts; the inventory privilege gives five more
// inventory slots; the skip-bubble privilege lets the bubble button break a bubble at once. The growth pass
// grants all three together.
//
//   DailyEnergyPrivilege::Instance().Extend(3, 0, 0, 0);      // three more days (from now when it had ended)
//   if (SkipBubblePrivilege::Instance().IsOn()) ...
//   label->SetText(InventoryPrivilege::Instance().GetTimeLeftText());
//
// Each privilege keeps its whole state in the save store (end time and state keys); the singletons only know
// their keys. The second ticker steps them once a second (OnSecond), which turns an ended privilege off.
#include "core/DateTime.h"
#include "core/PlayerDataKey.h"
#include "core/SecondTickable.h"
#include "core/Singleton.h"
#include "ui/UIGrowUpSource.h"

#include <string>
#include <vector>

namespace Game {

// The shared behaviour; T is the concrete privilege, its own singleton.
template <class T> class PrivilegeBase : public Singleton<T>, public Privilege, public SecondTickable {
public:
    void SetKeys(PlayerDataKey endTimeKey, PlayerDataKey stateKey) override;
    // Adds days, hours, minutes and seconds (AddTime).
    void Extend(int days, int hours, int minutes, int seconds) override;
    // The time lies before the stored end time.
    bool CoversTime(DateTime time) const override;
    // Seconds from now to the end time; negative once it has passed.
    float GetSecondsLeft() const override;
    // GetSecondsLeft as a duration text ("1d 1h 1m", "1h 0m 0s", "0m 59s"; negative as 0).
    std::string GetTimeLeftText() const override;
    // The stored state is above 0.
    bool IsOn() const override;
    // The expiry check, once a second: an on privilege whose end time has come is turned off.
    virtual void Tick();
    bool IsActive() const override;
    int GetIconSprite() const override;
    std::string GetDescKey() const override;
    std::string GetDetailKey() const override;
    void ShowDetail() override {}
    void OnSecond() override { Tick(); }
    // Adds a span (in seconds) on top of a running privilege, or from now on when it has ended; turns it on.
    // A span that is not a finite number is refused (logged).
    void AddTime(double seconds);

    PlayerDataKey EndTimeKey() const { return endTimeKey; }
    PlayerDataKey StateKey() const { return stateKey; }
    // The stored end time (the minimum date when never granted).
    DateTime EndTime() const;

protected:
    PrivilegeBase() = default;
    // Dispatches OnPrivilegeWidgetRefresh.
    virtual void OnGranted(bool extended);
    // Dispatches OnPrivilegeWidgetRefresh.
    virtual void OnExpired();

    PlayerDataKey endTimeKey = PlayerDataKey::None;
    PlayerDataKey stateKey = PlayerDataKey::None;
};

class DailyEnergyPrivilege : public PrivilegeBase<DailyEnergyPrivilege> {
    friend class Singleton<DailyEnergyPrivilege>;

public:
    static constexpr int DailyItemId = 1013;
    static constexpr int DailyItemLevel = 4;

    // Hands one energy item ("1013-5": level index 4) to the main board's reward cache.
    static void GrantDailyItem();

    // True while the growth activity runs, else IsOn.
    bool IsActive() const override;
    int GetIconSprite() const override;
    std::string GetDescKey() const override { return "DailyEnergyPrivilegeDesc"; }
    std::string GetDetailKey() const override { return "DailyEnergyPrivilegeDetail"; }
    void ShowDetail() override;

protected:
    // Base, then the item of the day at once.
    void OnGranted(bool extended) override;

private:
    DailyEnergyPrivilege();
};

class InventoryPrivilege : public PrivilegeBase<InventoryPrivilege> {
    friend class Singleton<InventoryPrivilege>;

public:
    // Five more inventory slots while the privilege is on.
    static constexpr int ExtraSlots = 5;

    // Always false: IsOn drives the inventory.
    bool IsActive() const override { return false; }
    int GetIconSprite() const override;
    std::string GetDescKey() const override { return "InventoryPrivilegeDesc"; }
    std::string GetDetailKey() const override { return "InventoryPrivilegeDetail"; }
    void ShowDetail() override;

protected:
    // Base, then OnRefreshInventory.
    void OnGranted(bool extended) override;
    // Base, then the board takes the items of the extra slots back, then OnRefreshInventory.
    void OnExpired() override;

private:
    InventoryPrivilege();
};

class SkipBubblePrivilege : public PrivilegeBase<SkipBubblePrivilege> {
    friend class Singleton<SkipBubblePrivilege>;

public:
    // True while the growth activity runs, else IsOn.
    bool IsActive() const override;
    int GetIconSprite() const override;
    std::string GetDescKey() const override { return "SkipBubblePrivilegeDesc"; }
    std::string GetDetailKey() const override { return "SkipBubblePrivilegeDetail"; }
    void ShowDetail() override;

private:
    SkipBubblePrivilege();
};

// The three privileges in display order.
class PrivilegeList : public Singleton<PrivilegeList> {
    friend class Singleton<PrivilegeList>;

public:
    // Sets the keys of the three privileges and lists them: daily energy, inventory, skip bubble. Running it
    // again lists them once all the same.
    void Init();
    const std::vector<IPrivilege*>& GetAll() const { return list; }

private:
    PrivilegeList() = default;
    std::vector<IPrivilege*> list;
};

class PrivilegeUtil {
public:
    // While the growth activity runs: opens the growth pass screen and answers true; otherwise false.
    static bool OpenGrowUpPass();

    PrivilegeUtil() = delete;
};

} // namespace Game
