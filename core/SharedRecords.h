#pragma once
// Small records and helpers shared by several subsystems: rewards, order snapshots, the order
// widgets' demand slots, items flying to an order, the board screen's pop-up chain, unique texts and
// the shader property ids.
#include "core/ObjectPool.h"
#include "core/Types.h"
#include "engine/base/Math.h"
#include "engine/scene/Ref.h"

#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class UiRect;
}

namespace Game {

// One thing a reward gives: a resource, a board item or a privilege.
class RewardItem : public PooledObject<RewardItem> {
public:
    ShopProductType kind = ShopProductType::None;
    ResourceType resource = ResourceType::None;
    int entityId = 0;
    int level = 0;
    int count = 0;
    Privilege* privilege = nullptr; // not owned: privileges live in their registry

    RewardItem() = default;
    RewardItem(ResourceType res, int amount) : kind(ShopProductType::Prop), resource(res), count(amount) {}
    RewardItem(int id, int lv, int amount) : kind(ShopProductType::Entity), entityId(id), level(lv), count(amount) {}
    RewardItem(Privilege* p, int amount) : kind(ShopProductType::Privilege), count(amount), privilege(p) {}

    // Pooled forms of the three constructors.
    static RewardItem* MakeProp(ResourceType res, int amount);
    static RewardItem* MakeEntity(int id, int lv, int amount);
    static RewardItem* MakePrivilege(Privilege* p, int amount);

    void Dispose();
};

// The order configuration an order snapshot is filled from. The configuration messages replace this
// with their order record (id and the list of demanded items).
struct OrderDemandSource {
    int id = 0;
    int level = 0;
    int count = 0;
};
struct OrderSnapshotSource {
    int id = 0;
    std::vector<OrderDemandSource> demands;
};

// One demanded item of an order snapshot (pooled).
class OrderDemand : public PooledObject<OrderDemand> {
public:
    int id = 0;
    int level = 0;
    int count = 0;
    void Dispose() { id = level = count = 0; }
};

class OrderSnapshot : public PooledObject<OrderSnapshot> {
public:
    int orderId = 0;
    std::vector<OrderDemand*> demands; // owned: they go back to the pool with the snapshot
    OrderState state = OrderState::UnFinish;

    OrderSnapshot() = default;
    ~OrderSnapshot();
    OrderSnapshot(const OrderSnapshot&) = delete;
    OrderSnapshot& operator=(const OrderSnapshot&) = delete;

    // Copies the order's id and demands when there is an order; sets the state in any case. Demands
    // of an earlier fill are given back first.
    void Fill(const OrderSnapshotSource* order, OrderState orderState);
    void Dispose();

private:
    void ReleaseDemands();
};

// One demanded item shown by an order widget of the board screen.
class DemandSlot : public PooledObject<DemandSlot> {
public:
    int entityId = 0;
    int level = 0;
    int count = 0;
    Engine::Ref<Engine::UiRect> rect;
    void Dispose();
};

// An item that flies to an order when it is handed in.
class FlyItem : public PooledObject<FlyItem> {
public:
    int entityId = 0;
    int level = 0;
    Engine::Vec2 position{};
    void Dispose();
};

// One pop-up of the board screen's chain.
struct PopChainEntry {
    UIId uiid{};
    std::function<void()> open;
    std::optional<std::vector<UIId>> related;
};

// A new version-4 GUID in its 36-character lower-case text form.
std::string NewUniqueText();

// Ids of the material properties the game writes, looked up on first use.
class ShaderIds {
public:
    static int Color();
    static int FillAmount();
    static int ShowColor();
    static constexpr int kNotLookedUp = INT_MIN;
};

} // namespace Game
