// What the offer screens of the interface need of the board, the shop and the timed services.
#include "app/GameServices.h"
#include "board/MergeGameMgr.h"
#include "board/MergeGrid.h"
#include "board/MergeTouchInput.h"
#include "board/shop/CommodityInfoMgr.h"
#include "board/timed/EndlessTreasureMgr.h"
#include "core/Types.h"
#include "proto/merge_config.pb.h"
#include "systems/rewards/EndlessTreasureStages.h"
#include "ui/UIDebugView.h"
#include "ui/UIEndlessTreasureView.h"
#include "ui/UIParachuteView.h"

namespace Game {

namespace {

// GiveReward takes an order entity, so the item is wrapped in one. The entity lives on the stack
// and ends with this call.
void GiveItem(int id, int level, int count, EntityCreateReason reason) {
    MergeProto::MergeOrderEntity award;
    award.set_id(id);
    award.set_lv(level);
    award.set_count(count);
    MergeGameMgr::Instance().GiveReward(&award, reason);
}

// Fits the one-flag hook that the treasure and the parachute screens share; true blocks the
// board's touches, false lets them through again.
void LockBoardTouch(bool lock) {
    if (lock) {
        MergeTouchInput::Instance().Block();
    } else {
        MergeTouchInput::Instance().Unblock();
    }
}

} // namespace

void InstallOfferScreenServices() {
    // The managers are looked up when a hook runs, not here, so installing the hooks asks none of
    // them for anything. This hook passes the stage's own count on.
    EndlessTreasureStages::SetHooks({[](int id, int level, int count) {
        GiveItem(id, level, count, EntityCreateReason::EndlessTreasure);
    }});
    UIEndlessTreasureView::Hooks treasure;
    treasure.priceText = [](PurchaseProductId product) { return CommodityInfoMgr::Instance().GetDisplayPrice(product); };
    treasure.timeLeftText = [] { return EndlessTreasureMgr::Instance().GetTimeLeftText(); };
    treasure.lockBoardTouch = LockBoardTouch;
    UIEndlessTreasureView::SetHooks(std::move(treasure));

    UIParachuteAwardView::Hooks parachute;
    // The parachute gives one item a time. Its own create reason keeps it apart from the
    // treasure's and the testers' items.
    parachute.giveItem = [](int id, int level) { GiveItem(id, level, 1, EntityCreateReason::Parachute); };
    parachute.lockBoardTouch = LockBoardTouch;
    UIParachuteAwardView::SetHooks(std::move(parachute));

    UIDebugView::Hooks debug;
    debug.giveItem = [](int id, int level) { GiveItem(id, level, 1, EntityCreateReason::Debug); };
    debug.createOrder = [](int id) {
        // The record goes to the board shown: the testers' rows change the main board's orders only.
        MergeGameMgr& board = MergeGameMgr::Instance();
        // False tells the screen that no record was made because another board is shown; true
        // means that the call was made.
        if (board.BoardName() != UIDebugView::OrderBoard) return false;
        board.CreateOrderRecord(id, OrderDifficulty::None);
        return true;
    };
    UIDebugView::SetHooks(std::move(debug));
}

} // namespace Game
