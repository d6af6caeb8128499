#pragma once
// The board screen's pop chain: when the game asks the board screen to check it (OnGameCheckPopChain), one
// routine on the game's routine host, a frame later, checks the saved version (and logs what an update would
// owe the player), then collects the screens that may open over the board on entry: the growth screen once
// after the growth activity ended with awards left unclaimed, then those awards as forced awards, and the
// energy gift. The entries play in order; each waits while a guide step runs and, when it opened its screen,
// until that screen (and the screens it names) has closed.
//
//   UIGamePopChain::Start(view.Life().Token());   // one chain; it ends with the owner
//
// The entries are decided when the routine starts, but every entry's action checks its flags again when it
// acts: two chains raised in one frame never open or grant an entry twice. The forced awards are marked as
// handed over only by their grant (OpenGrowUpForceAwards), so a game stopped with them open offers them again.
#include "core/SharedRecords.h"
#include "engine/anim/Routine.h"
#include "engine/base/Lifetime.h"
#include "screens/board/UIForceAwardsView.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Game {

class UIGamePopChain {
public:
    static constexpr const char* UpgradeTag = "Upgrade";

    // Starts one chain on the game's routine host; it stops when owner ends.
    static void Start(Engine::LifetimeToken owner);
    static Engine::Routine Chain();

    // The app's version name against the saved CurVersion: a first start saves it; a changed version is logged
    // with its compensation report, and saved only when the report found something. Adds no entry.
    static void CheckVersion(std::vector<PopChainEntry>& entries);
    // The growth screen, else the forced awards, while the ended growth activity has unclaimed awards.
    static void AddGrowUpAwardEntry(std::vector<PopChainEntry>& entries);
    // The energy gift, while the remote switch allows it to pop.
    static void AddEnergyGiftEntry(std::vector<PopChainEntry>& entries);

    // What an update to version would owe the player, logged and returned as (kind, id, value) triples: the
    // coins of the completed orders of this board above what the player holds (a prop), then per upgrade chain
    // the items (by level) that the level awards and the main board's start items add up to and the player's
    // board, bag, bag privilege slots and cache lack. Grants nothing.
    static std::vector<ForceAward> CompensationReport(const std::string& version);

    // A value per item id: the sum of 2^level over its items, for ids of upgrade chains only. Merging two
    // items of one level into one of the next keeps the sum.
    using ChainValues = std::map<int, std::uint32_t>;
    static void AddChainValue(ChainValues& values, int id, int level, int count);
    // The expected values: the item awards of the levels below the player's, then the main board's start items.
    static ChainValues ExpectedChainValues();
    // The values of the items the player holds on the board shown, for the ids in expected.
    static ChainValues PresentChainValues(const ChainValues& expected);
    // The items (kind 0, id, level) that make up the shortfall of present against expected, one per set bit.
    static std::vector<ForceAward> MissingItems(const ChainValues& expected, const ChainValues& present);
};

} // namespace Game
