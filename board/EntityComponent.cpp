// TODO(board): nothing left here unless the components grow shared helpers.
#include "board/EntityComponent.h"

namespace Game {

// Turns a creation reason into its text by using the reason's number as an index into a constant
// table. The returned view points at a string literal, so callers may keep it.
std::string_view EntityCreateReasonName(EntityCreateReason reason) {
    // The position is the reason's number, so 9 gives "Merge" and 23 gives "Parachute". Inserting
    // or reordering names would shift those after them; a new one goes at the end, with the array
    // size raised to match. Spellings are kept as they are because records store these texts.
    static constexpr std::array<std::string_view, 24> names = {"UnKnown",
                                                               "Deform",
                                                               "Divide",
                                                               "UnlockBubble",
                                                               "BreakCover",
                                                               "CreatorSpwan",
                                                               "DestroySpawn",
                                                               "BubbleBreak",
                                                               "InitGrid",
                                                               "Merge",
                                                               "MergeExtra",
                                                               "Upgrade",
                                                               "LevelUpAward",
                                                               "DailyEnergyPrivilege",
                                                               "DailyTask",
                                                               "Order",
                                                               "Shop",
                                                               "Debug",
                                                               "BuildingUpgrade",
                                                               "EndlessTreasure",
                                                               "EnergyGift",
                                                               "GrowUpActivity",
                                                               "GiftBox",
                                                               "Parachute"};
    // A negative number becomes a huge unsigned one, so the single upper-bound test below covers
    // both ends.
    const auto i = static_cast<std::size_t>(reason);
    // Numbers from 24 up fall back to the first name instead of reading past the table.
    return i < names.size() ? names[i] : names[0];
}

} // namespace Game
