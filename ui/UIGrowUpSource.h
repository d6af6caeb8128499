#pragma once
// What the privilege and growth screens read of the privileges and of the growth awards, and what they ask of
// them. Both live in the board library, above the interface: the growth awards install a source
// (IGrowUpSource::Install, done by app/ at start-up) that answers for them and for the privileges. Without a
// source the screens show an empty ladder and no privilege, and claim nothing.
//
//   IGrowUpSource* source = IGrowUpSource::Installed();
//   for (IPrivilege* privilege : source->Privileges()) if (privilege->IsOn()) ...
//   if (source->ClaimAward(step, false)) FlyAward(step, false);
//
// The privilege interface and the growth ladder's records are declared here for the same reason: the screens
// show them, the board library implements and fills them.
#include "core/DateTime.h"
#include "core/PlayerDataKey.h"
#include "core/Types.h"

#include <cstdint>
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

// A privilege as rewards name it (the show-awards record points to one).
class Privilege : public IPrivilege {};

enum class GrowUpAwardKind : std::int32_t { Privilege = 0, Prop = 1, Entity = 2 };

struct GrowUpAward {
    GrowUpAwardKind kind = GrowUpAwardKind::Privilege;
    PropType prop = PropType::None; // for Prop
    int itemId = 0;                 // for Entity
    int itemLevel = 0;              // for Entity: the level index
    int count = 0;
    bool operator==(const GrowUpAward&) const = default;
};

struct GrowUpLevel {
    int level = 0;
    GrowUpAward freeAward;
    GrowUpAward passAward;
};

using GrowUpTable = std::vector<GrowUpLevel>;

class IGrowUpSource {
public:
    virtual ~IGrowUpSource() = default;

    // The ladder in step order (ascending level).
    virtual const GrowUpTable& Table() const = 0;
    virtual bool IsActivityRunning() const = 0;
    // The activity's remaining time as a duration text.
    virtual std::string GetTimeLeftText() const = 0;
    // The level frozen when the activity ended, else the player's level.
    virtual int GetGrowthLevel() const = 0;
    virtual bool HasBoughtPass() const = 0;
    // The last step reached by the level (0 when none is).
    virtual int GetReachedIndex(int level) const = 0;
    // The first step reached by the level with an open track; -1 when none.
    virtual int GetFirstClaimableIndex(int level) const = 0;
    // Pays a step's award of one track and marks it claimed; a pass award without the pass opens the pass
    // screen while the activity runs. True when paid.
    virtual bool ClaimAward(int index, bool pass) = 0;
    // The three privileges in display order: daily energy, inventory, skip bubble.
    virtual const std::vector<IPrivilege*>& Privileges() const = 0;
    // The store's price text of the growth pass (empty when the store has told none).
    virtual std::string PassPriceText() const = 0;
    // One more (true) or one fewer (false) lock of the board's touch input.
    virtual void LockBoardTouch(bool lock) = 0;

    // Not owned; null uninstalls.
    static void Install(IGrowUpSource* source) { installed = source; }
    static IGrowUpSource* Installed() { return installed; }

private:
    static inline IGrowUpSource* installed = nullptr;
};

} // namespace Game
