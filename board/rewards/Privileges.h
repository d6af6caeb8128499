#pragma once
// Privileges: time-limited advantages with an end time and an on/off state in the save store. The daily-energy
// privilege gives an energy item at once and every day while it lasts; the inventory privilege gives five more
// inventory slots; the skip-bubble privilege lets the bubble button break a bubble at once. The growth pass
// grants all three together.
#include "core/DateTime.h"
#include "core/PlayerDataKey.h"
#include "core/SecondTickable.h"
#include "core/Singleton.h"

#include <string>
#include <vector>

namespace Game {

class IPrivilege {
public:
    virtual ~IPrivilege() = default;
    virtual void SetKeys(PlayerDataKey endTimeKey, PlayerDataKey stateKey) = 0;
    virtual void Extend(int days, int hours, int minutes, int seconds) = 0;
    virtual bool CoversTime(DateTime time) const = 0;
    virtual float GetSecondsLeft() const = 0;
    virtual std::string GetTimeLeftText() const = 0;
    virtual bool IsOn() const = 0;
    virtual bool IsActive() const = 0;
    virtual int GetIconSprite() const = 0;
    virtual std::string GetDescKey() const = 0;
    virtual std::string GetDetailKey() const = 0;
    virtual void ShowDetail() = 0;
};

// The shared behaviour; T is the concrete privilege, its own singleton.
template <class T> class PrivilegeBase : public Singleton<T>, public IPrivilege, public SecondTickable {
public:
    void SetKeys(PlayerDataKey endTimeKey, PlayerDataKey stateKey) override;
    void Extend(int days, int hours, int minutes, int seconds) override;
    bool CoversTime(DateTime time) const override;
    float GetSecondsLeft() const override;
    std::string GetTimeLeftText() const override;
    bool IsOn() const override;
    // The expiry check, once a second.
    virtual void Tick();
    bool IsActive() const override;
    int GetIconSprite() const override;
    std::string GetDescKey() const override;
    std::string GetDetailKey() const override;
    void ShowDetail() override {}
    void OnSecond() override { Tick(); }
    // Adds a span (in seconds) on top of a running privilege, or from now on.
    void AddTime(double seconds);

protected:
    virtual void OnGranted(bool extended);
    virtual void OnExpired();

    PlayerDataKey endTimeKey = PlayerDataKey::None;
    PlayerDataKey stateKey = PlayerDataKey::None;
};

class DailyEnergyPrivilege : public PrivilegeBase<DailyEnergyPrivilege> {
    friend class Singleton<DailyEnergyPrivilege>;

public:
    // Hands one energy item ("1013-5") to the main board's reward cache.
    static void GrantDailyItem();

private:
    DailyEnergyPrivilege() = default;
};

class InventoryPrivilege : public PrivilegeBase<InventoryPrivilege> {
    friend class Singleton<InventoryPrivilege>;

private:
    InventoryPrivilege() = default;
};

class SkipBubblePrivilege : public PrivilegeBase<SkipBubblePrivilege> {
    friend class Singleton<SkipBubblePrivilege>;

private:
    SkipBubblePrivilege() = default;
};

// The three privileges in display order.
class PrivilegeList : public Singleton<PrivilegeList> {
    friend class Singleton<PrivilegeList>;

public:
    void Init();
    const std::vector<IPrivilege*>& GetAll() const { return list; }

private:
    PrivilegeList() = default;
    std::vector<IPrivilege*> list;
};

} // namespace Game
