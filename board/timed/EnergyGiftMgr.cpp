/*
 * Holds the gift table and pays gifts from it, with the claim states kept in PlayerDataMgr under
 * the gift's index. PayGift checks the index and the claim state, lets GrantAwards hand out the
 * awards, then marks the gift claimed. GrantAwards is static and touches no gift state, so other
 * award lists can go through it too.
 */
#include "board/timed/EnergyGiftMgr.h"

#include "board/MergeCell.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "core/Log.h"
#include "core/PlayerDataMgr.h"
#include "proto/merge_config.pb.h"
#include "systems/props/PropMgr.h"

namespace Game {

namespace {

MergeGiftAward Prop(ResourceType resource, int count) {
    return {true, static_cast<std::int32_t>(resource), 0, count};
}
MergeGiftAward Item(int id, int level, int count) {
    return {false, id, level, count};
}

} // namespace

EnergyGiftMgr::EnergyGiftMgr() {
    using R = ResourceType;
    constexpr AdPlacement free = AdPlacement::None;
    constexpr AdPlacement video = AdPlacement::energygift;
    // A gift's position here is the index its claim state is saved under, so reordering the rows
    // changes which gifts count as claimed. Every third gift, from index 2 to index 14, needs a
    // video.
    gifts = {
        {{Prop(R::Energy, 5)}, free},
        {{Prop(R::Energy, 10)}, free},
        {{Prop(R::Diamond, 4), Prop(R::Energy, 20)}, video},
        {{Item(1027, 0, 1)}, free},
        {{Item(1024, 0, 1)}, free},
        {{Prop(R::Diamond, 6), Prop(R::Energy, 20)}, video},
        {{Item(1022, 0, 1)}, free},
        {{Prop(R::Energy, 10)}, free},
        {{Prop(R::Diamond, 8), Prop(R::Energy, 25)}, video},
        {{Item(1027, 0, 1)}, free},
        {{Item(1024, 0, 1)}, free},
        {{Prop(R::Diamond, 10), Prop(R::Energy, 25)}, video},
        {{Item(1022, 0, 1)}, free},
        {{Prop(R::Energy, 10)}, free},
        {{Item(LastGiftItemId, LastGiftItemLevel, 1)}, video},
    };
}

// The empty config is static so that the returned reference stays valid after the call.
const EnergyGiftConfig& EnergyGiftMgr::GetGift(int index) const {
    static const EnergyGiftConfig none{};
    if (index < 0 || index >= GetGiftCount()) return none;
    return gifts[static_cast<std::size_t>(index)];
}

bool EnergyGiftMgr::IsClaimed(int index) const {
    return PlayerDataMgr::GetEnergyGiftState(index) == Claimed;
}

int EnergyGiftMgr::NextGift() const {
    return PlayerDataMgr::NextEnergyGiftIndex(GetGiftCount());
}

bool EnergyGiftMgr::PayGift(int index) {
    if (index < 0 || index >= GetGiftCount()) {
        Log::Error("EnergyGiftMgr.PayGift failed, no gift {0}", index);
        return false;
    }
    // Paying a claimed gift again would hand out its awards twice.
    if (IsClaimed(index)) {
        Log::Warn("EnergyGiftMgr.PayGift refused, gift {0} is already claimed", index);
        return false;
    }
    // PayGift does not check NeedsVideo, so the caller must have dealt with the video by now. The
    // claim is marked after the awards, so a gift whose granting throws stays unclaimed.
    GrantAwards(gifts[static_cast<std::size_t>(index)].awards, EnumName(PropChangeReason::EnergyGift),
                EntityCreateReason::EnergyGift);
    PlayerDataMgr::SetEnergyGiftState(index, Claimed);
    return true;
}

void EnergyGiftMgr::GrantAwards(std::span<const MergeGiftAward> awards, std::string_view propReason,
                                EntityCreateReason itemReason) {
    for (const MergeGiftAward& award : awards) {
        if (award.count < 1) continue;
        if (award.isProp) {
            // For a prop the id is a resource number and the level is ignored: the gift at index 2
            // adds 4 diamonds, then 20 energy.
            PropMgr::Instance().AddProp(static_cast<PropType>(award.id), award.count, propReason, true, true);
            continue;
        }
        MergeProto::MergePropConfig item;
        item.set_isprop(false);
        item.set_entityid(award.id);
        item.set_entitylv(award.level);
        item.set_count(award.count);
        MergeGameMgr::Instance().GiveReward(&item, itemReason);
    }
}

} // namespace Game
