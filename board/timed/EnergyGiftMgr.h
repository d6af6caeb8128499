#pragma once
// The energy gifts: a fixed sequence of fifteen gifts, claimed one after another, each paying props or an
// item; some are free and some are unlocked by a rewarded video. The claim state of each gift lives in the
// player data (EnergyGiftData: 2 means claimed); the daily reset clears it. The gift screen shows the gifts,
// plays the video and then calls PayGift.
//
//   const int next = EnergyGiftMgr::Instance().NextGift();          // -1: all claimed
//   if (next >= 0 && !EnergyGiftMgr::Instance().GetGift(next).NeedsVideo()) EnergyGiftMgr::Instance().PayGift(next);
#include "core/Singleton.h"
#include "core/Types.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Game {

struct MergeGiftAward {
    bool isProp = false;
    // A ResourceType value when isProp, else an item id.
    std::int32_t id = 0;
    // Level index of an item.
    std::int32_t level = 0;
    std::int32_t count = 0;
};

struct EnergyGiftConfig {
    std::vector<MergeGiftAward> awards;
    // None: a free gift; energygift: unlocked by watching a rewarded video.
    AdPlacement videoType = AdPlacement::None;

    bool NeedsVideo() const { return videoType != AdPlacement::None; }
};

class EnergyGiftMgr : public Singleton<EnergyGiftMgr> {
    friend class Singleton<EnergyGiftMgr>;

public:
    static constexpr int GiftCount = 15;
    // The item of the last gift.
    static constexpr int LastGiftItemId = 9802;
    static constexpr int LastGiftItemLevel = 0;
    // The claim state of a claimed gift.
    static constexpr int Claimed = 2;

    // The gift at that index; outside the table an empty config (no awards, no video).
    const EnergyGiftConfig& GetGift(int index) const;
    int GetGiftCount() const { return static_cast<int>(gifts.size()); }

    bool IsClaimed(int index) const;
    // The first gift not yet claimed, or -1.
    int NextGift() const;

    // Pays a gift: each award in order, props through PropMgr (reason EnergyGift, notified, with sound), items
    // into the main board's reward cache (source EnergyGift); then marks the gift claimed. The caller has shown
    // the video first when the gift needs one. False, and nothing paid, for an index outside the table or a
    // gift already claimed.
    bool PayGift(int index);

    // Grants a list of gift awards in order: props through PropMgr (notified, with sound) under the prop reason,
    // items into the main board's reward cache under the item reason. Awards with a count below 1 are skipped.
    static void GrantAwards(std::span<const MergeGiftAward> awards, std::string_view propReason,
                            EntityCreateReason itemReason);

private:
    EnergyGiftMgr();

    std::vector<EnergyGiftConfig> gifts;
};

} // namespace Game
