#pragma once
// The growth awards: a fixed ladder of player levels, each with a free award and a pass award, and the
// time-limited growth activity during which the pass can be bought.
//
//   GrowUpMgr& growth = GrowUpMgr::Instance();
//   for (const GrowUpAward& award : growth.GetUnclaimedAwards()) ...   // what the widget counts
//   growth.ClaimAward(index, false);                                    // the growth screen's claim button
//   growth.OnPassBought();                                              // after the pass purchase went through
//
// Everything but the table lives in the save store: the activity state (GrowUpAcitivityState: 1 running,
// 2 ended), its end time, the growth level frozen when it ended, the pass flag and one claim bit pair per
// table entry (the player data's GrowUpActivityAwardState). The activity starts once, for ActivityDays, when the
// player first reaches the ladder's first level (StartActivityIfDue, at start-up and after each level-up).
//
// The pass is granted by its purchase, whichever screen is open: Init listens to the store's successes for the
// whole game, so a success that arrives after the pass screen closed (or after a restart) still opens the pass,
// once.
#include "core/SecondTickable.h"
#include "core/Singleton.h"
#include "core/Types.h"
#include "ui/UIGrowUpSource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Game {

class GrowUpMgr : public Singleton<GrowUpMgr>, public SecondTickable {
    friend class Singleton<GrowUpMgr>;

public:
    static constexpr int ActivityDays = 7;

    // Run at start-up: listens to the store's successes (the pass purchase) and starts the activity when due.
    void Init();
    // Starts the activity (running, ending ActivityDays from now) when it never ran and the player's level has
    // reached the ladder's first level. True when it started.
    bool StartActivityIfDue();
    // What the privilege and growth screens read and ask (installed by app/ as the interface's source).
    static IGrowUpSource& ScreenSource();

    const GrowUpTable& Table() const { return table; }

    bool IsActivityRunning() const;
    bool IsActivityEnded() const;
    // Whole seconds from now to the activity's end time (negative once it has passed).
    std::int64_t GetSecondsLeft() const;
    std::string GetTimeLeftText() const;
    // The level frozen when the activity ended, else the player's level.
    int GetGrowthLevel() const;
    bool HasBoughtPass() const;

    // Every award reached by the growth level and not yet claimed, in table order: per entry its free award,
    // then (with the pass) its pass award.
    std::vector<GrowUpAward> GetUnclaimedAwards() const;
    // Marks every award GetUnclaimedAwards lists as claimed, paying nothing: they were handed over another way
    // (the forced awards after the activity), so the growth screen cannot pay them again.
    void MarkUnclaimedTaken();
    // The index of the last entry whose level is at most `level`; 0 when there is none.
    int GetReachedIndex(int level) const;
    // The first entry reached by `level` with an open free track or, with the pass, an open pass track; -1
    // when there is none.
    int GetFirstClaimableIndex(int level) const;

    // Whether the award of an entry's track can be claimed now: the free track or a bought pass, the growth
    // level reaches the entry, and the track is unclaimed.
    bool CanClaim(int index, bool pass) const;
    // Claims it: items go to the main board's reward cache, resources through the props, the privilege award
    // grants the pass privileges; the track is marked claimed and the privilege widget refreshed. A pass award
    // asked for without the pass opens the growth pass screen while the activity runs. True when paid.
    bool ClaimAward(int index, bool pass);
    // The pass purchase went through: the pass flag, and the first pass award of the privilege kind at once
    // (unless claimed already).
    void OnPassBought();
    // A store success: the growth pass's opens the pass (OnPassBought) unless it is open already; any other
    // product grants nothing here. True when it opened the pass.
    bool OnPaySuccess(PurchaseProductId product);
    // Extends the three privileges by the rest of the activity and shows them; nothing once it has ended.
    void GrantPassPrivileges();

    // The once-a-second end check of the activity: freezes the growth level at its end.
    void Tick();
    void OnSecond() override { Tick(); }

private:
    GrowUpMgr();
    // Pays one award; false when nothing could be paid.
    bool Pay(const GrowUpAward& award);

    GrowUpTable table;
    bool claiming = false;
};

} // namespace Game
