#pragma once
// The endless treasure: a chain of 30 reward stages worked through one after another. 25 are free; 5 are
// purchases that give diamonds and energy. The chain is a fixed table built on first use, not read from the
// configuration. The player's next stage index is kept under EndlessTreasureStage; an index at or beyond
// GetStageCount means the chain is finished.
//
//   const EndlessTreasureStage* stage = EndlessTreasureStages::CurrentStage();
//   if (stage && stage->IsFree()) EndlessTreasureStages::Claim(index, PurchaseProductId::None);
//
// Claim is the one place that grants a stage and advances the index. A paid stage is granted by the store's
// success (Start listens to OnPaySuccess for the whole run), not by the screen: a success that arrives after the
// screen closed is still granted, once, since the index has moved on by then; a success for any product other
// than the current stage's grants nothing. The board lies above this library: items go through Hooks.
#include "core/SharedRecords.h"
#include "core/Types.h"
#include "core/UIId.h"

#include <functional>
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

    struct Hooks {
        // The main board's reward cache takes an item (reason EndlessTreasure).
        std::function<void(int id, int level, int count)> giveItem;
    };
    static void SetHooks(Hooks value) { hooks = std::move(value); }
    static const Hooks& GetHooks() { return hooks; }

    // Grants the stage at index and stores index + 1, when index is the player's current stage and paidWith is
    // its purchase product (None for a free stage). Resources go to the resource manager (reason
    // EndlessTresure, notified, with sound), items to the hook. Then OnRefreshEndlessTreasure with the claimed
    // index, and OnCheckEndlessShow when the chain is finished. False, nothing granted, otherwise.
    static bool Claim(int index, PurchaseProductId paidWith);
    // The store's success for a product: claims the current stage when the product is the one it sells.
    static bool OnPaid(PurchaseProductId product);
    // Listens to the store's successes until the event hub is reset. Once per run, at start-up.
    static void Start();

private:
    static inline Hooks hooks;
};

} // namespace Game
