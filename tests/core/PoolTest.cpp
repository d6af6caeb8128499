/*
 * Exercises the pools through three small pooled types and the shared records built on them. The
 * pools are reached through class functions, with no pool object to reset, so objects left idle by
 * one test are still there in the next. The tests therefore take an idle count first and compare
 * against it, or drain the pool to a known size. Several checks read an object after releasing it,
 * which relies on idle objects staying allocated until something takes them out.
 */
#include "core/ObjectPool.h"
#include "core/SharedRecords.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Game {
namespace {

// Dispose clears value but not disposed, so disposed tells how many resets the object has been
// through.
struct Counted : PooledObject<Counted> {
    int value = 0;
    int disposed = 0;
    void Dispose() {
        value = 0;
        ++disposed;
    }
};

struct Brittle : PooledObject<Brittle> {
    bool fail = false;
    int generation = 0;
    void Dispose() {
        if (fail) throw std::runtime_error("cannot clear");
    }
};

struct Effect : Recyclable<Effect> {
    int recycled = 0;
    void OnRecycle() override { ++recycled; }
};

TEST(PoolTest, ObjectPoolReusesResetObjectsOldestFirstAndAbsorbsDoubleReleases) {
    Counted* a = Counted::Get();
    Counted* b = Counted::Get();
    EXPECT_NE(a, b);
    a->value = 5;
    // The count is taken after both Get calls, because a Get may itself take an object out of the
    // queue.
    const int idle = ObjectPool::IdleCount<Counted>();
    Counted::Release(a);
    Counted::Release(a);
    Counted::Release(b);
    Counted::Release(nullptr);
    EXPECT_EQ(ObjectPool::IdleCount<Counted>(), idle + 2);
    // One reset after two releases: the second call has to return before it reaches Dispose.
    EXPECT_EQ(a->disposed, 1);
    // The queue is first in, first out: a comes back before b, cleared.
    while (ObjectPool::IdleCount<Counted>() > 2)
        delete ObjectPool::Get<Counted>();
    // Draining from the front leaves the two objects queued last, a and then b, so this Get must
    // return a.
    Counted* again = Counted::Get();
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->value, 0);
    Counted::Release(again);
}

TEST(PoolTest, AnObjectWhoseDisposeThrowsIsLoggedAndNotPooled) {
    Engine::LogCapture logs;
    Brittle* obj = Brittle::Get();
    obj->fail = true;
    const int idle = ObjectPool::IdleCount<Brittle>();
    Brittle::Release(obj); // destroyed, not queued
    EXPECT_EQ(ObjectPool::IdleCount<Brittle>(), idle);
    EXPECT_TRUE(logs.Contains("对象池回收异常,Msg:cannot clear\n", Engine::LogLevel::Error)) << logs.Dump();
    // The failed release destroyed obj, so the pointer is not read again and the check goes
    // through a new Get.
    Brittle* fresh = Brittle::Get();
    EXPECT_FALSE(fresh->fail);
    Brittle::Release(fresh);
}

TEST(PoolTest, ListPoolGivesBackEmptyListsAndAbsorbsDoubleReleases) {
    using Pool = ListPool<std::pair<int, float>>;
    auto* list = Pool::Get();
    list->push_back({1, 2.0f});
    const int idle = Pool::IdleCount();
    Pool::Release(list);
    Pool::Release(list);
    EXPECT_EQ(Pool::IdleCount(), idle + 1);
    // The list was released last, so draining down to one entry leaves it alone in the pool and
    // the next Get must return it.
    while (Pool::IdleCount() > 1)
        delete Pool::Get();
    auto* back = Pool::Get();
    EXPECT_EQ(back, list);
    EXPECT_TRUE(back->empty());
    Pool::Release(back);
    {
        // Scoped takes the one idle list and gives it back at the closing brace, so the count goes
        // from 1 to 0 and back to 1.
        Pool::Scoped scoped;
        scoped->push_back({3, 4.0f});
    }
    EXPECT_EQ(Pool::IdleCount(), 1);
    auto* reused = Pool::Get();
    EXPECT_TRUE(reused->empty());
    Pool::Release(reused);
}

TEST(PoolTest, RecyclablePoolMarksIdleObjectsAndIgnoresThemOnRelease) {
    Effect* e = Effect::Get();
    EXPECT_FALSE(e->inPool);
    const int idle = Effect::IdleCount();
    Effect::Release(e);
    Effect::Release(e);
    EXPECT_TRUE(e->inPool);
    // The second Release finds inPool set and must not call OnRecycle again.
    EXPECT_EQ(e->recycled, 1);
    EXPECT_EQ(Effect::IdleCount(), idle + 1);
    Effect* back = Effect::Get(); // a stack: the last released comes back first
    EXPECT_EQ(back, e);
    EXPECT_FALSE(back->inPool);
    Effect::Release(back);
}

TEST(PoolTest, ValueBoxResetsToTheDefault) {
    auto* flag = ValueBox<bool>::Get();
    flag->SetValue(true);
    ValueBox<bool>::Release(flag);
    EXPECT_FALSE(flag->value);
}

TEST(PoolTest, RecordsResetWhenReleased) {
    RewardItem* reward = RewardItem::MakeEntity(3, 2, 5);
    EXPECT_EQ(reward->kind, ShopProductType::Entity);
    RewardItem::Release(reward);
    EXPECT_EQ(reward->kind, ShopProductType::None);
    EXPECT_EQ(reward->entityId + reward->level + reward->count, 0);
    EXPECT_EQ(RewardItem(ResourceType::Money, 4).kind, ShopProductType::Prop);

    OrderSnapshotSource order{11, {{1, 0, 2}, {5, 3, 1}}};
    OrderSnapshot* snap = OrderSnapshot::Get();
    snap->Fill(&order, OrderState::PartFinish);
    ASSERT_EQ(snap->demands.size(), 2u);
    EXPECT_EQ(snap->orderId, 11);
    EXPECT_EQ(snap->demands[1]->level, 3);
    snap->Fill(nullptr, OrderState::Finish); // no order: only the state changes
    EXPECT_EQ(snap->orderId, 11);
    EXPECT_EQ(snap->state, OrderState::Finish);
    snap->Fill(&order, OrderState::Finish); // a refill replaces the demands, it does not append
    EXPECT_EQ(snap->demands.size(), 2u);
    // Taken while snap still holds its two demands, so releasing snap must raise the count by
    // exactly 2.
    const int idleDemands = ObjectPool::IdleCount<OrderDemand>();
    OrderSnapshot::Release(snap);
    EXPECT_TRUE(snap->demands.empty());
    EXPECT_EQ(snap->state, OrderState::UnFinish);
    EXPECT_EQ(ObjectPool::IdleCount<OrderDemand>(), idleDemands + 2);
}

} // namespace
} // namespace Game
