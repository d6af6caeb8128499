#pragma once
// The order strip of the board screen: one order node per current order at the end of the top strip, sorted
// by how far each order is done, kept in step with the board, and the claim of an order with its flights.
#include "screens/board/UIGameScreenParts.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class UiRect;
}

namespace MergeProto {
class MergeOrderConfig;
}

namespace Game {

class MergeEntity;
class UIGameFlyIcons;
class UIGameOrderNodeWidget;

class UIGameOrderStrip {
public:
    UIGameOrderStrip(UIGameScreenParts& parts, UIGameFlyIcons& fly);
    ~UIGameOrderStrip();
    UIGameOrderStrip(const UIGameOrderStrip&) = delete;
    UIGameOrderStrip& operator=(const UIGameOrderStrip&) = delete;

    // Every node back to the pool, then one node per current order of the current board.
    void RebuildOrders();
    // Nodes for orders that became available (once a second, not while a claim runs).
    void PollNewOrders();
    // Re-evaluates every node's state, sorts, hands the state snapshot to the board.
    void RefreshOrders();
    UIGameOrderNodeWidget* AddOrderNode(const MergeProto::MergeOrderConfig& config);
    void ReleaseOrderNode(UIGameOrderNodeWidget* node);
    // Every node back to the pool (the screen hides).
    void ReleaseAll();
    void ClaimOrder(UIGameOrderNodeWidget* node, MergeEntity* item, bool force);
    // Claims the first finished order that demands the item; false when there is none.
    bool ClaimOrderWithEntity(MergeEntity* item);
    UIGameOrderNodeWidget* FindOrderNode(int orderId) const;
    // Every node's texts in the current language.
    void RefreshTexts();

    std::vector<UIGameOrderNodeWidget*> OrderNodes() const;
    // Calls `visit` with the rectangle of each node of OrderNodes, in the same order (the screen lays them out in
    // the top strip every frame: nothing is copied).
    void ForEachOrderNodeRect(const std::function<void(Engine::UiRect&)>& visit) const;
    bool ClaimRunning() const;

    // The order the guide points at now (it sorts first); unset or 0: none.
    static void SetGuideOrderHook(std::function<int()> hook);
    static const std::function<int()>& GetGuideOrderHook();
    static int GuideOrderId();
    // The nodes waiting in the pool, and the state records last handed to the board.
    int PooledCount() const;
    int SnapshotCount() const;

private:
    struct State;
    UIGameScreenParts& parts;
    UIGameFlyIcons& fly;
    std::unique_ptr<State> state;
};

} // namespace Game
