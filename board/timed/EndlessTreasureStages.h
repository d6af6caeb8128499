#pragma once
// The endless treasure: a chain of 30 reward stages worked through one after another. 25 are free; 5 are
// purchases that give diamonds and energy. The chain is a fixed table built on first use, not read from the
// configuration. The player's next stage index is kept under EndlessTreasureStage (written by the endless
// treasure screen); an index at or beyond GetStageCount means the chain is finished.
//
//   const EndlessTreasureStage* stage = EndlessTreasureStages::CurrentStage();
//   if (stage && stage->IsFree()) ...            // claimable without a purchase
#include "core/SharedRecords.h"
#include "core/Types.h"
#include "ui/GameUtil.h"

#include <vector>

namespace Game {

struct EndlessTreasureStage {
    // None: a free stage.
    PurchaseProductId product = PurchaseProductId::None;
    std::vector<RewardItem> rewards;

    bool IsFree() const { return product == PurchaseProductId::None; }
    // Appends a reward and returns the stage, so that the table is written as chains.
    EndlessTreasureStage& AddReward(const RewardItem& reward) {
        rewards.push_back(reward);
        return *this;
    }
};

class EndlessTreasureStages {
public:
    static constexpr int StageCount = 30;

    // The 30 stages in order.
    static const std::vector<EndlessTreasureStage>& All();
    static int GetStageCount() { return static_cast<int>(All().size()); }
    // The stage at that index; null outside the table (a finished chain offers no stage).
    static const EndlessTreasureStage* GetStage(int index);
    // The stage at the player's stored index, or null once the chain is finished.
    static const EndlessTreasureStage* CurrentStage();
    static int CurrentIndex();
    // The screen that shows the stages.
    static UIId GetScreenId();
};

} // namespace Game
