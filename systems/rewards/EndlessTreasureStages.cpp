/*
 * Holds the fixed chain of reward stages and moves the player along it one stage at a time. Claim
 * is the one method here that grants rewards: free stages are claimed directly, paid ones by way
 * of the pay-success event, which Start routes to OnPaid and from there to Claim. Progress is just
 * the saved stage index, read afresh for each check. Start has to run before a store success can
 * be granted.
 */
#include "systems/rewards/EndlessTreasureStages.h"

#include "core/Log.h"
#include "core/PlayerDataKey.h"
#include "core/SaveMgr.h"
#include "core/UIId.h"
#include "core/ZEventSystem.h"
#include "engine/base/Fail.h"
#include "systems/props/PropMgr.h"

#include <algorithm>

namespace Game {

namespace {

RewardItem Prop(ResourceType resource, int count) {
    return RewardItem(resource, count);
}
RewardItem Item(int id, int level, int count) {
    return RewardItem(id, level, count);
}

// Creates the stages first, with product None, and then fills them by index, so a stage that no
// paid call touches stays free. Indices must stay below StageCount, because operator[] does not
// check them.
std::vector<EndlessTreasureStage> BuildTable() {
    using P = PurchaseProductId;
    using R = ResourceType;
    std::vector<EndlessTreasureStage> t(EndlessTreasureStages::StageCount);
    auto paid = [&t](int index, P product, int diamonds, int energy) {
        t[index].product = product;
        t[index].AddReward(Prop(R::Diamond, diamonds)).AddReward(Prop(R::Energy, energy));
    };
    t[0].AddReward(Prop(R::Energy, 10));
    t[1].AddReward(Prop(R::Diamond, 5));
    t[2].AddReward(Item(1024, 1, 1));
    paid(3, P::EndlessTreasure1, 100, 100);
    t[4].AddReward(Item(1066, 1, 1));
    t[5].AddReward(Item(1014, 0, 1));
    t[6].AddReward(Item(1017, 0, 1));
    paid(7, P::EndlessTreasure2, 200, 300);
    t[8].AddReward(Item(1066, 2, 1));
    t[9].AddReward(Item(1030, 0, 1));
    t[10].AddReward(Item(1029, 0, 1));
    t[11].AddReward(Item(1027, 0, 1));
    paid(12, P::EndlessTreasure3, 500, 600);
    t[13].AddReward(Item(1028, 0, 1));
    t[14].AddReward(Item(1030, 0, 2));
    t[15].AddReward(Item(1066, 2, 1));
    t[16].AddReward(Prop(R::Energy, 100));
    t[17].AddReward(Item(1014, 0, 2));
    paid(18, P::EndlessTreasure4, 700, 800);
    t[19].AddReward(Item(1029, 0, 1));
    t[20].AddReward(Item(1066, 3, 1));
    t[21].AddReward(Item(1027, 1, 1));
    t[22].AddReward(Item(1014, 0, 1));
    t[23].AddReward(Item(1017, 1, 1));
    paid(24, P::EndlessTreasure5, 1200, 1200);
    t[25].AddReward(Item(1028, 0, 1));
    t[26].AddReward(Item(1066, 3, 1));
    t[27].AddReward(Item(1027, 2, 1));
    t[28].AddReward(Item(1029, 0, 1));
    t[29].AddReward(Item(1014, 0, 1));
    return t;
}

} // namespace

const std::vector<EndlessTreasureStage>& EndlessTreasureStages::All() {
    static const std::vector<EndlessTreasureStage> table = BuildTable();
    return table;
}

// With 30 stages, index 29 is the last that yields a pointer; 30, the value stored after the last
// claim, yields null. The pointer refers into the static table, so it may be kept.
const EndlessTreasureStage* EndlessTreasureStages::GetStage(int index) {
    const auto& table = All();
    if (index < 0 || index >= static_cast<int>(table.size())) return nullptr;
    return &table[static_cast<std::size_t>(index)];
}

int EndlessTreasureStages::CurrentIndex() {
    return SaveMgr::GetInt(PlayerDataKey::EndlessTreasureStage);
}

const EndlessTreasureStage* EndlessTreasureStages::CurrentStage() {
    return GetStage(CurrentIndex());
}

UIId EndlessTreasureStages::GetScreenId() {
    return UIId::EndlessTreasure;
}

bool EndlessTreasureStages::Claim(int index, PurchaseProductId paidWith) {
    const int current = CurrentIndex();
    const EndlessTreasureStage* stage = GetStage(index);
    if (!stage || index != current) {
        Log::Warn("EndlessTreasureStages.Claim, stage {0} is not the current one ({1}); nothing granted", index,
                  current);
        return false;
    }
    // A free stage carries None, so a paid stage cannot be taken by a claim made for a free one.
    if (stage->product != paidWith) {
        Log::Warn("EndlessTreasureStages.Claim, stage {0} sells {1}, not {2}; nothing granted", index,
                  static_cast<int>(stage->product), static_cast<int>(paidWith));
        return false;
    }
    // The index first: a handler of the grants below that asks again finds the stage taken.
    SaveMgr::SetInt(PlayerDataKey::EndlessTreasureStage, index + 1);
    for (const RewardItem& reward : stage->rewards) {
        if (reward.kind == ShopProductType::Entity) {
            if (hooks.giveItem) {
                Engine::SafeCall("EndlessTreasureStages.giveItem", hooks.giveItem, reward.entityId, reward.level,
                                 reward.count);
            } else {
                Log::Error("EndlessTreasureStages.Claim, no board to take item {0}/{1}", reward.entityId,
                           reward.level);
            }
        } else if (reward.kind == ShopProductType::Prop) {
            PropMgr::Instance().AddProp(reward.resource, reward.count, PropChangeReason::EndlessTresure, true, true);
        }
    }
    ZEventSystem::Dispatch(ZEventType::OnRefreshEndlessTreasure, Args(index));
    // Claiming index 29 gives 30 >= 30 and announces the end of the chain; index 28 gives 29 and
    // does not.
    if (index + 1 >= GetStageCount()) ZEventSystem::Dispatch(ZEventType::OnCheckEndlessShow);
    return true;
}

bool EndlessTreasureStages::OnPaid(PurchaseProductId product) {
    const EndlessTreasureStage* stage = CurrentStage();
    // Free stages carry None too, so without this test a None product would match the table below
    // and could claim a free stage.
    if (product == PurchaseProductId::None) return false;
    // Separates a product the chain does not sell, which is dropped quietly, from one sold out of
    // turn, which is logged as an error. After stage 3 is paid the index is 4, so a repeated
    // EndlessTreasure1 takes the second path.
    const bool ours = std::any_of(All().begin(), All().end(),
                                  [product](const EndlessTreasureStage& s) { return s.product == product; });
    if (!ours) return false;
    if (!stage || stage->product != product) {
        Log::Error("EndlessTreasureStages.OnPaid, {0} is not the product of the current stage {1}; nothing granted",
                   static_cast<int>(product), CurrentIndex());
        return false;
    }
    return Claim(CurrentIndex(), product);
}

namespace {
// Carries no data; its address is the key under which the handler is registered and removed.
struct PayListener {};
PayListener payListener;
} // namespace

void EndlessTreasureStages::Start() {
    // Removing the key first keeps a repeated Start from leaving two handlers, which would bring
    // one purchase to OnPaid twice.
    ZEventSystem::Unregist(ZEventType::OnPaySuccess, &payListener);
    ZEventSystem::Regist(ZEventType::OnPaySuccess, &payListener,
                         ZeventHandler::For(&payListener, [](const EventArgs& args) {
                             OnPaid(ArgAt<PurchaseProductId>(args, 0, PurchaseProductId::None));
                         }));
}

} // namespace Game
